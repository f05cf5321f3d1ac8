#pragma once

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace scenes {

/// Trigger zones on the out-of-bounds layer below the arena's floor and beyond both walls: a character or
/// ball that gets there has left play. Call after BuildMatchStage, which names the layers.
void AddOutOfBoundsZones(engine::Scene& scene);

/// The zone on a character's head that another character lands on to stomp it, placed two levels below
/// `character` (the object with the PlayerController) as stomps expect; centre and size are in the
/// character's local space. Lets the stomp layer meet only characters.
engine::GameObject& AddStompZone(engine::GameObject& character, engine::Vector2 localCenter, engine::Vector2 localSize);

}  // namespace scenes
