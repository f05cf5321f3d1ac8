/*
 * Carries an item through the free, carried and thrown states. PickUp makes the body kinematic and
 * parents it to the holder, Throw detaches and launches it, and Update releases it once it has
 * slowed down. Leaving a hand can start a spell of sparing the last holder, which ends when the
 * two separate. State changes go through SetState, so stateTime counts from the latest one.
 */
#include "match/throwable_item.h"

#include <cmath>
#include <vector>

#include "match/hittable.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

// A scale of practically zero gives 0 instead of an infinite or huge factor.
float SafeInverse(float v) { return std::abs(v) > 1e-6f ? 1.0f / v : 0.0f; }

}  // namespace

void ThrowableItem::DeclareInjectedFields(Injection::InjectedFields& fields) {
  fields.Add(body, Injection::InjectFromSelfAttribute{});
}

void ThrowableItem::Awake() {
  // Fills body, so it has to run before the check for a missing body below.
  Injection::Injector::Inject(*this);
  if (!itemRenderer) itemRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  // The renderer's colour at this moment becomes the default and replaces any value set before.
  if (engine::SpriteRenderer* r = itemRenderer.Get()) defaultMaterial = {r->color};
  if (dangerMarkerPrefab) {
    engine::Transform& t = transform();
    dangerMarker = &gameObject().scene().Instantiate(dangerMarkerPrefab, t.position(), t.rotation(), &t);
  } else {
    engine::Log::Warning("Throwable item '" + gameObject().name() + "' has no danger marker");
  }
  if (!body) engine::Log::Error("Throwable item '" + gameObject().name() + "' has no rigid body; it cannot be used");
}

void ThrowableItem::Update() {
  stateTime += engine::Time::deltaTime();
  // The highlight holds for the frame it was asked in, whichever of the item and the character updates first.
  if (highlightFrame_ != engine::Time::frameCount()) SetMaterial(defaultMaterial);
  if (sparingHolder_ && !OverlapsHolder()) sparingHolder_ = false;
  if (state != ItemState::Thrown || !body) return;

  const float speed = body->velocity().Magnitude();
  // With the defaults, a thrown item at speed 8 shows the marker, at 3 it hides it but still
  // counts as thrown, and at 0.5 it is released.
  if (speed > dangerVelocity) {
    if (dangerMarker) dangerMarker->SetActive(true);
    return;
  }
  if (dangerMarker) dangerMarker->SetActive(false);
  if (speed < pickupVelocity) Release();
}

void ThrowableItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other) return;
  if (sparingHolder_ && IsHolder(*other)) return;
  Hittable* receiver = other->GetComponent<Hittable>();
  if (!receiver) return;
  const engine::Vector2 direction = collision.relativeVelocity.Normalized();
  receiver->TakeHit(engine::Vector3(direction.x, direction.y, 0.0f), 1, false, false);
}

void ThrowableItem::OnCollisionExit2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject();
  // Once contact with the holder ends, the next collision can hurt them like anyone else.
  if (sparingHolder_ && other && IsHolder(*other)) sparingHolder_ = false;
}

void ThrowableItem::PickUp(engine::Transform& holder) {
  if (!Usable("picked up")) return;
  SetState(ItemState::Carried);
  engine::Transform& t = transform();
  // Out of any hand first, so an item drawn into the hand it was created in ends up the same as one picked up.
  t.SetParent(nullptr, true);
  t.SetParent(&holder, true);
  t.SetLocalPosition({0.0f, 0.0f, 0.0f});
  // A holder with world scale (-2, 2, 1) gives the item a local scale of (0.5, 0.5, 1): its world
  // size is 1, and the negative sign still comes from the holder.
  const engine::Vector3 hs = holder.lossyScale();
  // The holder's scale mirrors the item with the facing but does not grow it.
  t.SetLocalScale({std::abs(SafeInverse(hs.x)), std::abs(SafeInverse(hs.y)), std::abs(SafeInverse(hs.z))});
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  // A kinematic body keeps moving at its own velocity, so what is left of a throw would carry the
  // item out of the hand.
  body->SetVelocity({0.0f, 0.0f});
  body->SetAngularVelocity(0.0f);
  lastHolder_ = &holder.gameObject();
  sparingHolder_ = false;
}

void ThrowableItem::Throw(engine::Vector2 impulse) {
  if (!Usable("thrown")) return;
  SetState(ItemState::Thrown);
  // Detached before the scale is reset, so that the scale of 1 is not multiplied by the holder's.
  LeaveHand();
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  // The body must be dynamic by now, as forces do not move a kinematic one.
  body->AddForce(impulse, engine::ForceMode2D::Impulse);
}

// Velocity is left alone, so an item that slowed down in flight rolls on after its release.
void ThrowableItem::Release() {
  SetState(ItemState::Free);
  if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  LeaveHand();
}

void ThrowableItem::Highlight() {
  highlightFrame_ = engine::Time::frameCount();
  SetMaterial(highlightMaterial);
}

void ThrowableItem::ClearHighlight() {
  // No frame has this number, so Update will not take the item for highlighted.
  highlightFrame_ = -1;
  SetMaterial(defaultMaterial);
}

void ThrowableItem::SetState(ItemState next) {
  state = next;
  stateTime = 0.0f;
}

void ThrowableItem::SetMaterial(const ItemMaterial& material) {
  if (engine::SpriteRenderer* r = itemRenderer.Get()) r->color = material.color;
}

void ThrowableItem::LeaveHand() {
  engine::Transform& t = transform();
  // An item already out of the hand returns here, so a release after a throw does not start the
  // sparing again.
  if (!t.parent()) return;
  t.SetParent(nullptr, true);
  // Measured at once, because a collision may arrive before the next Update.
  sparingHolder_ = OverlapsHolder();
}

bool ThrowableItem::Usable(const char* action) {
  if (body) return true;
  if (!warnedNoBody_) {
    warnedNoBody_ = true;
    engine::Log::Error("Throwable item '" + gameObject().name() + "' without a rigid body cannot be " + action);
  }
  return false;
}

bool ThrowableItem::OverlapsHolder() const {
  if (!lastHolder_) return false;
  // Asked every frame for a while after each throw. Nothing below runs game code, so one pair of buffers
  // serves every item.
  static std::vector<engine::Collider2D*> own;
  static std::vector<engine::Collider2D*> touching;
  bool any = false;
  engine::Bounds box;
  gameObject().GetComponentsInChildren(own);
  // Builds one box around the enabled solid colliders: spans of 0 to 1 and 2 to 3 along x give 0
  // to 3. The gap counts as inside, so the holder may be spared slightly longer than the shapes
  // really touch.
  for (engine::Collider2D* c : own) {
    if (c->isTrigger() || !c->enabled()) continue;
    const engine::Bounds b = c->bounds();
    box = any ? engine::Bounds::FromMinMax({std::min(box.min().x, b.min().x), std::min(box.min().y, b.min().y)},
                                           {std::max(box.max().x, b.max().x), std::max(box.max().y, b.max().y)})
              : b;
    any = true;
  }
  if (!any) return false;
  engine::Physics2D::OverlapBoxAll(box.center, box.size, 0.0f, touching, engine::Physics2D::kAllLayers);
  for (engine::Collider2D* c : touching) {
    engine::Rigidbody2D* rb = c->attachedRigidbody();
    // A collider on a child object is judged by the object that owns its rigid body.
    if (IsHolder(rb ? rb->gameObject() : c->gameObject())) return true;
  }
  return false;
}

// Matches the holder and whatever is parented below it, but not the holder's own parents. A holder
// that no longer exists matches nothing.
bool ThrowableItem::IsHolder(const engine::GameObject& object) const {
  const engine::GameObject* holder = lastHolder_.Get();
  return holder && (&object == holder || object.transform().IsChildOf(holder->transform()));
}
