/*
 * Casts one physics ray from the object's position, with a direction built from its rotation and
 * mirroring.
 */
#include "match/raycast_sensor.h"

#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

engine::RaycastHit2D RaycastSensor::Cast(engine::LayerMask mask) const {
  // The negated test also catches a NaN range, which a plain "<= 0" comparison would let through.
  if (!(distance > 0.0f)) {
    if (!warnedNoRange_) {
      engine::Log::Warning("RaycastSensor '" + gameObject().name() + "' has a range of " + std::to_string(distance) +
                           "; it sees nothing");
      warnedNoRange_ = true;
    }
    return {};
  }
  const engine::Vector3 at = transform().position();
  return engine::Physics2D::Raycast({at.x, at.y}, Direction(), distance, mask);
}

engine::Vector2 RaycastSensor::Direction() const {
  const float radians = transform().rotation() * engine::kDeg2Rad;
  // At 0 degrees the ray points along (1, 0), or along (-1, 0) when the x scale is negative.
  const float mirror = transform().lossyScale().x < 0.0f ? -1.0f : 1.0f;
  return {std::cos(radians) * mirror, std::sin(radians) * mirror};
}
