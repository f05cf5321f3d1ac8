#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

/// The mouse cursor: shown or hidden, and moved by the game. While it is hidden the UI ignores the pointer.
class Cursor {
 public:
  static bool visible() { return visible_; }
  static void SetVisible(bool visible);
  /// Moves the pointer to a screen position (pixels, top-left origin of the game's window). It moves only
  /// inside a window that has the input focus (headless, the game's picture counts as one); the input
  /// system reads the new place at once, so the move itself never counts as mouse motion. Returns whether
  /// it moved.
  static bool Warp(int x, int y);
  /// The last place a warp moved the pointer to, for tests; (-1, -1) before any.
  static Vector2 LastWarp() { return lastWarp_; }
  /// Shown, nothing warped: as at the start of a run.
  static void Reset();

 private:
  static inline bool visible_ = true;
  static inline Vector2 lastWarp_{-1.0f, -1.0f};
};

/// The running program: quitting, and handing web addresses to the system's browser.
class Application {
 public:
  /// The project's version, as the build was configured (for example "0.1.0").
  static const std::string& version();
  /// The main loop ends after the current frame.
  static void Quit();
  /// Opens an absolute http or https address in the system's browser. Anything else is logged and
  /// ignored. Headless, the address is only recorded. Returns whether it was handed on.
  static bool OpenURL(const std::string& url);
  static bool IsWebAddress(std::string_view url);
  /// What OpenURL handed on during this run, in order.
  static const std::vector<std::string>& OpenedUrls() { return opened_; }
  static void ClearOpenedUrls() { opened_.clear(); }

 private:
  static inline std::vector<std::string> opened_;
};

}  // namespace engine
