#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics_2d.h"

/// Reports what lies in front of it: one ray from its position along its own right axis (rotation only; a
/// mirrored object looks the other way too), `distance` long.
class RaycastSensor : public engine::Component {
 public:
  /// The colour a debug view draws the ray in.
  engine::Color gizmoColor{1.0f, 0.0f, 0.0f, 1.0f};
  engine::LayerMask layerMask;
  float distance = 0.0f;

  engine::RaycastHit2D Cast() const { return Cast(layerMask); }
  /// The first hit, or an empty hit; a sensor without range sees nothing (logged once).
  engine::RaycastHit2D Cast(engine::LayerMask mask) const;
  /// The direction the ray goes in world space.
  engine::Vector2 Direction() const;

 private:
  mutable bool warnedNoRange_ = false;
};
