/*
 * Adds patrolling to the base critter's update: after that has run, it probes ahead and then down,
 * turns if needed and drives on.
 */
#include "match/patrol_critter.h"

#include "foundation/tags.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/physics_2d.h"

void PatrolCritter::Update() {
  Critter::Update();
  if (!motor || !probe) return;
  if (motor->IsGrounded()) velocity.y = 0.0f;
  if (state == CritterState::Dead) facing = 0.0f;

  const engine::Vector3 at = probe->position();
  const engine::Vector2 origin{at.x, at.y};
  const engine::Vector2 ahead = scale.x < 0.0f ? engine::Vector2{-1.0f, 0.0f} : engine::Vector2{1.0f, 0.0f};
  bool keepGoing = false;
  if (const engine::RaycastHit2D wall =
          engine::Physics2D::Raycast(origin, ahead, kWallProbeLength, motor->solidLayers)) {
    // Anything hit ahead settles the matter, so the ground is not probed then; a player ahead
    // never causes a turn.
    keepGoing = wall.collider->gameObject().CompareTag(Tags::Player);
  } else {
    keepGoing =
        static_cast<bool>(engine::Physics2D::Raycast(origin, {0.0f, -1.0f}, groundProbeDistance, motor->solidLayers));
  }
  // Turning comes before the drive, so this frame's move already follows the result of the probes.
  if (!keepGoing) Flip();
  MoveWithDrive(facing, false, nullptr);
}
