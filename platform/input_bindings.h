#pragma once

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include <span>

namespace engine {

/// Which way an element drives its action: +1 toward the positive end, -1 toward the negative end.
struct KeyBinding {
  int action;
  SDL_Scancode key;
  float direction;
};

/// Mouse buttons are numbered as SDL numbers them (1 left, 2 middle, 3 right).
struct MouseButtonBinding {
  int action;
  int button;
  float direction;
};

struct PadButtonBinding {
  int action;
  SDL_GameControllerButton button;
  float direction;
};

/// A stick or trigger axis. `direction` -1 inverts it (SDL's stick y grows downward, the game's upward);
/// `halfOnly` keeps only the part of the axis on the positive side of `direction` (a stick half as a button).
struct PadAxisBinding {
  int action;
  SDL_GameControllerAxis axis;
  float direction;
  bool halfOnly = false;
};

/// The bindings every player starts with. Keys are scancodes, so the layout follows key positions.
struct DefaultBindings {
  static std::span<const KeyBinding> Keyboard();
  static std::span<const MouseButtonBinding> Mouse();
  static std::span<const PadButtonBinding> PadButtons();
  static std::span<const PadAxisBinding> PadAxes();
};

}  // namespace engine
