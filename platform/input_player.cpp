/*
 * Answers a player's action reads from two snapshots, `current_` and `previous_`, that the
 * InputSystem fills and rotates once a frame. Each public read by action id first passes
 * CheckAction, then goes through Current, which lets the owner recompute stale values before they
 * are looked at. Held, pressed and released all come from comparing the two snapshots with the
 * same threshold. Injection only writes `staged_`, which the owner copies at its next Poll.
 */
#include "platform/input_player.h"

#include <algorithm>
#include <bitset>
#include <cmath>

#include "platform/input_system.h"
#include "platform/log.h"

namespace engine {
namespace {

bool Positive(float value) { return value >= InputSystem::kButtonThreshold; }
bool Negative(float value) { return value <= -InputSystem::kButtonThreshold; }

}  // namespace

InputPlayer::InputPlayer(InputSystem& owner, int id, std::string name)
    : owner_(owner), id_(id), name_(std::move(name)) {}

bool InputPlayer::HasController(ControllerType type, int id) const {
  switch (type) {
    case ControllerType::Keyboard: return keyboard_;
    case ControllerType::Mouse: return mouse_;
    case ControllerType::Joystick: return std::find(joysticks_.begin(), joysticks_.end(), id) != joysticks_.end();
  }
  return false;
}

bool InputPlayer::CheckAction(int action) const {
  if (IsValidInputAction(action)) return true;
  // Once per bad id and run is enough to find the caller; every frame would bury the log.
  static std::bitset<64> reported;
  // The 64 slots cover ids -32 to 31 and are shared by all players; ids beyond either end share
  // the last slot there. Id -5 takes slot 27, while 40 and 90 both take 63, so only the first of
  // those two is logged.
  const auto slot = static_cast<std::size_t>(std::clamp(action + 32, 0, 63));
  if (!reported.test(slot)) {
    reported.set(slot);
    Log::Error("Input action " + std::to_string(action) + " does not exist; it reads as released");
  }
  return false;
}

const InputPlayer::Frame& InputPlayer::Current() const {
  owner_.EnsureEvaluated();
  return current_;
}

float InputPlayer::GetAxis(int action) const {
  if (!CheckAction(action)) return 0.0f;
  return Current().value[static_cast<std::size_t>(action)];
}

bool InputPlayer::GetButton(int action) const { return CheckAction(action) && Positive(GetAxis(action)); }

// With a threshold of 0.5, going from 0.3 to 0.5 is a press; staying at 0.5 or above is not.
bool InputPlayer::GetButtonDown(int action) const {
  return CheckAction(action) && Positive(GetAxis(action)) &&
         !Positive(previous_.value[static_cast<std::size_t>(action)]);
}

bool InputPlayer::GetButtonUp(int action) const {
  return CheckAction(action) && !Positive(GetAxis(action)) &&
         Positive(previous_.value[static_cast<std::size_t>(action)]);
}

bool InputPlayer::GetNegativeButton(int action) const { return CheckAction(action) && Negative(GetAxis(action)); }

bool InputPlayer::GetNegativeButtonDown(int action) const {
  return CheckAction(action) && Negative(GetAxis(action)) &&
         !Negative(previous_.value[static_cast<std::size_t>(action)]);
}

bool InputPlayer::GetNegativeButtonUp(int action) const {
  return CheckAction(action) && !Negative(GetAxis(action)) &&
         Negative(previous_.value[static_cast<std::size_t>(action)]);
}

bool InputPlayer::GetAnyButtonDown() const {
  // Each direction has its own bit, so flipping an action from positive (01) to negative (10)
  // within a frame counts as newly active.
  return (Current().nonMouseActive & ~previous_.nonMouseActive) != 0;
}

bool InputPlayer::GetAnyButton() const { return Current().nonMouseActive != 0; }

void InputPlayer::InjectAxis(int action, float value) {
  if (!CheckAction(action)) return;
  // Checked before the clamp, because std::clamp hands NaN back unchanged.
  if (!std::isfinite(value)) {
    Log::Error("Injected input for action " + std::to_string(action) + " is not a number; using 0");
    value = 0.0f;
  }
  staged_[static_cast<std::size_t>(action)] = std::clamp(value, -1.0f, 1.0f);
}

void InputPlayer::InjectButton(int action, bool held) { InjectAxis(action, held ? 1.0f : 0.0f); }

// Empty entries differ from injected zeros only in taking no part in the merge; the values in use
// last until the next Poll.
void InputPlayer::ClearInjected() { staged_.fill(std::nullopt); }

}  // namespace engine
