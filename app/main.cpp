#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scenes/scene_catalog.h"

namespace {

struct Options {
  std::string scene;
  bool headless = false;
  std::optional<float> seconds;
  std::optional<unsigned> seed;
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: goalbound [--scene NAME] [--headless] [--seconds N] [--seed N]\n"
               "  --scene NAME   open this scene instead of the menu\n"
               "  --headless     no window and no sound; game time runs as fast as it can\n"
               "  --seconds N    quit after N seconds of game time\n"
               "  --seed N       seed the random source\n");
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
  scenes::RegisterGameScenes(runtime.scenes());
  const bool loaded = options->scene.empty() ? runtime.LoadSceneNow(0) : runtime.LoadSceneNow(options->scene);
  if (!loaded) return 1;

  constexpr float kFrame = 1.0f / 60.0f;
  if (!options->headless) engine::Log::Warning("No window backend in this build yet: running headless");
  if (options->seconds) {
    runtime.RunFor(*options->seconds, kFrame);
  } else {
    while (!runtime.QuitRequested()) runtime.Step(kFrame);
  }
  return 0;
}
