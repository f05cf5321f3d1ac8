#pragma once

#include "match/raycast_motor_2d.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/transform.h"

/// Keeps the camera's object trailing one character with critically damped smoothing, at an offset that
/// flips sideways with the character's direction so that the camera leads it. When the character is gone
/// (defeated and replaced) it takes the first player character of the scene.
class SmoothFollowCamera : public engine::Component {
 public:
  engine::Handle<engine::Transform> target;
  /// Roughly the seconds the camera takes to reach its goal.
  float smoothTime = 0.2f;
  engine::Handle<engine::Transform> cachedTransform;
  /// Subtracted from the target's position to give the goal; its x is mirrored unless the target moves right.
  engine::Vector3 offset;
  /// Move in the fixed physics step instead of after each frame's updates.
  bool useFixedUpdate = false;
  engine::Handle<RaycastMotor2D> targetMotor;
  engine::Vector3 smoothVelocity;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  void UpdatePosition();

 private:
  void Follow(engine::Transform& newTarget);
};
