#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/rigidbody_2d.h"

// Small behaviours that prefabs give their physics objects. Each works on its own object's body or
// transform; one that lacks what it needs logs once and stays idle.

/// Lifts a fast body: at a speed of 10 or more it adds an upward force of `liftForce` per second of fixed
/// time, whatever the direction of motion.
class SpeedDrag : public engine::Component {
 public:
  engine::Handle<engine::Rigidbody2D> body;
  float liftForce = 0.0f;

  /// In the fixed step, so that the lift does not depend on the frame rate.
  void FixedUpdate() override;

 private:
  bool warned_ = false;
};

/// Points the object's up axis along its body's motion, and stops its spin, while it moves at least at
/// `minSpeed`.
class AlignToVelocity : public engine::Component {
 public:
  float minSpeed = 0.01f;
  engine::Handle<engine::Rigidbody2D> body;

  void Update() override;
};

/// Caps the body's speed and spin (degrees per second).
class SpeedLimiter : public engine::Component {
 public:
  engine::Handle<engine::Rigidbody2D> body;
  float maxAngularSpeed = 1200.0f;
  float maxSpeed = 20.0f;

  void Update() override;

 private:
  bool warned_ = false;
};

/// Gives the object a random uniform size in the plane at start (both bounds can come out).
class RandomScale : public engine::Component {
 public:
  float maxScale = 10.0f;
  float minScale = 2.0f;

  void Start() override;
};

/// A piece thrown up and spun once at start, removed after `lifetime` seconds of game time.
class Debris : public engine::Component {
 public:
  float upForce = 100.0f;
  float torque = 10.0f;
  float lifetime = 2.0f;
  float age = 0.0f;

  void Start() override;
  void Update() override;
};

/// Removes its object after `lifetime` seconds of fixed steps (strictly more).
class AutoDestroy : public engine::Component {
 public:
  float age = 0.0f;
  float lifetime = 0.3f;

  void FixedUpdate() override;
};
