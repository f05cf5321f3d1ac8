#include "scenes/sandbox_stage.h"

#include <algorithm>

#include "foundation/tags.h"
#include "match/layers.h"
#include "match/level/level_generator.h"
#include "match/level/level_piece_library.h"
#include "match/level/level_sandbox_manager.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/level_pieces.h"
#include "scenes/match_art.h"
#include "scenes/player_prefab.h"

namespace scenes {
namespace {

constexpr float kSandboxCameraSize = 7.0f;

}  // namespace

void SandboxCameraFollow::LateUpdate() {
  engine::Camera* camera = targetCamera.Get();
  engine::GameObject* character = gameObject().scene().FindWithTag(Tags::Player);
  if (!camera || !character) return;
  const engine::Vector3 target = character->transform().position();
  engine::Transform& view = camera->transform();
  const engine::Vector3 at = view.position();
  const float share = std::clamp(engine::Time::deltaTime() * followSpeed, 0.0f, 1.0f);
  view.SetPosition({at.x + (target.x - at.x) * share, at.y + (target.y - at.y) * share, at.z});
}

void BuildSandboxStage(engine::Scene& scene) {
  Layers::Register();
  RegisterLevelAssets();

  engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.transform().SetPosition({20.0f, 16.0f, match_art::kCameraDepth});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = kSandboxCameraSize;
  camera.backgroundColor = match_art::kBackground;
  cameraObject.AddComponent<SandboxCameraFollow>().targetCamera = &camera;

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
