#pragma once

#include <utility>
#include <vector>

#include "foundation/singleton.h"
#include "match/round_state.h"
#include "match/round_timer.h"
#include "platform/coroutine.h"
#include "platform/event.h"

class PlayerSpawner;

/// The match loop: intro, countdown, play against the round clock, the wait after a point or after time
/// ran out, and the end of the match. Runs on the fixed step; every state change goes through SetState.
class RoundManager : public Singleton<RoundManager> {
 public:
  /// A stage target that can end the match once every registered one is done.
  class IRoundTarget {
   public:
    virtual ~IRoundTarget() = default;
    virtual bool IsDone() const = 0;
  };

  // Scene values.
  bool freePlay = false;
  /// Seconds of the wait after PointScored, TimeUp and MatchOver.
  float postRoundDuration = 0.0f;
  /// Countdown units; one unit lasts half a second of game time.
  int countdownLength = 0;

  /// Whole countdown units left.
  static inline engine::Event<int> CountdownChanged;
  /// The round clock, in seconds.
  static inline engine::Event<float> TimerChanged;
  /// Team, player number, the team's new score, match won, own goal.
  static inline engine::Event<int, int, int, bool, bool> ScoreChanged;
  /// The new RoundState.
  static inline engine::Event<int> StateChanged;

  void Start() override;
  void FixedUpdate() override;

  /// Accepted only while Playing or in free play.
  bool AddScore(int team, int player, bool ownGoal);
  void RegisterTarget(IRoundTarget* target);
  /// The registration count (1 for the first), or 0 when the spawner is already registered.
  int RegisterSpawner(PlayerSpawner* spawner);
  void SetState(int state);
  bool CanPlayersAct() const;
  bool AllTargetsDone();
  static int CompareSpawners(const PlayerSpawner& a, const PlayerSpawner& b);

  bool Paused() const { return paused; }
  void SetPaused(bool value) { paused = value; }
  int State() const { return state; }

  int Score(int team) const;
  const std::vector<std::pair<int, int>>& Scores() const { return scores; }
  int RoundsToWin() const { return roundsToWin; }
  int RoundTime() const { return roundTime; }
  const RoundTimer& RoundClock() const { return roundTimer; }

 protected:
  virtual void CreateRoundTimer();
  /// The team with the most points, the first to have scored on a tie; throws when no team has scored.
  virtual int GetWinningTeam();
  virtual engine::Coroutine EndOfMatchRoutine();

  engine::Coroutine NextRoundRoutine();
  engine::Coroutine FreePlayStartRoutine();

  float introElapsed = 0.0f;
  std::vector<engine::Handle<IRoundTarget>> targets;
  int state = 0;
  std::vector<engine::Handle<PlayerSpawner>> spawners;
  int spawnerRegistrations = 0;
  RoundTimer postRoundTimer;
  int roundTime = 0;
  RoundTimer roundTimer;
  /// Team to points, in the order the teams first scored.
  std::vector<std::pair<int, int>> scores;
  bool resultShown = false;
  bool postRoundHandled = false;
  float countdownValue = 0.0f;
  int lastCountdownTick = 0;
  int roundsToWin = 0;
  bool paused = false;

 private:
  void ShowResult();
  void PruneDead();
};

/// The target stage's manager: the clock counts up to 999 s and team 1 always wins.
class UntimedRoundManager : public RoundManager {
 public:
  /// The banner's title when every target is out.
  static constexpr const char* kEndBannerTitle = "ALL TARGETS DOWN";

 protected:
  void CreateRoundTimer() override;
  int GetWinningTeam() override { return 1; }
  engine::Coroutine EndOfMatchRoutine() override;

 private:
  void ShowEndBanner();
};
