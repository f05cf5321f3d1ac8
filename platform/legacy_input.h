#pragma once

#include <string_view>

#include "platform/math.h"

namespace engine {

/// Key codes of the engine's direct input, with the engine's numbers (letters and digits are their
/// lower-case character codes). Keys map to key positions of a US layout.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
  Mouse0 = 323,
  Mouse1 = 324,
  Mouse2 = 325,
};

/// The engine's direct reads, for the few places that bypass the action map: keys by code, the mouse,
/// and the named axes "Horizontal" and "Vertical" and buttons "Jump", "Fire1", "Fire2" and "Fire3" of
/// the keyboard and mouse. Reads the current runtime's input system.
class LegacyInput {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  /// 0 left, 1 right, 2 middle, as the engine numbers them.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Pixels from the bottom-left corner of the window.
  static Vector3 mousePosition();

  /// -1, 0 or 1 from the keys of a named axis; 0 (and one log line) for an unknown name.
  static float GetAxisRaw(std::string_view axis);
  /// The raw value, eased toward as the engine eases its keyboard axes (3 units a second, snapping to 0
  /// on reversal). Advanced once per frame by the first read in that frame.
  static float GetAxis(std::string_view axis);
  static bool GetButton(std::string_view button);
  static bool GetButtonDown(std::string_view button);
  static bool GetButtonUp(std::string_view button);
};

}  // namespace engine
