/*
 * Moves the camera in the fixed step and ends hit stops in LateUpdate, because fixed steps cease
 * at time scale 0 while rendered frames go on. Follow, shake and kick all work on the same
 * transform: each fixed step smooths from wherever the camera now stands, so an earlier shake
 * offset or kick is pulled back toward the aim point. hitStopActive_ records that this camera
 * stopped time, and every path that restores the scale depends on it.
 */
#include "match/look_ahead_camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/tags.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform.h"

LookAheadCamera* LookAheadCamera::OnMainCamera() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->GetComponent<LookAheadCamera>() : nullptr;
}

void LookAheadCamera::Start() {
  target = gameObject().scene().Find(Tags::Player);
  if (!target) engine::Log::Warning("LookAheadCamera: no object named '" + Tags::Player + "' to follow");
}

void LookAheadCamera::FixedUpdate() {
  // A character that is spawned after the camera started is picked up when it appears.
  if (!target) target = gameObject().scene().Find(Tags::Player);
  if (!target) return;
  const engine::Transform& followed = target->transform();
  // The sign of the x scale is the facing: a target at x = 10 with a negative scale is aimed at x
  // = 6.
  lookAheadOffset = followed.localScale().x >= 0.0f ? engine::Vector3{kLookAheadX, kLookAheadY, 0.0f}
                                                    : engine::Vector3{-kLookAheadX, kLookAheadY, 0.0f};
  const engine::Vector3 aim = followed.position() + lookAheadOffset;
  const engine::Vector3 p = engine::SmoothDamp(transform().position(), aim, followVelocity,
                                       std::max(smoothTime, kMinSmoothTime), engine::Time::deltaTime());
  engine::Vector3 position{p.x, p.y, kDepth};
  if (shakeMagnitude > 0.0f) {
    // Maps a random value in 0 to 1 onto minus to plus the magnitude: 0.75 with magnitude 0.5
    // gives 0.25. The same r goes to both axes, so the shake runs along one diagonal.
    float r = shakeMagnitude * (2.0f * engine::Random::Value() - 1.0f);
    if (engine::Random::Range(0, 100) >= 50) r = -r;
    position.x += r;
    position.y += r;
  }
  transform().SetPosition(position);
}

void LookAheadCamera::LateUpdate() {
  if (!hitStopActive_) return;
  if (engine::Time::timeScale() != 0.0f) {
    // Something else (slow motion, a scene load) took the time scale over: the stop is theirs to end.
    hitStopActive_ = false;
    return;
  }
  // Measured in real time, since game time stands still during the stop.
  if (engine::Time::realtimeSinceStartup() - freezeStartTime > freezeDuration) EndHitStop();
}

void LookAheadCamera::OnDisable() {
  // LateUpdate no longer runs once the component is disabled, so a stop still in force must end
  // here or time would stay at 0.
  if (hitStopActive_ && engine::Time::timeScale() == 0.0f) EndHitStop();
  hitStopActive_ = false;
}

void LookAheadCamera::Freeze(float seconds) {
  // The elapsed time never exceeds NaN or positive infinity, so such a stop would not end by
  // itself.
  if (!std::isfinite(seconds)) {
    engine::Log::Warning("LookAheadCamera.Freeze: a hit stop of " + std::to_string(seconds) +
                         " s is not a number of seconds; skipped");
    return;
  }
  freezeDuration = seconds;
  // A new call replaces the running stop instead of adding to it: 0.1 s begun at 10.00 and then
  // 0.05 s begun at 10.02 ends just after 10.07.
  freezeStartTime = engine::Time::realtimeSinceStartup();
  hitStopActive_ = true;
  engine::Time::SetTimeScale(0.0f);
}

void LookAheadCamera::Shake(float magnitude, float seconds) {
  shakeMagnitude = magnitude;
  StartCoroutine(ShakeTimer(seconds));
}

void LookAheadCamera::Kick(bool facingRight) {
  transform().SetPosition(transform().position() +
                          engine::Vector3{facingRight ? -kKickDistance : kKickDistance, 0.0f, 0.0f});
}

engine::Coroutine LookAheadCamera::ShakeTimer(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  shakeMagnitude = 0.0f;
}

void LookAheadCamera::EndHitStop() {
  hitStopActive_ = false;
  engine::Time::SetTimeScale(1.0f);
}
