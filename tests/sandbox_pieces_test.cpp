#include <gtest/gtest.h>

#include <string>

#include "match/collectible.h"
#include "match/critter.h"
#include "match/critter_triggers.h"
#include "match/hud/game_events_listener_ui.h"
#include "match/laser_sensor.h"
#include "match/level/level_piece_library.h"
#include "match/timed_bomb.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scenes/scene_catalog.h"

namespace {

// Every character of the sandbox's own pieces places a piece that carries its part.
TEST(SandboxPiecesTest, TheLayoutCharactersPlaceCrittersSensorsPickupsAndBombs) {
  engine::Runtime rt;
  engine::Random::InitState(2);
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(scenes::kSandboxScene));
  rt.RunFor(0.5f);
  auto* library = engine::FindObjectOfType<LevelPieceLibrary>();
  ASSERT_NE(library, nullptr);
  struct Case {
    char character;
    bool (*carries)(const engine::GameObject&);
  };
  const Case cases[] = {
      {'w', [](const engine::GameObject& o) { return o.GetComponentInChildren<Critter>() != nullptr; }},
      {'p', [](const engine::GameObject& o) { return o.GetComponentInChildren<Critter>() != nullptr; }},
      {'h', [](const engine::GameObject& o) { return o.GetComponentInChildren<Critter>() != nullptr; }},
      {'c', [](const engine::GameObject& o) { return o.GetComponentInChildren<CrumblingPlatform>() != nullptr; }},
      {'g', [](const engine::GameObject& o) { return o.GetComponentInChildren<Collectible>() != nullptr; }},
      {'b', [](const engine::GameObject& o) { return o.GetComponentInChildren<TimedBomb>() != nullptr; }},
      {'l', [](const engine::GameObject& o) { return o.GetComponentInChildren<LaserSensor>() != nullptr; }},
      {'s', [](const engine::GameObject& o) { return o.GetComponentInChildren<PlayerHitTrigger>() != nullptr; }},
  };
  for (const Case& c : cases) {
    const engine::Prefab prefab = library->GetPieceFor(c.character);
    ASSERT_TRUE(prefab) << c.character;
    engine::GameObject& piece = rt.scene().Instantiate(prefab, {-100.0f, -100.0f, 0.0f});
    EXPECT_TRUE(c.carries(piece)) << c.character;
  }
  // This seed's level has critters, and the display is there.
  EXPECT_FALSE(rt.scene().FindObjectsOfType<Critter>().empty());
  EXPECT_NE(engine::FindObjectOfType<GameEventsListenerUI>(), nullptr);
}

}  // namespace
