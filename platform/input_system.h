#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/input_player.h"
#include "platform/math.h"
#include "platform/runtime.h"

namespace engine {

/// The input kit: the system player and "Player1".."Player4" (ids 0 to 3), their controllers and their
/// action reads. Keyboard and mouse belong to player 0 from the start; a gamepad that connects goes to the
/// lowest-numbered player with no controller at all, else to the lowest with no gamepad, else to nobody.
///
/// Each frame's Poll takes the input events waiting in SDL's queue (keyboard, mouse, joystick and
/// controller events only, so a window backend that pumps its own events keeps the rest), then raises the
/// controller events, after the assignment has changed, on the main thread. A window backend that drains
/// the whole queue itself hands every event to HandleEvent during its own Poll instead, before or after
/// this system's Poll. Pressed and released compare with what the previous frame read.
///
/// Headless runs open no device unless EnableGamepads is called (tests do, to drive SDL's virtual
/// joysticks); keys, mouse and actions can be injected by code either way.
class InputSystem : public RuntimeSystem {
 public:
  /// An axis value at or beyond this reads as a held button.
  static constexpr float kButtonThreshold = 0.5f;
  /// Stick values inside this are 0; the rest is rescaled to 0..1.
  static constexpr float kStickDeadZone = 0.2f;
  /// The community mapping file (one controller a line) read from the data folder when gamepads open.
  static constexpr const char* kMappingsFileName = "gamecontrollerdb.txt";

  explicit InputSystem(Runtime& runtime);
  ~InputSystem() override;

  /// The input system of the current runtime, created on first use.
  static InputSystem& Get();

  /// Null for an unknown id; InputPlayer::kSystemId is the system player.
  InputPlayer* GetPlayer(int id);
  /// The game's players in id order, without the system player. The list is fixed for the system's life.
  const std::vector<InputPlayer*>& Players() const { return playerList_; }
  /// The system player first, then the game's players.
  const std::vector<InputPlayer*>& AllPlayers() const { return allPlayerList_; }
  static constexpr int kPlayerCount = 4;

  /// Raised after the kit assigned (or freed) the controller.
  Event<const ControllerEventArgs&> ControllerConnected;
  Event<const ControllerEventArgs&> ControllerDisconnected;

  /// Opens SDL's game controller support: loads the mapping file, takes the gamepads already plugged in
  /// and follows hot-plugging. Done at creation when the runtime has a window. Returns false (and logs)
  /// when SDL refuses.
  bool EnableGamepads();
  bool gamepadsEnabled() const { return gamepadsEnabled_; }
  /// How many gamepads are open, assigned or not.
  int GamepadCount() const { return static_cast<int>(gamepads_.size()); }
  /// The owning player of a gamepad by controller id, or -1.
  int GamepadOwner(int controllerId) const;

  /// Reassigns keyboard or mouse; -1 leaves it with no player.
  void AssignKeyboard(int playerId);
  void AssignMouse(int playerId);

  /// One SDL event, for a window backend that owns SDL_PollEvent. Non-input events are ignored.
  void HandleEvent(const SDL_Event& event);

  // Raw device state, shared by the action reads and the legacy reads.
  bool KeyHeld(SDL_Scancode key) const;
  bool KeyWentDown(SDL_Scancode key) const;
  bool KeyWentUp(SDL_Scancode key) const;
  /// SDL numbering: 1 left, 2 middle, 3 right.
  bool MouseButtonHeld(int button) const;
  bool MouseButtonWentDown(int button) const;
  bool MouseButtonWentUp(int button) const;
  /// Pixels from the bottom-left corner of the window.
  Vector2 MousePosition() const { return mousePosition_; }

  /// A finger on a touch screen: its id and where it is, as a share of the window (0..1, top-left origin).
  struct TouchPoint {
    std::int64_t finger = 0;
    Vector2 position;
  };
  /// The fingers down now, in the order they came down.
  const std::vector<TouchPoint>& Touches() const { return touches_; }
  /// The fingers that came down since the previous frame.
  const std::vector<std::int64_t>& TouchesBegan() const { return touchesBegan_; }
  /// A touch screen is plugged in (or a touch was injected).
  bool TouchDevicePresent() const;

  /// Code-driven devices (headless runs and tests): take effect at the next frame's Poll.
  void InjectTouch(std::int64_t finger, Vector2 position, bool down);
  void InjectKey(SDL_Scancode key, bool held);
  void InjectMouseButton(int button, bool held);
  void InjectMousePosition(Vector2 position);
  /// The pointer was moved by the game itself (a cursor warp): the position reads the new place at once,
  /// so that the move does not look like the player moving the mouse.
  void SetMousePositionNow(Vector2 position);

  void Poll() override;

  /// The eased value of a legacy named axis (index 0 or 1), moved toward `raw` by the time since its last read.
  float EaseLegacyAxis(int index, float raw);

  /// Called by the players' reads: values are recomputed when events arrived since the last evaluation.
  void EnsureEvaluated();

 private:
  struct Gamepad {
    int id = 0;  // SDL instance id
    SDL_GameController* controller = nullptr;
    std::string name;
    int owner = -1;
    // Pressed and released between two polls: still held for one frame.
    std::bitset<SDL_CONTROLLER_BUTTON_MAX> latched;
  };
  struct PendingEvent {
    bool connected;
    ControllerEventArgs args;
  };

  void BeginFrame();
  void PumpSdlEvents();
  void OpenGamepad(int deviceIndex);
  void CloseGamepad(int instanceId);
  void Assign(Gamepad& pad);
  void Evaluate();
  void EvaluatePlayer(InputPlayer& player);
  void RaisePending();
  void SetKey(SDL_Scancode key, bool held);
  void SetMouseButton(int button, bool held);
  void SetTouch(std::int64_t finger, Vector2 position, bool down);
  Gamepad* FindGamepad(int instanceId);

  /// The system Get() found last, so that the reads of every frame skip the runtime's system search.
  static inline InputSystem* found_ = nullptr;

  Runtime& runtime_;
  std::unique_ptr<InputPlayer> system_;
  std::vector<std::unique_ptr<InputPlayer>> players_;
  std::vector<InputPlayer*> playerList_;
  std::vector<InputPlayer*> allPlayerList_;
  std::vector<Gamepad> gamepads_;
  std::deque<PendingEvent> pending_;
  bool gamepadsEnabled_ = false;
  bool dirty_ = true;
  long committedFrame_ = -1;

  std::bitset<SDL_NUM_SCANCODES> keys_;
  std::bitset<SDL_NUM_SCANCODES> keysPrevious_;
  // A key pressed and released between two polls still counts as held for one frame.
  std::bitset<SDL_NUM_SCANCODES> keysLatched_;
  std::bitset<8> mouseButtons_;
  std::bitset<8> mousePrevious_;
  std::bitset<8> mouseLatched_;
  Vector2 mousePosition_;

  struct InjectedKey {
    SDL_Scancode key;
    bool held;
  };
  std::vector<InjectedKey> injectedKeys_;
  std::vector<std::pair<int, bool>> injectedMouseButtons_;
  std::optional<Vector2> injectedMousePosition_;
  struct InjectedTouch {
    std::int64_t finger;
    Vector2 position;
    bool down;
  };
  std::vector<InjectedTouch> injectedTouches_;
  bool touchInjected_ = false;
  std::vector<TouchPoint> touches_;
  std::vector<std::int64_t> touchesBegan_;

  struct EasedAxis {
    float value = 0.0f;
    double lastTime = -1.0;
  };
  std::array<EasedAxis, 2> legacyAxes_{};
  Connection windowEvents_;
};

}  // namespace engine
