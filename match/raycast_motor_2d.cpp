/*
 * Moves a box by casting fans of rays ahead of it and shortening the displacement to what they
 * find. Move resets the contacts, places the ray origins, runs the horizontal pass and then the
 * vertical one, applies the result and finally reports the hits. The passes edit the same
 * displacement and share the contacts, ray origins and hit list, so their order matters: the
 * vertical rays start where the horizontal pass leaves the box. Whether the body was grounded and
 * whether it is dropping through a platform carry over from one move to the next.
 */
#include "match/raycast_motor_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "match/layers.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/transform.h"

using engine::LayerMask;
using engine::Physics2D;
using engine::RaycastHit2D;
using engine::Vector2;
using engine::Vector3;

namespace {

// The ray spacing divides by the count minus one, so a single ray would divide by zero.
constexpr int kMinRays = 2;
constexpr int kMaxRays = 20;
constexpr float kMinSkin = 0.001f;
constexpr float kMaxSkin = 0.3f;
// While dropping through a one-way platform, a one-way surface this much closer than the skin lies above
// the box's bottom edge: the body is already passing it. The margin is far above float noise of a body
// resting exactly on a surface.
constexpr float kInsideMargin = 1e-4f;
// Limits how many one-way surfaces a single ray may skip, so the recast loop always ends.
constexpr int kMaxPassThroughs = 4;

bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

/// Unsigned angle in degrees; 0 when either vector is too short to have a direction.
float Angle(Vector2 a, Vector2 b) {
  const float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  const float cosine = std::clamp(Vector2::Dot(a, b) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * engine::kRad2Deg;
}

}  // namespace

RaycastMotor2D::RaycastMotor2D()
    : slopeSpeedCurve{{-90.0f, 1.5f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f, 0.0f}} {
  hitsThisMove.reserve(2);
}

// Corrects the settings in place, so a bad value is reported once and not on every later call. NaN
// is tested separately because std::clamp would let it through.
void RaycastMotor2D::ClampSettings() {
  auto clampInt = [this](int& value, const char* name) {
    const int clamped = std::clamp(value, kMinRays, kMaxRays);
    if (clamped != value) {
      engine::Log::Warning("RaycastMotor2D on '" + gameObject().name() + "': " + name + " " + std::to_string(value) +
                           " is outside 2..20; using " + std::to_string(clamped));
      value = clamped;
    }
  };
  clampInt(horizontalRayCount, "horizontalRayCount");
  clampInt(verticalRayCount, "verticalRayCount");
  const float skin = std::isnan(skinThickness) ? 0.02f : std::clamp(skinThickness, kMinSkin, kMaxSkin);
  if (skin != skinThickness) {
    engine::Log::Warning("RaycastMotor2D on '" + gameObject().name() + "': skinThickness " +
                         std::to_string(skinThickness) + " is outside 0.001..0.3; using " + std::to_string(skin));
    skinThickness = skin;
  }
  maxSlopeAngle = std::isnan(maxSlopeAngle) ? 30.0f : std::clamp(maxSlopeAngle, 0.0f, 90.0f);
}

void RaycastMotor2D::ComputeRaySpacing(const engine::Bounds& bounds) {
  const float innerX = bounds.size.x - 2.0f * skinThickness;
  const float innerY = bounds.size.y - 2.0f * skinThickness;
  if ((innerX <= 0.0f || innerY <= 0.0f) && !warnedSmallBox_) {
    warnedSmallBox_ = true;
    engine::Log::Warning("RaycastMotor2D on '" + gameObject().name() +
                         "': the box is no larger than twice the skin; its rays all start from its centre line");
  }
  horizontalRaySpacing = std::max(innerY, 0.0f) / static_cast<float>(horizontalRayCount - 1);
  verticalRaySpacing = std::max(innerX, 0.0f) / static_cast<float>(verticalRayCount - 1);
}

void RaycastMotor2D::SetSkinThickness(float thickness) {
  skinThickness = thickness;
  ClampSettings();
  if (box) ComputeRaySpacing(box->bounds());
}

void RaycastMotor2D::Awake() {
  ClampSettings();
  // One-way layers must be in the general mask, since the passes only ever take them out of it for
  // certain rays.
  solidLayers |= oneWayLayers;
  cachedTransform = &transform();
  box = GetComponent<engine::BoxCollider2D>();
  if (box) {
    ComputeRaySpacing(box->bounds());
  } else {
    warnedNoBox_ = true;
    engine::Log::Error("RaycastMotor2D on '" + gameObject().name() + "' has no BoxCollider2D; it will not move");
  }
  // The collision matrix belongs to layers, not objects, so this affects everything on the same
  // layer. Pairs are only switched off here; a listed contact layer keeps the setting it had.
  const int ownLayer = gameObject().layer();
  for (int layer = 0; layer < Physics2D::kLayerCount; ++layer)
    if (!contactLayers.Contains(layer)) Physics2D::IgnoreLayerCollision(ownLayer, layer, true);
}

LayerMask RaycastMotor2D::RayMask() const {
  // An unknown name gives -1, whose mask is empty: nothing is removed.
  const int ownPlayerLayer = LayerMask::NameToLayer(Layers::PlayerLayerName(playerIndex_));
  return solidLayers.Without(LayerMask::Of(ownPlayerLayer));
}

// Triggers are left out so that zones never stop the body.
RaycastHit2D RaycastMotor2D::Cast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) const {
  return Physics2D::Raycast(origin, direction, distance, mask, engine::QueryTriggers::Ignore,
                            engine::StartInside::Ignore);
}

// Takes a distance for this call, not a speed. A zero component casts no rays on its axis, so a
// body at rest has to be given a small downward displacement to keep finding the ground below it.
void RaycastMotor2D::Move(Vector3 displacement) {
  if (!box || !cachedTransform) {
    if (!warnedNoBox_) {
      warnedNoBox_ = true;
      engine::Log::Error("RaycastMotor2D on '" + gameObject().name() + "' has no BoxCollider2D; it will not move");
    }
    return;
  }
  // Saved before Reset clears `below`. The passes read `wasGrounded` afterwards, so Reset has to
  // leave it alone.
  contacts.wasGrounded = contacts.below;
  contacts.Reset();
  hitsThisMove.clear();

  engine::Bounds bounds = box->bounds();
  // The fans span the box as it is now, whatever scale the owner gave it since Awake.
  ComputeRaySpacing(bounds);
  // Pulls each edge in by one skin, so that rays start inside the box and still see a surface it
  // is touching. The next line stops a tiny box from turning inside out.
  bounds.Expand(-2.0f * skinThickness);
  bounds.size = {std::max(bounds.size.x, 0.0f), std::max(bounds.size.y, 0.0f)};
  const Vector2 min = bounds.min();
  const Vector2 max = bounds.max();
  rayOrigins.topLeft = {min.x, max.y, 0.0f};
  rayOrigins.bottomRight = {max.x, min.y, 0.0f};
  rayOrigins.bottomLeft = {min.x, min.y, 0.0f};

  const LayerMask mask = RayMask();
  if (displacement.x != 0.0f) HorizontalPass(displacement, mask);
  // Tested after the horizontal pass because climbing a slope can turn a zero y into a rise.
  if (displacement.y != 0.0f) VerticalPass(displacement, mask);

  displacement.z = 0.0f;
  cachedTransform->Translate(displacement);
  const float dt = engine::Time::deltaTime();
  // Velocity reflects the movement left after collisions. With a zero time step the previous value
  // stays.
  if (dt > 0.0f) velocity = displacement / dt;
  if (!contacts.wasGrounded && contacts.below) contacts.landed = true;
  if (Collided.SubscriberCount() > 0) {
    // A handler may move again, which refills the list: raise copies, in order.
    for (std::size_t i = 0; i < hitsThisMove.size(); ++i) {
      const RaycastHit2D hit = hitsThisMove[i];
      Collided.Raise(hit);
    }
  }
  // The request to ignore platforms lasts for one move and must be set again before another.
  ignoreOneWayThisMove = false;
}

// Each hit shortens `reach`, so later rays can only find something nearer and the closest obstacle
// wins.
void RaycastMotor2D::HorizontalPass(Vector3& displacement, LayerMask mask) {
  const bool goingRight = displacement.x > 0.0f;
  float reach = std::fabs(displacement.x) + skinThickness;
  const Vector2 direction = goingRight ? Vector2{1.0f, 0.0f} : Vector2{-1.0f, 0.0f};
  const Vector3 start = goingRight ? rayOrigins.bottomRight : rayOrigins.bottomLeft;
  for (int i = 0; i < horizontalRayCount; ++i) {
    const Vector2 origin{start.x, start.y + static_cast<float>(i) * horizontalRaySpacing};
    // Only the lowest ray of a body that stood on ground can be stopped by a one-way platform.
    const LayerMask rayMask = (i == 0 && contacts.wasGrounded) ? mask : mask.Without(oneWayLayers);
    lastHit = Cast(origin, direction, reach, rayMask);
    if (!lastHit) continue;
    // The lowest ray is the one that meets a slope first. When ClimbSlope returns true it has
    // settled the horizontal move and the other rays are skipped.
    if (i == 0) {
      const float angle = Angle(lastHit.normal, Vector2::Up());
      if (ClimbSlope(displacement, angle, mask)) {
        hitsThisMove.push_back(lastHit);
        return;
      }
    }
    // With the box edge at 2, skin 0.02 and a wall at 2.3, the ray starts at 1.98 and measures
    // 0.32; taking off the skin leaves 0.30, which sets the edge against the wall. A hit closer
    // than the skin gives a small move back out.
    displacement.x = lastHit.point.x - origin.x;
    reach = std::fabs(displacement.x);
    if (!Approximately(displacement.x, 0.0f)) {
      if (goingRight) {
        displacement.x -= skinThickness;
        contacts.right = true;
      } else {
        displacement.x += skinThickness;
        contacts.left = true;
      }
    }
    hitsThisMove.push_back(lastHit);
    // Less than a thousandth of a unit is left to move, so more rays would hardly change the
    // result.
    if (skinThickness + 0.001f > reach) return;
  }
}

bool RaycastMotor2D::ClimbSlope(Vector3& displacement, float angle, LayerMask mask) {
  if (std::nearbyint(angle) == 90.0f) return false;  // a wall: ties round to even, as 89.5 and 90.5 do
  // An angle equal to the limit already blocks. Returning true with x at zero stops the body
  // without setting a side contact.
  if (angle >= maxSlopeAngle) {
    displacement.x = 0.0f;
    return true;
  }
  // A body rising this fast is jumping: its displacement stays as it is, so the slope does not
  // flatten the jump.
  if (displacement.y >= slopeJumpThreshold) return true;

  displacement.x *= slopeSpeedCurve.Evaluate(angle);
  // Replaces the incoming y, including any fall, with the rise that fits the scaled x: on a 45
  // degree slope an x of 0.1 gives a y of 0.1.
  displacement.y = std::fabs(std::tan(angle * engine::kDeg2Rad) * displacement.x);
  const bool goingRight = displacement.x > 0.0f;
  const Vector3 start = goingRight ? rayOrigins.bottomRight : rayOrigins.bottomLeft;
  const LayerMask probeMask = contacts.wasGrounded ? mask : mask.Without(oneWayLayers);
  const Vector2 along{displacement.x, displacement.y};
  const float length = along.Magnitude();
  // The speed curve can scale the move to zero, and the direction below divides by the length.
  if (length > 0.0f) {
    // Looks along the slope for a second obstacle, such as a wall or a steeper part, and ends the
    // climb there.
    const RaycastHit2D hit = Cast({start.x, start.y}, along / length, length, probeMask);
    if (hit) {
      displacement = Vector3{hit.point.x - start.x, hit.point.y - start.y, 0.0f};
      displacement.x += goingRight ? -skinThickness : skinThickness;
    }
  }
  // A climb normally leaves y positive, so the vertical pass looks upward and cannot find the
  // ground; it has to be recorded here.
  contacts.below = true;
  return true;
}

void RaycastMotor2D::VerticalPass(Vector3& displacement, LayerMask mask) {
  const bool goingUp = displacement.y > 0.0f;
  float reach = std::fabs(displacement.y) + skinThickness;
  const Vector2 direction = goingUp ? Vector2{0.0f, 1.0f} : Vector2{0.0f, -1.0f};
  Vector3 start = goingUp ? rayOrigins.topLeft : rayOrigins.bottomLeft;
  start.x += displacement.x;  // from where the horizontal pass put the body
  // One-way platforms are ignored when the body rises from the air or a drop was requested. A
  // grounded body moving up, as on a slope, still meets them.
  const bool passOneWay = (goingUp && !contacts.wasGrounded) || ignoreOneWayThisMove;
  const LayerMask rayMask = passOneWay ? mask.Without(oneWayLayers) : mask;
  // After a drop the body may still have its feet inside the platform it left (a short drop move at a high
  // frame rate): one-way surfaces above its bottom edge do not catch it again.
  const bool skipInside = !goingUp && droppingThrough_ && !passOneWay && !oneWayLayers.Empty();
  bool passedInside = false;

  for (int i = 0; i < verticalRayCount; ++i) {
    const Vector2 origin{start.x + static_cast<float>(i) * verticalRaySpacing, start.y};
    lastHit = Cast(origin, direction, reach, rayMask);
    // Rays start one skin above the bottom edge, so a shorter hit lies inside the body. With skin
    // 0.02 a platform at 0.015 is skipped, while one at 0.02 is being stood on and stops the loop.
    for (int pass = 0; skipInside && lastHit && pass < kMaxPassThroughs; ++pass) {
      engine::Collider2D* hitCollider = lastHit.collider.Get();
      if (!oneWayLayers.Contains(hitCollider->gameObject().layer()) ||
          lastHit.distance >= skinThickness - kInsideMargin)
        break;
      passedInside = true;
      const float advance = lastHit.distance + kInsideMargin;
      // Nothing of the ray is left beyond the skipped surface, so it counts as a miss.
      if (advance >= reach) {
        lastHit = {};
        break;
      }
      RaycastHit2D further = Cast(origin + direction * advance, direction, reach - advance, rayMask);
      // The recast measures from its own start; adding the advance makes the distance count from
      // the ray's origin again, as the next check expects.
      if (further) further.distance += advance;
      lastHit = further;
    }
    if (!lastHit) continue;
    displacement.y = lastHit.point.y - origin.y;
    reach = std::fabs(displacement.y);
    if (!Approximately(displacement.y, 0.0f)) {
      if (goingUp) {
        displacement.y -= skinThickness;
        contacts.above = true;
      } else {
        displacement.y += skinThickness;
        contacts.below = true;
      }
    }
    hitsThisMove.push_back(lastHit);
    if (skinThickness + 0.001f > reach) break;
  }

  // A requested drop sets the flag, and it stays set while a downward move still finds a platform
  // inside the body. Rising, or a downward move that skips none, clears it, after which platforms
  // catch the body normally.
  if (goingUp)
    droppingThrough_ = false;
  else if (ignoreOneWayThisMove)
    droppingThrough_ = true;
  else
    droppingThrough_ = passedInside;
}

// The rays do not report triggers, so these three relays hand the engine's trigger messages to the
// motor's subscribers unchanged.
void RaycastMotor2D::OnTriggerEnter2D(engine::Collider2D& other) {
  if (TriggerEntered.SubscriberCount() > 0) TriggerEntered.Raise(other);
}

void RaycastMotor2D::OnTriggerStay2D(engine::Collider2D& other) {
  if (TriggerStayed.SubscriberCount() > 0) TriggerStayed.Raise(other);
}

void RaycastMotor2D::OnTriggerExit2D(engine::Collider2D& other) {
  if (TriggerExited.SubscriberCount() > 0) TriggerExited.Raise(other);
}
