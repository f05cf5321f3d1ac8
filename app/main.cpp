#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "scenes/scene_catalog.h"

namespace {

struct Options {
  std::string scene;
  bool headless = false;
  std::optional<float> seconds;
  std::optional<unsigned> seed;
  std::string screenshot;
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: goalbound [--scene NAME] [--headless] [--seconds N] [--seed N] [--screenshot FILE.png]\n"
               "  --scene NAME   open this scene instead of the menu\n"
               "  --headless     no window and no sound; game time runs as fast as it can\n"
               "  --seconds N    quit after N seconds of game time\n"
               "  --seed N       seed the random source\n"
               "  --screenshot FILE.png\n"
               "                 save the last frame as PNG before quitting (with --seconds: after N seconds)\n");
}

bool ParseNumber(std::string_view text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(std::string(text), &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--scene") {
      auto v = value();
      if (!v) return std::nullopt;
      options.scene = std::string(*v);
    } else if (arg == "--seconds") {
      auto v = value();
      double n = 0;
      if (!v || !ParseNumber(*v, n) || n < 0) return std::nullopt;
      options.seconds = static_cast<float>(n);
    } else if (arg == "--seed") {
      auto v = value();
      double n = 0;
      if (!v || !ParseNumber(*v, n) || n < 0 || n > 4294967295.0) return std::nullopt;
      options.seed = static_cast<unsigned>(n);
    } else if (arg == "--screenshot") {
      auto v = value();
      if (!v || v->empty()) return std::nullopt;
      options.screenshot = std::string(*v);
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage();
      std::exit(0);
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = Parse(argc, argv);
  if (!options) {
    PrintUsage();
    return 2;
  }
  if (options->seed) engine::Random::InitState(*options->seed);

  engine::Runtime runtime;
  runtime.SetHeadless(options->headless);
  // The custom events stay on this machine, one line each in the data folder.
  engine::Analytics::SetSink(engine::Analytics::MakeDataFolderSink());
  scenes::RegisterGameScenes(runtime.scenes());
  // The picture exists before the first scene wakes, so that cameras and canvases see its real size.
  engine::RenderSystem& render = runtime.GetOrAddSystem<engine::RenderSystem>();
  // Gamepads open and the players exist from the start, also in scenes without characters (the menus).
  engine::InputSystem::Get();
  const bool loaded = options->scene.empty() ? runtime.LoadSceneNow(0) : runtime.LoadSceneNow(options->scene);
  if (!loaded) return 1;

  constexpr float kFrame = 1.0f / 60.0f;
  const bool realTime = render.HasWindow();
  const float endTime = options->seconds ? *options->seconds : -1.0f;
  auto finished = [&] {
    return runtime.QuitRequested() || (endTime >= 0.0f && engine::Time::unscaledTime() >= endTime - 1e-4f);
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
    if (endTime >= 0.0f) delta = std::min(delta, std::max(endTime - engine::Time::unscaledTime(), 1e-4f));
    const bool lastFrame = endTime >= 0.0f && engine::Time::unscaledTime() + delta >= endTime - 1e-4f;
    if (!options->screenshot.empty() && lastFrame) render.CaptureNextFrame();
    runtime.Step(delta);
  }
  if (!options->screenshot.empty()) {
    if (!render.HasFrame()) {
      // Quit before the planned end (or no --seconds): the picture as it stands now.
      render.CaptureNextFrame();
      render.Render();
    }
    if (!render.SaveLastFrame(options->screenshot)) return 1;
  }
  return 0;
}
