/*
 * Runs the shared scene-load coroutine on a click; the restart entry takes the active scene's name
 * each time it is enabled.
 */
#include "frontend/scene_load_button.h"

#include "frontend/scene_load_routine.h"
#include "platform/runtime.h"

void SceneLoadButton::OnClick() { StartCoroutine(LoadRoutine()); }

engine::Coroutine SceneLoadButton::LoadRoutine() { return SceneLoadRoutine(sceneName, resetTimeScale); }

void RestartButton::OnEnable() {
  MenuItem::OnEnable();
  sceneName = engine::ActiveScene().name();
}
