#include "platform/screen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/render_system.h"

namespace engine {

namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// A display as headless runs see it: listed largest first with repeated sizes at other rates, as SDL lists
// real ones, and a desktop the size of the default picture so that applying it changes nothing.
std::vector<Resolution> DefaultHeadlessModes() {
  return {{1280, 720, 60}, {1280, 720, 30}, {1024, 768, 60}, {800, 600, 60}, {800, 600, 56}, {640, 480, 60}};
}

// A window manager puts a full-screen window over its display by itself; without one (a bare X server) the
// window would stay where it was, so it is moved to the display's corner first.
void MoveToDisplayOrigin(SDL_Window* window) {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) == 0)
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
}

}  // namespace

Screen::Screen(Runtime& runtime)
    : runtime_(runtime), headlessModes_(DefaultHeadlessModes()), headlessDesktop_{1280, 720, 60} {}

Screen& Screen::Get() { return Runtime::Current()->GetOrAddSystem<Screen>(); }

std::vector<Resolution> Screen::UniqueSizes(const std::vector<Resolution>& modes) {
  std::vector<Resolution> sizes;
  for (const Resolution& mode : modes) {
    const Resolution size{mode.width, mode.height, 0};
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  }
  std::sort(sizes.begin(), sizes.end(), [](const Resolution& a, const Resolution& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  return sizes;
}

std::vector<Resolution> Screen::DisplayModes() const {
  SDL_Window* window = RenderSystem::Get().window();
  if (!window) return headlessModes_;
  const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  std::vector<Resolution> modes;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.push_back({mode.w, mode.h, mode.refresh_rate});
  }
  if (modes.empty()) Log::Warning(std::string("The display lists no modes (") + SDL_GetError() + ")");
  return modes;
}

std::vector<Resolution> Screen::resolutions() const { return UniqueSizes(DisplayModes()); }

Resolution Screen::currentResolution() const {
  SDL_Window* window = RenderSystem::Get().window();
  if (!window) return headlessDesktop_;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window), 0), &mode) != 0) {
    // Without a desktop mode the window's own size is the best guess.
    RenderSystem& render = RenderSystem::Get();
    return {render.width(), render.height(), 0};
  }
  return {mode.w, mode.h, mode.refresh_rate};
}

void Screen::SetHeadlessDisplay(std::vector<Resolution> modes, Resolution desktop) {
  headlessModes_ = std::move(modes);
  headlessDesktop_ = desktop;
}

void Screen::SetResolution(int width, int height, FullScreenMode mode, int preferredRefreshRate) {
  requests_.push_back({width, height, mode, preferredRefreshRate});
  const int modeValue = static_cast<int>(mode);
  if (modeValue < 0 || modeValue > 3) {
    Log::Warning("Window mode " + std::to_string(modeValue) + " is not a mode: windowed instead");
    mode = FullScreenMode::Windowed;
  }
  if (width < 1 || height < 1) {
    Log::Warning("Window size " + SizeText(width, height) + " refused: it has no area");
    return;
  }
  // A window never outgrows the desktop; exclusive full screen may take any mode the display offers.
  Resolution bound = currentResolution();
  if (mode == FullScreenMode::ExclusiveFullScreen) {
    for (const Resolution& offered : resolutions()) {
      bound.width = std::max(bound.width, offered.width);
      bound.height = std::max(bound.height, offered.height);
    }
  }
  if (bound.width > 0 && bound.height > 0 && (width > bound.width || height > bound.height)) {
    Log::Warning("Window size " + SizeText(width, height) + " is larger than the display (" +
                 SizeText(bound.width, bound.height) + "): clamped to it");
    width = std::min(width, bound.width);
    height = std::min(height, bound.height);
  }
  mode_ = mode;
  RenderSystem& render = RenderSystem::Get();
  if (!render.window()) {
    if (render.width() != width || render.height() != height) render.SetResolution(width, height);
    return;
  }
  ApplyToWindow(width, height, mode, preferredRefreshRate);
}

bool Screen::WindowAlreadyIs(int width, int height, FullScreenMode mode) const {
  SDL_Window* window = RenderSystem::Get().window();
  const Uint32 flags = SDL_GetWindowFlags(window);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  switch (mode) {
    case FullScreenMode::ExclusiveFullScreen:
      return (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN && w == width && h == height;
    case FullScreenMode::FullScreenWindow:
      return (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    case FullScreenMode::MaximizedWindow:
      return (flags & SDL_WINDOW_FULLSCREEN) == 0 && (flags & SDL_WINDOW_MAXIMIZED) != 0;
    case FullScreenMode::Windowed:
      return (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0 && w == width && h == height;
  }
  return false;
}

void Screen::ApplyToWindow(int width, int height, FullScreenMode mode, int preferredRefreshRate) {
  RenderSystem& render = RenderSystem::Get();
  SDL_Window* window = render.window();
  // Each scene applies the settings at its start: a window already in that state is left where it is.
  if (WindowAlreadyIs(width, height, mode)) return;
  auto report = [](int result, const char* what) {
    if (result != 0) Log::Warning(std::string("The window could not ") + what + " (" + SDL_GetError() + ")");
  };
  switch (mode) {
    case FullScreenMode::ExclusiveFullScreen: {
      const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
      SDL_DisplayMode wanted{};
      wanted.w = width;
      wanted.h = height;
      wanted.refresh_rate = std::max(preferredRefreshRate, 0);
      SDL_DisplayMode closest{};
      if (SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr) closest = wanted;
      report(SDL_SetWindowDisplayMode(window, &closest), "take the display mode");
      SDL_SetWindowSize(window, closest.w, closest.h);
      MoveToDisplayOrigin(window);
      report(SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN), "go full screen");
      break;
    }
    case FullScreenMode::FullScreenWindow:
      MoveToDisplayOrigin(window);
      report(SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP), "cover the desktop");
      break;
    case FullScreenMode::MaximizedWindow:
      report(SDL_SetWindowFullscreen(window, 0), "leave full screen");
      SDL_SetWindowSize(window, width, height);
      SDL_MaximizeWindow(window);
      break;
    case FullScreenMode::Windowed:
      report(SDL_SetWindowFullscreen(window, 0), "leave full screen");
      SDL_RestoreWindow(window);
      SDL_SetWindowSize(window, width, height);
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      break;
  }
  // The drawable size is read again by the next poll too, once the window manager has answered.
  render.RefreshSize();
}

void Screen::SetVSyncCount(int count) {
  vSyncRequests_.push_back(count);
  vSyncCount_ = std::max(count, 0);
  RenderSystem::Get().SetVSync(vSyncCount_ > 0);
}

}  // namespace engine
