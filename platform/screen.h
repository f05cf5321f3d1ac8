#pragma once

#include <vector>

#include "platform/runtime.h"

namespace engine {

/// A picture size in pixels and a refresh rate in hertz (0: none asked for, or the engine's choice).
struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;

  bool operator==(const Resolution&) const = default;
};

/// How the window covers its display. The values are the ones stored in the settings file.
enum class FullScreenMode : int { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

/// The window's display and the window's size, mode and vertical sync, through SDL. Headless, the display is a
/// fixed list of modes (replaceable by tests), each request is recorded, and a size request resizes the
/// offscreen picture. The window starts windowed at the picture's size.
class Screen : public RuntimeSystem {
 public:
  /// One SetResolution call, as asked (before any clamping).
  struct Request {
    int width = 0;
    int height = 0;
    FullScreenMode mode = FullScreenMode::Windowed;
    int preferredRefreshRate = 0;

    bool operator==(const Request&) const = default;
  };

  explicit Screen(Runtime& runtime);

  /// The one in the current runtime, created on first use.
  static Screen& Get();

  /// The sizes the window's display offers, smallest first, each size once, refresh rate 0.
  std::vector<Resolution> resolutions() const;
  /// The display's desktop mode, with its refresh rate.
  Resolution currentResolution() const;
  FullScreenMode fullScreenMode() const { return mode_; }

  /// Switches the window to `width` x `height` in `mode`. Exclusive full screen takes the display mode
  /// closest to the size (at `preferredRefreshRate`, 0 for the display's choice); a full-screen window covers
  /// the desktop; a maximized window fills the usable desktop; a window takes the size. A size below 1 pixel
  /// is refused, and a size past the desktop's is clamped to it, each with a log line.
  void SetResolution(int width, int height, FullScreenMode mode, int preferredRefreshRate = 0);

  /// The vertical-sync count: 0 presents at once, 1 or more waits for the display's refresh (SDL knows only
  /// on and off, so counts above 1 act as 1).
  int vSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int count);

  /// Every SetResolution call, in order, and every vertical-sync count set, in order.
  const std::vector<Request>& requests() const { return requests_; }
  const std::vector<int>& vSyncRequests() const { return vSyncRequests_; }

  /// Headless: the display's modes (in any order, repeats allowed, as a display lists them) and its desktop.
  void SetHeadlessDisplay(std::vector<Resolution> modes, Resolution desktop);

  /// The sizes of `modes` without repeats and without refresh rates, by width and then height, smallest first.
  static std::vector<Resolution> UniqueSizes(const std::vector<Resolution>& modes);

 private:
  std::vector<Resolution> DisplayModes() const;
  bool WindowAlreadyIs(int width, int height, FullScreenMode mode) const;
  void ApplyToWindow(int width, int height, FullScreenMode mode, int preferredRefreshRate);

  Runtime& runtime_;
  std::vector<Resolution> headlessModes_;
  Resolution headlessDesktop_;
  FullScreenMode mode_ = FullScreenMode::Windowed;
  int vSyncCount_ = 1;
  std::vector<Request> requests_;
  std::vector<int> vSyncRequests_;
};

}  // namespace engine
