/*
 * Runs a match as a state machine stepped by FixedUpdate: Intro leads to Countdown and then
 * Playing, and from there a goal or the clock leads to PointScored or TimeUp, which wait and go
 * back to Countdown. The stepping never leaves MatchOver, where the same post-round wait ends in
 * the result screen. SetState publishes a change first to the StateChanged listeners and then to
 * the registered spawners. Free play skips the stepping: a coroutine enters Countdown, and goals
 * count in whatever state the match is in.
 */
#include "match/round_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "foundation/audio_manager.h"
#include "foundation/music_player.h"
#include "match/camera_shake.h"
#include "match/hud/game_ui.h"
#include "match/hud/menu_state_animator.h"
#include "match/hud/round_hud.h"
#include "match/match_settings_holder.h"
#include "match/player_spawner.h"
#include "match/slow_motion.h"
#include "platform/log.h"
#include "platform/time.h"

namespace {
constexpr float kIntroSeconds = 1.0f;
constexpr float kNextRoundDelay = 0.2f;
constexpr float kFreePlayStartDelay = 0.5f;
constexpr float kUntimedEnd = 999.0f;
constexpr float kEndOfMatchBannerDelay = 0.2f;
constexpr float kGoalShakeDuration = 0.2f;
constexpr float kGoalShakeMagnitude = 0.1f;
}  // namespace

void RoundManager::Start() {
  if (MusicPlayer* music = MusicPlayer::Instance(); music && music->IsPlaying()) music->Stop(true);

  const MatchSettings* settings = MatchSettingsHolder::Current();
  if (!settings) engine::Log::Warning("No match settings: playing with the default round time and rounds to win");
  const int settingsRoundTime = settings ? settings->roundTime : 0;
  const int settingsRoundsToWin = settings ? settings->roundsToWin : 0;
  // Zero and negative settings count as unset and take the default, just as missing settings do.
  roundTime = settingsRoundTime > 0 ? settingsRoundTime : MatchSettingsHolder::kDefaultRoundTime;
  roundsToWin = settingsRoundsToWin > 0 ? settingsRoundsToWin : MatchSettingsHolder::kDefaultRoundsToWin;

  lastCountdownTick = countdownLength;
  countdownValue = static_cast<float>(countdownLength);
  CreateRoundTimer();
  postRoundTimer = RoundTimer(TimerMode::CountDown, postRoundDuration, 0.0f);
  scores.clear();
  TimerChanged.Raise(roundTimer.Current());
  // Comes after the timers, countdown and scores are set up, because StateChanged listeners and
  // spawners may read them as soon as Intro is announced.
  SetState(static_cast<int>(RoundState::Intro));
  if (freePlay) StartCoroutine(FreePlayStartRoutine());
}

void RoundManager::CreateRoundTimer() {
  roundTimer = RoundTimer(TimerMode::CountDown, static_cast<float>(roundTime), 0.0f);
}

// RoundManager::Start reaches this through the virtual call. The rest of the loop only ticks the
// timer and asks IsFinished, so it works for either counting direction.
void UntimedRoundManager::CreateRoundTimer() { roundTimer = RoundTimer(TimerMode::CountUp, 0.0f, kUntimedEnd); }

void RoundManager::FixedUpdate() {
  if (freePlay || paused) return;
  const float dt = engine::Time::fixedDeltaTime();

  switch (static_cast<RoundState>(state)) {
    case RoundState::Intro:
      introElapsed += dt;
      if (introElapsed >= kIntroSeconds) SetState(static_cast<int>(RoundState::Countdown));
      break;

    case RoundState::Countdown: {
      // Taken from the value before this step's decrement; lengths over 60 wrap.
      const int tick = static_cast<int>(std::fmod(countdownValue, 60.0f));
      // Two units go by per second. With a length of 3 and steps of 0.02 s, each step takes off
      // 0.04, the ticks 2, 1 and 0 are raised, and Playing begins after about 1.5 s. The 3 itself
      // is not raised, because lastCountdownTick starts at the full length.
      countdownValue -= 2.0f * dt;
      if (tick != lastCountdownTick) {
        lastCountdownTick = tick;
        CountdownChanged.Raise(tick);
      }
      if (countdownValue <= 0.0f) {
        SetState(static_cast<int>(RoundState::Playing));
        // Refilled here for the next round; NextRoundRoutine re-enters Countdown without touching
        // these two values.
        lastCountdownTick = countdownLength;
        countdownValue = static_cast<float>(countdownLength);
      }
      break;
    }

    case RoundState::Playing:
      // Does nothing while the clock runs, so calling it on every step is harmless; after a Reset
      // it starts the new round from the full time.
      roundTimer.Start();
      roundTimer.Tick(dt);
      TimerChanged.Raise(roundTimer.Current());
      // The clock is checked first: if time runs out in the same step as the last target is done,
      // the state becomes TimeUp, not MatchOver.
      if (roundTimer.IsFinished()) {
        SetState(static_cast<int>(RoundState::TimeUp));
        roundTimer.Reset();
      } else if (AllTargetsDone()) {
        SetState(static_cast<int>(RoundState::MatchOver));
        StartCoroutine(EndOfMatchRoutine());
      }
      break;

    case RoundState::PointScored:
    case RoundState::TimeUp:
      postRoundTimer.Start();
      postRoundTimer.Tick(dt);
      // The timer stays finished while NextRoundRoutine waits, so without postRoundHandled every
      // step of that wait would start another routine. The routine clears the flag once Countdown
      // has begun.
      if (postRoundTimer.IsFinished() && !postRoundHandled) {
        postRoundHandled = true;
        if (MenuStateAnimator* transition = MenuStateAnimator::Instance()) transition->SetState(1);
        StartCoroutine(NextRoundRoutine());
      }
      break;

    case RoundState::MatchOver:
      postRoundTimer.Start();
      postRoundTimer.Tick(dt);
      // A finished timer stays finished, so resultShown limits the result screen to one call
      // instead of one per step.
      if (postRoundTimer.IsFinished() && !resultShown) {
        resultShown = true;
        ShowResult();
      }
      break;
  }
}

void RoundManager::ShowResult() {
  int winner = 0;
  try {
    winner = GetWinningTeam();
  } catch (const std::exception& e) {
    // Every target went down before anyone scored: the result screen still appears, with no winner.
    engine::Log::Error(e.what());
  }
  if (GameUI* ui = GameUI::Instance()) ui->ShowResult(winner);
}

engine::Coroutine RoundManager::NextRoundRoutine() {
  co_await engine::WaitForSeconds{kNextRoundDelay};
  SetState(static_cast<int>(RoundState::Countdown));
  // Reset also stops both timers, which is what lets the Start calls in FixedUpdate begin a full
  // period next time. The clock's listeners get the refilled value now rather than when play
  // begins.
  roundTimer.Reset();
  postRoundTimer.Reset();
  TimerChanged.Raise(roundTimer.Current());
  if (MenuStateAnimator* transition = MenuStateAnimator::Instance()) transition->SetState(0);
  postRoundHandled = false;
}

// FixedUpdate returns early in free play, so this routine takes over the step from Intro to
// Countdown. No countdown runs there; the raised 0 tells listeners that no units are left.
engine::Coroutine RoundManager::FreePlayStartRoutine() {
  co_await engine::WaitForSeconds{kFreePlayStartDelay};
  SetState(static_cast<int>(RoundState::Countdown));
  CountdownChanged.Raise(0);
}

void RoundManager::SetState(int newState) {
  // All slots are released before the held ones are claimed again, so a slot whose spawner has
  // gone becomes free on the next state change.
  if (MatchSettings* settings = MatchSettingsHolder::Current(); settings && settings->slots) {
    for (const auto& slot : *settings->slots)
      if (slot) slot->claimed = false;
    // A slot a live spawner holds stays taken, so a spawner that registers late cannot take it too.
    for (const auto& spawner : spawners)
      if (const PlayerSpawner* s = spawner.Get(); s && s->HeldSlot()) s->HeldSlot()->claimed = true;
  }
  // Stored before the event is raised, so a listener that asks State() or CanPlayersAct() gets the
  // answer for the new state.
  state = newState;
  StateChanged.Raise(newState);
  PruneDead();
  const auto snapshot = spawners;  // a spawner may register another while it respawns
  for (const auto& spawner : snapshot)
    if (PlayerSpawner* s = spawner.Get()) s->OnRoundStateChanged(newState);
  engine::Log::Info("Round state: " + std::string(RoundStateName(newState)));
}

bool RoundManager::AddScore(int team, int player, bool ownGoal) {
  // Both outcomes below leave Playing, so outside free play a second goal in the same round is
  // refused.
  if (state != static_cast<int>(RoundState::Playing) && !freePlay) return false;
  if (CameraShake* shake = CameraShake::Instance()) shake->Shake(kGoalShakeDuration, kGoalShakeMagnitude);

  auto entry = std::find_if(scores.begin(), scores.end(), [team](const auto& e) { return e.first == team; });
  if (entry == scores.end()) {
    scores.emplace_back(team, 0);
    entry = scores.end() - 1;
  }
  const int score = ++entry->second;

  // With roundsToWin at 3, a team's first and second points lead to PointScored and its third to
  // MatchOver. In both branches the state changes before ScoreChanged is raised, so score
  // listeners already see the new state.
  if (score < roundsToWin) {
    SetState(static_cast<int>(RoundState::PointScored));
    ScoreChanged.Raise(team, player, score, false, ownGoal);
  } else {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->matchWonSound);
    SetState(static_cast<int>(RoundState::MatchOver));
    StartCoroutine(EndOfMatchRoutine());
    ScoreChanged.Raise(team, player, score, true, ownGoal);
  }
  // Stops the clock without raising TimerChanged, so listeners keep the time at which the goal
  // fell until NextRoundRoutine announces the refilled clock.
  roundTimer.Reset();
  if (SlowMotion* slow = SlowMotion::Instance()) slow->Trigger();
  return true;
}

int RoundManager::Score(int team) const {
  for (const auto& [t, points] : scores)
    if (t == team) return points;
  return 0;
}

int RoundManager::GetWinningTeam() {
  int best = 0;
  int bestScore = 0;
  for (const auto& [team, points] : scores) {
    // The strict comparison keeps the earlier entry on a tie: with team 2 at 1 point followed by
    // team 1 at 1 point, team 2 wins. A best of 0 means that no team has been picked yet.
    if (best == 0 || points > bestScore) {
      best = team;
      bestScore = points;
    }
  }
  if (best != 0) return best;
  std::string table = "{";
  for (const auto& [team, points] : scores) table += " " + std::to_string(team) + ": " + std::to_string(points);
  throw std::runtime_error("No winning team: no team has scored " + table + " }");
}

// Adds nothing to the end of a match; it is the hook that a derived manager overrides.
engine::Coroutine RoundManager::EndOfMatchRoutine() { co_await engine::NextFrame{}; }

engine::Coroutine UntimedRoundManager::EndOfMatchRoutine() {
  co_await engine::WaitForSeconds{kEndOfMatchBannerDelay};
  ShowEndBanner();
  if (SlowMotion* slow = SlowMotion::Instance()) slow->Trigger();
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->targetsClearedSound);
}

void UntimedRoundManager::ShowEndBanner() {
  const RoundHud* hud = engine::FindObjectOfType<RoundHud>();
  MessageBanner* banner = hud ? hud->banner.Get() : nullptr;
  if (!banner) {
    engine::Log::Warning("The end-of-match banner is skipped: the scene has no round HUD with a banner");
    return;
  }
  banner->Show(kEndBannerTitle, "");
  if (engine::Animator* animator = banner->animator.Get()) animator->SetTrigger(RoundHud::kBannerShowTrigger);
}

void RoundManager::RegisterTarget(IRoundTarget* target) {
  // The handle needs an engine object to follow the target's lifetime, so a target that is not
  // also an engine::Object is ignored. A null target casts to null and is ignored too.
  auto* owner = dynamic_cast<engine::Object*>(target);
  if (!target || !owner) return;
  const engine::Handle<IRoundTarget> handle(target, *owner);
  if (std::find(targets.begin(), targets.end(), handle) == targets.end()) targets.push_back(handle);
}

int RoundManager::RegisterSpawner(PlayerSpawner* spawner) {
  if (!spawner) return 0;
  const engine::Handle<PlayerSpawner> handle(spawner);
  if (std::find(spawners.begin(), spawners.end(), handle) != spawners.end()) return 0;
  spawners.push_back(handle);
  // The comparator dereferences both handles unchecked, so dead spawners must be gone before the
  // sort. Being stable, the sort leaves spawners of equal order in registration order, and
  // SetState notifies them in this sequence.
  PruneDead();
  std::stable_sort(spawners.begin(), spawners.end(), [](const auto& a, const auto& b) {
    return CompareSpawners(*a.Get(), *b.Get()) < 0;
  });
  // The registration count, not the live count: a late spawner never shares a dead one's stagger slot.
  return ++spawnerRegistrations;
}

int RoundManager::CompareSpawners(const PlayerSpawner& a, const PlayerSpawner& b) {
  return a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
}

bool RoundManager::CanPlayersAct() const {
  if (paused) return false;
  // Checked before free play, so an open result panel holds the players there as well.
  if (const GameUI* ui = GameUI::Instance(); ui && ui->ResultPanelActive()) return false;
  if (freePlay) return true;
  return state != static_cast<int>(RoundState::Intro) && state != static_cast<int>(RoundState::Countdown);
}

bool RoundManager::AllTargetsDone() {
  PruneDead();
  // Without this, a stage with no targets would count as cleared on its first Playing step. The
  // pruning above also lets the loop below dereference its handles unchecked.
  if (targets.empty()) return false;
  for (const auto& target : targets)
    if (!target->IsDone()) return false;
  return true;
}

void RoundManager::PruneDead() {
  // Targets and spawners can leave with a regenerated level; a gone one no longer counts.
  targets.erase(std::remove_if(targets.begin(), targets.end(), [](const auto& t) { return !t.Alive(); }),
                targets.end());
  spawners.erase(std::remove_if(spawners.begin(), spawners.end(), [](const auto& s) { return !s.Alive(); }),
                 spawners.end());
}
