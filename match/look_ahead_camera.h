#pragma once

#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class GameObject;
}

/// The camera of a stage with one player object: it follows that object with a look-ahead toward the side
/// it faces, and carries the impact effects gameplay asks of the camera: a hit stop on real time, a shake
/// for a span of game time and a sideways nudge. Callers reach it on the main camera (OnMainCamera).
///
/// Time scale: Freeze sets it to 0 and the stop ends by setting it to 1, but only while it is still 0 and
/// only for a stop this camera started; slow motion raising it, or a pause taking it over, ends the stop
/// early and leaves the time scale to them.
class LookAheadCamera : public engine::Component {
 public:
  static constexpr float kLookAheadX = 4.0f;
  static constexpr float kLookAheadY = 2.0f;
  static constexpr float kDepth = -10.0f;
  static constexpr float kKickDistance = 0.2f;
  /// The smoothing never divides by less than this.
  static constexpr float kMinSmoothTime = 1e-4f;

  engine::Vector3 followVelocity;
  /// Recomputed every follow step.
  engine::Vector3 lookAheadOffset;
  /// Real seconds the current hit stop lasts.
  float freezeDuration = 0.0f;
  /// Found at start by its name, the player tag text.
  engine::Handle<engine::GameObject> target;
  /// Real time since start-up at which the current hit stop began.
  float freezeStartTime = 0.0f;
  /// World units; 0 means no shake.
  float shakeMagnitude = 0.0f;
  /// Roughly the seconds the follow takes to reach its aim point.
  float smoothTime = 0.2f;

  /// The component on the main camera, or null (then callers skip their camera effect).
  static LookAheadCamera* OnMainCamera();

  void Start() override;
  /// The follow step and the shake offset; no steps run while time is stopped.
  void FixedUpdate() override;
  /// The freeze check, every rendered frame, also at time scale 0.
  void LateUpdate() override;
  /// A camera that goes away during its own stop gives time back.
  void OnDisable() override;

  /// Starts or restarts a hit stop of `seconds` real seconds.
  void Freeze(float seconds);
  /// Shakes by `magnitude` for `seconds` of game time; the first running timer to end stops every shake.
  void Shake(float magnitude, float seconds);
  /// Moves the camera kKickDistance against the facing, once.
  void Kick(bool facingRight);

  bool HitStopActive() const { return hitStopActive_; }

 private:
  engine::Coroutine ShakeTimer(float seconds);
  void EndHitStop();

  bool hitStopActive_ = false;
};
