/*
 * Plays whole matches frame by frame on the engine loop and checks the round logic through one
 * ordered trace of the events it raises. RoundFixture subscribes to the manager's static events
 * before a scene exists, Load builds the scene and sets the manager's options before its first
 * frame, and the Step helpers then advance it. A typical test steps to a state, remembers the
 * trace size as a mark, acts, and compares what was added after that mark. Durations are worked
 * out from frame counts times the fixed step, so results do not depend on the machine's speed.
 */
#include "match/round_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "foundation/audio_manager.h"
#include "match/hud/game_ui.h"
#include "match/hud/menu_state_animator.h"
#include "match/match_settings_holder.h"
#include "match/player_spawner.h"
#include "match/round_state.h"
#include "match/slow_motion.h"
#include "match/target.h"
#include "platform/audio_clip.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "scenes/scene_catalog.h"

namespace {

std::string StateName(int state) { return std::string(RoundStateName(state)); }

/// Team, player, score, match won, own goal.
using ScoreEvent = std::tuple<int, int, int, bool, bool>;

// One noted event with the number of the frame it came from, which lets tests check order by
// position and timing by `step`.
struct TraceEntry {
  std::string text;
  int step;
};

// Filled with designated initializers, so callers must name the fields in this declaration order;
// fields left out keep these defaults, which skip the countdown and shorten the wait after a
// round.
struct MatchOptions {
  std::string scene = std::string(scenes::kMatchScene);
  float step = 0.02f;
  // Counted in units of half a second: a length of 3 takes 1.5 seconds to run out.
  int countdownLength = 0;
  float postRoundDuration = 0.1f;
  bool freePlay = false;
  /// Off, the scene's slow motion is removed, so that every frame runs exactly one fixed step of `step`.
  bool slowMotion = false;
  /// When set, the match is reached through the menu scene, whose persistent holder is handed to this
  /// after its Start, the way the lobby and the option rows fill it.
  std::function<void(MatchSettingsHolder&)> menuSettings = nullptr;
};

/// A match scene run frame by frame on the real loop, one fixed step per frame, with every round event
/// written to one ordered trace (S: state, C: countdown, T: clock, P: score, A: transition).
class RoundFixture : public ::testing::Test {
 protected:
  // The events are static, so subscribing works before any manager exists and catches what the
  // manager raises in its first frame. The handlers capture `this` and write to the fixture's
  // vectors.
  RoundFixture() {
    connections_.push_back(RoundManager::StateChanged.Subscribe([this](int s) {
      Note("S:" + StateName(s));
      // The sound is sampled inside the handler because only that moment shows whether it was
      // started before the state change; read after the frame, the two orders would look the same.
      if (s == static_cast<int>(RoundState::MatchOver) && audio_) soundAtMatchOver_ = audio_->LastPlayed();
    }));
    connections_.push_back(RoundManager::CountdownChanged.Subscribe([this](int value) {
      countdowns_.push_back(value);
      Note("C:" + std::to_string(value));
    }));
    connections_.push_back(RoundManager::TimerChanged.Subscribe([this](float value) {
      timers_.push_back(value);
      // Reads the manager inside the event, so a test can see which state was already in force
      // when the clock was shown.
      timerContext_.emplace_back(State(), transition_ ? transition_->State() : -1);
      char text[32];
      // Two fixed decimals make the text comparable as a literal, such as "T:30.00"; the exact
      // float is kept in timers_ for numeric checks.
      std::snprintf(text, sizeof text, "T:%.2f", static_cast<double>(value));
      Note(text);
    }));
    connections_.push_back(
        RoundManager::ScoreChanged.Subscribe([this](int team, int player, int score, bool won, bool own) {
          scores_.emplace_back(team, player, score, won, own);
          // The flags print as 0 or 1, so "P:1,0,1,0,1" reads as team 1, player 0, score 1, match
          // not won, own goal.
          Note("P:" + std::to_string(team) + "," + std::to_string(player) + "," + std::to_string(score) + "," +
               std::to_string(won) + "," + std::to_string(own));
        }));
  }

  /// Builds the scene as the game does, adds the screens the manager talks to, and leaves every Start pending.
  void Load(const MatchOptions& options) {
    // The same value drives the frame length, the fixed step and the helpers' conversions between
    // seconds and frames; if they differed, a frame would no longer stand for one fixed step.
    dt_ = options.step;
    engine::Time::SetFixedDeltaTime(dt_);
    scenes::RegisterGameScenes(rt_.scenes());
    if (options.menuSettings) {
      ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMenuScene));
      // Steps the runtime directly instead of through StepOnce, so step_ stays 0 and the frame
      // numbers of the trace start with the match scene.
      rt_.Step(dt_);
      ASSERT_NE(MatchSettingsHolder::Instance(), nullptr);
      options.menuSettings(*MatchSettingsHolder::Instance());
    }
    // A fatal assertion leaves Load but not the test that called it, so a failed load is reported
    // here first and may be followed by further failures in the caller.
    ASSERT_TRUE(rt_.LoadSceneNow(options.scene));
    manager_ = RoundManager::Instance();
    ASSERT_TRUE(manager_) << "the scene has no round manager";
    // Written after the scene is built and before its first frame, so the manager's Start already
    // runs with these values.
    manager_->countdownLength = options.countdownLength;
    manager_->postRoundDuration = options.postRoundDuration;
    manager_->freePlay = options.freePlay;
    if (SlowMotion* slow = SlowMotion::Instance(); slow && !options.slowMotion) engine::Destroy(&slow->gameObject());
    AddScreens();
  }

  /// The scene's own result screen, transition and sound manager when it has them; stand-ins otherwise.
  void AddScreens() {
    engine::Scene& scene = rt_.scene();
    GameUI* ui = GameUI::Instance();
    if (!ui) ui = &scene.CreateGameObject("GameUI").AddComponent<GameUI>();
    // The panel starts inactive because the tests take its active flag to mean that the result is
    // being shown.
    if (!ui->resultScreen) {
      engine::GameObject& panel = ui->gameObject().CreateChild("ResultPanel");
      panel.SetActive(false);
      ui->resultScreen = &panel;
    }
    ui_ = ui;
    panel_ = ui->resultScreen;
    transition_ = MenuStateAnimator::Instance();
    if (!transition_) transition_ = &scene.CreateGameObject("Transition").AddComponent<MenuStateAnimator>();
    // Starts from the current value, so the first frame does not note a change that did not
    // happen.
    lastTransition_ = transition_->State();
    audio_ = AudioManager::Instance();
    if (!audio_) {
      auto& audio = scene.CreateGameObject("AudioManager").AddComponent<AudioManager>();
      // 480 zero samples are enough, since the tests tell the sounds apart by clip name and not by
      // content; the two names must therefore differ.
      audio.matchWonSound =
          SoundClip(engine::AudioClip::Create("match-won", 48000, 1, std::vector<float>(480)), 1, 1, false);
      audio.targetsClearedSound =
          SoundClip(engine::AudioClip::Create("targets-cleared", 48000, 1, std::vector<float>(480)), 1, 1, false);
      audio_ = &audio;
    }
  }

  // A sound without a clip gives an empty name instead of dereferencing null.
  static std::string ClipName(const SoundClip& sound) { return sound.clip ? sound.clip->name() : std::string(); }

  // The counter goes up before the frame runs, so events raised during the frame carry its number.
  // The transition has no event here and is polled afterwards, which puts an "A:" entry behind the
  // other entries of the same frame and shows just the last value if it changed more than once.
  void StepOnce() {
    ++step_;
    rt_.Step(dt_);
    const int transition = transition_ ? transition_->State() : 0;
    if (transition != lastTransition_) {
      lastTransition_ = transition;
      Note("A:" + std::to_string(transition));
    }
  }
  void StepSeconds(float seconds) {
    // Rounds to the nearest frame, because a float quotient such as 0.2 / 0.02 may land just under
    // 10 and truncation would then lose a frame.
    const int steps = static_cast<int>(std::lround(seconds / dt_));
    for (int i = 0; i < steps; ++i) StepOnce();
  }
  /// Steps until `done` holds; false when it did not within `maxSeconds`.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds) {
    // The limit is a number of frames too. The condition is tested before a frame is run, so one
    // that already holds costs no frame, and it is tested again at the end, so it must have no
    // side effects.
    const int limit = static_cast<int>(std::lround(maxSeconds / dt_));
    for (int i = 0; i < limit && !done(); ++i) StepOnce();
    return done();
  }
  // Looks at the state between frames, so a state entered and left within a single frame goes
  // unseen. It returns at once when the manager is already in the wanted state.
  bool StepUntilState(RoundState state, float maxSeconds = 60.0f) {
    return StepUntil([&] { return State() == static_cast<int>(state); }, maxSeconds);
  }
  // Carries a match through whatever comes before play, be it the intro or the wait and countdown
  // after a point, which is why tests can call it at the top of a loop over rounds.
  void EnterPlaying() { ASSERT_TRUE(StepUntilState(RoundState::Playing)) << "never reached Playing"; }

  // Gives -1 while there is no manager, which lets the event handlers call it during loading.
  int State() const { return manager_ ? manager_->State() : -1; }
  /// Fixed time at the end of the given frame: frame n has run n fixed steps.
  double TimeAt(int step) const { return step * static_cast<double>(dt_); }

  // With the trace size taken before an action as `from`, the result is just what that action
  // added.
  std::vector<std::string> Texts(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < trace_.size(); ++i) out.push_back(trace_[i].text);
    return out;
  }
  /// The frame of the first entry with this text at or after `from`, or -1.
  int StepOf(const std::string& text, std::size_t from = 0) const {
    for (std::size_t i = from; i < trace_.size(); ++i)
      if (trace_[i].text == text) return trace_[i].step;
    return -1;
  }
  // Text that is not found gives the trace size; Texts from there is an empty list, but indexing
  // the trace with it is out of range, so check it first.
  std::size_t IndexOf(const std::string& text, std::size_t from = 0) const {
    for (std::size_t i = from; i < trace_.size(); ++i)
      if (trace_[i].text == text) return i;
    return trace_.size();
  }
  int Count(const std::string& text) const {
    return static_cast<int>(
        std::count_if(trace_.begin(), trace_.end(), [&](const TraceEntry& e) { return e.text == text; }));
  }

  /// One fixed step of tolerance: the float countdown and clocks decide the exact step.
  void ExpectAbout(double actual, double expected, const std::string& what) const {
    // The extra hundredth keeps a difference of exactly one step from failing through rounding.
    EXPECT_NEAR(actual, expected, dt_ * 1.01) << what;
  }

  int ErrorLines(std::string_view fragment) const {
    // Counts matching lines of level Error alone; the same text logged at another level does not
    // count.
    return static_cast<int>(std::count_if(log_.Lines().begin(), log_.Lines().end(), [&](const auto& line) {
      return line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos;
    }));
  }

  // Entries noted before the first StepOnce carry frame 0.
  void Note(std::string text) { trace_.push_back({std::move(text), step_}); }

  // Declared before rt_, so the capture exists before the runtime is built and outlives it.
  engine::LogCapture log_;
  engine::Runtime rt_;
  float dt_ = 0.02f;
  int step_ = 0;
  int lastTransition_ = 0;
  engine::Handle<RoundManager> manager_;
  engine::Handle<GameUI> ui_;
  engine::Handle<engine::GameObject> panel_;
  engine::Handle<MenuStateAnimator> transition_;
  engine::Handle<AudioManager> audio_;
  // Name of the last sound at the moment MatchOver was raised; stays empty in a match that does
  // not get that far.
  std::string soundAtMatchOver_;
  std::vector<TraceEntry> trace_;
  std::vector<int> countdowns_;
  std::vector<float> timers_;
  /// The manager's state and the transition's state at each TimerChanged.
  std::vector<std::pair<int, int>> timerContext_;
  std::vector<ScoreEvent> scores_;
  // Declared last, hence destroyed first, ahead of the vectors the handlers write to and of the
  // runtime.
  std::vector<engine::Connection> connections_;
};

// Gives the tests without a parameter table a suite of their own.
class RoundManagerTest : public RoundFixture {};

// A target whose state the test sets by hand. Being a component as well, it can be destroyed with
// its game object, which is how the tests take a registered target away.
class TestTarget : public engine::Component, public RoundManager::IRoundTarget {
 public:
  bool done = false;
  bool IsDone() const override { return done; }
};

/// Notes each respawn instead of creating a player; player spawners hear the round only through the
/// manager's direct calls, so the trace shows the order of those calls.
class RecordingSpawner : public PlayerSpawner {
 public:
  int id = 0;
  // Must be set before the first Respawn, since calling an empty std::function throws.
  std::function<void(std::string)> note;

  // Reports the manager's state at the moment of the call, so the text proves that the state was
  // set before the spawners were told. A suffix is added when a slot is still claimed without a
  // spawner holding it, which makes an exact trace comparison fail if claims were not released
  // first.
  void Respawn() override {
    // Slots that the scene's own spawners hold stay claimed; every other slot must be free again.
    std::vector<const PlayerSlot*> held;
    // Held slots are collected as addresses, because a slot is recognised below by identity and
    // not by team or player number.
    for (const PlayerSpawner* spawner : engine::ActiveScene().FindObjectsOfType<PlayerSpawner>())
      if (spawner->HeldSlot()) held.push_back(spawner->HeldSlot());
    bool anyClaimed = false;
    if (const MatchSettings* settings = MatchSettingsHolder::Current(); settings && settings->slots)
      for (const auto& slot : *settings->slots)
        anyClaimed = anyClaimed || (slot->claimed && std::find(held.begin(), held.end(), slot.get()) == held.end());
    if (RoundManager* manager = RoundManager::Instance())
      note("spawner " + std::to_string(id) + " " + StateName(manager->State()) +
           (anyClaimed ? " with a claimed slot" : ""));
  }
};

// The returned function runs later, inside Load, so it keeps copies of both numbers. It writes
// through holder.settings, which must not be null at that point.
std::function<void(MatchSettingsHolder&)> Settings(int roundTime, int roundsToWin) {
  return [roundTime, roundsToWin](MatchSettingsHolder& holder) {
    holder.settings->roundTime = roundTime;
    holder.settings->roundsToWin = roundsToWin;
  };
}

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  // gtest needs test names that are unique within the suite and made of letters, digits or
  // underscores, so a row's name cannot hold spaces or dashes.
  return info.param.name;
}

/// Failure messages name the table row.
template <typename Case>
void PrintCase(const Case& c, std::ostream* os) {
  *os << c.name;
}

// --- Countdown ---------------------------------------------------------------------------------------

struct CountdownCase {
  std::string name;
  // In half-second units, like MatchOptions::countdownLength.
  int length;
  float step;
};
// gtest finds this overload by argument type; without it a failing row would be printed as raw
// bytes.
void PrintTo(const CountdownCase& c, std::ostream* os) { PrintCase(c, os); }

class CountdownTest : public RoundFixture, public ::testing::WithParamInterface<CountdownCase> {};

/// The countdown events a length gives, as (value, seconds after Countdown was entered). The first step
/// reads the full value, so each whole number is raised one step after the decrement that went below it;
/// values wrap at 60, and a length of 60 or more raises its remainder on the very first step.
std::vector<std::pair<int, double>> ExpectedCountdown(int length, double dt) {
  std::vector<std::pair<int, double>> out;
  // For 75 this adds 15, the remainder above 60, one step in. For 3 the remainder equals the
  // length, so nothing is added and the full value is not among the events.
  if (length % 60 != length) out.emplace_back(length % 60, dt);
  // For length 3 at 0.02 s this gives 2 at 0.04, 1 at 0.54 and 0 at 1.04 seconds. For 75 the value
  // 0 comes up twice: for whole 60 at 7.04 seconds and again at the very end. Length 0 skips the
  // loop, so no event is expected.
  for (int whole = length - 1; whole >= 0; --whole) out.emplace_back(whole % 60, (length - 1 - whole) * 0.5 + 2 * dt);
  return out;
}

// Checks two countdowns in one match, the one after the intro and the one after a point, so a
// counter that is not set back for the next round would show.
TEST_P(CountdownTest, RaisesEveryWholeUnitAndStartsPlayWhenItRunsOut) {
  const CountdownCase& c = GetParam();
  Load({.step = c.step, .countdownLength = c.length});
  const auto expected = ExpectedCountdown(c.length, c.step);
  std::vector<int> expectedValues;
  for (const auto& [value, at] : expected) expectedValues.push_back(value);

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("countdown " + std::to_string(round));
    // Taken before stepping, so the search for "S:Countdown" in the second pass cannot find the
    // entry of the first.
    const std::size_t mark = trace_.size();
    ASSERT_TRUE(StepUntilState(RoundState::Countdown, 5.0f));
    const std::size_t entered = IndexOf("S:Countdown", mark);
    ASSERT_LT(entered, trace_.size());
    const int countdownStep = trace_[entered].step;
    if (round == 1) ExpectAbout(TimeAt(countdownStep), 1.0, "the intro lasts one second of fixed steps");

    // Two seconds beyond the nominal length leave room for step rounding but still stop a
    // countdown that hangs.
    ASSERT_TRUE(StepUntilState(RoundState::Playing, c.length * 0.5f + 2.0f));
    std::vector<int> values;
    std::vector<int> steps;
    for (std::size_t i = entered; i < trace_.size(); ++i) {
      // Searching backwards from position 0 can match at the start alone, which makes this a
      // prefix test; the two characters are then cut off before the number is parsed.
      if (trace_[i].text.rfind("C:", 0) != 0) continue;
      values.push_back(std::stoi(trace_[i].text.substr(2)));
      steps.push_back(trace_[i].step);
    }
    // Fatal on purpose of the loop below, which indexes `expected` by positions in `steps` and
    // needs both to have the same length.
    ASSERT_EQ(values, expectedValues);
    for (std::size_t i = 0; i < steps.size(); ++i)
      ExpectAbout(TimeAt(steps[i]) - TimeAt(countdownStep), expected[i].second,
                  "countdown value " + std::to_string(values[i]) + " (#" + std::to_string(i) + ")");
    // A countdown of length 0 still takes one step to leave, hence the lower bound of c.step. For
    // length 3 play starts at 1.5 seconds, almost half a second after the 0 was raised.
    ExpectAbout(TimeAt(step_) - TimeAt(countdownStep), std::max(c.length * 0.5, static_cast<double>(c.step)),
                "Playing once the countdown has run out");

    // An accepted point proves that play is really open, and it ends the round, which is what
    // leads to the countdown of the second pass.
    ASSERT_TRUE(manager_->AddScore(1, 0, false));
  }
}

// 3 is a plain countdown, 0 an empty one and 75 crosses the wrap at 60. Running each at two step
// sizes shows that the length follows time and not the number of frames.
INSTANTIATE_TEST_SUITE_P(Lengths, CountdownTest,
                         ::testing::Values(CountdownCase{"Three_Step20ms", 3, 0.02f},
                                           CountdownCase{"Three_Step10ms", 3, 0.01f},
                                           CountdownCase{"Zero_Step20ms", 0, 0.02f},
                                           CountdownCase{"Zero_Step10ms", 0, 0.01f},
                                           CountdownCase{"SeventyFive_Step20ms", 75, 0.02f},
                                           CountdownCase{"SeventyFive_Step10ms", 75, 0.01f}),
                         CaseName<CountdownCase>);

// --- Round clock ------------------------------------------------------------------------------------

class RoundClockTest : public RoundFixture, public ::testing::WithParamInterface<float> {};

// Follows one round to the end of its clock and into the first frame of the next, at a step that
// floats cannot represent exactly and at one that they can.
TEST_P(RoundClockTest, DefaultClockRunsOutAfterThirtySecondsAndRestartsNextRound) {
  const float step = GetParam();
  Load({.step = step});
  // A single frame runs the pending Start, which raises the first TimerChanged.
  StepOnce();
  ASSERT_FALSE(timers_.empty());
  EXPECT_EQ(timers_.front(), 30.0f) << "Start shows the full clock";

  EnterPlaying();
  const int playStep = step_;
  ASSERT_TRUE(StepUntilState(RoundState::TimeUp, 35.0f));
  ExpectAbout(TimeAt(step_) - TimeAt(playStep), 30.0, "the round lasts the clock");
  // Steps of 0.02 do not add up to exactly 30 in floats, so the last value shown may fall slightly
  // below 0.
  EXPECT_LE(timers_.back(), 0.0f);
  if (step == 0.25f) {
    // Quarter seconds add up exactly: reaching 0 itself ends the round.
    EXPECT_EQ(timers_.back(), 0.0f);
    // 30 seconds at 0.25 per step are 120 steps.
    EXPECT_EQ(step_ - playStep, 120);
  }
  // The clock is already full again, while the last value raised is still the one at the end of
  // the round: the reset at time-up raises no TimerChanged.
  EXPECT_EQ(manager_->RoundClock().Current(), 30.0f);
  EXPECT_FALSE(manager_->RoundClock().running);
  EXPECT_FALSE(manager_->AddScore(1, 0, false)) << "no point once the time is up";

  EnterPlaying();
  // Index of the first event that the coming frame adds; reading the last element instead would
  // miss a second event in that frame.
  const std::size_t next = timers_.size();
  StepOnce();
  ASSERT_GT(timers_.size(), next);
  // Entering Playing does not tick the clock; the frame after it does, giving 29.98 or 29.75
  // depending on the step.
  EXPECT_FLOAT_EQ(timers_[next], 30.0f - step) << "the next round starts from the full clock";
  EXPECT_EQ(Count("S:TimeUp"), 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, RoundClockTest, ::testing::Values(0.02f, 0.25f));

// Pausing must stop both the clock and its events without leaving the Playing state.
TEST_F(RoundManagerTest, PauseFreezesTheRound) {
  Load({});
  EnterPlaying();
  StepSeconds(0.2f);
  manager_->SetPaused(true);
  const float clock = manager_->RoundClock().Current();
  const std::size_t timers = timers_.size();
  StepSeconds(1.0f);
  // Compared exactly, because a paused clock must not be touched at all during these 50 frames.
  EXPECT_EQ(manager_->RoundClock().Current(), clock);
  EXPECT_EQ(timers_.size(), timers);
  EXPECT_EQ(State(), static_cast<int>(RoundState::Playing));
  EXPECT_FALSE(manager_->CanPlayersAct());

  manager_->SetPaused(false);
  StepOnce();
  EXPECT_LT(manager_->RoundClock().Current(), clock);
}

// --- The wait after a round --------------------------------------------------------------------------

class PostRoundTest : public RoundFixture, public ::testing::WithParamInterface<float> {};

// Measures two rounds in a row from the point to the next countdown, including the order in which
// the stage is covered, reset and uncovered.
TEST_P(PostRoundTest, CoversTheStageThenStartsTheNextCountdown) {
  const float duration = GetParam();
  Load({.postRoundDuration = duration});
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EnterPlaying();
    StepSeconds(0.3f);  // the clock has moved, so its reset shows
    ASSERT_TRUE(manager_->AddScore(1, 0, false));
    const int pointStep = step_;
    // Taken after the point, so "S:PointScored" and its "P:" entry stay out of the comparison
    // below.
    const std::size_t mark = trace_.size();
    const std::size_t timersBefore = timers_.size();

    ASSERT_TRUE(StepUntilState(RoundState::Countdown, 3.0f));
    const int coverStep = StepOf("A:1", mark);
    ASSERT_GE(coverStep, 0) << "the transition never covered the stage";
    // A duration of 0 still needs one step before the cover comes.
    ExpectAbout(TimeAt(coverStep) - TimeAt(pointStep), std::max(duration, dt_), "the post-round wait");
    const std::size_t countdownAt = IndexOf("S:Countdown", mark);
    ExpectAbout(TimeAt(trace_[countdownAt].step) - TimeAt(coverStep), 0.2, "the delay under the cover");

    // "A:0" is polled at the end of the frame that set Countdown, so the cover is lifted within
    // that same frame. No "C:" entry appears because the countdown length is 0 here.
    EXPECT_EQ(Texts(mark), (std::vector<std::string>{"A:1", "S:Countdown", "T:30.00", "A:0"}));
    // Exactly one TimerChanged between the point and the countdown, which rules out a second
    // refresh of the clock.
    ASSERT_EQ(timerContext_.size(), timersBefore + 1);
    EXPECT_EQ(timerContext_.back(), std::make_pair(static_cast<int>(RoundState::Countdown), 1))
        << "the clock is shown after Countdown is set and before the stage is uncovered";
    EXPECT_EQ(manager_->RoundClock().Current(), 30.0f);
    EXPECT_FALSE(manager_->RoundClock().running);
  }
}

INSTANTIATE_TEST_SUITE_P(Durations, PostRoundTest, ::testing::Values(0.5f, 0.0f));

// --- AddScore ---------------------------------------------------------------------------------------

enum class Before { Intro, Countdown, Playing, PointScored, TimeUp, MatchOver };

// One call of AddScore for team 1, player 0: the situation it is made in, and what it must return,
// raise and leave behind.
struct AddScoreCase {
  std::string name;
  Before before;
  // With 1 the first point ends the match, so this also decides whether Before::MatchOver can be
  // reached.
  int roundsToWin;
  bool paused;
  bool ownGoal;
  bool accepted;
  std::vector<std::string> trace;  // what the call itself raises
  RoundState after;
};
void PrintTo(const AddScoreCase& c, std::ostream* os) { PrintCase(c, os); }

class AddScoreTest : public RoundFixture, public ::testing::WithParamInterface<AddScoreCase> {
 protected:
  /// Reaches the state the way a match does; the earlier points go to team 2.
  void Reach(Before before) {
    switch (before) {
      // The first frame runs Start, and the intro begins in it.
      case Before::Intro: StepOnce(); break;
      case Before::Countdown: ASSERT_TRUE(StepUntilState(RoundState::Countdown)); break;
      case Before::Playing:
        EnterPlaying();
        StepSeconds(0.2f);
        break;
      case Before::PointScored:
      case Before::MatchOver:
        // Both states come from the same single point; roundsToWin in the row decides which one
        // results, 5 giving PointScored and 1 giving MatchOver.
        EnterPlaying();
        ASSERT_TRUE(manager_->AddScore(2, 3, false));
        break;
      case Before::TimeUp:
        EnterPlaying();
        // These cases play with a round time of one second, so two seconds are enough.
        ASSERT_TRUE(StepUntilState(RoundState::TimeUp, 2.0f));
        break;
    }
  }
};

TEST_P(AddScoreTest, AcceptsPointsOnlyInPlay) {
  const AddScoreCase& c = GetParam();
  // One-second rounds make the reset clock read 1.0.
  Load({.countdownLength = 2, .menuSettings = Settings(1, c.roundsToWin)});
  Reach(c.before);
  // Set right before the call with no frame in between, so the paused row shows that AddScore
  // itself accepts points during a pause.
  manager_->SetPaused(c.paused);
  const auto scoresBefore = manager_->Scores();
  const float clockBefore = manager_->RoundClock().Current();
  const int stateBefore = State();
  // No frame runs between this mark and the comparison, so the trace holds just what the call
  // raises directly, with the state ahead of the score.
  const std::size_t mark = trace_.size();

  EXPECT_EQ(manager_->AddScore(1, 0, c.ownGoal), c.accepted);
  EXPECT_EQ(Texts(mark), c.trace);
  EXPECT_EQ(State(), static_cast<int>(c.after));
  // A refusal must leave the state, the scores and the clock as they were, besides raising
  // nothing.
  if (!c.accepted) {
    EXPECT_EQ(State(), stateBefore);
    EXPECT_EQ(manager_->Scores(), scoresBefore);
    EXPECT_EQ(manager_->RoundClock().Current(), clockBefore);
    return;
  }
  EXPECT_EQ(manager_->Score(1), 1);
  EXPECT_EQ(manager_->RoundClock().Current(), 1.0f) << "the clock is reset";
  EXPECT_FALSE(manager_->RoundClock().running);
  if (c.after == RoundState::MatchOver) {
    EXPECT_EQ(soundAtMatchOver_, ClipName(audio_->matchWonSound)) << "the sound plays before MatchOver is set";
    // The winning point goes straight to MatchOver without passing through PointScored.
    EXPECT_EQ(Count("S:PointScored"), 0);
  } else {
    // An ordinary point plays nothing through the audio manager.
    EXPECT_EQ(audio_->LastPlayed(), "");
  }
}

// The own-goal rows expect the point for the team named in the call, as with a normal point; the
// flag is merely passed on to the event. The final row reads "P:1,0,1,1,1": first point, match
// won, own goal.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddScoreTest,
    ::testing::Values(
        AddScoreCase{"InIntro_Refused", Before::Intro, 5, false, false, false, {}, RoundState::Intro},
        AddScoreCase{"InCountdown_Refused", Before::Countdown, 5, false, false, false, {}, RoundState::Countdown},
        AddScoreCase{"InPointScored_Refused", Before::PointScored, 5, false, false, false, {}, RoundState::PointScored},
        AddScoreCase{"InTimeUp_Refused", Before::TimeUp, 5, false, false, false, {}, RoundState::TimeUp},
        AddScoreCase{"InMatchOver_Refused", Before::MatchOver, 1, false, false, false, {}, RoundState::MatchOver},
        AddScoreCase{"InPlaying_Point",
                     Before::Playing,
                     5,
                     false,
                     false,
                     true,
                     {"S:PointScored", "P:1,0,1,0,0"},
                     RoundState::PointScored},
        AddScoreCase{"InPlaying_OwnGoal",
                     Before::Playing,
                     5,
                     false,
                     true,
                     true,
                     {"S:PointScored", "P:1,0,1,0,1"},
                     RoundState::PointScored},
        AddScoreCase{"InPlayingWhilePaused_Point",
                     Before::Playing,
                     5,
                     true,
                     false,
                     true,
                     {"S:PointScored", "P:1,0,1,0,0"},
                     RoundState::PointScored},
        AddScoreCase{"OneRoundToWin_MatchOver",
                     Before::Playing,
                     1,
                     false,
                     true,
                     true,
                     {"S:MatchOver", "P:1,0,1,1,1"},
                     RoundState::MatchOver}),
    CaseName<AddScoreCase>);

// --- A whole match ----------------------------------------------------------------------------------

TEST_F(RoundManagerTest, WholeMatchEndsWhenOneTeamHasFivePoints) {
  // With the scene's slow motion on each point, as in a real match.
  Load({.postRoundDuration = 0.5f, .slowMotion = true});
  struct Point {
    int team, player;
    bool ownGoal;
  };
  // The score runs 1-0, 1-1, 2-1, 2-2, 3-2, 4-2, 5-2, so the winning flag may appear on the
  // seventh point alone.
  const std::vector<Point> points{{1, 0, false}, {2, 2, false}, {1, 1, true}, {2, 3, true},
                                  {1, 0, false}, {1, 1, false}, {1, 0, false}};
  for (const Point& p : points) {
    // After a point this waits through the cover and the next countdown, since a point made
    // earlier would be refused.
    EnterPlaying();
    StepSeconds(0.1f);
    ASSERT_TRUE(manager_->AddScore(p.team, p.player, p.ownGoal));
  }
  EXPECT_EQ(scores_, (std::vector<ScoreEvent>{{1, 0, 1, false, false},
                                              {2, 2, 1, false, false},
                                              {1, 1, 2, false, true},
                                              {2, 3, 2, false, true},
                                              {1, 0, 3, false, false},
                                              {1, 1, 4, false, false},
                                              {1, 0, 5, true, false}}));
  EXPECT_EQ(State(), static_cast<int>(RoundState::MatchOver));
  EXPECT_EQ(soundAtMatchOver_, ClipName(audio_->matchWonSound));
  EXPECT_EQ(Count("S:Intro"), 1) << "the intro happens once per scene";
  // Six points lead to another round and the seventh ends the match, while each of the seven
  // rounds had its own countdown.
  EXPECT_EQ(Count("S:PointScored"), 6);
  EXPECT_EQ(Count("S:Countdown"), 7);

  StepOnce();
  EXPECT_FALSE(panel_->activeSelf()) << "the result waits for the post-round timer";
  // The limit counts frames, and with slow motion on a frame need not run a full fixed step, so
  // the half-second wait can take more than 25 frames.
  ASSERT_TRUE(StepUntil([&] { return panel_->activeSelf(); }, 10.0f));
  EXPECT_EQ(ui_->ShownWinner(), 1);
  // It is the visible result that stops the players here; MatchOver by itself lets them act, as
  // the CanPlayersAct table shows.
  EXPECT_FALSE(manager_->CanPlayersAct());

  // Hidden again, the result panel stays hidden: the result is shown once.
  panel_->SetActive(false);
  StepSeconds(1.0f);
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_EQ(State(), static_cast<int>(RoundState::MatchOver));
  EXPECT_FALSE(manager_->AddScore(2, 2, false));
  EXPECT_EQ(Count("S:MatchOver"), 1);
}

// --- Missing or empty settings -----------------------------------------------------------------------

struct DefaultsCase {
  std::string name;
  /// With a holder, the menu's holder is given to `prepare`; without, the match scene has no holder at all.
  bool withHolder;
  std::function<void(MatchSettingsHolder&)> prepare;
  // Whether the warning is expected: it is for a missing holder or null settings, but not for
  // values that are merely out of range.
  bool logsMissing;
};
void PrintTo(const DefaultsCase& c, std::ostream* os) { PrintCase(c, os); }

class SettingsDefaultsTest : public RoundFixture, public ::testing::WithParamInterface<DefaultsCase> {};

// Checks that unusable settings lead to the same match as the defaults, first through the opening
// clock value and then by counting the points needed to win.
TEST_P(SettingsDefaultsTest, PlaysThirtySecondRoundsToFiveWins) {
  const DefaultsCase& c = GetParam();
  if (c.withHolder) {
    Load({.menuSettings = c.prepare});
  } else {
    // A scene with nothing but the manager; Load adds the screens and sounds. It has to be
    // registered before Load, which loads it by name.
    rt_.scenes().Register("MatchWithoutSettings", 90, [](engine::Scene& scene) {
      scene.CreateGameObject("RoundManager").AddComponent<RoundManager>();
    });
    Load({.scene = "MatchWithoutSettings"});
  }
  StepOnce();
  ASSERT_FALSE(timers_.empty());
  EXPECT_EQ(timers_.front(), 30.0f);
  // Counted exactly, so logging the line twice fails as well.
  EXPECT_EQ(log_.Count("No match settings: playing with the default"), c.logsMissing ? 1 : 0);

  int points = 0;
  // The limit of 10 ends the loop if the match does not, leaving the comparison with 5 to report
  // it.
  do {
    EnterPlaying();
    ASSERT_TRUE(manager_->AddScore(1, 0, false));
    ++points;
  } while (State() != static_cast<int>(RoundState::MatchOver) && points < 10);
  EXPECT_EQ(points, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsDefaultsTest,
                         ::testing::Values(DefaultsCase{"ZeroRoundTimeAndRoundsToWin", true, Settings(0, 0), false},
                                           DefaultsCase{"NegativeValues", true, Settings(-5, -1), false},
                                           DefaultsCase{"SettingsFromTheConstructor", true,
                                                        [](MatchSettingsHolder& h) {
                                                          // A freshly constructed MatchSettings must also give
                                                          // 30-second rounds to five wins, without being
                                                          // reported as missing.
                                                          h.SetSettings(std::make_shared<MatchSettings>());
                                                        },
                                                        false},
                                           DefaultsCase{"HolderWithoutSettings", true,
                                                        [](MatchSettingsHolder& h) { h.SetSettings(nullptr); }, true},
                                           DefaultsCase{"NoHolder", false, {}, true}),
                         CaseName<DefaultsCase>);

// --- Targets ----------------------------------------------------------------------------------------

struct TargetCase {
  std::string name;
  // Runs parallel to `destroyed`: entry i of both describes the same target, so the two lists must
  // have equal length.
  std::vector<bool> done;
  std::vector<bool> destroyed;
  /// Steps from the change to MatchOver; 0 when the targets never end the match.
  int matchOverAfter;
};
void PrintTo(const TargetCase& c, std::ostream* os) { PrintCase(c, os); }

class TargetsTest : public RoundFixture, public ::testing::WithParamInterface<TargetCase> {
 protected:
  // Needs a loaded match, because it registers the target with the manager. It returns a handle
  // and not a reference, as the test may destroy the target later.
  engine::Handle<TestTarget> AddTarget() {
    auto& target = rt_.scene().CreateGameObject("Target").AddComponent<TestTarget>();
    manager_->RegisterTarget(&target);
    return engine::Handle<TestTarget>(&target);
  }
};

TEST_P(TargetsTest, MatchEndsOnceEveryLiveTargetIsDown) {
  const TargetCase& c = GetParam();
  // Two-second rounds keep the rows short in which nothing but the clock ends play.
  Load({.menuSettings = Settings(2, 5)});
  StepOnce();
  std::vector<engine::Handle<TestTarget>> targets;
  for (std::size_t i = 0; i < c.done.size(); ++i) targets.push_back(AddTarget());
  EnterPlaying();
  StepSeconds(0.2f);

  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Set ahead of the destruction below, while the target can still be reached through its
    // handle.
    targets[i]->done = c.done[i];
    if (c.destroyed[i]) engine::Destroy(&targets[i]->gameObject());
  }
  const int changed = step_;
  // Leaves the loop on either outcome; three seconds cover the full two-second round.
  ASSERT_TRUE(StepUntil([&] { return State() != static_cast<int>(RoundState::Playing); }, 3.0f));
  if (c.matchOverAfter > 0) {
    EXPECT_EQ(State(), static_cast<int>(RoundState::MatchOver));
    EXPECT_EQ(step_ - changed, c.matchOverAfter);
  } else {
    EXPECT_EQ(State(), static_cast<int>(RoundState::TimeUp)) << "only the clock ends this round";
  }
}

// With no live target left there is nothing to clear, so both the empty row and the one with all
// targets destroyed wait for the clock. A destroyed target no longer holds the match open, though:
// one down and one destroyed ends it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetsTest,
    ::testing::Values(TargetCase{"NoTargets", {}, {}, 0}, TargetCase{"OneOfTwoDown", {true, false}, {false, false}, 0},
                      TargetCase{"BothDown", {true, true}, {false, false}, 1},
                      // The destroyed one is still there on the next step and gone after that frame.
                      TargetCase{"OneDownTheOtherDestroyed", {true, false}, {false, true}, 2},
                      TargetCase{"AllDestroyed", {false, false}, {true, true}, 0}),
    CaseName<TargetCase>);

TEST_F(RoundManagerTest, ClockRunningOutBeatsTargetsGoingDownOnTheSameStep) {
  Load({.menuSettings = Settings(1, 5)});
  StepOnce();
  auto& target = rt_.scene().CreateGameObject("Target").AddComponent<TestTarget>();
  manager_->RegisterTarget(&target);
  // The same target is registered a second time, and the outcomes below have to hold regardless.
  manager_->RegisterTarget(&target);
  EnterPlaying();
  StepOnce();
  // Stops one step short of the end by doing the subtraction the next step will do, so time and
  // target run out in that same step.
  ASSERT_TRUE(StepUntil([&] { return manager_->RoundClock().Current() - dt_ <= 0.0f; }, 2.0f));
  target.done = true;
  StepOnce();
  // Time-up takes precedence, and the cleared target does not end the match in this round.
  EXPECT_EQ(State(), static_cast<int>(RoundState::TimeUp));

  // Still down in the next round, so that one ends the match at its first step.
  EnterPlaying();
  StepOnce();
  EXPECT_EQ(State(), static_cast<int>(RoundState::MatchOver));
}

// --- The winner -------------------------------------------------------------------------------------

struct WinnerCase {
  std::string name;
  // One point per entry, in this order; the order matters because it settles ties.
  std::vector<int> scoringTeams;
  // 0 stands for no winner.
  int winner;
};
void PrintTo(const WinnerCase& c, std::ostream* os) { PrintCase(c, os); }

class WinnerTest : public RoundFixture, public ::testing::WithParamInterface<WinnerCase> {};

// Ends the match through a target instead of a winning score, so the winner has to be worked out
// from the points made so far.
TEST_P(WinnerTest, TargetsDownShowTheLeaderWithTiesToTheFirstToScore) {
  const WinnerCase& c = GetParam();
  Load({});
  StepOnce();
  auto& target = rt_.scene().CreateGameObject("Target").AddComponent<TestTarget>();
  manager_->RegisterTarget(&target);
  // Each point takes a round of its own. With five needed to win, the longest row of three cannot
  // end the match early.
  for (int team : c.scoringTeams) {
    EnterPlaying();
    ASSERT_TRUE(manager_->AddScore(team, 0, false));
  }
  EnterPlaying();
  // Set once play is running, so the match ends in this round and not in an earlier one.
  target.done = true;
  ASSERT_TRUE(StepUntilState(RoundState::MatchOver, 0.1f));
  ASSERT_TRUE(StepUntil([&] { return panel_->activeSelf(); }, 1.0f)) << "a result is always shown";
  EXPECT_EQ(ui_->ShownWinner(), c.winner);

  // No team scored: the plain manager has no winner to show; that is a scene fault worth an error line.
  EXPECT_EQ(ErrorLines("winning team"), c.scoringTeams.empty() ? 1 : 0);
  StepSeconds(0.5f);
  EXPECT_EQ(State(), static_cast<int>(RoundState::MatchOver));
}

// In {2, 1} both teams have one point and team 2 scored first, so it wins. In {2, 1, 1} team 1
// leads by 2 to 1, and having scored later does not matter.
INSTANTIATE_TEST_SUITE_P(Cases, WinnerTest,
                         ::testing::Values(WinnerCase{"NoPoints", {}, 0}, WinnerCase{"TieTeamTwoFirst", {2, 1}, 2},
                                           WinnerCase{"TieTeamOneFirst", {1, 2}, 1},
                                           WinnerCase{"LaterTeamAhead", {2, 1, 1}, 1},
                                           WinnerCase{"FirstTeamAhead", {2, 2, 1}, 2}),
                         CaseName<WinnerCase>);

// --- Player spawners --------------------------------------------------------------------------------

TEST_F(RoundManagerTest, SpawnersCountByRegistrationAndRespawnInOrder) {
  // Puts two slots into the settings that are already claimed. The traces below expect no "with a
  // claimed slot", so the manager has to free them before it calls the spawners.
  Load({.menuSettings = [](MatchSettingsHolder& holder) {
    for (int id = 0; id < 2; ++id) {
      auto slot = std::make_shared<PlayerSlot>();
      slot->team = 1;
      slot->playerId = id;
      slot->claimed = true;
      holder.settings->slots->push_back(slot);
    }
  }});
  std::vector<engine::Handle<RecordingSpawner>> spawners;
  std::vector<int> registered;
  // Ids 1 to 4 get these orders, so the calls must go 2, 4, 1, 3: the lowest order first, and
  // equal orders by registration.
  const int orders[] = {3, 1, 4, 1};
  for (int i = 0; i < 4; ++i) {
    auto& spawner = rt_.scene().CreateGameObject("Spawner").AddComponent<RecordingSpawner>();
    spawner.id = i + 1;
    spawner.order = orders[i];
    spawner.note = [this](std::string text) { Note(std::move(text)); };
    spawners.emplace_back(&spawner);
    registered.push_back(manager_->RegisterSpawner(&spawner));
  }
  // The result is the running count starting at 1, independent of `order`.
  EXPECT_EQ(registered, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(manager_->RegisterSpawner(spawners[1].Get()), 0) << "a spawner registers once";

  StepOnce();
  // The clock is shown before the intro begins, and the spawners are called once the state is set.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"T:30.00", "S:Intro", "spawner 2 Intro", "spawner 4 Intro",
                                               "spawner 1 Intro", "spawner 3 Intro"}));

  // Takes away id 4, one of the two with order 1; the others must keep their sequence at the next
  // call.
  engine::Destroy(&spawners[3]->gameObject());
  ASSERT_TRUE(StepUntilState(RoundState::Countdown, 2.0f));
  const std::size_t at = IndexOf("S:Countdown");
  EXPECT_EQ(Texts(at), (std::vector<std::string>{"S:Countdown", "spawner 2 Countdown", "spawner 1 Countdown",
                                                 "spawner 3 Countdown"}));

  // A late spawner after another one is gone still gets a number of its own.
  auto& late = rt_.scene().CreateGameObject("Spawner").AddComponent<RecordingSpawner>();
  // This spawner and the next have no `note` function, so the test has to end before another round
  // respawns them.
  const int lateIndex = manager_->RegisterSpawner(&late);
  engine::Destroy(&spawners[2]->gameObject());
  // One frame lets the destruction take effect, so the live count has really dropped when the next
  // spawner registers.
  StepOnce();
  auto& later = rt_.scene().CreateGameObject("Spawner").AddComponent<RecordingSpawner>();
  EXPECT_EQ(manager_->RegisterSpawner(&later), lateIndex + 1) << "the registration count, not the live count";
}

// --- Who may act ------------------------------------------------------------------------------------

struct ActCase {
  std::string name;
  RoundState state;
  bool freePlay;
  bool paused;
  bool resultShown;
  bool canAct;
};
void PrintTo(const ActCase& c, std::ostream* os) { PrintCase(c, os); }

class CanPlayersActTest : public RoundFixture, public ::testing::WithParamInterface<ActCase> {};

// Sets the conditions directly instead of playing up to them. No frame runs in between, so the
// manager cannot move on to another state before it is asked.
TEST_P(CanPlayersActTest, Answers) {
  const ActCase& c = GetParam();
  Load({});
  StepOnce();
  manager_->SetState(static_cast<int>(c.state));
  manager_->freePlay = c.freePlay;
  manager_->SetPaused(c.paused);
  panel_->SetActive(c.resultShown);
  EXPECT_EQ(manager_->CanPlayersAct(), c.canAct);
}

// A pause or a visible result stops the players whatever else holds, free play included. Otherwise
// free play lets them act, and without it just Intro and Countdown hold them back.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanPlayersActTest,
    ::testing::Values(ActCase{"Intro", RoundState::Intro, false, false, false, false},
                      ActCase{"Countdown", RoundState::Countdown, false, false, false, false},
                      ActCase{"Playing", RoundState::Playing, false, false, false, true},
                      ActCase{"PointScored", RoundState::PointScored, false, false, false, true},
                      ActCase{"TimeUp", RoundState::TimeUp, false, false, false, true},
                      ActCase{"MatchOver", RoundState::MatchOver, false, false, false, true},
                      ActCase{"FreePlayIntro", RoundState::Intro, true, false, false, true},
                      ActCase{"FreePlayCountdown", RoundState::Countdown, true, false, false, true},
                      ActCase{"PausedPlaying", RoundState::Playing, false, true, false, false},
                      ActCase{"PausedFreePlay", RoundState::Countdown, true, true, false, false},
                      ActCase{"ResultShown", RoundState::MatchOver, false, false, true, false},
                      ActCase{"ResultShownFreePlay", RoundState::Countdown, true, false, true, false}),
    CaseName<ActCase>);

// --- The target stage -------------------------------------------------------------------------------

TEST_F(RoundManagerTest, UntimedClockCountsUpToTheLimitAndTeamOneWins) {
  // Steps of 0.25 add up exactly in floats, which permits the exact comparisons below, and they
  // keep a round of 999 seconds to a few thousand frames.
  Load({.scene = std::string(scenes::kTargetScene), .step = 0.25f});
  StepOnce();
  ASSERT_FALSE(timers_.empty());
  EXPECT_EQ(timers_.front(), 0.0f);

  EnterPlaying();
  const int playStep = step_;
  const std::size_t first = timers_.size();
  ASSERT_TRUE(StepUntilState(RoundState::TimeUp, 1001.0f));
  ASSERT_GT(timers_.size(), first);
  EXPECT_EQ(timers_[first], 0.25f);
  EXPECT_EQ(timers_.back(), 999.0f);
  // 999 seconds at 0.25 per step are 3996 steps.
  EXPECT_EQ(step_ - playStep, 3996);

  EnterPlaying();
  const std::size_t next = timers_.size();
  StepOnce();
  ASSERT_GT(timers_.size(), next);
  EXPECT_EQ(timers_[next], 0.25f) << "the next round counts from 0 again";

  // The stage's own targets have to go down as well, because a single live one would keep the
  // round open.
  for (Target* stageTarget : rt_.scene().FindObjectsOfType<Target>()) stageTarget->knockedOut = true;
  for (int i = 0; i < 2; ++i) {
    auto& target = rt_.scene().CreateGameObject("Target").AddComponent<TestTarget>();
    manager_->RegisterTarget(&target);
    target.done = true;
  }
  // The targets were registered and finished since the last frame, so one step is enough to end
  // the match.
  StepOnce();
  EXPECT_EQ(State(), static_cast<int>(RoundState::MatchOver));
  ASSERT_TRUE(StepUntil([&] { return panel_->activeSelf(); }, 1.0f));
  EXPECT_EQ(ui_->ShownWinner(), 1) << "team 1 wins without any point";
  // Without points WinnerTest expects an error line and winner 0; this stage names team 1 and logs
  // no such error.
  EXPECT_EQ(ErrorLines("winning team"), 0);
  StepSeconds(0.5f);
  // Half a second on, the sound for cleared targets must be the latest one played.
  EXPECT_EQ(audio_->LastPlayed(), ClipName(audio_->targetsClearedSound));
}

// --- Free play --------------------------------------------------------------------------------------

TEST_F(RoundManagerTest, FreePlayCountsDownOnceAndKeepsEveryPointsState) {
  // A countdown of 4 would take two seconds if it ran, which the three-second wait below would
  // reveal.
  Load({.countdownLength = 4, .freePlay = true});
  StepOnce();
  const int introStep = StepOf("S:Intro");
  ASSERT_TRUE(StepUntilState(RoundState::Countdown, 2.0f));
  // Half the one-second intro of a normal match.
  ExpectAbout(TimeAt(step_) - TimeAt(introStep), 0.5, "free play starts half a second in");
  // The display is set to 0 a single time instead of counting down from 4.
  EXPECT_EQ(Texts(IndexOf("S:Countdown")), (std::vector<std::string>{"S:Countdown", "C:0"}));

  StepSeconds(3.0f);
  EXPECT_EQ(State(), static_cast<int>(RoundState::Countdown)) << "no countdown runs in free play";
  EXPECT_EQ(countdowns_, std::vector<int>{0});
  EXPECT_TRUE(manager_->CanPlayersAct());

  // Accepted while the state is still Countdown, where a normal match refuses points.
  ASSERT_TRUE(manager_->AddScore(1, 0, false));
  // Far longer than the default post-round wait of 0.1 seconds, so a next round would have begun
  // by now.
  StepSeconds(2.0f);
  EXPECT_EQ(State(), static_cast<int>(RoundState::PointScored)) << "no next round in free play";
  EXPECT_EQ(Count("A:1"), 0);

  // Four more points in PointScored, with no return to play in between, bring the total to five,
  // and the match still ends at that number.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(manager_->AddScore(1, 0, false));
  EXPECT_EQ(State(), static_cast<int>(RoundState::MatchOver));
  StepSeconds(3.0f);
  EXPECT_EQ(State(), static_cast<int>(RoundState::MatchOver));
  EXPECT_FALSE(panel_->activeSelf()) << "no result screen in free play";
  EXPECT_EQ(Count("S:Intro"), 1);
  // Still one countdown after five points, so no further round was started.
  EXPECT_EQ(Count("S:Countdown"), 1);
}

}  // namespace
