#include "platform/virtual_gamepad.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace engine {

VirtualGamepad::VirtualGamepad() {
  // Needs the joystick subsystem of its own, so it can be made before or after the input system opens.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("No virtual gamepad: ") + SDL_GetError());
    return;
  }
  deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
  if (deviceIndex_ < 0) {
    Log::Error(std::string("No virtual gamepad: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return;
  }
  id_ = SDL_JoystickGetDeviceInstanceID(deviceIndex_);
  // An open handle is what SDL's setters write through; the input system opens its own.
  joystick_ = SDL_JoystickOpen(deviceIndex_);
  if (!joystick_) {
    Log::Error(std::string("Virtual gamepad could not be opened: ") + SDL_GetError());
    SDL_JoystickDetachVirtual(deviceIndex_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

VirtualGamepad::~VirtualGamepad() { Detach(); }

void VirtualGamepad::SetAxis(SDL_GameControllerAxis axis, float value) {
  if (!joystick_) return;
  const float clamped = std::clamp(value, -1.0f, 1.0f);
  SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(clamped * 32767.0f));
}

void VirtualGamepad::SetButton(SDL_GameControllerButton button, bool held) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, held ? 1 : 0);
}

void VirtualGamepad::Detach() {
  if (!joystick_) return;
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  // Device indices shift as pads come and go; find ours again by its instance id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace engine
