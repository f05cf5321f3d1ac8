/*
 * Turns a skin index into a prefab whose builder assembles the ball in code. BallPrefab brings the
 * index into range; BuildBall then uses it to pick colours from kLooks and to choose the drawing
 * function. The root carries the physics body, trail, sound and KickableBody, while the Art child
 * carries the animation and, inside it, the squash holder with the drawn shapes. KickableBody
 * comes late in the build because it is handed pointers to parts that must already exist.
 */
#include "scenes/ball_prefabs.h"

#include <array>
#include <cmath>
#include <string>

#include "foundation/audio_manager.h"
#include "foundation/game_mixer.h"
#include "foundation/sound_synth.h"
#include "match/body_relay.h"
#include "match/kickable_body.h"
#include "match/layers.h"
#include "match/squash_stretch.h"
#include "platform/audio_source.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/particle_burst.h"
#include "platform/rigidbody_2d.h"
#include "platform/sprite_renderer.h"
#include "platform/trail_renderer.h"
#include "platform/transform.h"
#include "scenes/match_art.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::SpriteShape;
using engine::Vector2;

constexpr float kDiameter = 2.0f * kBallRadius;
// Stacked around kOrderBall, from the trail two below it to the small details two above. The
// outline disc is larger than the base, so it has to stay beneath it to show only as a rim.
constexpr int kOrderTrail = match_art::kOrderBall - 2;
constexpr int kOrderOutline = match_art::kOrderBall - 1;
constexpr int kOrderBase = match_art::kOrderBall;
constexpr int kOrderDetail = match_art::kOrderBall + 1;
constexpr int kOrderTopDetail = match_art::kOrderBall + 2;

constexpr Color kOutline{0.05f, 0.055f, 0.075f, 1.0f};
constexpr Color kPatch{0.16f, 0.17f, 0.21f, 1.0f};
constexpr Color kWhite{0.96f, 0.96f, 0.94f, 1.0f};
constexpr Color kSun{0.98f, 0.82f, 0.24f, 1.0f};
constexpr Color kEightBlack{0.09f, 0.09f, 0.11f, 1.0f};
constexpr Color kTennis{0.80f, 0.90f, 0.22f, 1.0f};
constexpr Color kEmberShell{0.48f, 0.09f, 0.10f, 1.0f};
constexpr Color kEmberCore{0.98f, 0.47f, 0.14f, 1.0f};

struct SkinLook {
  const char* name;
  Color trail;
  Color particles;
};

// Indexed by skin number, so the rows keep the order of the switch in BuildBall: row 3 is
// BallTennis and case 3 calls DrawTennis. Raising kBallSkinCount without adding a row still
// compiles and leaves a null name.
constexpr std::array<SkinLook, kBallSkinCount> kLooks{{
    {"BallClassic", kWhite, kWhite},
    {"BallBeach", match_art::kTeamOrange, kSun},
    {"BallEight", kWhite, kWhite},
    {"BallTennis", kTennis, kTennis},
    {"BallEmber", kEmberCore, kSun},
}};

SpriteRenderer& AddSprite(GameObject& parent, const char* name, SpriteShape shape, Vector2 at, Vector2 size,
                          Color color, int order, float rotation = 0.0f) {
  return match_art::AddShapeChild(parent, name, shape, at, size, color, order, rotation);
}

SpriteRenderer& AddDisc(GameObject& parent, const char* name, Vector2 at, float diameter, Color color, int order) {
  return AddSprite(parent, name, SpriteShape::Circle, at, {diameter, diameter}, color, order);
}

/// A regular polygon of `corners` in units of its size, first corner at `startDegrees`.
std::vector<Vector2> RegularPolygon(int corners, float startDegrees) {
  std::vector<Vector2> points;
  for (int i = 0; i < corners; ++i) {
    // Corners lie at radius 0.5, so a size of 0.3 puts them 0.15 from the centre. Five corners
    // from 90 degrees fall at 90, 162, 234, 306 and 18; the loop stops short of a full turn, so no
    // corner is doubled.
    const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners)) * engine::kDeg2Rad;
    points.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
  return points;
}

SpriteRenderer& AddPolygon(GameObject& parent, const char* name, Vector2 at, float size, std::vector<Vector2> points,
                           Color color, int order) {
  auto& sprite = AddSprite(parent, name, SpriteShape::Polygon, at, {size, size}, color, order);
  sprite.points = std::move(points);
  return sprite;
}

/// A pie slice of the whole ball, from `fromDegrees` over `spanDegrees` (below 180, so it stays convex).
void AddSector(GameObject& parent, float fromDegrees, float spanDegrees, Color color) {
  // The slice is a fan: the centre, then seven arc points with both ends included, 10 degrees
  // apart for a span of 60. Radius 0.5 times kDiameter is 0.4, so it reaches the ball's rim
  // without crossing it.
  std::vector<Vector2> points{{0.0f, 0.0f}};
  constexpr int kArcPoints = 6;
  for (int i = 0; i <= kArcPoints; ++i) {
    const float a = (fromDegrees + spanDegrees * static_cast<float>(i) / kArcPoints) * engine::kDeg2Rad;
    points.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
  AddPolygon(parent, "Stripe", {0.0f, 0.0f}, kDiameter, std::move(points), color, kOrderDetail);
}

/// A curved seam laid out of short bars along a circle arc around `centre`.
void AddSeam(GameObject& parent, Vector2 centre, float radius, float fromDegrees, float toDegrees) {
  constexpr int kBars = 7;
  const float span = (toDegrees - fromDegrees) / kBars;
  const float barLength = radius * span * engine::kDeg2Rad * 1.15f;  // a little overlap hides the joints
  for (int i = 0; i < kBars; ++i) {
    // The half step centres each bar in its share of the arc, so the seam does not start half a
    // bar early. The same angle serves as the rotation: a bar is long in y, which at 0 degrees
    // already runs along the arc.
    const float degrees = fromDegrees + span * (static_cast<float>(i) + 0.5f);
    const float a = degrees * engine::kDeg2Rad;
    const Vector2 at{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    AddSprite(parent, "Seam", SpriteShape::Rectangle, at, {0.055f, barLength}, kWhite, kOrderDetail, degrees);
  }
}

void DrawClassic(GameObject& art) {
  AddDisc(art, "Base", {}, kDiameter, kWhite, kOrderBase);
  AddPolygon(art, "Centre", {}, 0.3f, RegularPolygon(5, 90.0f), kPatch, kOrderDetail);
  for (int i = 0; i < 5; ++i) {
    const float a = (270.0f + 72.0f * static_cast<float>(i)) * engine::kDeg2Rad;
    AddPolygon(art, "Patch", {0.29f * std::cos(a), 0.29f * std::sin(a)}, 0.16f, RegularPolygon(5, 270.0f), kPatch,
               kOrderDetail);
  }
}

void DrawBeach(GameObject& art) {
  AddDisc(art, "Base", {}, kDiameter, kWhite, kOrderBase);
  const std::array<Color, 3> stripes{match_art::kTeamOrange, match_art::kTeamBlue, kSun};
  // Slices start at 0, 120 and 240 degrees and are 60 wide, so the white base shows through the
  // gaps as three more stripes.
  for (int i = 0; i < 3; ++i) AddSector(art, 120.0f * static_cast<float>(i), 60.0f, stripes[static_cast<std::size_t>(i)]);
  AddDisc(art, "Cap", {}, 0.14f, kWhite, kOrderTopDetail);
}

void DrawEight(GameObject& art) {
  AddDisc(art, "Base", {}, kDiameter, kEightBlack, kOrderBase);
  AddDisc(art, "Spot", {0.0f, 0.05f}, 0.38f, kWhite, kOrderDetail);
  AddDisc(art, "EightTop", {0.0f, 0.1f}, 0.1f, kEightBlack, kOrderTopDetail);
  AddDisc(art, "EightBottom", {0.0f, -0.01f}, 0.13f, kEightBlack, kOrderTopDetail);
  AddDisc(art, "Shine", {-0.17f, 0.2f}, 0.07f, Color{1.0f, 1.0f, 1.0f, 0.55f}, kOrderTopDetail);
}

void DrawTennis(GameObject& art) {
  AddDisc(art, "Base", {}, kDiameter, kTennis, kOrderBase);
  // Each seam follows a circle centred outside the ball and bulges inwards to 0.14 from the
  // middle. Its ends, 50 degrees either way, lie about 0.385 from the ball's centre, just within
  // the 0.4 radius; a wider arc would cross the rim.
  AddSeam(art, {-0.5f, 0.0f}, 0.36f, -50.0f, 50.0f);
  AddSeam(art, {0.5f, 0.0f}, 0.36f, 130.0f, 230.0f);
}

void DrawEmber(GameObject& art) {
  AddDisc(art, "Base", {}, kDiameter, kEmberShell, kOrderBase);
  AddPolygon(art, "Core", {}, 0.5f, RegularPolygon(6, 0.0f), kEmberCore, kOrderDetail);
  AddDisc(art, "Heart", {}, 0.18f, kSun, kOrderTopDetail);
  for (int i = 0; i < 6; ++i) {
    const float a = (30.0f + 60.0f * static_cast<float>(i)) * engine::kDeg2Rad;
    AddDisc(art, "Spark", {0.31f * std::cos(a), 0.31f * std::sin(a)}, 0.06f, kEmberCore, kOrderDetail);
  }
}

void BuildBall(GameObject& root, int skin) {
  // No range check is needed here, since BallPrefab has already mapped a bad index to 0.
  const SkinLook& look = kLooks[static_cast<std::size_t>(skin)];
  root.SetLayer(Layers::kBallLayer);

  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetMass(1.0f);
  body.SetDrag(0.1f);
  body.SetAngularDrag(0.6f);

  GameObject& colliderObject = root.CreateChild("Collider");
  colliderObject.SetTag(Layers::Ball);
  colliderObject.SetLayer(Layers::kBallLayer);
  auto& collider = colliderObject.AddComponent<engine::CircleCollider2D>();
  collider.SetRadius(kBallRadius);
  collider.SetMaterial({0.4f, 0.6f});

  auto& trail = root.AddComponent<engine::TrailRenderer>();
  trail.time = 0.25f;
  trail.startWidth = kDiameter * 0.7f;
  trail.endWidth = 0.0f;
  trail.startColor = Color{look.trail.r, look.trail.g, look.trail.b, 0.45f};
  trail.endColor = Color{look.trail.r, look.trail.g, look.trail.b, 0.0f};
  trail.sortingOrder = kOrderTrail;

  auto& impactAudio = root.AddComponent<engine::AudioSource>();
  impactAudio.SetClip(SoundSynth::Sounds().ballBounce);
  impactAudio.SetVolume(0.6f);
  // With no matching group only the routing is skipped; the ball is built all the same.
  if (auto groups = GameMixer()->FindMatchingGroups(AudioManager::kEffectsGroupPath); !groups.empty())
    impactAudio.SetOutputAudioMixerGroup(groups.front());

  GameObject& particlesObject = root.CreateChild("ImpactParticles");
  auto& particles = match_art::AddFadingBurst(particlesObject, {10, 1.0f, 3.0f, 0.35f, 0.1f, look.particles});

  // Art is a sibling of Collider, so bobbing and squashing the drawing leave the collision circle
  // alone. The animator drives Art itself and the squash holder is nested inside it, which keeps
  // the two scale effects on separate objects.
  GameObject& art = root.CreateChild("Art");
  // The ball stretches along its flight and squashes across it.
  const match_art::SquashHolder squash = match_art::AddSquashHolder(art, "Drawing", 1, 0.012f);
  squash.squash.body = &body;
  GameObject& drawing = squash.inside;
  AddDisc(drawing, "Outline", {}, kDiameter + 0.07f, kOutline, kOrderOutline);
  switch (skin) {
    case 1: DrawBeach(drawing); break;
    case 2: DrawEight(drawing); break;
    case 3: DrawTennis(drawing); break;
    case 4: DrawEmber(drawing); break;
    default: DrawClassic(drawing); break;
  }
  auto& animator = art.AddComponent<engine::Animator>();
  animator.controller = BallAnimatorController();

  auto& ball = root.AddComponent<KickableBody>();
  ball.impactAudio = &impactAudio;
  ball.impactParticles = &particles;
  ball.animator = &animator;
  ball.trail = &trail;
  art.AddComponent<BodyRelay>().body = &ball;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> BallAnimatorController() {
  // Built on the first call and then shared: the balls all hold the same const controller, so
  // nothing that belongs to a single ball can be kept in it.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    using engine::AnimatedProperty;
    auto hang = std::make_shared<engine::AnimationClip>();
    hang->name = "Hang";
    hang->length = 1.2f;
    hang->loop = true;
    // Starts and ends at 0, so the loop joins without a jump.
    hang->curves.push_back({"", AnimatedProperty::PositionY, {{0.0f, 0.0f}, {0.6f, 0.08f}, {1.2f, 0.0f}}, false});

    auto release = std::make_shared<engine::AnimationClip>();
    release->name = KickableBody::kReleaseState;
    release->length = 0.3f;
    // The single key at 0 cancels whatever bob height the ball had when the release came, so the
    // drawing lines up with the collider again.
    release->curves.push_back({"", AnimatedProperty::PositionY, {{0.0f, 0.0f}}, false});
    release->curves.push_back(
        {"", AnimatedProperty::ScaleX, {{0.0f, 1.0f}, {kBallReleaseEventTime, 1.18f}, {0.3f, 1.0f}}, false});
    release->curves.push_back(
        {"", AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {kBallReleaseEventTime, 0.82f}, {0.3f, 1.0f}}, false});
    // The event falls on the peak of the squash: at 0.1 seconds the ball is 1.18 wide and 0.82
    // high, close to its normal area, and the clip then takes 0.2 seconds to return to 1.
    release->events.push_back({kBallReleaseEventTime, KickableBody::kReleaseEvent});

    auto c = std::make_shared<engine::AnimatorController>();
    const int trigger = c->AddParameter(KickableBody::kReleaseTrigger, engine::AnimatorParameterType::Trigger);
    const int hangState = c->AddState("Hang", hang);
    const int releaseState = c->AddState(KickableBody::kReleaseState, release);
    // Only a hanging ball drops; the release state is the last one.
    c->AddTransition({hangState, releaseState, {{trigger, engine::AnimatorConditionMode::If, 0.0f}}, false, 1.0f});
    return c;
  }();
  return controller;
}

engine::Prefab BallPrefab(int skin) {
  // Done before the capture, so -1 or 5 becomes 0 for the name and the builder alike. The lambda
  // holds its own copy of the index because it can run after this function has returned.
  if (skin < 0 || skin >= kBallSkinCount) skin = 0;
  return {kLooks[static_cast<std::size_t>(skin)].name, [skin](GameObject& root) { BuildBall(root, skin); }};
}

std::vector<engine::Prefab> BallPrefabs() {
  std::vector<engine::Prefab> out;
  for (int i = 0; i < kBallSkinCount; ++i) out.push_back(BallPrefab(i));
  return out;
}

}  // namespace scenes
