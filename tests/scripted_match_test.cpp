// The match played end to end, headless: the scripted players press buttons through the input kit, the
// characters' kick chargers kick the real ball's body, the goals score, and the round manager runs its
// rounds to the end of the match. Nothing here touches the score or the ball.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match/goal_zone.h"
#include "match/kick_charger.h"
#include "match/kickable_body.h"
#include "match/player_controller.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "scenes/scripted_players.h"

namespace {

constexpr int kCountdown = static_cast<int>(RoundState::Countdown);
constexpr int kPointScored = static_cast<int>(RoundState::PointScored);
constexpr int kMatchOver = static_cast<int>(RoundState::MatchOver);

/// Game time a match may take before the test gives up on it.
constexpr float kMatchTimeLimit = 30.0f * 60.0f;

int OtherTeam(int team) { return team == 1 ? 2 : 1; }

/// Watches a match from outside: the kicks the kick chargers make (a kick is the only thing that winds a
/// charger's cooldown up again), who has played the ball since, and what the round manager announces.
class MatchWatch {
 public:
  /// How a kick's ball left, once its hit pause was over.
  enum class Flight { Unknown, TowardAttackedGoal, TowardOwnGoal };
  struct Kick {
    int player;
    int team;
    bool facedAttackedGoal;
    Flight flight = Flight::Unknown;
  };
  struct Goal {
    int team;
    int player;
    int score;
    bool won;
    bool own;
    /// The ball's last player when it went in, and whether that player's kick sent it there untouched.
    int ballKicker;
    int ballKickerTeam;
    bool kickedIn;
    /// Index into kicks() of the kick that sent it in, when kickedIn.
    std::size_t kick;
    /// The round manager's state as the point was announced, and the index into states() of the first
    /// state announced after it.
    int stateAtPoint;
    std::size_t nextStateIndex;
  };

  explicit MatchWatch(engine::Runtime& runtime) : runtime_(runtime) {
    score_ = RoundManager::ScoreChanged.Subscribe([this](int team, int player, int score, bool won, bool own) {
      const PlayerController* kicker = Ball() ? Ball()->Kicker() : nullptr;
      const int kickerId = kicker ? kicker->PlayerId() : -1;
      goals_.push_back({team, player, score, won, own, kickerId, kicker ? kicker->Team() : 0,
                        kickerId >= 0 && kickerId == kickOwner_, kicks_.size() - 1, State(), states_.size()});
    });
    state_ = RoundManager::StateChanged.Subscribe([this](int state) { states_.push_back(state); });
  }

  /// One frame of the scene's fixed step, then a look at the kick chargers and the ball.
  void Step() {
    runtime_.Step(engine::Time::fixedDeltaTime());
    int kicksNow = 0;
    std::map<std::uint64_t, float> seen;
    for (KickCharger* charger : runtime_.scene().FindObjectsOfType<KickCharger>()) {
      const auto before = cooldowns_.find(charger->InstanceId());
      if (before != cooldowns_.end() && charger->cooldownTimer > before->second && charger->owner) {
        const PlayerController& owner = *charger->owner;
        const bool facesLeft = owner.IsFacingLeft();
        kicks_.push_back({owner.PlayerId(), owner.Team(), facesLeft == (owner.Team() == 2)});
        ++kicksNow;
      }
      seen[charger->InstanceId()] = charger->cooldownTimer;
    }
    cooldowns_ = std::move(seen);

    KickableBody* ball = Ball();
    const PlayerController* kicker = ball ? ball->Kicker() : nullptr;
    const int kickerId = kicker ? kicker->PlayerId() : -1;
    // A kick leaves its kicker on the ball; anyone else on it since means the ball was touched, not kicked in.
    if (kicksNow > 0) {
      kickOwner_ = kickerId;
    } else if (kickerId != kickOwner_) {
      kickOwner_ = -1;
    }

    // The flight of a lone kick is read once the ball's hit pause ends; two kicks met by one ball cancel
    // out, and say nothing about either.
    if (kicksNow == 1 && ball) {
      inFlight_ = ball;
      flightKick_ = kicks_.size() - 1;
    } else if (kicksNow > 1) {
      inFlight_ = nullptr;
    }
    if (KickableBody* flying = inFlight_.Get(); flying && !flying->frozen && flying->Body() && kicksNow == 0) {
      Kick& kick = kicks_[flightKick_];
      const float attack = kick.team == 2 ? -1.0f : 1.0f;
      kick.flight = flying->Body()->velocity().x * attack > 0.0f ? Flight::TowardAttackedGoal : Flight::TowardOwnGoal;
      inFlight_ = nullptr;
    } else if (flying != ball) {
      inFlight_ = nullptr;  // the round ended first, and the ball was replaced
    }
  }

  /// Steps until `done` holds or the game time reaches `limit`; whether `done` held.
  template <typename Done>
  bool RunUntil(Done done, float limit = kMatchTimeLimit) {
    while (!done()) {
      if (engine::Time::time() >= limit) return false;
      Step();
    }
    return true;
  }

  int State() const { return RoundManager::Instance() ? RoundManager::Instance()->State() : -1; }
  const std::vector<Kick>& kicks() const { return kicks_; }
  const std::vector<Goal>& goals() const { return goals_; }
  const std::vector<int>& states() const { return states_; }

  const Goal* FirstKickedGoal() const {
    for (const Goal& goal : goals_)
      if (goal.kickedIn && !goal.own) return &goal;
    return nullptr;
  }

 private:
  KickableBody* Ball() const { return runtime_.scene().FindObjectOfType<KickableBody>(); }

  engine::Runtime& runtime_;
  std::map<std::uint64_t, float> cooldowns_;
  int kickOwner_ = -1;
  engine::Handle<KickableBody> inFlight_;
  std::size_t flightKick_ = 0;
  std::vector<Kick> kicks_;
  std::vector<Goal> goals_;
  std::vector<int> states_;
  engine::Connection score_;
  engine::Connection state_;
};

class ScriptedMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = scenes::LoadScriptedMatch(rt_);
    ASSERT_NE(driver_, nullptr);
    ASSERT_NE(RoundManager::Instance(), nullptr);
  }

  engine::LogCapture log_;  // keeps a long match's log lines out of the test output
  engine::Runtime rt_;
  scenes::ScriptedPlayers* driver_ = nullptr;
  MatchWatch watch_{rt_};
};

TEST_F(ScriptedMatchTest, KickedGoalCreditsTheKickerAndTheNextRoundCountsDown) {
  ASSERT_TRUE(watch_.RunUntil([&] { return watch_.FirstKickedGoal() != nullptr; }))
      << "no kick went into the opponents' goal in " << kMatchTimeLimit << " s of game time; "
      << watch_.kicks().size() << " kicks, " << watch_.goals().size() << " goals";
  const MatchWatch::Goal goal = *watch_.FirstKickedGoal();

  EXPECT_GT(driver_->releasesAtBall(), 0);
  EXPECT_EQ(goal.player, goal.ballKicker) << "the point names the player whose kick went in";
  EXPECT_EQ(goal.team, goal.ballKickerTeam) << "and goes to that player's team";
  EXPECT_FALSE(goal.won);
  EXPECT_NE(watch_.kicks()[goal.kick].flight, MatchWatch::Flight::TowardOwnGoal)
      << "the kick that scored left toward the goal it went into";

  // The point stops play, and the next round counts down.
  EXPECT_EQ(goal.stateAtPoint, kPointScored);
  ASSERT_TRUE(watch_.RunUntil([&] { return watch_.states().size() > goal.nextStateIndex; }));
  EXPECT_EQ(watch_.states()[goal.nextStateIndex], kCountdown);
}

TEST_F(ScriptedMatchTest, WholeMatchIsPlayedToMatchOver) {
  ASSERT_TRUE(watch_.RunUntil([&] { return watch_.State() == kMatchOver; }))
      << "the match did not end in " << kMatchTimeLimit << " s of game time; " << watch_.goals().size()
      << " goals";
  const RoundManager& manager = *RoundManager::Instance();
  const std::vector<MatchWatch::Goal>& goals = watch_.goals();
  ASSERT_FALSE(goals.empty());

  const MatchWatch::Goal& last = goals.back();
  EXPECT_TRUE(last.won);
  EXPECT_EQ(last.score, manager.RoundsToWin());
  EXPECT_EQ(manager.Score(last.team), manager.RoundsToWin());
  EXPECT_LT(manager.Score(OtherTeam(last.team)), manager.RoundsToWin());

  // Every point, kicked or touched in, names the ball's last player and credits the side it attacked.
  int kicked = 0;
  for (std::size_t i = 0; i < goals.size(); ++i) {
    const MatchWatch::Goal& goal = goals[i];
    SCOPED_TRACE("goal " + std::to_string(i + 1));
    EXPECT_EQ(goal.player, goal.ballKicker);
    if (goal.ballKicker >= 0) {
      EXPECT_EQ(goal.own, goal.team != goal.ballKickerTeam);
    }
    EXPECT_EQ(goal.won, i + 1 == goals.size());
    EXPECT_EQ(goal.stateAtPoint, goal.won ? kMatchOver : kPointScored);
    if (goal.kickedIn) ++kicked;
  }
  EXPECT_GT(kicked, 0) << "at least one point came straight from a kick";

  // The scripted players only ever kick facing the goal they attack, and the ball leaves that way.
  ASSERT_FALSE(watch_.kicks().empty());
  int flightsRead = 0;
  for (const MatchWatch::Kick& kick : watch_.kicks()) {
    EXPECT_TRUE(kick.facedAttackedGoal) << "player " << kick.player << " kicked facing its own goal";
    EXPECT_NE(kick.flight, MatchWatch::Flight::TowardOwnGoal) << "player " << kick.player << "'s kick went backward";
    if (kick.flight != MatchWatch::Flight::Unknown) ++flightsRead;
  }
  EXPECT_GT(flightsRead, 0);
}

// The same match begun hours into a run: the clocks start at six hours instead of zero. Every wait of the
// match (the pause before each countdown, the staggered spawns, the hit pauses) must last as long as in a run
// that starts at zero, so the rounds change state on the same frames and the same goals are scored.
struct RoundTimeline {
  std::vector<std::pair<long, int>> states;  // (frame, state)
  std::vector<std::pair<long, int>> points;  // (frame, team)
  bool overlappingTransitions = false;
};

RoundTimeline PlayWholeMatchFrom(double startAt) {
  engine::LogCapture log;
  engine::Random::InitState(20270101u);
  engine::Runtime rt;
  EXPECT_TRUE(rt.StartClocksAt(startAt));
  RoundTimeline timeline;
  engine::Connection states = RoundManager::StateChanged.Subscribe(
      [&](int state) { timeline.states.emplace_back(engine::Time::frameCount(), state); });
  engine::Connection points = RoundManager::ScoreChanged.Subscribe(
      [&](int team, int, int, bool, bool) { timeline.points.emplace_back(engine::Time::frameCount(), team); });
  if (!scenes::LoadScriptedMatch(rt)) return timeline;
  const long frameLimit = static_cast<long>(kMatchTimeLimit / engine::Time::fixedDeltaTime());
  while (engine::Time::frameCount() < frameLimit &&
         !(RoundManager::Instance() && RoundManager::Instance()->State() == kMatchOver)) {
    rt.Step(engine::Time::fixedDeltaTime());
  }
  rt.RunFor(2.0f, engine::Time::fixedDeltaTime());  // the result screen comes up
  timeline.overlappingTransitions = log.Contains("requested while another is running");
  return timeline;
}

TEST(ScriptedMatchHoursIntoARun, PlaysTheSameRoundsOnTheSameFramesAsAtTheStart) {
  const RoundTimeline atStart = PlayWholeMatchFrom(0.0);
  ASSERT_FALSE(atStart.states.empty());
  ASSERT_EQ(atStart.states.back().second, kMatchOver) << "the match at the start of a run did not end";
  const RoundTimeline later = PlayWholeMatchFrom(6.0 * 3600.0);
  EXPECT_EQ(later.states, atStart.states);
  EXPECT_EQ(later.points, atStart.points);
  EXPECT_EQ(later.overlappingTransitions, atStart.overlappingTransitions);
}

// The match as a headless run plays it (sixty frames a second), from a fixed seed: every point on its frame,
// the final scores and how many fixed steps it took. Work on the engine's frame loop, its physics sync or
// its start-up must leave all of it exactly as it is; a change of the game's rules changes these figures
// on purpose.
class FixedStepCounter : public engine::RuntimeSystem {
 public:
  explicit FixedStepCounter(engine::Runtime&) {}
  void FixedStep(float) override { ++steps; }
  long steps = 0;
};

TEST(ScriptedMatchResult, EndsWithTheSamePointsOnTheSameFrames) {
  engine::LogCapture log;
  engine::Random::InitState(20270101u);
  engine::Runtime rt;
  std::vector<std::array<long, 4>> points;  // (frame, team, player, own goal)
  engine::Connection scored = RoundManager::ScoreChanged.Subscribe([&](int team, int player, int, bool, bool own) {
    points.push_back({engine::Time::frameCount(), team, player, own ? 1 : 0});
  });
  ASSERT_NE(scenes::LoadScriptedMatch(rt), nullptr);
  auto owned = std::make_unique<FixedStepCounter>(rt);
  const FixedStepCounter& counter = *owned;
  rt.AddSystem(std::move(owned));
  constexpr float kFrame = 1.0f / 60.0f;
  while (engine::Time::unscaledTime() < kMatchTimeLimit &&
         !(RoundManager::Instance() && RoundManager::Instance()->State() == kMatchOver)) {
    rt.Step(kFrame);
  }
  ASSERT_NE(RoundManager::Instance(), nullptr);
  EXPECT_EQ(RoundManager::Instance()->State(), kMatchOver);
  const std::vector<std::array<long, 4>> expectedPoints{
      {281, 2, 1, 1},  {691, 2, 2, 0},  {1175, 1, 0, 0}, {1585, 2, 2, 0}, {2069, 1, 0, 0},
      {2479, 2, 3, 0}, {3225, 1, 1, 0}, {3819, 1, 2, 1}, {4229, 2, 3, 0},
  };
  EXPECT_EQ(points, expectedPoints);
  const std::vector<std::pair<int, int>> expectedScores{{2, 5}, {1, 4}};
  EXPECT_EQ(RoundManager::Instance()->Scores(), expectedScores);
  EXPECT_EQ(counter.steps, 6098);
  EXPECT_EQ(engine::Time::frameCount(), 4229);
}

}  // namespace
