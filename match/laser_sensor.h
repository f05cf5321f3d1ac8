#pragma once

#include <cstdint>

#include "match/raycast_sensor.h"
#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/physics_2d.h"
#include "platform/scene.h"
#include "platform/transform.h"

enum class LaserSensorState : std::int32_t { Idle = 0, Armed = 1, Fired = 2 };

/// Watches through a raycast sensor: when the ray meets an object on one of its trigger layers it arms, and
/// at the next physics step it starts a routine that, after `fireDelay` seconds of game time, spawns an item
/// at its muzzle and throws it forward. Fired blocks any further launch until ResetSensor. It turns itself
/// around when a short probe in front of its muzzle meets something; the probe, the ray and the launch all
/// follow its facing.
class LaserSensor : public engine::Component {
 public:
  static constexpr float kWallProbeLength = 1.0f;

  /// Layers met by the wall probe and by the detection ray.
  engine::LayerMask probeMask;
  float fireDelay = 0.0f;
  /// Size of the impulse given to the launched item.
  float launchSpeed = 0.0f;
  /// Carries a ThrowableItem; one without is spawned but not thrown.
  engine::Prefab itemPrefab;
  engine::Handle<engine::Transform> muzzle;
  engine::Handle<RaycastSensor> sensor;
  LaserSensorState state = LaserSensorState::Idle;
  /// Seconds since it last became Idle or Armed.
  float stateTime = 0.0f;
  /// A detection arms the sensor only on these layers.
  engine::LayerMask triggerLayers;

  void Start() override;
  /// The wall probe.
  void Update() override;
  /// The detection step.
  void FixedUpdate() override;

  /// Back to Idle from any state; a routine already started still launches its item.
  void ResetSensor();
  /// Idle to Armed.
  void Arm();
  void MarkFired();

 private:
  engine::Coroutine FireRoutine();
  /// Its right axis, turned with its facing (the sign of its x scale).
  engine::Vector2 Forward(const engine::Transform& from) const;
};
