#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_actions.h"

namespace engine {

class InputSystem;

enum class ControllerType { Keyboard, Mouse, Joystick };

/// What a controller connected or disconnected event carries. For joysticks `id` is the run-unique
/// controller id the players' controller lists hold; keyboard and mouse have id 0.
struct ControllerEventArgs {
  ControllerType type = ControllerType::Joystick;
  int id = 0;
  std::string name;
};

/// One player of the input kit: the system player or one of the game's four. Owned by the InputSystem;
/// keep its id, not a pointer, across frames.
class InputPlayer {
 public:
  static constexpr int kSystemId = -1;

  InputPlayer(InputSystem& owner, int id, std::string name);

  int id() const { return id_; }
  const std::string& name() const { return name_; }
  /// Whether the player takes part; kept for the whole run, set by the game.
  bool isPlaying() const { return playing_; }
  void SetPlaying(bool playing) { playing_ = playing; }

  // The controllers assigned to the player.
  bool hasKeyboard() const { return keyboard_; }
  bool hasMouse() const { return mouse_; }
  const std::vector<int>& joysticks() const { return joysticks_; }
  int joystickCount() const { return static_cast<int>(joysticks_.size()); }
  bool HasController(ControllerType type, int id) const;

  // Reads by action id, as of this frame. An unknown id reads as released (and is logged once).
  /// The value in -1..1, after the dead zone.
  float GetAxis(int action) const;
  /// The positive direction is held (a button action is pressed).
  bool GetButton(int action) const;
  bool GetButtonDown(int action) const;
  bool GetButtonUp(int action) const;
  bool GetNegativeButton(int action) const;
  bool GetNegativeButtonDown(int action) const;
  bool GetNegativeButtonUp(int action) const;
  /// Any action went active this frame in either direction, from the keyboard, a gamepad or injection;
  /// mouse buttons are left out so that clicking the pointer is not taken for controller use.
  bool GetAnyButtonDown() const;
  bool GetAnyButton() const;

  /// Code-driven input (headless runs and tests): the value joins the player's controllers from the next
  /// frame on and stays until changed or cleared.
  void InjectAxis(int action, float value);
  void InjectButton(int action, bool held);
  void ClearInjected();

 private:
  friend class InputSystem;

  struct Frame {
    std::array<float, kInputActionCount> value{};
    /// Active directions without the mouse, two bits per action (positive, negative).
    std::uint32_t nonMouseActive = 0;
  };

  bool CheckAction(int action) const;
  const Frame& Current() const;

  InputSystem& owner_;
  int id_;
  std::string name_;
  bool playing_ = false;
  bool keyboard_ = false;
  bool mouse_ = false;
  std::vector<int> joysticks_;
  Frame current_;
  Frame previous_;
  // What the code set, and what the current frame uses: injection takes effect at the next Poll.
  std::array<std::optional<float>, kInputActionCount> staged_{};
  std::array<std::optional<float>, kInputActionCount> injected_{};
};

}  // namespace engine
