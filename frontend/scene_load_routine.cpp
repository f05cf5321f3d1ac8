/*
 * Runs the steps of leaving a scene as one coroutine. The event values are built first, and a
 * failure there ends the routine before the transition or the time scale is touched.
 */
#include "frontend/scene_load_routine.h"

#include "frontend/version_label.h"
#include "match/hud/menu_state_animator.h"
#include "match/match_analytics.h"
#include "match/match_settings_holder.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace {
constexpr float kCoverSeconds = 1.0f;
}

bool BuildSceneLoadEvent(const std::string& sceneName, engine::AnalyticsValues& values) {
  const MatchSettings* settings = MatchSettingsHolder::Current();
  if (!settings) return false;
  values.emplace_back(match_analytics::kSceneKey, sceneName);
  match_analytics::AppendSettings(values, *settings, VersionLabel::VersionText);
  return true;
}

// The name is taken by value because the coroutine is suspended during the wait, when a caller's
// string may already be gone.
engine::Coroutine SceneLoadRoutine(std::string sceneName, bool resetTimeScale) {
  engine::AnalyticsValues values;
  if (!BuildSceneLoadEvent(sceneName, values)) {
    engine::Log::Error("Scene '" + sceneName + "' not loaded: there are no match settings");
    co_return;
  }
  engine::Analytics::CustomEvent(match_analytics::kSceneLoadEvent, values);
  if (MenuStateAnimator* transition = MenuStateAnimator::Instance()) transition->SetState(1);
  co_await engine::WaitForSecondsRealtime{kCoverSeconds};
  // Reset only after the wait, so a paused match stays frozen until the picture has had its second
  // to close.
  if (resetTimeScale) engine::Time::SetTimeScale(1.0f);
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime && runtime->LoadScene(sceneName)) co_return;
  // The picture stays usable: uncover it again rather than leave the menu hidden.
  if (MenuStateAnimator* transition = MenuStateAnimator::Instance()) transition->SetState(0);
}
