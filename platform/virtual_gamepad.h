#pragma once

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_joystick.h>

namespace engine {

/// A gamepad that exists only in software, seen by SDL as a real game controller: plugging it in, moving
/// its sticks and pulling it out go through the same path as a physical pad. For tests and headless runs;
/// the input system must have gamepads enabled to notice it. Attached on construction, detached on
/// destruction (or by Detach).
class VirtualGamepad {
 public:
  VirtualGamepad();
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  /// SDL's instance id, which the input system uses as the controller id.
  int id() const { return id_; }

  /// -1..1; sticks: +x right, +y down (SDL's convention); triggers 0..1.
  void SetAxis(SDL_GameControllerAxis axis, float value);
  void SetButton(SDL_GameControllerButton button, bool held);
  void Detach();

 private:
  int deviceIndex_ = -1;
  int id_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace engine
