#include "scenes/critter_prefabs.h"

#include <algorithm>
#include <string>

#include "match/critter.h"
#include "match/critter_triggers.h"
#include "match/hop_critter.h"
#include "match/layers.h"
#include "match/patrol_critter.h"
#include "match/raycast_motor_2d.h"
#include "match/walking_critter.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/rigidbody_2d.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/effect_prefabs.h"
#include "scenes/match_art.h"

namespace critter_prefabs {
namespace {

engine::GameObject& AddTriggerChild(engine::GameObject& parent, const char* name, int layer, engine::Vector2 at,
                                    engine::Vector2 size) {
  engine::GameObject& zone = parent.CreateChild(name);
  zone.SetLayer(layer);
  zone.transform().SetLocalPosition({at.x, at.y, 0.0f});
  auto& box = zone.AddComponent<engine::BoxCollider2D>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  return zone;
}

void AddCircleZone(engine::GameObject& parent, const char* name, int layer, float radius) {
  engine::GameObject& zone = parent.CreateChild(name);
  zone.SetLayer(layer);
  auto& circle = zone.AddComponent<engine::CircleCollider2D>();
  circle.SetRadius(radius);
  circle.SetIsTrigger(true);
}

// The body every kind shares; the kind's own component comes first so that the triggers can point at it.
template <typename Kind>
Kind& BuildCritter(engine::GameObject& root, const char* name, engine::Color color) {
  root.SetName(name);
  root.SetLayer(Layers::kCritterLayer);
  root.AddComponent<engine::BoxCollider2D>().SetSize({kWidth, kHeight});
  root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto& motor = root.AddComponent<RaycastMotor2D>();
  motor.solidLayers = engine::LayerMask::Of(Layers::kSolidLevelLayer);
  motor.oneWayLayers = engine::LayerMask::Of(Layers::kOneWayLayer);
  // Stage by rays; no contacts with other critters.
  motor.contactLayers = ~(engine::LayerMask::Of(Layers::kSolidLevelLayer) |
                          engine::LayerMask::Of(Layers::kOneWayLayer) | engine::LayerMask::Of(Layers::kCritterLayer));
  auto& critter = root.AddComponent<Kind>();
  match_art::BurstLook look;
  look.count = 20;
  look.minSpeed = 2.0f;
  look.maxSpeed = 6.0f;
  look.lifetime = 0.6f;
  look.size = 0.14f;
  look.color = color;
  critter.deathEffect = effect_prefabs::Burst("CritterDeath", look, match_art::kText, 1.0f, 0.6f);

  match_art::AddPartSprite(root, "Body", engine::SpriteShape::RoundedRectangle, {0.0f, 0.0f}, {kWidth, kHeight}, color,
                           match_art::kOrderCharacters - 1, 0.2f);
  // Eyes toward +x: the prefabs that look left do so through a negative x scale.
  match_art::AddPartSprite(root, "Eye", engine::SpriteShape::Circle, {0.2f, 0.1f}, {0.18f, 0.18f}, match_art::kText,
                           match_art::kOrderCharacters, 0.2f);
  match_art::AddPartSprite(root, "Pupil", engine::SpriteShape::Circle, {0.24f, 0.1f}, {0.08f, 0.08f},
                           match_art::kBackground, match_art::kOrderCharacters + 1, 0.2f);

  // The head is narrower than the hurt zone, so that a character walking into a critter meets the hurt zone
  // first and is knocked back; only one that comes down on top reaches the head.
  engine::GameObject& head = AddTriggerChild(root, "Head", 0, {0.0f, kHeight * 0.5f + 0.1f}, {kWidth * 0.6f, 0.25f});
  head.AddComponent<CritterKillTrigger>().critter = &critter;
  AddTriggerChild(root, "HurtZone", Layers::kHazardLayer, {0.0f, -0.05f}, {kWidth + 0.2f, kHeight * 0.6f});
  return critter;
}

}  // namespace

engine::Prefab WalkingCritterPrefab() {
  return {"WalkingCritter", [](engine::GameObject& root) {
            auto& critter = BuildCritter<WalkingCritter>(root, "WalkingCritter", match_art::kCritterWalking);
            critter.runSpeed = 3.5f;
            // It faces the viewer: its sprite's turns follow its speed, not where it looks.
            match_art::AddPartSprite(root, "Eye", engine::SpriteShape::Circle, {-0.2f, 0.1f}, {0.18f, 0.18f},
                                     match_art::kText, match_art::kOrderCharacters, 0.2f);
            AddCircleZone(root, "ActivationZone", Layers::kActivationLayer, kActivationRadius);
          }};
}

engine::Prefab PatrolCritterPrefab() {
  return {"PatrolCritter", [](engine::GameObject& root) {
            auto& critter = BuildCritter<PatrolCritter>(root, "PatrolCritter", match_art::kCritterPatrol);
            critter.runSpeed = 2.5f;
            // Looks the way it first walks (left): its probes follow the scale, its drive the facing.
            critter.scale = {-1.0f, 1.0f, 1.0f};
            engine::GameObject& probe = root.CreateChild("Probe");
            probe.transform().SetLocalPosition({kWidth * 0.5f + 0.05f, -kHeight * 0.5f + 0.1f, 0.0f});
            critter.probe = &probe.transform();
            critter.groundProbeDistance = 0.5f;
          }};
}

engine::Prefab HopCritterPrefab() {
  return {"HopCritter", [](engine::GameObject& root) {
            auto& critter = BuildCritter<HopCritter>(root, "HopCritter", match_art::kCritterHop);
            critter.runSpeed = 4.0f;
            critter.jumpHeight = 2.0f;
            AddCircleZone(root, "ActivationZone", Layers::kActivationLayer, kActivationRadius);
            AddCircleZone(root, "SenseZone", Layers::kCritterZoneLayer, kSenseRadius);
          }};
}

engine::Prefab CrumblingPlatformPrefab(float width) {
  return {"CrumblingPlatform", [width](engine::GameObject& root) {
            constexpr float kThickness = 0.4f;
            root.SetLayer(Layers::kSolidLevelLayer);
            root.AddComponent<engine::BoxCollider2D>().SetSize({width, kThickness});
            // A body of its own, so that the trigger child's messages reach the platform on this object.
            root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Static);
            auto& sprite = root.AddComponent<engine::SpriteRenderer>();
            sprite.shape = engine::SpriteShape::RoundedRectangle;
            sprite.size = {width, kThickness};
            sprite.cornerRadius = 0.08f;
            sprite.color = match_art::kCrumbling;
            sprite.sortingOrder = match_art::kOrderStage;
            root.AddComponent<CrumblingPlatform>();
            // Whoever stands on the block stands in this trigger.
            AddTriggerChild(root, "Surface", 0, {0.0f, kThickness * 0.5f + 0.25f}, {width, 0.5f});
          }};
}

engine::Prefab FallTriggerPrefab(float width, float height, float lethalVerticalSpeed) {
  return {"FallTrigger", [width, height, lethalVerticalSpeed](engine::GameObject& root) {
            auto& box = root.AddComponent<engine::BoxCollider2D>();
            box.SetSize({width, height});
            box.SetIsTrigger(true);
            root.AddComponent<PlayerHitTrigger>().lethalVerticalSpeed = lethalVerticalSpeed;
            // A row of spikes along its floor.
            const int spikes = std::max(1, static_cast<int>(width / 0.5f));
            for (int i = 0; i < spikes; ++i) {
              const float x = -width * 0.5f + (static_cast<float>(i) + 0.5f) * (width / static_cast<float>(spikes));
              auto& spike = match_art::AddPartSprite(
                  root, "Spike", engine::SpriteShape::Polygon, {x, -height * 0.5f + 0.2f},
                  {width / static_cast<float>(spikes), 0.4f}, match_art::kWall, match_art::kOrderStage + 1);
              spike.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
            }
          }};
}

}  // namespace critter_prefabs
