// The pieces of the prototype stage. Add a new piece here, after the character, so that the stage's
// builder stays as it is; the character must be the object named and tagged as the player.
#include "scenes/prototype_cast.h"
#include "scenes/prototype_scene.h"

namespace scenes {

void AddPrototypePieces(engine::Scene& scene) { AddPrototypeCast(scene); }

}  // namespace scenes
