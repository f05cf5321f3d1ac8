/*
 * Builds the short-lived visual effects as prefabs: each function returns a name and a builder
 * that puts sprites or particles on the spawned root. A TimedEffect on the root sets how long the
 * effect lasts and how it moves, grows or fades. Burst is the general form, and Impact is one
 * fixed setting of it. The builders run later, when the prefab is instantiated, so they capture
 * what they need by value.
 */
#include "scenes/effect_prefabs.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/particle_burst.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/timed_effect.h"

namespace effect_prefabs {
namespace {

// Returns the new sprite so that a caller can go on to set what differs, such as the points of a
// polygon or a capped alpha.
engine::SpriteRenderer& AddSprite(engine::GameObject& object, engine::SpriteShape shape, engine::Vector2 size,
                                  engine::Color color, int order) {
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.shape = shape;
  sprite.size = size;
  sprite.color = color;
  sprite.sortingOrder = order;
  return sprite;
}

}  // namespace

engine::Prefab MuzzleFlash(engine::Color color) {
  return {
      "MuzzleFlash", [color](engine::GameObject& root) {
        // Two crossed diamonds and a bright core, gone after about three frames.
        auto& star = AddSprite(root, engine::SpriteShape::Polygon, {0.9f, 0.45f}, color, match_art::kOrderEffects);
        star.points = {{-0.5f, 0.0f}, {0.0f, -0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}};
        engine::GameObject& cross = root.CreateChild("Cross");
        auto& crossStar = AddSprite(cross, engine::SpriteShape::Polygon, {0.4f, 0.8f}, color, match_art::kOrderEffects);
        // The same diamond serves both arms; only the sizes differ, 0.9 by 0.45 lying and 0.4 by
        // 0.8 standing.
        crossStar.points = star.points;
        engine::GameObject& core = root.CreateChild("Core");
        AddSprite(core, engine::SpriteShape::Circle, {0.3f, 0.3f}, engine::Color::White(),
                  match_art::kOrderEffects + 1);
        auto& effect = root.AddComponent<TimedEffect>();
        effect.lifetime = 0.06f;
        effect.growth = 4.0f;
      }};
}

engine::Prefab Shell() {
  return {"Shell", [](engine::GameObject& root) {
            AddSprite(root, engine::SpriteShape::Rectangle, {0.16f, 0.08f}, match_art::kShell, match_art::kOrderItems);
            auto& effect = root.AddComponent<TimedEffect>();
            effect.lifetime = 0.8f;
            // Without jitter the casing peaks after 6 / 30 = 0.2 seconds, 0.6 units up, and is
            // back at its starting height after 0.4, halfway through its life.
            effect.velocity = {0.0f, 6.0f};
            effect.velocityJitter = {2.5f, 1.5f};
            effect.gravity = {0.0f, -30.0f};
            effect.spin = 900.0f;
          }};
}

engine::Prefab Impact(engine::Color color) {
  match_art::BurstLook look;
  look.count = 8;
  look.minSpeed = 2.0f;
  look.maxSpeed = 6.0f;
  look.lifetime = 0.25f;
  look.size = 0.1f;
  look.color = color;
  return Burst("Impact", look, color, 0.5f, 0.25f);
}

engine::Prefab Burst(std::string name, const match_art::BurstLook& look, engine::Color ringColor, float ringSize,
                     float lifetime) {
  return {std::move(name), [look, ringColor, ringSize, lifetime](engine::GameObject& root) {
            auto& burst = match_art::AddFadingBurst(root, look);
            burst.gravity = {0.0f, -6.0f};
            if (ringSize > 0.0f) {
              engine::GameObject& ring = root.CreateChild("Ring");
              auto& disc = AddSprite(ring, engine::SpriteShape::Circle, {ringSize, ringSize}, ringColor,
                                     match_art::kOrderEffects - 1);
              // Caps the ring's opacity but never raises it: an alpha of 1.0 becomes 0.6, while
              // 0.3 stays 0.3.
              disc.color.a = std::min(disc.color.a, 0.6f);
              // The ring grows on its own, so that the particles keep their size; the root fades it.
              auto& spread = ring.AddComponent<TimedEffect>();
              spread.lifetime = std::max(lifetime, look.lifetime);
              spread.growth = 3.0f;
              spread.fade = false;
            }
            auto& effect = root.AddComponent<TimedEffect>();
            // The longer time wins, so the root does not go before its particles: a lifetime of
            // 0.2 with particles lasting 0.5 gives 0.5.
            effect.lifetime = std::max(lifetime, look.lifetime);
          }};
}

}  // namespace effect_prefabs
