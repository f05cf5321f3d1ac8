// The pieces of the prototype stage. Add a new piece here, after the character, so that the stage's
// builder stays as it is; the character must be the object named and tagged as the player.
#include "platform/runtime.h"
#include "scenes/prototype_scene.h"
#include "scenes/stand_in_character.h"

namespace scenes {

void AddPrototypePieces(engine::Scene& scene) {
  // A stand-in until the stage has its own character; headless runs let it play by itself.
  const engine::Runtime* runtime = engine::Runtime::Current();
  const bool autoPilot = runtime && runtime->headless();
  scene.Instantiate(StandInCharacterPrefab(autoPilot), PrototypeStage::kSpawnPoint);
}

}  // namespace scenes
