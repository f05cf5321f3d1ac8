/*
 * Assembles the prototype stage in a scene: camera and backdrop first, then the solid level, then
 * the cast. The level's blocks are children of one stage object, placed relative to the floor's
 * top and the inner half width, so changing those constants moves the blocks with them. The level
 * must exist before the cast is added, because the cast looks up the step and the end walls by
 * name to tag them as places where creatures turn.
 */
#include "scenes/prototype_scene.h"

#include <string>

#include "match/layers.h"
#include "match/look_ahead_camera.h"
#include "platform/camera.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "scenes/match_art.h"

namespace scenes {
namespace {

// The collider and the sprite share one size, so the drawn block matches the solid one; `center`
// is relative to `parent`.
void AddBlock(engine::GameObject& parent, std::string name, engine::Vector2 center, engine::Vector2 size,
              engine::Color color) {
  engine::GameObject& piece = parent.CreateChild(std::move(name));
  piece.SetLayer(Layers::kSolidLevelLayer);
  piece.transform().SetLocalPosition({center.x, center.y, 0.0f});
  piece.AddComponent<engine::BoxCollider2D>().SetSize(size);
  match_art::AddBlockSprite(piece, size, color);
}

void AddLookAheadCamera(engine::Scene& scene) {
  engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  const engine::Vector3 start = PrototypeStage::kSpawnPoint;
  cameraObject.transform().SetPosition({start.x, start.y, LookAheadCamera::kDepth});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = match_art::kCameraSize16by9;
  camera.backgroundColor = match_art::kBackground;
  cameraObject.AddComponent<LookAheadCamera>();
}

void AddStage(engine::Scene& scene) {
  using S = PrototypeStage;
  engine::GameObject& stage = scene.CreateGameObject("Stage");
  constexpr float kThickness = 3.0f;
  // The walls start at the floor's underside and the floor runs beneath both, so the corners
  // overlap without a gap.
  const float wallBottom = S::kFloorTop - kThickness;
  const float wallHeight = S::kWallTop - wallBottom;
  AddBlock(stage, "Floor", {0.0f, S::kFloorTop - kThickness * 0.5f},
           {2.0f * (S::kInnerHalfWidth + kThickness), kThickness}, match_art::kFloor);
  // Offsetting by half the thickness puts each wall's inner face exactly at kInnerHalfWidth.
  for (float side : {-1.0f, 1.0f}) {
    AddBlock(stage, side < 0.0f ? "LeftWall" : "RightWall",
             {side * (S::kInnerHalfWidth + kThickness * 0.5f), wallBottom + wallHeight * 0.5f},
             {kThickness, wallHeight}, match_art::kWall);
  }
  // Centred half its height above the floor, the step rests on it, spanning x 2.5 to 5.5.
  AddBlock(stage, "Step", {4.0f, S::kFloorTop + 0.5f}, {3.0f, 1.0f}, match_art::kSlope);
  AddBlock(stage, "LowLedge", {10.0f, S::kFloorTop + 2.5f}, {4.0f, 0.5f}, match_art::kPlatform);
  AddBlock(stage, "HighLedge", {16.0f, S::kFloorTop + 5.0f}, {4.0f, 0.5f}, match_art::kPlatform);
  AddBlock(stage, "BackLedge", {-16.0f, S::kFloorTop + 3.0f}, {5.0f, 0.5f}, match_art::kPlatform);
}

}  // namespace

void BuildPrototypeScene(engine::Scene& scene) {
  Layers::Register();
  AddLookAheadCamera(scene);
  match_art::AddBackdrop(scene);
  // The stage is wider than an arena: stretch the back wall so that the camera never shows its edge.
  // It has no teams, so its ends are not tinted. (Scene::Find sees only woken objects, and this scene is
  // still being built, so the backdrop is looked up in the list.)
  for (const auto& object : scene.objects()) {
    // Only a backdrop without a parent counts, and the search ends at the first one.
    if (object->name() != "Backdrop" || object->transform().parent()) continue;
    object->transform().SetLocalScale({2.0f, 1.5f, 1.0f});
    for (const char* end : {"OrangeEnd", "BlueEnd"})
      if (engine::Transform* tint = object->transform().Find(end)) tint->gameObject().SetActive(false);
    break;
  }
  AddStage(scene);
  AddPrototypePieces(scene);
}

}  // namespace scenes
