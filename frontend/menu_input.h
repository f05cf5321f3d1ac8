#pragma once

#include <vector>

namespace engine {
class InputPlayer;
}

/// Who operates the menus, in one place: every player that takes part or owns a controller (the keyboard
/// or a gamepad), the same players that move the UI selection. So a lone gamepad, which the input kit gives
/// to player 2 while player 1 holds the keyboard, works the menus as fully as the keyboard does.
namespace MenuInput {

std::vector<engine::InputPlayer*> Players();
/// Any of them pressed any button this frame (mouse buttons aside).
bool AnyButtonDown();
bool ButtonDown(int action);
/// The negative direction of an axis action went active this frame.
bool NegativeButtonDown(int action);
bool Button(int action);

}  // namespace MenuInput
