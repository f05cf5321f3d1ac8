#include "match/hop_critter.h"

#include <algorithm>
#include <cmath>

void HopCritter::Update() {
  Critter::Update();
  if (state == CritterState::Idle || !motor) return;
  const bool grounded = motor->IsGrounded();
  if (state == CritterState::Hopping && stateTime > kTakeOffTime && grounded) {
    SetState(CritterState::Active);
    velocity.y = 0.0f;
  }
  if (state == CritterState::Active) {
    if (grounded) velocity.y = 0.0f;
    facing = 0.0f;
  }
  if (grounded && state == CritterState::Hopping) {
    // A gravity that does not pull down (or a negative height) gives no take-off, not a NaN.
    velocity.y = std::sqrt(std::max(0.0f, 2.0f * jumpHeight * -gravity));
    facing = hopLeft ? -1.0f : 1.0f;
  }
  MoveWithDrive(facing, false, nullptr);
}

void HopCritter::Hop(bool left) {
  if (state != CritterState::Active) return;
  Critter::Hop(left);
  hopLeft = left;
}
