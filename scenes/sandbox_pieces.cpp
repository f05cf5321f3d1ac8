/*
 * Supplies the sandbox level's living and dangerous pieces as named builders, each of which gives
 * a piece object one child. RegisterSandboxPieces only stores the builders. When one is later
 * called with a piece, it makes its prefab, places the child in the cell through PlaceOnFloor or
 * BuildChild, and runs the prefab's own build on it. The gem, bomb and laser sensor are assembled
 * here, while the critters, crumbling platform and spikes come from critter_prefabs. Child
 * positions count from the top of the cell, so offsets into it are negative.
 */
#include "scenes/sandbox_pieces.h"

#include <functional>
#include <string>

#include "foundation/tags.h"
#include "match/collectible.h"
#include "match/laser_sensor.h"
#include "match/layers.h"
#include "match/level/level_piece_library.h"
#include "match/raycast_sensor.h"
#include "match/timed_bomb.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/critter_prefabs.h"
#include "scenes/effect_prefabs.h"
#include "scenes/item_prefab.h"
#include "scenes/level_pieces.h"
#include "scenes/match_art.h"

namespace scenes {
namespace {

// A piece's own position is the top of its cell; its floor is one cell lower.
constexpr float kFloor = -LevelCell::kSize;

// Builds `prefab` into a child of the piece at `at` (piece units); it wakes with the piece.
void BuildChild(engine::GameObject& piece, const engine::Prefab& prefab, engine::Vector2 at) {
  engine::GameObject& child = piece.CreateChild(prefab.name);
  // The child is placed before build runs, so whatever the prefab adds already finds it at its
  // spot in the cell.
  child.transform().SetLocalPosition({at.x, at.y, 0.0f});
  prefab.build(child);
}

// The same, standing `height` units tall on the cell's floor.
void PlaceOnFloor(engine::GameObject& piece, const engine::Prefab& prefab, float height) {
  // Takes the prefab's origin to be its centre: half the height brings its bottom to the floor,
  // and 0.02 more keeps it just clear. A height of 0.6 puts the centre 0.32 above the floor.
  BuildChild(piece, prefab, {0.0f, kFloor + height * 0.5f + 0.02f});
}

match_art::BurstLook Look(engine::Color color, int count, float maxSpeed, float lifetime) {
  match_art::BurstLook look;
  look.count = count;
  // The slowest particles get 30% of the top speed, so the burst spreads instead of forming a
  // ring: a maximum of 9 gives 2.7 to 9.
  look.minSpeed = maxSpeed * 0.3f;
  look.maxSpeed = maxSpeed;
  look.lifetime = lifetime;
  look.size = 0.14f;
  look.color = color;
  return look;
}

engine::Prefab GemPrefab() {
  return {"Gem", [](engine::GameObject& root) {
            auto& box = root.AddComponent<engine::BoxCollider2D>();
            // Wider than the drawn gem, 0.6 against 0.45, so touching just beside it counts as
            // well.
            box.SetSize({0.6f, 0.6f});
            box.SetIsTrigger(true);
            auto& gem = match_art::AddPartSprite(root, "Look", engine::SpriteShape::Polygon, {0.0f, 0.0f},
                                                 {0.45f, 0.6f}, match_art::kCollectible, match_art::kOrderItems);
            // Corners run from the top clockwise. The widest points sit at 0.1 rather than 0,
            // which makes the lower part longer than the upper one, 0.6 against 0.4.
            gem.points = {{0.0f, 0.5f}, {0.5f, 0.1f}, {0.0f, -0.5f}, {-0.5f, 0.1f}};
            match_art::AddPartSprite(root, "Shine", engine::SpriteShape::Circle, {-0.07f, 0.1f}, {0.1f, 0.1f},
                                     match_art::kText, match_art::kOrderItems + 1);
            auto& collectible = root.AddComponent<Collectible>();
            collectible.pickupEffect = effect_prefabs::Burst(
                "GemSparkle", Look(match_art::kCollectible, 14, 4.0f, 0.5f), match_art::kText, 0.8f, 0.5f);
          }};
}

engine::Prefab BombPrefab() {
  return {"Bomb", [](engine::GameObject& root) {
            match_art::AddPartSprite(root, "Shell", engine::SpriteShape::Circle, {0.0f, 0.0f}, {0.6f, 0.6f},
                                     match_art::kBomb, match_art::kOrderItems);
            match_art::AddPartSprite(root, "Fuse", engine::SpriteShape::Rectangle, {0.12f, 0.36f}, {0.06f, 0.18f},
                                     match_art::kShell, match_art::kOrderItems);
            match_art::AddPartSprite(root, "Spark", engine::SpriteShape::Circle, {0.12f, 0.47f}, {0.12f, 0.12f},
                                     match_art::kFuse, match_art::kOrderItems + 1);
            auto& bomb = root.AddComponent<TimedBomb>();
            bomb.delay = 6.0f;
            bomb.radius = 2.0f;
            // Reads the radius back from the component, so the radius must be set first. The
            // product is 2.0 * 2.0 * 0.5 = 2.0 and follows the radius when that is changed.
            bomb.explosionEffect = effect_prefabs::Burst("Explosion", Look(match_art::kFuse, 40, 9.0f, 0.7f),
                                                         match_art::kFlash, 2.0f * bomb.radius * 0.5f, 0.7f);
          }};
}

engine::Prefab LaserSensorPrefab() {
  return {"LaserSensor", [](engine::GameObject& root) {
            match_art::AddPartSprite(root, "Body", engine::SpriteShape::RoundedRectangle, {0.0f, 0.0f}, {0.6f, 0.5f},
                                     match_art::kSensor, match_art::kOrderItems);
            match_art::AddPartSprite(root, "Lens", engine::SpriteShape::Circle, {0.25f, 0.05f}, {0.18f, 0.18f},
                                     match_art::kLaser, match_art::kOrderItems + 1);
            // Drawn from 0.35 to 1.85 (1.1 plus or minus 0.75). It is only a picture: the ray's
            // reach is the distance set below, and changing one leaves the other as it was.
            match_art::AddPartSprite(root, "Beam", engine::SpriteShape::Rectangle, {1.1f, 0.05f}, {1.5f, 0.05f},
                                     match_art::kLaser, match_art::kOrderItems);
            engine::GameObject& muzzle = root.CreateChild("Muzzle");
            // Just beyond the body, whose right edge is at 0.3, and at the same height as the lens
            // and the beam.
            muzzle.transform().SetLocalPosition({0.45f, 0.05f, 0.0f});
            auto& ray = muzzle.AddComponent<RaycastSensor>();
            ray.gizmoColor = match_art::kLaser;
            ray.distance = 8.0f;
            ray.layerMask = engine::LayerMask::Of(Layers::kPlayerLayer);
            auto& laser = root.AddComponent<LaserSensor>();
            // The laser refers to the Muzzle child and its sensor, so both must be made before
            // this and must stay as long as the laser uses them.
            laser.muzzle = &muzzle.transform();
            laser.sensor = &ray;
            // The ray stops at walls; only the character arms it.
            laser.probeMask =
                engine::LayerMask::Of(Layers::kSolidLevelLayer) | engine::LayerMask::Of(Layers::kPlayerLayer);
            laser.triggerLayers = engine::LayerMask::Of(Layers::kPlayerLayer);
            laser.fireDelay = 0.4f;
            laser.launchSpeed = 6.0f;
            laser.itemPrefab = ItemPrefab();
          }};
}

void RegisterPiece(const std::string& name, std::function<void(engine::GameObject&)> build) {
  // The builder is moved into the stored lambda, which keeps it alive after this call returns. The
  // LevelPiece argument is dropped, as these builders need only the object.
  RegisterLevelPiece(LevelPieceLibrary::kNamedPiecesFolder + "/" + name,
                     [build = std::move(build)](engine::GameObject& root, LevelPiece&) { build(root); });
}

}  // namespace

void RegisterSandboxPieces() {
  using critter_prefabs::kHeight;
  // The prefab is made inside the lambda, so each piece built gets a fresh one. The letter before
  // the underscore is the piece's layout character.
  RegisterPiece("w_walking-critter",
                [](engine::GameObject& root) { PlaceOnFloor(root, critter_prefabs::WalkingCritterPrefab(), kHeight); });
  RegisterPiece("p_patrol-critter",
                [](engine::GameObject& root) { PlaceOnFloor(root, critter_prefabs::PatrolCritterPrefab(), kHeight); });
  RegisterPiece("h_hop-critter",
                [](engine::GameObject& root) { PlaceOnFloor(root, critter_prefabs::HopCritterPrefab(), kHeight); });
  // Across the top of its cell, where a one-way platform would be.
  RegisterPiece("c_crumbling-platform", [](engine::GameObject& root) {
    BuildChild(root, critter_prefabs::CrumblingPlatformPrefab(LevelCell::kSize), {0.0f, -0.2f});
  });
  // Floats instead of standing on the floor: its trigger box covers 0.2 to 0.8 below the cell's
  // top.
  RegisterPiece("g_gem", [](engine::GameObject& root) { BuildChild(root, GemPrefab(), {0.0f, -0.5f}); });
  // The 0.6 is the shell's diameter; the fuse and spark rise above it and are not counted, so the
  // shell itself rests on the floor.
  RegisterPiece("b_bomb", [](engine::GameObject& root) { PlaceOnFloor(root, BombPrefab(), 0.6f); });
  RegisterPiece("l_laser-sensor", [](engine::GameObject& root) { PlaceOnFloor(root, LaserSensorPrefab(), 0.5f); });
  RegisterPiece("s_spikes", [](engine::GameObject& root) {
    // The 0.6 is passed to the prefab and again as the standing height; change both together, or
    // the spikes no longer sit on the floor.
    PlaceOnFloor(root, critter_prefabs::FallTriggerPrefab(LevelCell::kSize, 0.6f, 12.0f), 0.6f);
  });
}

}  // namespace scenes
