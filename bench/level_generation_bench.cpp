// The cost of generating one sandbox level, templates and pieces already loaded: the sandbox scene is loaded
// once, then each iteration times one LevelGenerator::Generate (the removal of the previous level is
// marked in the same call; its objects are freed in the untimed frame that follows). Counters:
//   objects   game objects the call created (rooms, pieces and their looks, extras; the border ring only on
//             the scene's first level, which is not timed);
//   pieces    level pieces among them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "match/level/level_generator.h"
#include "match/level/level_piece.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scenes/scene_catalog.h"

namespace {

void GenerateLevel(benchmark::State& state) {
  engine::Runtime runtime;
  scenes::RegisterGameScenes(runtime.scenes());
  if (!runtime.LoadSceneNow(std::string(scenes::kSandboxScene))) {
    state.SkipWithError("no sandbox scene");
    return;
  }
  runtime.Step(1.0f / 60.0f);
  auto* generator = runtime.scene().FindObjectOfType<LevelGenerator>();
  if (!generator) {
    state.SkipWithError("no level generator");
    return;
  }
  std::uint32_t seed = 1;
  double objects = 0.0;
  double pieces = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Random::InitState(seed++);
    runtime.Step(1.0f / 60.0f);
    const std::size_t before = runtime.scene().ObjectCount();
    state.ResumeTiming();
    generator->Generate();
    state.PauseTiming();
    objects += static_cast<double>(runtime.scene().ObjectCount() - before);
    for (const LevelPiece* piece : runtime.scene().FindObjectsOfType<LevelPiece>())
      if (!piece->gameObject().IsDestroyPending()) pieces += 1.0;
    state.ResumeTiming();
  }
  state.counters["objects"] = benchmark::Counter(objects, benchmark::Counter::kAvgIterations);
  state.counters["pieces"] = benchmark::Counter(pieces, benchmark::Counter::kAvgIterations);
}
BENCHMARK(GenerateLevel)->Unit(benchmark::kMillisecond);

}  // namespace
