/*
 * Answers polled key, mouse, axis and button reads by translating the engine's codes and names to
 * SDL's numbers and asking InputSystem for the state. Key reads go through ReadKey, which splits
 * mouse key codes from keyboard ones. Named buttons resolve through FindButton to two key codes
 * read by those same key functions, while named axes are summed from the held keys listed in
 * kAxes. An unknown name reads as idle and is logged once, which needs the one piece of state kept
 * here.
 */
#include "platform/legacy_input.h"

#include <SDL2/SDL_scancode.h>

#include <array>
#include <set>
#include <string>

#include "platform/input_system.h"
#include "platform/log.h"

namespace engine {
namespace {

// Letters, the digits 1 to 9 and F1 to F12 run without gaps in both numberings, so an offset is
// enough: KeyCode::D is 100, 100 - 97 = 3, and SDL_SCANCODE_A + 3 is SDL_SCANCODE_D. None and the
// mouse codes fall through to SDL_SCANCODE_UNKNOWN.
SDL_Scancode ToScancode(KeyCode key) {
  const int code = static_cast<int>(key);
  if (code >= static_cast<int>(KeyCode::A) && code <= static_cast<int>(KeyCode::Z))
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (code - static_cast<int>(KeyCode::A)));
  // SDL puts 0 after 9 instead of before 1, so it cannot share the offset of the other digits.
  if (code == static_cast<int>(KeyCode::Alpha0)) return SDL_SCANCODE_0;
  if (code >= static_cast<int>(KeyCode::Alpha1) && code <= static_cast<int>(KeyCode::Alpha9))
    return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (code - static_cast<int>(KeyCode::Alpha1)));
  if (code >= static_cast<int>(KeyCode::F1) && code <= static_cast<int>(KeyCode::F12))
    return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (code - static_cast<int>(KeyCode::F1)));
  switch (key) {
    case KeyCode::Backspace: return SDL_SCANCODE_BACKSPACE;
    case KeyCode::Tab: return SDL_SCANCODE_TAB;
    case KeyCode::Return: return SDL_SCANCODE_RETURN;
    case KeyCode::Escape: return SDL_SCANCODE_ESCAPE;
    case KeyCode::Space: return SDL_SCANCODE_SPACE;
    case KeyCode::Delete: return SDL_SCANCODE_DELETE;
    case KeyCode::UpArrow: return SDL_SCANCODE_UP;
    case KeyCode::DownArrow: return SDL_SCANCODE_DOWN;
    case KeyCode::RightArrow: return SDL_SCANCODE_RIGHT;
    case KeyCode::LeftArrow: return SDL_SCANCODE_LEFT;
    case KeyCode::RightShift: return SDL_SCANCODE_RSHIFT;
    case KeyCode::LeftShift: return SDL_SCANCODE_LSHIFT;
    case KeyCode::RightControl: return SDL_SCANCODE_RCTRL;
    case KeyCode::LeftControl: return SDL_SCANCODE_LCTRL;
    case KeyCode::RightAlt: return SDL_SCANCODE_RALT;
    case KeyCode::LeftAlt: return SDL_SCANCODE_LALT;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

/// The engine numbers mouse buttons 0 left, 1 right, 2 middle; SDL 1 left, 2 middle, 3 right.
int ToSdlButton(int button) {
  switch (button) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    default: return -1;
  }
}

int MouseKey(KeyCode key) {
  switch (key) {
    case KeyCode::Mouse0: return 0;
    case KeyCode::Mouse1: return 1;
    case KeyCode::Mouse2: return 2;
    default: return -1;
  }
}

struct NamedAxis {
  std::string_view name;
  std::array<SDL_Scancode, 2> positive;
  std::array<SDL_Scancode, 2> negative;
};
// GetAxis hands an entry's position on as the axis number, Horizontal 0 and Vertical 1, so
// reordering the entries renumbers the axes.
constexpr std::array kAxes{
    NamedAxis{"Horizontal", {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, {SDL_SCANCODE_A, SDL_SCANCODE_LEFT}},
    NamedAxis{"Vertical", {SDL_SCANCODE_W, SDL_SCANCODE_UP}, {SDL_SCANCODE_S, SDL_SCANCODE_DOWN}},
};

struct NamedButton {
  std::string_view name;
  KeyCode key;
  KeyCode alternative;
};
// KeyCode::None is neither a mouse key nor a known scancode, so ReadKey answers false for it and
// Jump depends on Space alone.
constexpr std::array kButtons{
    NamedButton{"Jump", KeyCode::Space, KeyCode::None},
    NamedButton{"Fire1", KeyCode::LeftControl, KeyCode::Mouse0},
    NamedButton{"Fire2", KeyCode::LeftAlt, KeyCode::Mouse1},
    NamedButton{"Fire3", KeyCode::LeftShift, KeyCode::Mouse2},
};

void ReportUnknown(std::string_view kind, std::string_view name) {
  static std::set<std::string, std::less<>> reported;
  // The insert fails for a repeat, so a name polled every frame logs one line. The kind is part of
  // the key: the same name asked for as an axis and as a button is reported twice.
  if (!reported.emplace(std::string(kind) + ":" + std::string(name)).second) return;
  Log::Error("Input " + std::string(kind) + " '" + std::string(name) + "' is not set up; it reads as idle");
}

// Calls read with one usable argument: a button number with an unknown scancode, or a real
// scancode with button -1. The callers' lambdas pick the query by the sign of the button, so -1
// must keep meaning a keyboard key.
template <typename Read>
bool ReadKey(KeyCode key, Read read) {
  if (const int mouse = MouseKey(key); mouse >= 0) return read(SDL_SCANCODE_UNKNOWN, ToSdlButton(mouse));
  const SDL_Scancode code = ToScancode(key);
  return code != SDL_SCANCODE_UNKNOWN && read(code, -1);
}

const NamedButton* FindButton(std::string_view name) {
  for (const auto& b : kButtons)
    if (b.name == name) return &b;
  ReportUnknown("button", name);
  return nullptr;
}

}  // namespace

bool LegacyInput::GetKey(KeyCode key) {
  auto& input = InputSystem::Get();
  return ReadKey(key, [&](SDL_Scancode k, int m) { return m >= 0 ? input.MouseButtonHeld(m) : input.KeyHeld(k); });
}

bool LegacyInput::GetKeyDown(KeyCode key) {
  auto& input = InputSystem::Get();
  return ReadKey(key, [&](SDL_Scancode k, int m) { return m >= 0 ? input.MouseButtonWentDown(m) : input.KeyWentDown(k); });
}

bool LegacyInput::GetKeyUp(KeyCode key) {
  auto& input = InputSystem::Get();
  return ReadKey(key, [&](SDL_Scancode k, int m) { return m >= 0 ? input.MouseButtonWentUp(m) : input.KeyWentUp(k); });
}

bool LegacyInput::GetMouseButton(int button) { return InputSystem::Get().MouseButtonHeld(ToSdlButton(button)); }
bool LegacyInput::GetMouseButtonDown(int button) { return InputSystem::Get().MouseButtonWentDown(ToSdlButton(button)); }
bool LegacyInput::GetMouseButtonUp(int button) { return InputSystem::Get().MouseButtonWentUp(ToSdlButton(button)); }

Vector3 LegacyInput::mousePosition() { return Vector3(InputSystem::Get().MousePosition()); }

float LegacyInput::GetAxisRaw(std::string_view axis) {
  auto& input = InputSystem::Get();
  for (const auto& a : kAxes) {
    if (a.name != axis) continue;
    float value = 0.0f;
    // The break makes each side count once however many of its keys are held: D with the right
    // arrow gives 1, and D with A gives 1 - 1 = 0.
    for (SDL_Scancode k : a.positive)
      if (input.KeyHeld(k)) { value += 1.0f; break; }
    for (SDL_Scancode k : a.negative)
      if (input.KeyHeld(k)) { value -= 1.0f; break; }
    return value;
  }
  ReportUnknown("axis", axis);
  return 0.0f;
}

float LegacyInput::GetAxis(std::string_view axis) {
  for (std::size_t i = 0; i < kAxes.size(); ++i)
    if (kAxes[i].name == axis) return InputSystem::Get().EaseLegacyAxis(static_cast<int>(i), GetAxisRaw(axis));
  ReportUnknown("axis", axis);
  return 0.0f;
}

bool LegacyInput::GetButton(std::string_view button) {
  const NamedButton* b = FindButton(button);
  return b && (GetKey(b->key) || GetKey(b->alternative));
}

bool LegacyInput::GetButtonDown(std::string_view button) {
  const NamedButton* b = FindButton(button);
  return b && (GetKeyDown(b->key) || GetKeyDown(b->alternative));
}

bool LegacyInput::GetButtonUp(std::string_view button) {
  const NamedButton* b = FindButton(button);
  return b && (GetKeyUp(b->key) || GetKeyUp(b->alternative));
}

}  // namespace engine
