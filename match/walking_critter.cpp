#include "match/walking_critter.h"

#include <algorithm>

#include "foundation/instance_roster.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

void WalkingCritter::Update() {
  Critter::Update();
  if (state == CritterState::Idle) {
    direction = {};
    return;
  }
  if (state == CritterState::Active) {
    if (!target) {
      target = InstanceRoster<PlayerController>::FindFirstInScene(engine::ActiveScene());
      // No character yet: try again next frame.
      if (!target) return;
      const engine::Vector2 d = GetDirectionToTarget();
      if ((d.x <= 0.0f && scale.x == 1.0f) || (d.x > 0.0f && scale.x == -1.0f)) Flip();
    }
    const engine::Vector2 d = GetDirectionToTarget();
    direction = {std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f)};
  }
  // Set, not accumulated: a walking critter falls only as fast as one frame of gravity.
  const float vertical = gravity * engine::Time::deltaTime() + verticalSpeed * direction.y;
  MoveWithDrive(direction.x, true, &vertical);
}

engine::Vector2 WalkingCritter::GetDirectionToTarget() const {
  if (!target) return {};
  const engine::Vector3 d = target->transform().position() - transform().position();
  return {d.x, d.y};
}
