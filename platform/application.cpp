/*
 * Keeps the static state of the cursor and the program, and passes requests on to SDL, the input
 * system and the runtime. The current runtime is looked up on each call: without one a warp is
 * refused and quitting does nothing, while cursor visibility is still remembered. Checks come
 * first, so a refused warp or address changes no stored state.
 */
#include "platform/application.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/render_system.h"
#include "platform/runtime.h"

#ifndef GOALBOUND_VERSION
#error "GOALBOUND_VERSION is set by the build"
#endif

namespace engine {

const std::string& Application::version() {
  static const std::string text = GOALBOUND_VERSION;
  return text;
}

// The flag is stored even when SDL is left alone, so visible() gives the last request headless or
// before SDL's video starts.
void Cursor::SetVisible(bool visible) {
  visible_ = visible;
  const Runtime* runtime = Runtime::Current();
  if (runtime && !runtime->headless() && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool Cursor::Warp(int x, int y) {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return false;
  RenderSystem& render = RenderSystem::Get();
  if (x < 0 || y < 0 || x >= render.width() || y >= render.height()) {
    Log::Warning("Cursor warp to (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the picture; ignored");
    return false;
  }
  if (SDL_Window* window = render.window()) {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) == 0) return false;
    SDL_WarpMouseInWindow(window, x, y);
  }
  // lastWarp_ keeps the top-left y, but the input system gets it measured from the bottom: in a
  // picture 720 pixels high, y 20 becomes 700.
  lastWarp_ = {static_cast<float>(x), static_cast<float>(y)};
  InputSystem::Get().SetMousePositionNow({static_cast<float>(x), static_cast<float>(render.height() - y)});
  return true;
}

void Cursor::Reset() {
  visible_ = true;
  lastWarp_ = {-1.0f, -1.0f};
}

void Application::Quit() {
  if (Runtime* runtime = Runtime::Current()) runtime->RequestQuit();
}

bool Application::IsWebAddress(std::string_view url) {
  std::string lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::size_t hostStart = 0;
  if (lower.starts_with("https://")) {
    hostStart = 8;
  } else if (lower.starts_with("http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (url.size() <= hostStart || url[hostStart] == '/') return false;  // no host
  // Nothing the system's opener could take for another argument or a command.
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Unsigned, so that bytes above 0x7f do not turn negative and count as control characters
    // where char is signed.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\';
  });
}

bool Application::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Not opening '" + url + "': only absolute http and https addresses are opened");
    return false;
  }
  opened_.push_back(url);
  const Runtime* runtime = Runtime::Current();
  if (runtime && runtime->headless()) return true;
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error("The address " + url + " could not be opened: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
