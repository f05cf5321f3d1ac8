#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/rigidbody_2d.h"

class RaycastMotor2D;

/// Stretches its object along one axis by the speed of a body and squashes it across, keeping the product of
/// the two at the length of the rest scale; below `minSpeed` it eases back to the rest scale.
class SquashStretch : public engine::Component {
 public:
  /// 0: stretch along x and squash y; 1: stretch along y and squash x; other values: no effect while moving.
  int axis = 1;
  /// Stretch at zero speed.
  float baseScale = 1.0f;
  /// Below this speed the object relaxes to its rest scale.
  float minSpeed = 0.01f;
  engine::Handle<engine::Rigidbody2D> body;
  /// The x and y of the local scale at Start.
  engine::Vector2 restScale;
  /// Stretch added per unit of speed.
  float stretchPerSpeed = 1.0f;
  /// When set, the speed is read from this motor instead of `body`: a kinematic body moved by a raycast motor
  /// goes through its transform, so its own velocity always reads 0.
  engine::Handle<RaycastMotor2D> motor;

  /// How fast the relaxing scale closes the gap, per second of game time.
  static constexpr float kRelaxRate = 5.0f;

  void Start() override;
  void Update() override;
};
