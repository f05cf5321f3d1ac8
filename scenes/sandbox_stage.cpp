/*
 * Builds the sandbox scene and moves its camera. BuildSandboxStage registers layers and level
 * assets, then creates the camera, touch pad, piece library, level generator and sandbox manager,
 * handing the last three their prefabs. No character is made here; SandboxCameraFollow looks for
 * one by the player tag each frame and holds still until it finds it.
 */
#include "scenes/sandbox_stage.h"

#include <algorithm>
#include <string>

#include "foundation/tags.h"
#include "match/layers.h"
#include "match/level/level_generator.h"
#include "match/level/level_piece_library.h"
#include "match/level/level_sandbox_manager.h"
#include "platform/game_object.h"
#include "platform/touch_pad.h"
#include "platform/ui_canvas.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/level_pieces.h"
#include "scenes/match_art.h"
#include "scenes/player_prefab.h"

namespace scenes {
namespace {

constexpr float kSandboxCameraSize = 7.0f;

constexpr int kTouchPadCanvasOrder = 500;

// The on-screen direction pad in the lower left corner, on a canvas of its own; shown on touch screens.
void AddTouchPad(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateGameObject("TouchPad");
  auto& canvas = root.AddComponent<engine::UICanvas>();
  canvas.referenceResolution = match_art::kUiReferenceResolution;
  canvas.sortingOrder = kTouchPadCanvasOrder;
  root.AddComponent<engine::TouchPad>();
  constexpr float kItem = 150.0f;
  constexpr engine::Vector2 kCentre{300.0f, 300.0f};
  // Item numbers 0 up, 1 right, 2 down, 3 left.
  const engine::Vector2 offsets[4] = {{0.0f, kItem}, {kItem, 0.0f}, {0.0f, -kItem}, {-kItem, 0.0f}};
  // The index picks the offset and is also the item number, so the order of the offsets must match
  // the numbering. Up lands at (300, 450) and left at (150, 300); at 135 units wide, the left
  // button begins 82.5 from the screen's edge.
  for (int item = 0; item < 4; ++item) {
    engine::GameObject& button = root.CreateChild("PadItem" + std::to_string(item));
    auto& rect = button.AddComponent<engine::RectTransform>();
    // Both anchors sit in the lower left corner, so the position counts from there and sizeDelta
    // is the button's whole size.
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = kCentre + offsets[item];
    rect.sizeDelta = {kItem * 0.9f, kItem * 0.9f};
    auto& image = button.AddComponent<engine::TouchPadItem>();
    image.item = item;
    image.color = {1.0f, 1.0f, 1.0f, 0.18f};
  }
  // Done last, on the root, so the finished pad is shown or hidden as a whole.
  root.SetActive(engine::TouchPad::ShownByDefault());
}

}  // namespace

void SandboxCameraFollow::LateUpdate() {
  engine::Camera* camera = targetCamera.Get();
  // Searched for anew each frame, so a character spawned later or replaced is picked up without
  // any wiring.
  engine::GameObject* character = gameObject().scene().FindWithTag(Tags::Player);
  if (!camera || !character) return;
  const engine::Vector3 target = character->transform().position();
  engine::Transform& view = camera->transform();
  const engine::Vector3 at = view.position();
  // At 60 frames a second and speed 6 the share is 0.1, a tenth of the remaining way. The clamp
  // matters for frames longer than 1/6 second, where the camera would otherwise overshoot the
  // character.
  const float share = std::clamp(engine::Time::deltaTime() * followSpeed, 0.0f, 1.0f);
  // Depth is kept, as taking the character's z would pull the camera off the distance it was set
  // up with.
  view.SetPosition({at.x + (target.x - at.x) * share, at.y + (target.y - at.y) * share, at.z});
}

void BuildSandboxStage(engine::Scene& scene) {
  Layers::Register();
  RegisterLevelAssets();

  engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  // The view rests here until a character exists, then eases away from this point.
  cameraObject.transform().SetPosition({20.0f, 16.0f, match_art::kCameraDepth});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = kSandboxCameraSize;
  camera.backgroundColor = match_art::kBackground;
  cameraObject.AddComponent<SandboxCameraFollow>().targetCamera = &camera;

  AddTouchPad(scene);

  auto& library = scene.CreateGameObject("LevelPieceLibrary").AddComponent<LevelPieceLibrary>();
  library.rarePiece = RarePiecePrefab();
  library.occasionalPiece = OccasionalPiecePrefab();
  // One-way platforms now and then fall out of a layout, so that no two levels climb quite alike.
  library.chances = {{'-', 1}};

  auto& generator = scene.CreateGameObject("LevelGenerator").AddComponent<LevelGenerator>();
  generator.borderPrefab = BorderRoomPrefab();
  generator.pathMarkerPrefab = PathMarkerPrefab();

  auto& sandbox = scene.CreateGameObject("LevelSandboxManager").AddComponent<LevelSandboxManager>();
  sandbox.playerPrefab = CharacterPrefab(false);
}

}  // namespace scenes
