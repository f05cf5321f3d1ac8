/*
 * Turns keyboard, mouse, touch, gamepad and injected input into per-frame action values for each
 * player. Events reach HandleEvent either from the window backend or from Poll's own pump, and
 * change raw device state that is marked dirty where actions depend on it. The first event or Poll
 * of a frame runs BeginFrame, which moves the old state to "previous" before anything new is
 * applied. Evaluate then rebuilds each player's values from the bindings, in Poll or on the first
 * read after a change. Connection events wait in a queue until the end of Poll.
 */
#include "platform/input_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/input_bindings.h"
#include "platform/log.h"
#include "platform/render_system.h"
#include "platform/time.h"

namespace engine {
namespace {

// The raw range is lopsided: -32768 / 32767 lies just below -1, hence the clamp.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// Rescales what is left outside the dead zone so that the value grows from 0 at its edge instead
// of jumping. With a zone of 0.2, 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and -0.6 becomes -0.5.
float ApplyDeadZone(float value) {
  const float magnitude = std::fabs(value);
  if (magnitude <= InputSystem::kStickDeadZone) return 0.0f;
  const float scaled = std::min(1.0f, (magnitude - InputSystem::kStickDeadZone) / (1.0f - InputSystem::kStickDeadZone));
  return std::copysign(scaled, value);
}

/// One controller's contributions, summed so that opposite keys cancel.
struct SourceValues {
  std::array<float, kInputActionCount> value{};
  void Add(int action, float v) {
    if (IsValidInputAction(action)) value[static_cast<std::size_t>(action)] += v;
  }
};

/// Across controllers the strongest wins, as if each one were the only one.
void Merge(std::array<float, kInputActionCount>& into, const SourceValues& source, std::uint32_t* activeBits) {
  for (std::size_t a = 0; a < into.size(); ++a) {
    const float v = std::clamp(source.value[a], -1.0f, 1.0f);
    // A tie keeps the value already there, so the merge order in EvaluatePlayer decides: a
    // keyboard at 1 stands against a pad at -1.
    if (std::fabs(v) > std::fabs(into[a])) into[a] = v;
    if (activeBits) {
      // Action 3 uses bits 6 and 7; 32 bits have room for sixteen actions. The bits come from this
      // source's own value, so they are set even when another source wins the merge.
      if (v >= InputSystem::kButtonThreshold) *activeBits |= 1u << (2 * a);
      if (v <= -InputSystem::kButtonThreshold) *activeBits |= 1u << (2 * a + 1);
    }
  }
}

// Guards the bitsets as well: their test and set throw for an index out of range.
bool ValidKey(SDL_Scancode key) { return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES; }
bool ValidMouseButton(int button) { return button >= 1 && button < 8; }

}  // namespace

InputSystem::InputSystem(Runtime& runtime) : runtime_(runtime) {
  system_ = std::make_unique<InputPlayer>(*this, InputPlayer::kSystemId, "System");
  for (int i = 0; i < kPlayerCount; ++i)
    players_.push_back(std::make_unique<InputPlayer>(*this, i, "Player" + std::to_string(i + 1)));
  // The lists hold plain pointers into objects owned by `system_` and `players_`, which stay put
  // because neither changes after construction.
  allPlayerList_.push_back(system_.get());
  for (auto& p : players_) {
    playerList_.push_back(p.get());
    allPlayerList_.push_back(p.get());
  }
  players_[0]->keyboard_ = true;
  players_[0]->mouse_ = true;
  // Must follow the keyboard and mouse setup above: pads are assigned while they are opened, and
  // with player 0 already taken the first pad goes to player 1.
  if (!runtime_.headless()) EnableGamepads();
  // With a window, its backend drains SDL's queue and hands every event on; input events arrive here.
  windowEvents_ = RenderSystem::EventPolled.Subscribe([this](const SDL_Event& event) { HandleEvent(event); });
}

InputSystem::~InputSystem() {
  // Get would otherwise compare against, and return, a destroyed system.
  if (found_ == this) found_ = nullptr;
  for (auto& pad : gamepads_)
    if (pad.controller) SDL_GameControllerClose(pad.controller);
  gamepads_.clear();
  // Controllers have to be closed before their subsystem goes. SDL counts subsystem starts, so
  // this undoes just the one made by EnableGamepads.
  if (gamepadsEnabled_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

InputSystem& InputSystem::Get() {
  Runtime* runtime = Runtime::Current();
  // The cached system counts only while its runtime is the current one; after a change of runtime
  // the search runs again.
  if (found_ && &found_->runtime_ == runtime) return *found_;
  found_ = &runtime->GetOrAddSystem<InputSystem>();
  return *found_;
}

InputPlayer* InputSystem::GetPlayer(int id) {
  if (id == InputPlayer::kSystemId) return system_.get();
  if (id < 0 || id >= kPlayerCount) return nullptr;
  return players_[static_cast<std::size_t>(id)].get();
}

bool InputSystem::EnableGamepads() {
  if (gamepadsEnabled_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("Gamepads are not available: ") + SDL_GetError());
    return false;
  }
  gamepadsEnabled_ = true;

  // Loaded before the scan below, since SDL_IsGameController accepts a device only when a mapping
  // for it is known.
  const std::filesystem::path mappings = PersistentDataPath() / kMappingsFileName;
  std::error_code ec;
  if (std::filesystem::is_regular_file(mappings, ec)) {
    const int added = SDL_GameControllerAddMappingsFromFile(mappings.string().c_str());
    if (added < 0)
      Log::Warning("Controller mappings in " + mappings.string() + " could not be read: " + SDL_GetError());
    else
      Log::Info("Controller mappings: " + std::to_string(added) + " added from " + mappings.string());
  }

  // SDL also queues an added event for each of these; OpenGamepad ignores pads it already has.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) OpenGamepad(i);
  return true;
}

int InputSystem::GamepadOwner(int controllerId) const {
  for (const auto& pad : gamepads_)
    if (pad.id == controllerId) return pad.owner;
  return -1;
}

// An id that matches none of the four players takes the keyboard from everyone. The system player
// is not in this loop, so -1 does not give it to that player. Gamepads keep their owners.
void InputSystem::AssignKeyboard(int playerId) {
  for (auto& p : players_) p->keyboard_ = p->id() == playerId;
  dirty_ = true;
}

void InputSystem::AssignMouse(int playerId) {
  for (auto& p : players_) p->mouse_ = p->id() == playerId;
  dirty_ = true;
}

// The pointer goes into `gamepads_`, so it must not be kept across an open or close.
InputSystem::Gamepad* InputSystem::FindGamepad(int instanceId) {
  for (auto& pad : gamepads_)
    if (pad.id == instanceId) return &pad;
  return nullptr;
}

void InputSystem::OpenGamepad(int deviceIndex) {
  // A device index shifts as devices come and go; the instance id stays with the device while it
  // is connected, so that is what gets stored.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (instance < 0 || FindGamepad(instance)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  Gamepad pad;
  pad.id = instance;
  pad.controller = controller;
  const char* name = SDL_GameControllerName(controller);
  pad.name = name ? name : "Gamepad";
  // Has to come before the push_back, which stores a copy: an owner set on the local pad
  // afterwards would be lost.
  Assign(pad);
  gamepads_.push_back(pad);
  Log::Info("Gamepad connected: " + pad.name +
            (pad.owner >= 0 ? " (" + GetPlayer(pad.owner)->name() + ")" : " (no free player)"));
  pending_.push_back({true, {ControllerType::Joystick, pad.id, pad.name}});
  dirty_ = true;
}

// Two passes over the players in id order. With the starting setup, the first three pads go to
// players 1, 2 and 3, the fourth joins keyboard and mouse at player 0, and a fifth keeps owner -1.
void InputSystem::Assign(Gamepad& pad) {
  InputPlayer* chosen = nullptr;
  for (auto& p : players_) {
    if (!p->keyboard_ && !p->mouse_ && p->joysticks_.empty()) {
      chosen = p.get();
      break;
    }
  }
  if (!chosen) {
    for (auto& p : players_) {
      if (p->joysticks_.empty()) {
        chosen = p.get();
        break;
      }
    }
  }
  if (!chosen) return;
  pad.owner = chosen->id();
  chosen->joysticks_.push_back(pad.id);
}

void InputSystem::CloseGamepad(int instanceId) {
  auto it = std::find_if(gamepads_.begin(), gamepads_.end(), [instanceId](const Gamepad& p) { return p.id == instanceId; });
  if (it == gamepads_.end()) return;
  // Copied out because erasing ends the element's life, while its id, name and handle are still
  // needed below.
  const Gamepad pad = *it;
  gamepads_.erase(it);
  // An unowned pad has owner -1, which is also the system player's id, so GetPlayer returns a
  // player for it; the second test skips that case.
  if (InputPlayer* owner = GetPlayer(pad.owner); owner && pad.owner != InputPlayer::kSystemId) {
    auto& list = owner->joysticks_;
    list.erase(std::remove(list.begin(), list.end(), pad.id), list.end());
  }
  if (pad.controller) SDL_GameControllerClose(pad.controller);
  Log::Info("Gamepad disconnected: " + pad.name);
  pending_.push_back({false, {ControllerType::Joystick, pad.id, pad.name}});
  dirty_ = true;
}

void InputSystem::HandleEvent(const SDL_Event& event) {
  // Comes before the event is applied, so that its change lands in the new frame and not in the
  // state kept as "previous".
  BeginFrame();
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A repeat would latch the key again and make it read as held for the rest of a frame in
      // which it was released.
      if (event.key.repeat == 0) SetKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      SetMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION: {
      int height = 0;
      if (SDL_Window* window = SDL_GetWindowFromID(event.motion.windowID)) SDL_GetWindowSize(window, nullptr, &height);
      // SDL counts y down from the top: in a window 720 high, an event at y 100 is stored as 620.
      mousePosition_ = {static_cast<float>(event.motion.x), static_cast<float>(height - event.motion.y)};
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      SetTouch(static_cast<std::int64_t>(event.tfinger.fingerId), {event.tfinger.x, event.tfinger.y},
               event.type != SDL_FINGERUP);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index; in the removed and button events it is an
      // instance id.
      if (gamepadsEnabled_) OpenGamepad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseGamepad(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // Only the press is recorded, to catch short taps. Whether a button is down now is asked of
      // SDL during evaluation, which is why axis and button-up events merely set the dirty flag.
      if (Gamepad* pad = FindGamepad(event.cbutton.which); pad && event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
        pad->latched.set(event.cbutton.button);
      dirty_ = true;
      break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONUP:
      dirty_ = true;
      break;
    default:
      break;
  }
}

void InputSystem::SetKey(SDL_Scancode key, bool held) {
  if (!ValidKey(key)) return;
  keys_.set(key, held);
  // The release does not clear the latch, so a down and up before the same read still shows as
  // held; BeginFrame clears it.
  if (held) keysLatched_.set(key);
  dirty_ = true;
}

void InputSystem::SetMouseButton(int button, bool held) {
  if (!ValidMouseButton(button)) return;
  mouseButtons_.set(static_cast<std::size_t>(button), held);
  if (held) mouseLatched_.set(static_cast<std::size_t>(button));
  dirty_ = true;
}

// Touches feed no action, so the dirty flag is left alone. Lifting an unknown finger does nothing,
// and a further down for a known finger only moves it.
void InputSystem::SetTouch(std::int64_t finger, Vector2 position, bool down) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [finger](const TouchPoint& t) { return t.finger == finger; });
  if (!down) {
    if (it != touches_.end()) touches_.erase(it);
    return;
  }
  if (it == touches_.end()) {
    touches_.push_back({finger, position});
    touchesBegan_.push_back(finger);
  } else {
    it->position = position;
  }
}

void InputSystem::InjectTouch(std::int64_t finger, Vector2 position, bool down) {
  injectedTouches_.push_back({finger, position, down});
  // Stays set from the first injection on, even after the finger is lifted.
  touchInjected_ = true;
}

bool InputSystem::TouchDevicePresent() const {
  return touchInjected_ || (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() > 0);
}

void InputSystem::PumpSdlEvents() {
  if (!gamepadsEnabled_ && !SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_PumpEvents();
  // Only the input ranges: window and quit events stay queued for the window backend.
  constexpr std::pair<Uint32, Uint32> kRanges[] = {
      {SDL_KEYDOWN, SDL_KEYUP},
      {SDL_MOUSEMOTION, SDL_MOUSEWHEEL},
      {SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE},
      {SDL_FINGERDOWN, SDL_FINGERMOTION}};
  SDL_Event events[64];
  for (const auto& [first, last] : kRanges) {
    // Reads in batches until the range is empty: 150 waiting events come as 64, 64 and 22, then 0
    // ends the loop. Order holds within a range, but not between ranges.
    for (;;) {
      const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, first, last);
      if (n <= 0) break;
      for (int i = 0; i < n; ++i) HandleEvent(events[i]);
    }
  }
}

void InputSystem::Poll() {
  BeginFrame();
  // Applied in call order, so a press and release injected together still show as one held frame
  // through the latch.
  for (const auto& [key, held] : injectedKeys_) SetKey(key, held);
  injectedKeys_.clear();
  for (const auto& [button, held] : injectedMouseButtons_) SetMouseButton(button, held);
  injectedMouseButtons_.clear();
  // Runs before the pump, so a real mouse motion waiting in the queue overrides the injected
  // position.
  if (injectedMousePosition_) mousePosition_ = *std::exchange(injectedMousePosition_, std::nullopt);
  touchesBegan_.clear();
  for (const InjectedTouch& touch : injectedTouches_) SetTouch(touch.finger, touch.position, touch.down);
  injectedTouches_.clear();

  for (auto* p : AllPlayers()) p->injected_ = p->staged_;

  PumpSdlEvents();
  // Called directly, not through EnsureEvaluated: copying the staged values does not set the dirty
  // flag, and a read earlier in the frame may have cleared it.
  Evaluate();
  // Last, so that handlers find both the assignment and the action values up to date.
  RaisePending();
}

void InputSystem::BeginFrame() {
  // Makes later calls in the same frame do nothing; a second shift would overwrite "previous" with
  // this frame's state and lose its presses.
  if (committedFrame_ == Time::frameCount()) return;
  committedFrame_ = Time::frameCount();
  // What the game saw last frame becomes "before" for this frame's pressed and released. Done on the
  // frame's first event as well as in Poll, so events a window backend hands over first are not lost.
  EnsureEvaluated();
  for (auto* p : AllPlayers()) p->previous_ = p->current_;
  // Latched keys must be folded in before the latches are cleared. A tap inside frame 5 is then
  // held in 5 and, being in "previous" but no longer held, reads as released in 6.
  keysPrevious_ = keys_ | keysLatched_;
  mousePrevious_ = mouseButtons_ | mouseLatched_;
  keysLatched_.reset();
  mouseLatched_.reset();
  for (auto& pad : gamepads_) pad.latched.reset();
  // Clearing the latches can change action values even if no event arrives.
  dirty_ = true;
}

void InputSystem::RaisePending() {
  while (!pending_.empty()) {
    // Copied and removed before raising, so the queue is consistent if a handler adds to it; the
    // loop delivers such additions too.
    const PendingEvent e = pending_.front();
    pending_.pop_front();
    (e.connected ? ControllerConnected : ControllerDisconnected).Raise(e.args);
  }
}

void InputSystem::EnsureEvaluated() {
  if (dirty_) Evaluate();
}

void InputSystem::Evaluate() {
  dirty_ = false;
  // Refreshes the button and axis states that EvaluatePlayer reads straight from SDL.
  if (gamepadsEnabled_) SDL_GameControllerUpdate();
  for (auto* p : AllPlayers()) EvaluatePlayer(*p);
}

// Builds a fresh frame from zero, one source at a time, and stores it whole at the end, leaving
// `previous_` untouched.
void InputSystem::EvaluatePlayer(InputPlayer& player) {
  InputPlayer::Frame frame;
  if (player.keyboard_) {
    SourceValues keys;
    for (const auto& b : DefaultBindings::Keyboard())
      if (keys_.test(b.key) || keysLatched_.test(b.key)) keys.Add(b.action, b.direction);
    Merge(frame.value, keys, &frame.nonMouseActive);
  }
  if (player.mouse_) {
    SourceValues mouse;
    for (const auto& b : DefaultBindings::Mouse()) {
      const auto bit = static_cast<std::size_t>(b.button);
      if (mouseButtons_.test(bit) || mouseLatched_.test(bit)) mouse.Add(b.action, b.direction);
    }
    // No active bits are passed, which keeps the mouse out of the any-button reads.
    Merge(frame.value, mouse, nullptr);
  }
  for (const int id : player.joysticks_) {
    const Gamepad* pad = FindGamepad(id);
    if (!pad || !pad->controller) continue;
    SourceValues values;
    for (const auto& b : DefaultBindings::PadButtons()) {
      if (SDL_GameControllerGetButton(pad->controller, b.button) || pad->latched.test(b.button))
        values.Add(b.action, b.direction);
    }
    for (const auto& b : DefaultBindings::PadAxes()) {
      float v = ApplyDeadZone(AxisValue(SDL_GameControllerGetAxis(pad->controller, b.axis))) * b.direction;
      // With direction -1, an axis at -0.8 leaves the dead zone as -0.75 and turns into 0.75,
      // which is kept; at 0.8 it turns into -0.75 and is cut to 0.
      if (b.halfOnly) v = std::max(v, 0.0f);
      values.Add(b.action, v);
    }
    Merge(frame.value, values, &frame.nonMouseActive);
  }
  SourceValues injected;
  bool anyInjected = false;
  for (std::size_t a = 0; a < player.injected_.size(); ++a) {
    if (!player.injected_[a]) continue;
    injected.value[a] = *player.injected_[a];
    anyInjected = true;
  }
  // Injection competes as one more source and does not override: an injected 0.3 loses to a held
  // key's 1, and an injected 0 cannot release it.
  if (anyInjected) Merge(frame.value, injected, &frame.nonMouseActive);
  player.current_ = frame;
}

bool InputSystem::KeyHeld(SDL_Scancode key) const { return ValidKey(key) && (keys_.test(key) || keysLatched_.test(key)); }
// A key released and pressed again within one frame is in both the old and the new state, so it
// counts neither as gone down nor as gone up.
bool InputSystem::KeyWentDown(SDL_Scancode key) const { return KeyHeld(key) && !keysPrevious_.test(key); }
bool InputSystem::KeyWentUp(SDL_Scancode key) const {
  return ValidKey(key) && !KeyHeld(key) && keysPrevious_.test(key);
}

bool InputSystem::MouseButtonHeld(int button) const {
  if (!ValidMouseButton(button)) return false;
  const auto bit = static_cast<std::size_t>(button);
  return mouseButtons_.test(bit) || mouseLatched_.test(bit);
}
bool InputSystem::MouseButtonWentDown(int button) const {
  // MouseButtonHeld comes first because it rejects bad numbers before the bitset is indexed.
  return MouseButtonHeld(button) && !mousePrevious_.test(static_cast<std::size_t>(button));
}
bool InputSystem::MouseButtonWentUp(int button) const {
  return ValidMouseButton(button) && !MouseButtonHeld(button) && mousePrevious_.test(static_cast<std::size_t>(button));
}

void InputSystem::InjectKey(SDL_Scancode key, bool held) {
  // Checked at the call so that the mistake gets logged; SetKey would drop the key silently at the
  // next Poll.
  if (!ValidKey(key)) {
    Log::Error("Injected key " + std::to_string(static_cast<int>(key)) + " is not a key; ignored");
    return;
  }
  injectedKeys_.push_back({key, held});
}

void InputSystem::InjectMouseButton(int button, bool held) {
  if (!ValidMouseButton(button)) {
    Log::Error("Injected mouse button " + std::to_string(button) + " does not exist; ignored");
    return;
  }
  injectedMouseButtons_.emplace_back(button, held);
}

float InputSystem::EaseLegacyAxis(int index, float raw) {
  if (index < 0 || index >= static_cast<int>(legacyAxes_.size())) return 0.0f;
  constexpr float kUnitsPerSecond = 3.0f;
  EasedAxis& axis = legacyAxes_[static_cast<std::size_t>(index)];
  const double now = Time::unscaledTimeAsDouble();
  // Frames without a read still count, as if the axis had been read every frame.
  const float elapsed = axis.lastTime < 0.0 ? Time::unscaledDeltaTime() : static_cast<float>(now - axis.lastTime);
  axis.lastTime = now;
  // A change of direction starts from 0 instead of easing back through the old side: at 0.6 with
  // raw -1, a read 0.1 s later gives -0.3.
  if (raw != 0.0f && axis.value != 0.0f && (raw > 0.0f) != (axis.value > 0.0f)) axis.value = 0.0f;
  // Full travel from 0 to 1 takes a third of a second. A second read at the same time has a step
  // of 0; a negative elapsed time would push the value away from `raw`.
  const float step = kUnitsPerSecond * std::max(elapsed, 0.0f);
  if (axis.value < raw)
    axis.value = std::min(raw, axis.value + step);
  else
    axis.value = std::max(raw, axis.value - step);
  return axis.value;
}

void InputSystem::SetMousePositionNow(Vector2 position) {
  mousePosition_ = position;
  // A position still waiting from InjectMousePosition would otherwise undo the move at the next
  // Poll.
  injectedMousePosition_.reset();
}

// Only the last position set before a Poll counts, unlike keys and buttons, which queue up.
void InputSystem::InjectMousePosition(Vector2 position) { injectedMousePosition_ = position; }

}  // namespace engine
