// Goals and targets on the real loop: a ball driven into a goal scores for the team that attacks it, and
// the target stage ends once every target is down.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/audio_manager.h"
#include "foundation/game_mixer.h"
#include "foundation/save_store.h"
#include "foundation/sound_clip.h"
#include "match/aim_indicator.h"
#include "match/goal_zone.h"
#include "match/kickable_body.h"
#include "match/layers.h"
#include "match/match_settings_holder.h"
#include "match/player_controller.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "match/skin_selector.h"
#include "match/target.h"
#include "platform/audio_clip.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "scenes/ball_prefabs.h"
#include "scenes/match_goals.h"
#include "scenes/match_stage.h"
#include "scenes/scene_catalog.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr int kPlaying = static_cast<int>(RoundState::Playing);
constexpr int kPointScored = static_cast<int>(RoundState::PointScored);
constexpr int kCountdown = static_cast<int>(RoundState::Countdown);
constexpr int kMatchOver = static_cast<int>(RoundState::MatchOver);

/// Team, player, new score, match won, own goal.
using ScoreEvent = std::tuple<int, int, int, bool, bool>;

std::shared_ptr<const engine::AudioClip> ShortClip(const std::string& name) {
  return engine::AudioClip::Create(name, 8000, 1, std::vector<float>(400, 0.1f));  // 0.05 s
}

int PlayingSources(const AudioManager& audio, const SoundClip& sound) {
  int n = 0;
  for (const auto& p : audio.pool)
    if (p && p->source && p->source->isPlaying() && p->source->clip() == sound.clip) ++n;
  return n;
}

/// Records what the round manager announces.
struct RoundEvents {
  RoundEvents() {
    score = RoundManager::ScoreChanged.Subscribe(
        [this](int t, int p, int s, bool won, bool own) { scores.emplace_back(t, p, s, won, own); });
    state = RoundManager::StateChanged.Subscribe([this](int s) { states.push_back(s); });
  }
  std::vector<ScoreEvent> scores;
  std::vector<int> states;
  engine::Connection score;
  engine::Connection state;
};

/// The arena with its goals (the sides asked for), the ball spawner and a round manager, built as a scene
/// so that everything wakes the way a loaded scene does.
class GoalTest : public ::testing::Test {
 protected:
  /// A fresh runtime with the scene built anew, for each case of a table.
  void Build(std::vector<int> sides = {0, 1}) {
    goals_.clear();
    rt_.reset();  // the previous runtime goes first, so that the new one is the current one
    rt_ = std::make_unique<engine::Runtime>();
    rt_->scenes().Register("GoalTest", 40, [this, sides](engine::Scene& scene) {
      scene.CreateGameObject("Holder").AddComponent<MatchSettingsHolder>();
      audio_ = &scene.CreateGameObject("Audio").AddComponent<AudioManager>();
      audio_->mixer = GameMixer();
      audio_->goalSound = SoundClip(ShortClip("goal"), 1.0f, 1.0f, false);
      audio_->matchWonSound = SoundClip(ShortClip("won"), 1.0f, 1.0f, false);
      manager_ = &scene.CreateGameObject("RoundManager").AddComponent<RoundManager>();
      manager_->countdownLength = 2;
      manager_->postRoundDuration = 2.0f;
      scenes::BuildMatchStage(scene);
      for (int side : sides) goals_.push_back(&scenes::AddGoal(scene, side));
      spawner_ = &scenes::AddBallSpawner(scene, {0.0f, scenes::MatchGoalLayout::kBallSpawnY, 0.0f});
    });
    ASSERT_TRUE(rt_->LoadSceneNow("GoalTest"));
  }

  KickableBody* Ball() const {
    GameObject* o = spawner_->SpawnedObject();
    return o ? o->GetComponent<KickableBody>() : nullptr;
  }

  /// Runs the intro and the countdown until the round is on and the ball has dropped.
  KickableBody& RunToPlay() {
    for (int i = 0; i < 400 && !(manager_->State() == kPlaying && Ball() && !Ball()->Body()->isKinematic()); ++i)
      rt_->Step(kStep);
    EXPECT_EQ(manager_->State(), kPlaying);
    return *Ball();
  }

  /// Puts the ball down at x on the floor and gives it a kick toward the goal of `side`.
  void KickToward(KickableBody& ball, PlayerController* kicker, int side) {
    const float direction = side == 0 ? -1.0f : 1.0f;
    Place(ball, {direction * 10.0f, scenes::MatchStage::kFloorTop + scenes::kBallRadius + 0.05f, 0.0f});
    ball.Kick(kicker, 0.0f);
    ball.Body()->AddForce({direction * 14.0f, 2.0f}, engine::ForceMode2D::Impulse);
  }

  void Place(KickableBody& ball, Vector3 at) {
    ball.transform().SetPosition(at);
    ball.Body()->SetVelocity({0.0f, 0.0f});
  }

  /// Steps until a point is announced, or a while.
  void RunUntilScored(const RoundEvents& events, float seconds = 2.0f) {
    const std::size_t before = events.scores.size();
    for (int i = 0; i < static_cast<int>(seconds / kStep) && events.scores.size() == before; ++i) rt_->Step(kStep);
  }

  /// A character that never runs (inactive): only its number and team matter here.
  PlayerController& Character(int id, int team) {
    GameObject& o = rt_->scene().CreateGameObject("Character");
    o.SetActive(false);
    auto& c = o.AddComponent<PlayerController>();
    c.SetPlayerId(id);
    c.SetTeam(team);
    return c;
  }

  GoalZone& Goal(int side) const {
    for (GoalZone* g : goals_)
      if (g->side == side) return *g;
    return *goals_.front();
  }

  std::unique_ptr<engine::Runtime> rt_;
  AudioManager* audio_ = nullptr;
  RoundManager* manager_ = nullptr;
  SkinSelector* spawner_ = nullptr;
  std::vector<GoalZone*> goals_;
};

TEST_F(GoalTest, KickIntoAGoalCreditsTheTeamThatAttacksIt) {
  struct Case {
    int side;
    int kickerTeam;
    int credited;
    bool ownGoal;
  };
  const Case cases[] = {
      {0, 1, 2, true},   // team 1 defends the side-0 goal
      {0, 2, 2, false},
      {1, 1, 1, false},
      {1, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("side " + std::to_string(c.side) + ", kicker of team " + std::to_string(c.kickerTeam));
    RoundEvents events;
    Build();
    KickableBody& ball = RunToPlay();
    PlayerController& kicker = Character(3, c.kickerTeam);
    KickToward(ball, &kicker, c.side);
    RunUntilScored(events);

    ASSERT_EQ(events.scores.size(), 1u);
    EXPECT_EQ(events.scores[0], ScoreEvent(c.credited, 3, 1, false, c.ownGoal));
    EXPECT_EQ(manager_->Score(c.credited), 1);
    EXPECT_EQ(manager_->State(), kPointScored);
    EXPECT_EQ(PlayingSources(*audio_, audio_->goalSound), 1);
    EXPECT_GT(Goal(c.side).goalParticles->AliveCount(), 0);
    EXPECT_EQ(Goal(1 - c.side).goalParticles->AliveCount(), 0) << "only the goal that was hit celebrates";
  }
}

TEST_F(GoalTest, BallWithoutALiveKickerScoresForTheAttackersWithNoScorer) {
  for (const bool kickerLeft : {false, true}) {
    SCOPED_TRACE(kickerLeft ? "the kicker is gone" : "nobody kicked it");
    RoundEvents events;
    Build();
    KickableBody& ball = RunToPlay();
    if (kickerLeft) {
      // A defender's kick would be an own goal; with the character gone there is nobody to blame.
      PlayerController& kicker = Character(1, 2);
      ball.Kick(&kicker, 0.0f);
      engine::Destroy(&kicker.gameObject());
      rt_->RunFor(0.1f, kStep);
      ASSERT_EQ(ball.Kicker(), nullptr);
    }
    // An untouched ball only falls straight: drop it into the goal from above.
    const GoalZone& goal = Goal(1);
    Place(ball, goal.transform().position() + Vector3(0.0f, 3.0f, 0.0f));
    RunUntilScored(events);

    ASSERT_EQ(events.scores.size(), 1u);
    EXPECT_EQ(events.scores[0], ScoreEvent(1, -1, 1, false, false));
    EXPECT_EQ(PlayingSources(*audio_, audio_->goalSound), 1);
  }
}

TEST_F(GoalTest, SecondEntryBeforeTheNextRoundIsRefusedWithoutEffects) {
  RoundEvents events;
  Build();
  KickableBody& ball = RunToPlay();
  PlayerController& kicker = Character(0, 1);
  KickToward(ball, &kicker, 1);
  RunUntilScored(events);
  ASSERT_EQ(events.scores.size(), 1u);
  GoalZone& goal = Goal(1);

  // Let the first goal's sound and burst end, then take the ball out and put it back in.
  rt_->RunFor(1.0f, kStep);
  ASSERT_EQ(manager_->State(), kPointScored);
  ASSERT_EQ(PlayingSources(*audio_, audio_->goalSound), 0);
  ASSERT_EQ(goal.goalParticles->AliveCount(), 0);
  Place(ball, {0.0f, 0.0f, 0.0f});
  rt_->RunFor(0.1f, kStep);
  Place(ball, goal.transform().position());
  rt_->RunFor(0.1f, kStep);

  EXPECT_EQ(events.scores.size(), 1u);
  EXPECT_EQ(manager_->Score(1), 1);
  EXPECT_EQ(PlayingSources(*audio_, audio_->goalSound), 0) << "no sound";
  EXPECT_EQ(goal.goalParticles->AliveCount(), 0) << "no particles";
}

TEST_F(GoalTest, BallIsRespawnedHangingAtEveryCountdown) {
  RoundEvents events;
  Build();
  rt_->Step(kStep);  // the round manager starts and enters Intro
  GameObject* introBall = spawner_->SpawnedObject();
  ASSERT_NE(introBall, nullptr) << "the Intro makes a ball";
  engine::Handle<GameObject> intro(introBall);

  KickableBody& first = RunToPlay();
  EXPECT_FALSE(intro.Alive()) << "the Countdown replaced the Intro's ball";
  engine::Handle<KickableBody> played(&first);
  KickToward(first, &Character(2, 2), 0);
  RunUntilScored(events);
  ASSERT_EQ(events.scores.size(), 1u);

  for (int i = 0; i < 300 && manager_->State() != kCountdown; ++i) rt_->Step(kStep);
  ASSERT_EQ(manager_->State(), kCountdown);
  rt_->Step(kStep);
  EXPECT_FALSE(played.Alive());
  KickableBody* next = Ball();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->transform().position(), spawner_->transform().position());
  EXPECT_TRUE(next->Body()->isKinematic()) << "it hangs through the countdown";
  EXPECT_FALSE(next->kicked);
  EXPECT_EQ(next->Kicker(), nullptr);
  EXPECT_EQ(rt_->scene().FindObjectsOfType<KickableBody>().size(), 1u);

  KickableBody& dropped = RunToPlay();
  EXPECT_EQ(&dropped, next);
  rt_->RunFor(0.3f, kStep);
  EXPECT_LT(dropped.transform().position().y, spawner_->transform().position().y);
}

TEST_F(GoalTest, ZoneOfAnUnknownSideNeverScores) {
  engine::LogCapture log;
  RoundEvents events;
  Build({2});
  KickableBody& ball = RunToPlay();
  for (int i = 0; i < 2; ++i) {
    Place(ball, goals_.front()->transform().position());
    rt_->RunFor(0.1f, kStep);
    Place(ball, {0.0f, 0.0f, 0.0f});
    rt_->RunFor(0.1f, kStep);
  }
  EXPECT_TRUE(events.scores.empty());
  EXPECT_EQ(manager_->State(), kPlaying);
  EXPECT_EQ(log.Count("neither 0 nor 1"), 1);
  EXPECT_EQ(GoalZone::CreditedTeam(2), 0);
  EXPECT_EQ(GoalZone::DefendingTeam(2), 0);
}

TEST_F(GoalTest, GoalArtIsMirroredOnceForSideOne) {
  Build();
  rt_->Step(kStep);
  auto scaleX = [](const GoalZone& g) { return g.decoration->transform().localScale().x; };
  EXPECT_EQ(scaleX(Goal(0)), 1.0f);
  EXPECT_EQ(scaleX(Goal(1)), -1.0f);
  EXPECT_TRUE(Goal(1).mirrored);

  // Clearing the flag (as switching the zone off does) applies the same mirroring again, not its undoing.
  Goal(1).ClearMirrored();
  rt_->Step(kStep);
  Goal(1).SetEnabled(false);
  Goal(1).SetEnabled(true);
  rt_->Step(kStep);
  EXPECT_EQ(scaleX(Goal(1)), -1.0f);
  EXPECT_EQ(scaleX(Goal(0)), 1.0f);
}

TEST(MatchSceneGoalsTest, MatchSceneHasAGoalOnEachSideAndItsBall) {
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(std::string(scenes::kMatchScene)));
  rt.Step(kStep);
  const auto goals = rt.scene().FindObjectsOfType<GoalZone>();
  ASSERT_EQ(goals.size(), 2u);
  const GoalZone* left = goals[0]->side == 0 ? goals[0] : goals[1];
  const GoalZone* right = goals[0]->side == 0 ? goals[1] : goals[0];
  EXPECT_EQ(left->side, 0);
  EXPECT_EQ(right->side, 1);
  EXPECT_LT(left->transform().position().x, 0.0f) << "team 1 defends the left end";
  EXPECT_GT(right->transform().position().x, 0.0f);

  const auto spawners = rt.scene().FindObjectsOfType<SkinSelector>();
  ASSERT_EQ(spawners.size(), 1u);
  EXPECT_EQ(spawners[0]->skins.size(), 5u);
  ASSERT_NE(spawners[0]->SpawnedObject(), nullptr) << "the Intro's ball";
  EXPECT_NE(spawners[0]->SpawnedObject()->GetComponent<KickableBody>(), nullptr);
}

TEST(TargetStageTest, EveryGameSceneLoadsTheSettingsAndTheStagesSpawnTheirPlayers) {
  struct Case {
    std::string_view scene;
    std::size_t characters;
  };
  for (const Case& c : {Case{scenes::kMenuScene, 0}, Case{scenes::kMatchScene, 4}, Case{scenes::kTargetScene, 4}}) {
    SCOPED_TRACE(c.scene);
    engine::Runtime rt;
    scenes::RegisterGameScenes(rt.scenes());
    ASSERT_TRUE(rt.LoadSceneNow(std::string(c.scene)));
    EXPECT_NE(SaveStore::Instance(), nullptr) << "the scene holds the store, whose Start loads the file";
    for (int i = 0; i < 60 * 4 && rt.scene().FindObjectsOfType<PlayerController>().size() < c.characters; ++i)
      rt.Step(kStep);
    EXPECT_EQ(rt.scene().FindObjectsOfType<PlayerController>().size(), c.characters);
  }
}

TEST(TargetStageTest, KnockingOutEveryTargetEndsTheMatch) {
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(std::string(scenes::kTargetScene)));
  auto* manager = RoundManager::Instance();
  ASSERT_NE(manager, nullptr);
  auto* spawner = rt.scene().FindObjectOfType<SkinSelector>();
  ASSERT_NE(spawner, nullptr);
  const std::vector<Target*> targets = rt.scene().FindObjectsOfType<Target>();
  ASSERT_GE(targets.size(), 3u);

  auto ball = [&]() -> KickableBody* {
    GameObject* o = spawner->SpawnedObject();
    return o ? o->GetComponent<KickableBody>() : nullptr;
  };
  for (int i = 0; i < 400 && !(manager->State() == kPlaying && ball() && !ball()->Body()->isKinematic()); ++i)
    rt.Step(kStep);
  ASSERT_EQ(manager->State(), kPlaying);
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);

  auto putBallAt = [&](Vector3 at) {
    KickableBody* b = ball();
    b->transform().SetPosition(at);
    b->Body()->SetVelocity({0.0f, 0.0f});
    rt.Step(kStep);
  };
  const Vector3 clear{0.0f, 0.0f, 0.0f};

  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(i);
    Target& target = *targets[i];
    EXPECT_FALSE(target.IsDone());
    EXPECT_EQ(manager->State(), kPlaying) << "targets are still up";
    putBallAt(target.transform().position());
    ASSERT_TRUE(target.IsDone());
    EXPECT_FALSE(target.targetRenderer->enabled());
    EXPECT_GT(target.knockParticles->AliveCount(), 0);
    EXPECT_TRUE(ball()->frozen) << "the hit holds the ball for a moment";
    EXPECT_GE(PlayingSources(*audio, audio->targetHitSound), 1);

    if (i + 1 < targets.size()) {
      // A second contact with a target that is down changes nothing.
      rt.RunFor(0.7f, kStep);
      ASSERT_FALSE(ball()->frozen);
      putBallAt(clear);
      putBallAt(target.transform().position());
      EXPECT_FALSE(ball()->frozen);
      EXPECT_EQ(target.knockParticles->AliveCount(), 0);
      EXPECT_FALSE(target.targetRenderer->enabled());
      putBallAt(clear);
    }
  }
  // The manager sees the last one down on its next fixed step.
  rt.Step(kStep);
  EXPECT_EQ(manager->State(), kMatchOver);
}

TEST(TargetStageTest, EveryTargetCanBeKnockedOutByACharactersKick) {
  // Played as a player would: the first character runs to its spot, turns, steps the aim up with "TargetUp",
  // holds "Charge" for a while and lets go with the ball at its feet. Only the start of each kick is placed.
  constexpr float kFrame = 1.0f / 60.0f;
  namespace Action = engine::InputAction;
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(std::string(scenes::kTargetScene)));
  auto* manager = RoundManager::Instance();
  auto* spawner = rt.scene().FindObjectOfType<SkinSelector>();
  ASSERT_NE(spawner, nullptr);
  auto ball = [&]() -> KickableBody* {
    GameObject* o = spawner->SpawnedObject();
    return o ? o->GetComponent<KickableBody>() : nullptr;
  };
  for (int i = 0; i < 600 && !(manager->State() == kPlaying && ball() && !ball()->Body()->isKinematic()); ++i)
    rt.Step(kFrame);
  ASSERT_EQ(manager->State(), kPlaying);
  PlayerController* kicker = nullptr;
  for (PlayerController* c : rt.scene().FindObjectsOfType<PlayerController>())
    if (c->PlayerId() == 0) kicker = c;
  ASSERT_NE(kicker, nullptr);
  engine::InputPlayer& input = *kicker->Input();
  const float floor = scenes::MatchStage::kFloorTop;

  struct Kick {
    engine::Vector2 target;  // the one this kick knocks out
    float from;              // where the character stands
    float toward;            // +1 kicks to the right
    int chargeFrames;        // how long "Charge" is held
  };
  using S = scenes::MatchStage;
  // The high corners first, then the platforms' ends, then the low ones: a kick's path may cross a lower one.
  const Kick kicks[] = {
      {{13.0f, 6.5f}, -4.5f, 1.0f, 18},
      {{-13.0f, 6.5f}, 4.5f, -1.0f, 18},
      {{S::kPlatformCentreX, S::kPlatformTop + 2.2f}, -1.5f, 1.0f, 5},
      {{-S::kPlatformCentreX, S::kPlatformTop + 2.2f}, 1.5f, -1.0f, 5},
      {{11.0f, floor + 1.2f}, -9.0f, 1.0f, 5},
      {{-11.0f, floor + 1.2f}, 9.0f, -1.0f, 5},
  };
  const std::vector<Target*> targets = rt.scene().FindObjectsOfType<Target>();
  ASSERT_EQ(targets.size(), std::size(kicks));
  for (const Kick& k : kicks) {
    SCOPED_TRACE("target at " + std::to_string(k.target.x) + ", " + std::to_string(k.target.y));
    Target* target = nullptr;
    for (Target* t : targets)
      if ((Vector2{t->transform().position().x, t->transform().position().y} - k.target).Magnitude() < 0.01f) target = t;
    ASSERT_NE(target, nullptr);
    ASSERT_FALSE(target->IsDone());
    EXPECT_EQ(manager->State(), kPlaying);

    input.ClearInjected();
    kicker->transform().SetPosition({k.from, floor + 0.7f, 0.0f});
    input.InjectAxis(Action::MoveX, k.toward);
    rt.RunFor(2.0f * kFrame, kFrame);
    input.InjectAxis(Action::MoveX, 0.0f);
    rt.RunFor(0.5f, kFrame);
    AimIndicator* aim = kicker->aimIndicator.Get();
    ASSERT_NE(aim, nullptr);
    for (int i = 0; i < 30 && aim->index > 0; ++i) {
      input.InjectButton(Action::TargetUp, i % 2 == 0);
      rt.Step(kFrame);
    }
    input.InjectButton(Action::TargetUp, false);
    ASSERT_EQ(aim->index, 0) << "aimed at the steepest angle";
    const Vector3 feet = kicker->transform().position();
    ball()->transform().SetPosition({feet.x + 0.9f * k.toward, floor + 0.5f, 0.0f});
    ball()->Body()->SetVelocity({0.0f, 0.0f});
    input.InjectButton(Action::Charge, true);
    rt.RunFor(static_cast<float>(k.chargeFrames) * kFrame, kFrame);
    input.InjectButton(Action::Charge, false);
    for (int i = 0; i < 240 && !target->IsDone(); ++i) rt.Step(kFrame);
    EXPECT_TRUE(target->IsDone());
    rt.RunFor(1.0f, kFrame);  // the hit holds the ball for a moment
  }
  input.ClearInjected();
  rt.Step(kFrame);
  EXPECT_EQ(manager->State(), kMatchOver) << "the stage ends once every target is down";
}

TEST(TargetStageTest, TargetWithoutARoundManagerOnlyLogs) {
  engine::Runtime rt;
  engine::LogCapture log;
  Target& target = scenes::AddTarget(rt.scene(), {0.0f, 0.0f, 0.0f});
  rt.Step(kStep);
  EXPECT_TRUE(log.Contains("no round manager to register with"));
  EXPECT_FALSE(target.IsDone());
}

}  // namespace
