/*
 * Drives the player spawners and the round object spawner on a real runtime, with a paused round
 * manager as the switch: the tests set its state by hand and then run the clock. What a player
 * spawner produces depends on the slot list in the current match settings, matched by team and by
 * sort order. That fixes the order of calls: one step so the holder makes its settings, spawners
 * added and slots written, another step so the spawners register, then the state change. Player
 * characters appear some time after it, since a stagger and an animation come first, while the
 * round object spawner has its new object as soon as SetState returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/camera_controller.h"
#include "match/match_settings_holder.h"
#include "match/player_controller.h"
#include "match/player_spawner.h"
#include "match/round_manager.h"
#include "match/round_object_spawner.h"
#include "match/round_state.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/player_prefab.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kIntro = static_cast<int>(RoundState::Intro);
constexpr int kCountdown = static_cast<int>(RoundState::Countdown);
constexpr int kPlaying = static_cast<int>(RoundState::Playing);

/// A stand-in character: the controller with a marker and four marker colours per team.
engine::Prefab TestCharacter() {
  return {"TestCharacter", [](engine::GameObject& root) {
            auto& marker = root.CreateChild("Marker").AddComponent<engine::SpriteRenderer>();
            auto& character = root.AddComponent<PlayerController>();
            character.markerRenderer = &marker;
            for (int i = 0; i < 4; ++i) {
              // Player 2 gets 0.1 * 3 = 0.3. The shade differs for each player and sits in another
              // channel for each team, so a wrong index and a wrong team list both show up as a
              // wrong colour. Starting at 0 would make the two teams' first colours equal.
              const float shade = 0.1f * static_cast<float>(i + 1);
              character.teamOneSprites.push_back({0.0f, 0.0f, shade, 1.0f});
              character.teamTwoSprites.push_back({shade, 0.0f, 0.0f, 1.0f});
            }
          }};
}

/// A round manager that stays wherever the test puts it: its clock never moves the state on its own.
class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    holder_ = &rt_.scene().CreateGameObject("Holder").AddComponent<MatchSettingsHolder>();
    manager_ = &rt_.scene().CreateGameObject("RoundManager").AddComponent<RoundManager>();
    // Paused before the first step, so that no time runs on the round clock and the state changes
    // later come from the tests.
    manager_->SetPaused(true);
    rt_.Step(kFrame);  // the holder makes fresh settings; the manager enters Intro with no spawner yet
  }

  // Looked up anew on each call. It needs the step at the end of SetUp, before which the holder
  // has not made its settings.
  MatchSettings& Settings() { return *MatchSettingsHolder::Current(); }

  // Replaces the slots in the existing list, in the order given. Call it before the state change
  // that hands the slots out, as the spawners look for theirs then.
  void SetSlots(std::initializer_list<std::pair<int, int>> teamAndPlayer) {
    Settings().slots->clear();
    for (const auto& [team, player] : teamAndPlayer) {
      auto slot = std::make_shared<PlayerSlot>();
      slot->team = team;
      slot->playerId = player;
      Settings().slots->push_back(slot);
    }
  }

  // The new spawner registers in the next step, so a test has to step once between adding it and
  // setting a state. The x position serves to tell the spawned characters apart.
  PlayerSpawner& AddSpawner(int team, int order, float x = 0.0f) {
    auto& s = scenes::AddPlayerSpawner(rt_.scene(), team, order, {x, 0.0f, 0.0f}, TestCharacter());
    spawners_.push_back(&s);
    return s;
  }

  /// Every live character, with its player id.
  std::vector<PlayerController*> Characters() {
    std::vector<PlayerController*> out;
    // A destroyed object can still be found until the frame's clean-up. Without this check a
    // replaced character would be counted together with its successor.
    for (auto* c : rt_.scene().FindObjectsOfType<PlayerController>())
      if (!c->gameObject().IsDestroyPending()) out.push_back(c);
    return out;
  }
  // Null both when nothing has been spawned and when the spawned object carries no controller.
  PlayerController* CharacterOf(const PlayerSpawner& s) {
    auto* object = s.SpawnedObject();
    return object ? object->GetComponent<PlayerController>() : nullptr;
  }

  engine::Runtime rt_;
  MatchSettingsHolder* holder_ = nullptr;
  RoundManager* manager_ = nullptr;
  std::vector<PlayerSpawner*> spawners_;
};

// Team 1 has the orders 5 and 2, so order 2 gets player 0 and order 5 gets player 1. In team 2,
// order 1 gets player 2 and order 7 gets player 3.
TEST_F(SpawnerTest, DefaultSlotsFillAnEmptyListAndGoToSpawnersByTeamAndOrder) {
  engine::LogCapture log;
  // Registered in an order unlike their sort keys: the lower order takes the earlier slot of its team.
  auto& blueSecond = AddSpawner(1, 5, -4);
  auto& redFirst = AddSpawner(2, 1, 4);
  auto& blueFirst = AddSpawner(1, 2, -6);
  auto& redSecond = AddSpawner(2, 7, 6);
  rt_.Step(kFrame);  // the spawners register
  // The list is emptied right before the countdown, which has to find it empty to fill in the
  // defaults.
  Settings().slots->clear();
  manager_->SetState(kCountdown);
  EXPECT_EQ(log.Count("default four players"), 1);
  ASSERT_EQ(Settings().slots->size(), 4u);
  // Long enough for the fourth spawner, which waits 0.4 s before its animation even starts.
  rt_.RunFor(1.0f);

  ASSERT_EQ(Characters().size(), 4u);
  struct Expect {
    PlayerSpawner* spawner;
    int player;
    int team;
  };
  for (const auto& e : {Expect{&blueFirst, 0, 1}, Expect{&blueSecond, 1, 1}, Expect{&redFirst, 2, 2},
                        Expect{&redSecond, 3, 2}}) {
    PlayerController* c = CharacterOf(*e.spawner);
    ASSERT_NE(c, nullptr) << e.player;
    EXPECT_EQ(c->PlayerId(), e.player);
    EXPECT_EQ(c->Team(), e.team);
    ASSERT_NE(c->Input(), nullptr);
    EXPECT_EQ(c->Input()->id(), e.player);
    EXPECT_EQ(c->transform().position().x, e.spawner->transform().position().x);
    const auto& markers = e.team == 1 ? c->teamOneSprites : c->teamTwoSprites;
    // The marker is picked by player id, not by place within the team: player 3 is the second of
    // team 2 but must show the fourth colour, shade 0.4.
    EXPECT_EQ(c->markerRenderer->color, markers[static_cast<std::size_t>(e.player)]);
  }
}

TEST(SpawnerSlotsTest, SlotRulesFollowTheTeams) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> slots;  // team, player
    std::vector<int> spawnerTeams;           // registered and ordered as listed
    std::vector<int> expectedPlayers;        // per spawner, -1 for idle
  };
  // In the first row the third spawner takes player 2, and the fourth finds team 2 used up and
  // stays idle. In the second row players 0 and 2 have team 0, which leaves one player for the two
  // spawners of team 1.
  const std::vector<Case> cases = {
      {"two on team 1, one on team 2", {{1, 0}, {1, 1}, {2, 2}}, {1, 1, 2, 2}, {0, 1, 2, -1}},
      {"unassigned players are never taken", {{0, 0}, {1, 1}, {0, 2}, {2, 3}}, {1, 1, 2}, {1, -1, 3}},
      {"one player", {{2, 1}}, {1, 2}, {-1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new runtime for each row keeps registrations and slots of one row out of the next.
    engine::Runtime rt;
    auto& holder = rt.scene().CreateGameObject("Holder").AddComponent<MatchSettingsHolder>();
    (void)holder;
    auto& manager = rt.scene().CreateGameObject("RoundManager").AddComponent<RoundManager>();
    manager.SetPaused(true);
    std::vector<PlayerSpawner*> spawners;
    for (std::size_t i = 0; i < c.spawnerTeams.size(); ++i)
      spawners.push_back(&scenes::AddPlayerSpawner(rt.scene(), c.spawnerTeams[i], static_cast<int>(i), {},
                                                   TestCharacter()));
    rt.Step(kFrame);
    auto& slots = *MatchSettingsHolder::Current()->slots;
    slots.clear();
    for (const auto& [team, player] : c.slots) {
      auto slot = std::make_shared<PlayerSlot>();
      slot->team = team;
      slot->playerId = player;
      slots.push_back(slot);
    }
    engine::LogCapture log;
    for (int round = 0; round < 2; ++round) {  // idle spawners stay idle, and say so once
      manager.SetState(kCountdown);
      rt.RunFor(1.0f);
    }
    for (std::size_t i = 0; i < spawners.size(); ++i) {
      auto* object = spawners[i]->SpawnedObject();
      if (c.expectedPlayers[i] < 0) {
        EXPECT_TRUE(spawners[i]->NoSlot()) << i;
        EXPECT_EQ(object, nullptr) << i;
      } else {
        ASSERT_NE(object, nullptr) << i;
        EXPECT_EQ(object->GetComponent<PlayerController>()->PlayerId(), c.expectedPlayers[i]) << i;
      }
    }
    // The second row has one idle spawner and two rounds. One log line is expected, not two.
    const auto idle = std::count(c.expectedPlayers.begin(), c.expectedPlayers.end(), -1);
    EXPECT_EQ(log.Count("found no free slot"), idle);
  }
}

// The sort orders 9, 3, 7, 1 disagree with the order of registration on purpose, so a stagger that
// followed the sort order would fail the timing below.
TEST_F(SpawnerTest, SpawnsAreStaggeredByRegistrationWhateverTheOrder) {
  std::vector<PlayerSpawner*> byRegistration;
  for (const auto& [team, order] : {std::pair{1, 9}, std::pair{2, 3}, std::pair{1, 7}, std::pair{2, 1}})
    byRegistration.push_back(&AddSpawner(team, order));
  SetSlots({{1, 0}, {1, 1}, {2, 2}, {2, 3}});
  rt_.Step(kFrame);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(byRegistration[static_cast<std::size_t>(i)]->SpawnIndex(), i + 1);

  manager_->SetState(kCountdown);
  const float start = engine::Time::time();
  // -1 marks a spawner whose object has not appeared. If it never does, the value stays and fails
  // the comparison with the expected time.
  std::vector<float> appeared(4, -1.0f);
  while (engine::Time::time() - start < 1.0f) {
    rt_.Step(kFrame);
    for (int i = 0; i < 4; ++i)
      if (appeared[static_cast<std::size_t>(i)] < 0 && byRegistration[static_cast<std::size_t>(i)]->SpawnedObject())
        appeared[static_cast<std::size_t>(i)] = engine::Time::time() - start;
  }
  // Each waits 0.1 s per registration number, then the spawn animation runs up to its event.
  for (int i = 0; i < 4; ++i) {
    // The third spawner is due 0.3 s after the state change plus the time of the animation's
    // event. The tolerance of 2.5 frames is about 0.042 s, less than half the 0.1 s between
    // neighbours, so two swapped turns cannot pass.
    const float expected = 0.1f * static_cast<float>(i + 1) + scenes::kSpawnEventTime;
    EXPECT_NEAR(appeared[static_cast<std::size_t>(i)], expected, 2.5f * kFrame) << "spawner " << i;
  }

  // Frozen time holds the spawns back.
  manager_->SetState(kCountdown);
  // The state change just before has already removed the earlier characters, so a null object here
  // means that the new spawn is waiting.
  engine::Time::SetTimeScale(0.0f);
  rt_.RunFor(1.0f);
  for (auto* s : byRegistration) EXPECT_EQ(s->SpawnedObject(), nullptr);
  // No new state change is made: the held-back spawns have to carry on by themselves once time
  // runs again.
  engine::Time::SetTimeScale(1.0f);
  rt_.RunFor(1.0f);
  for (auto* s : byRegistration) EXPECT_NE(s->SpawnedObject(), nullptr);
}

TEST_F(SpawnerTest, ARespawnBeforeTheSpawnEventReplacesThePendingSpawn) {
  auto& s = AddSpawner(1, 0);
  SetSlots({{1, 0}});
  rt_.Step(kFrame);
  manager_->SetState(kIntro);
  rt_.RunFor(0.15f);  // the trigger fired; the animation has not reached its event
  manager_->SetState(kCountdown);
  // 0.05 s is still within the first spawner's 0.1 s wait. The previous request was cut off during
  // its animation, this one during its wait, and neither may leave a second character behind.
  rt_.RunFor(0.05f);
  manager_->SetState(kCountdown);
  rt_.RunFor(1.5f);
  EXPECT_EQ(Characters().size(), 1u);
  EXPECT_NE(s.SpawnedObject(), nullptr);

  // And a character still standing is replaced, not joined, by the next one.
  manager_->SetState(kPlaying);
  rt_.RunFor(0.5f);
  manager_->SetState(kCountdown);
  // One frame is shorter than the 0.1 s wait, so the replacement cannot have appeared yet and the
  // list must be empty.
  rt_.Step(kFrame);
  EXPECT_TRUE(Characters().empty());  // removed at once
  rt_.RunFor(1.0f);
  EXPECT_EQ(Characters().size(), 1u);
}

TEST_F(SpawnerTest, ALateSpawnerNeverTakesASlotALiveSpawnerHolds) {
  auto& early = AddSpawner(1, 0);
  SetSlots({{1, 0}, {1, 1}});
  rt_.Step(kFrame);
  manager_->SetState(kCountdown);
  rt_.RunFor(1.0f);
  ASSERT_EQ(early.HeldSlot()->playerId, 0);

  // Registered after the others found their slots; claims are cleared at every state change.
  auto& late = AddSpawner(1, -1);  // sorts first
  // -2 sorts before -1, so this spawner chooses before the other late one, although it registered
  // last. If it ignored the slot already held, it would take player 0 from the early spawner.
  auto& latest = AddSpawner(1, -2);
  rt_.Step(kFrame);
  manager_->SetState(kCountdown);
  rt_.RunFor(1.0f);

  EXPECT_EQ(early.HeldSlot()->playerId, 0);
  // The first late spawner in order takes the free slot; the other finds none.
  ASSERT_NE(latest.HeldSlot(), nullptr);
  EXPECT_EQ(latest.HeldSlot()->playerId, 1);
  EXPECT_TRUE(late.NoSlot());
  std::vector<int> ids;
  for (auto* c : Characters()) ids.push_back(c->PlayerId());
  // Sorted because the order in which characters are found does not matter here. A slot given out
  // twice would show as a repeated id.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{0, 1}));
}

TEST_F(SpawnerTest, BadCharacterDataIsLoggedAndTheCharacterStillSetUp) {
  engine::LogCapture log;
  auto& s = AddSpawner(2, 0);
  s.prefab = {"ShortLists", [](engine::GameObject& root) {
                auto& c = root.AddComponent<PlayerController>();
                c.teamTwoSprites = {{1, 1, 1, 1}};  // a marker for player 0 only
              }};
  auto& empty = AddSpawner(1, 1);
  empty.prefab = {"NoCharacter", [](engine::GameObject&) {}};
  // Player 3 needs the fourth marker of a list that has one. The missing colour must not stop
  // team, id and input from being set.
  SetSlots({{2, 3}, {1, 0}});
  rt_.Step(kFrame);
  manager_->SetState(kCountdown);
  rt_.RunFor(1.0f);

  PlayerController* c = CharacterOf(s);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Team(), 2);
  EXPECT_EQ(c->PlayerId(), 3);
  ASSERT_NE(c->Input(), nullptr);
  EXPECT_TRUE(log.Contains("no Team2 marker for player 3"));
  EXPECT_NE(empty.SpawnedObject(), nullptr);
  EXPECT_TRUE(log.Contains("has no player character"));
}

TEST(RoundObjectSpawnerTest, RecreatesItsObjectOnIntroAndCountdownOnly) {
  engine::Runtime rt;
  auto& manager = rt.scene().CreateGameObject("RoundManager").AddComponent<RoundManager>();
  manager.SetPaused(true);
  auto& object = rt.scene().CreateGameObject("BallSpawner");
  object.transform().SetPosition({2, 3, 0});
  auto& spawner = object.AddComponent<RoundObjectSpawner>();
  spawner.prefab = {"Ball", [](engine::GameObject&) {}};
  rt.Step(kFrame);  // the manager's Start enters Intro
  engine::GameObject* first = spawner.SpawnedObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().position(), engine::Vector3(2, 3, 0));

  manager.SetState(kPlaying);
  // The same pointer as before: entering Playing neither removes nor replaces the object.
  EXPECT_EQ(spawner.SpawnedObject(), first);
  manager.SetState(kCountdown);
  engine::GameObject* second = spawner.SpawnedObject();
  EXPECT_NE(second, first);
  // The old object is marked at this point and goes away in the step below, after which the count
  // of transforms shows that a single ball is left.
  EXPECT_TRUE(first->IsDestroyPending());
  rt.Step(kFrame);
  EXPECT_EQ(rt.scene().FindObjectsOfType<engine::Transform>().size(), 3u);  // manager, spawner, one ball

  // Something else destroyed the ball: the next round simply makes a new one.
  engine::Destroy(second);
  // Lets the destruction finish, so that the spawner meets a reference to an object that is really
  // gone.
  rt.Step(kFrame);
  manager.SetState(kCountdown);
  EXPECT_NE(spawner.SpawnedObject(), nullptr);

  // A spawner that sets the camera's target hands it each new object.
  auto& camera = rt.scene().CreateGameObject("Camera").AddComponent<CameraController>();
  spawner.setsCameraTarget = true;
  manager.SetState(kCountdown);
  EXPECT_EQ(camera.Target(), &spawner.SpawnedObject()->transform());

  engine::LogCapture log;
  // With an empty prefab the old object is still removed, and the spawner ends up holding null.
  spawner.prefab = {};
  manager.SetState(kIntro);
  EXPECT_EQ(spawner.SpawnedObject(), nullptr);
  EXPECT_TRUE(log.Contains("has no prefab"));
}

}  // namespace
