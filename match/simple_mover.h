#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/rigidbody_2d.h"

/// Pushes the rigid body of its object sideways from the keyboard's horizontal axis, up to a speed cap. A
/// prototype controller for test stages; the scene sets both values (with the defaults of 0 nothing moves).
class SimpleMover : public engine::Component {
 public:
  static inline const std::string kHorizontalAxis = "Horizontal";

  /// Units per second.
  float maxSpeed = 0.0f;
  engine::Handle<engine::Rigidbody2D> body;
  /// The force at full axis deflection.
  float pushForce = 0.0f;

  void Awake() override;
  void FixedUpdate() override;

 private:
  bool warnedNoBody_ = false;
};
