#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "platform/analytics.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "scenes/scene_catalog.h"

int main(int argc, char** argv) {
  // The scene names are known before anything starts, so a wrong one is refused before a window opens.
  engine::SceneRegistry catalog;
  scenes::RegisterGameScenes(catalog);
  std::vector<std::string> sceneNames;
  for (const auto& entry : catalog.entries()) sceneNames.push_back(entry.name);
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  const app::ParsedCommandLine parsed = app::ParseCommandLine(arguments, sceneNames);
  if (!parsed.options) {
    std::fprintf(stderr, "goalbound: %s\n%s", parsed.error.c_str(), app::UsageText(sceneNames).c_str());
    return 2;
  }
  const app::CommandLine& options = *parsed.options;
  if (options.help) {
    std::fputs(app::UsageText(sceneNames).c_str(), stdout);
    return 0;
  }
  if (options.seed) engine::Random::InitState(*options.seed);

  engine::Runtime runtime;
  runtime.SetHeadless(options.headless);
  // The custom events stay on this machine, one line each in the data folder.
  engine::Analytics::SetSink(engine::Analytics::MakeDataFolderSink());
  scenes::RegisterGameScenes(runtime.scenes());
  // The picture exists before the first scene wakes, so that cameras and canvases see its real size.
  engine::RenderSystem& render = runtime.GetOrAddSystem<engine::RenderSystem>();
  // Without a display SDL falls back to a driver whose windows nobody sees, unless one was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
                         !(askedDriver && *askedDriver);
  if (!options.headless && (!render.HasWindow() || invisible)) {
    // Drawing on into an invisible picture would only burn the processor.
    std::fputs("goalbound: no display was found, so no window could open; run with --headless to play without one\n",
               stderr);
    return 1;
  }
  // Gamepads open and the players exist from the start, also in scenes without characters (the menus).
  engine::InputSystem::Get();
  const bool loaded = options.scene.empty() ? runtime.LoadSceneNow(0) : runtime.LoadSceneNow(options.scene);
  if (!loaded) return 1;

  constexpr float kFrame = 1.0f / 60.0f;
  const bool realTime = render.HasWindow();
  // The run length is measured on the engine's double clock: a 32-bit one stops advancing after days.
  const double endTime = options.seconds ? static_cast<double>(*options.seconds) : -1.0;
  auto finished = [&] {
    return runtime.QuitRequested() || (endTime >= 0.0 && engine::Time::unscaledTimeAsDouble() >= endTime - 1e-4);
  };
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  while (!finished()) {
    float delta = kFrame;
    if (realTime) {
      // Real frame times, paced by vertical sync or, without it, by the target frame rate.
      const int fps = render.targetFrameRate();
      if (!render.PacedByVSync() && fps > 0) {
        const double budget = 1.0 / fps;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(frequency);
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
      }
      const Uint64 now = SDL_GetPerformanceCounter();
      delta = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
      last = now;
      delta = std::clamp(delta, 0.0f, 0.25f);  // a stalled window (dragging, a breakpoint) resumes gently
    }
    if (endTime >= 0.0) {
      const double left = endTime - engine::Time::unscaledTimeAsDouble();
      delta = std::min(delta, static_cast<float>(std::max(left, 1e-4)));
    }
    const bool lastFrame = endTime >= 0.0 && engine::Time::unscaledTimeAsDouble() + delta >= endTime - 1e-4;
    if (!options.screenshot.empty() && lastFrame) render.CaptureNextFrame();
    runtime.Step(delta);
  }
  if (!options.screenshot.empty()) {
    if (!render.HasFrame()) {
      // Quit before the planned end (or no --seconds): the picture as it stands now.
      render.CaptureNextFrame();
      render.Render();
    }
    if (!render.SaveLastFrame(options.screenshot)) return 1;
  }
  return 0;
}
