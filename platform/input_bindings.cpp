/*
 * Holds the default controls as constant tables, one per kind of input, and hands them out as
 * read-only views. Each entry ties an action id to a physical input and a sign, so two opposite
 * keys can drive one axis action. Several entries may name the same action, and one input may
 * serve several, as Space does for Jump and MenuClick.
 */
#include "platform/input_bindings.h"

#include <array>

#include "platform/input_actions.h"

namespace engine {
namespace {

using namespace InputAction;

// One hand on WASD and Space, the other on J/K/L/I (or the mouse); the arrows serve too. The menu
// category mirrors the moves so that menus answer to the same keys the match uses.
constexpr std::array kKeyboard{
    KeyBinding{MoveX, SDL_SCANCODE_D, 1}, KeyBinding{MoveX, SDL_SCANCODE_A, -1},
    KeyBinding{MoveX, SDL_SCANCODE_RIGHT, 1}, KeyBinding{MoveX, SDL_SCANCODE_LEFT, -1},
    KeyBinding{MoveY, SDL_SCANCODE_W, 1}, KeyBinding{MoveY, SDL_SCANCODE_S, -1},
    KeyBinding{MoveY, SDL_SCANCODE_UP, 1}, KeyBinding{MoveY, SDL_SCANCODE_DOWN, -1},
    KeyBinding{Jump, SDL_SCANCODE_SPACE, 1},
    KeyBinding{Block, SDL_SCANCODE_L, 1}, KeyBinding{Block, SDL_SCANCODE_LSHIFT, 1},
    KeyBinding{Menu, SDL_SCANCODE_ESCAPE, 1}, KeyBinding{Menu, SDL_SCANCODE_P, 1},
    KeyBinding{Charge, SDL_SCANCODE_J, 1},
    KeyBinding{TargetUp, SDL_SCANCODE_I, 1}, KeyBinding{TargetDown, SDL_SCANCODE_K, 1},
    KeyBinding{MenuX, SDL_SCANCODE_D, 1}, KeyBinding{MenuX, SDL_SCANCODE_A, -1},
    KeyBinding{MenuX, SDL_SCANCODE_RIGHT, 1}, KeyBinding{MenuX, SDL_SCANCODE_LEFT, -1},
    KeyBinding{MenuY, SDL_SCANCODE_W, 1}, KeyBinding{MenuY, SDL_SCANCODE_S, -1},
    KeyBinding{MenuY, SDL_SCANCODE_UP, 1}, KeyBinding{MenuY, SDL_SCANCODE_DOWN, -1},
    KeyBinding{MenuClick, SDL_SCANCODE_RETURN, 1}, KeyBinding{MenuClick, SDL_SCANCODE_SPACE, 1},
    KeyBinding{MenuClick, SDL_SCANCODE_KP_ENTER, 1},
    KeyBinding{MenuBack, SDL_SCANCODE_ESCAPE, 1}, KeyBinding{MenuBack, SDL_SCANCODE_BACKSPACE, 1},
};

// Menus take their clicks from the pointer, so the mouse only drives the kick and the block.
constexpr std::array kMouse{
    MouseButtonBinding{Charge, 1, 1},
    MouseButtonBinding{Block, 3, 1},
};

// The D-pad drives both axis actions of each category, with 1 for right and up and -1 for left and
// down, as on the keyboard. A and B serve twice: A is Jump and MenuClick, B is TargetDown and
// MenuBack, so a remapping has to consider both uses.
constexpr std::array kPadButtons{
    PadButtonBinding{MoveX, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1},
    PadButtonBinding{MoveX, SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1},
    PadButtonBinding{MoveY, SDL_CONTROLLER_BUTTON_DPAD_UP, 1},
    PadButtonBinding{MoveY, SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1},
    PadButtonBinding{Jump, SDL_CONTROLLER_BUTTON_A, 1},
    PadButtonBinding{Block, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1},
    PadButtonBinding{Menu, SDL_CONTROLLER_BUTTON_START, 1},
    PadButtonBinding{Charge, SDL_CONTROLLER_BUTTON_X, 1},
    PadButtonBinding{TargetUp, SDL_CONTROLLER_BUTTON_Y, 1},
    PadButtonBinding{TargetDown, SDL_CONTROLLER_BUTTON_B, 1},
    PadButtonBinding{MenuX, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1},
    PadButtonBinding{MenuX, SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1},
    PadButtonBinding{MenuY, SDL_CONTROLLER_BUTTON_DPAD_UP, 1},
    PadButtonBinding{MenuY, SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1},
    PadButtonBinding{MenuClick, SDL_CONTROLLER_BUTTON_A, 1},
    PadButtonBinding{MenuBack, SDL_CONTROLLER_BUTTON_B, 1},
    PadButtonBinding{MenuBack, SDL_CONTROLLER_BUTTON_BACK, 1},
};

// SDL stick axes grow downwards, so the vertical moves carry -1 to make up positive, like W and
// the up arrow. The right stick's vertical axis is split by sign: up, a negative reading, feeds
// TargetUp through -1, and down feeds TargetDown through 1. The triggers rest at 0 and only go
// positive, so one entry each is enough.
constexpr std::array kPadAxes{
    PadAxisBinding{MoveX, SDL_CONTROLLER_AXIS_LEFTX, 1},
    PadAxisBinding{MoveY, SDL_CONTROLLER_AXIS_LEFTY, -1},
    PadAxisBinding{Block, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1},
    PadAxisBinding{Charge, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1},
    PadAxisBinding{TargetUp, SDL_CONTROLLER_AXIS_RIGHTY, -1, true},
    PadAxisBinding{TargetDown, SDL_CONTROLLER_AXIS_RIGHTY, 1, true},
    PadAxisBinding{MenuX, SDL_CONTROLLER_AXIS_LEFTX, 1},
    PadAxisBinding{MenuY, SDL_CONTROLLER_AXIS_LEFTY, -1},
};

}  // namespace

// The view points into a table with static storage, so it copies nothing and stays valid for the
// whole run.
std::span<const KeyBinding> DefaultBindings::Keyboard() { return kKeyboard; }
std::span<const MouseButtonBinding> DefaultBindings::Mouse() { return kMouse; }
std::span<const PadButtonBinding> DefaultBindings::PadButtons() { return kPadButtons; }
std::span<const PadAxisBinding> DefaultBindings::PadAxes() { return kPadAxes; }

}  // namespace engine
