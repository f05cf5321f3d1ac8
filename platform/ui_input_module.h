#pragma once

#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/event_system.h"
#include "platform/input_player.h"
#include "platform/object.h"

namespace engine {

class UIGraphic;

/// Drives the current event system from the players and the mouse, once a frame in LateUpdate (after every
/// Update, so that an entry that reacts to a press in its own Update is not also moved or clicked by it).
///
/// Players: every player that takes part or owns a controller (the keyboard or a gamepad) moves the
/// selection with "MenuY" and "MenuX", clicks the selected entry with "MenuClick" and sends "MenuBack" to
/// it as a cancel. A held direction moves once, then again after kRepeatDelay and every kRepeatInterval
/// (real time); at most one move a frame. The first refusal of a move goes to the selected object's move
/// handlers; then its navigation picks the next entry.
///
/// Pointer: while the cursor is shown, the graphic under the mouse (the top-most that takes the pointer)
/// gets pointer enter and exit, and a left click on it; pressing on something that cannot be selected
/// clears the selection.
class UIInputModule : public Component {
 public:
  static constexpr float kPressThreshold = 0.5f;
  static constexpr float kReleaseThreshold = 0.35f;
  static constexpr float kRepeatDelay = 0.5f;
  static constexpr float kRepeatInterval = 0.1f;

  /// The players the module listens to this frame.
  static std::vector<InputPlayer*> DrivingPlayers();
  /// Whether the module listens to this player this frame.
  static bool Drives(const InputPlayer& player);

  void LateUpdate() override;
  void OnDisable() override;

  GameObject* hoveredObject() const { return hovered_.Get(); }

 private:
  struct HeldDirection {
    MoveDirection direction = MoveDirection::None;
    bool xActive = false;
    bool yActive = false;
    float nextRepeat = 0.0f;
  };

  void ProcessPointer(EventSystem& system);
  void ProcessNavigation(EventSystem& system);
  MoveDirection ReadDirection(InputPlayer& player, HeldDirection& held, bool& fire);
  void SetHovered(GameObject* object, const UIEventData& data);

  std::array<HeldDirection, 8> held_{};
  Handle<GameObject> hovered_;
  Handle<GameObject> pressed_;
};

}  // namespace engine
