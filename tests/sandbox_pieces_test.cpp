#include <gtest/gtest.h>

#include <string>

#include "match/collectible.h"
#include "match/critter.h"
#include "match/critter_triggers.h"
#include "match/drop_button.h"
#include "match/hud/game_events_listener_ui.h"
#include "match/counter.h"
#include "match/laser_sensor.h"
#include "match/level/level_piece_library.h"
#include "match/level/level_sandbox_manager.h"
#include "match/player_controller.h"
#include "match/timed_bomb.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/input_system.h"
#include "platform/random.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/ui_canvas.h"
#include "platform/ui_text.h"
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

// The drop button on the sandbox's display, clicked with the mouse as a player would: the click goes through
// the pointer module even when the menu left the cursor hidden, and the character drops from its stock.
TEST(SandboxPiecesTest, AMouseClickOnTheDropButtonDropsAnItemFromTheStock) {
  engine::Runtime rt;
  auto& render = rt.GetOrAddSystem<engine::RenderSystem>();
  engine::Random::InitState(2);
  scenes::RegisterGameScenes(rt.scenes());
  engine::Cursor::SetVisible(false);  // as the menu leaves it after keys chose the sandbox
  ASSERT_TRUE(rt.LoadSceneNow(scenes::kSandboxScene));
  rt.RunFor(0.5f);
  auto* sandbox = engine::FindObjectOfType<LevelSandboxManager>();
  ASSERT_NE(sandbox, nullptr);
  PlayerController* character = sandbox->player.Get();
  ASSERT_NE(character, nullptr);
  ASSERT_NE(character->Stats(), nullptr);
  auto* display = engine::FindObjectOfType<GameEventsListenerUI>();
  ASSERT_NE(display, nullptr);
  auto* button = engine::FindObjectOfType<DropButton>();
  ASSERT_NE(button, nullptr);
  engine::GameObject* drop = &button->gameObject();

  // The button's centre in mouse pixels (origin bottom-left, as the canvas lays it out).
  const float scale = display->GetComponent<engine::UICanvas>()->ScaleFor(render.width(), render.height());
  const engine::Rect box = engine::LayoutRect(*drop);
  const engine::Vector2 centre{(box.x + box.width / 2) * scale, (box.y + box.height / 2) * scale};
  auto& input = engine::InputSystem::Get();
  auto click = [&](engine::Vector2 at) {
    input.InjectMousePosition(at);
    rt.Step(1.0f / 60.0f);
    input.InjectMouseButton(1, true);
    rt.Step(1.0f / 60.0f);
    input.InjectMouseButton(1, false);
    rt.Step(1.0f / 60.0f);
  };

  const int stock = character->Stats()->secondValue;
  ASSERT_GT(stock, 0);
  click({centre.x - box.width * scale, centre.y});  // beside the button: nothing
  EXPECT_EQ(character->Stats()->secondValue, stock);
  EXPECT_FALSE(character->carriedItem);

  click(centre);
  EXPECT_TRUE(engine::Cursor::visible());
  EXPECT_EQ(character->Stats()->secondValue, stock - 1);
  EXPECT_TRUE(character->carriedItem);
  EXPECT_EQ(display->itemsText->text, std::to_string(stock - 1));
}

}  // namespace
