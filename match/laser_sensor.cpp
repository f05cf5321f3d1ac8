/*
 * Splits the work between a wall probe on the frame update, which flips the facing, and a
 * detection cast on the physics step, which moves the state from Idle through Armed to Fired. The
 * launch runs in a coroutine that no longer looks at the state.
 */
#include "match/laser_sensor.h"

#include <cmath>

#include "match/throwable_item.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"

void LaserSensor::Start() { ResetSensor(); }

void LaserSensor::Update() {
  if (!muzzle) return;
  const engine::Vector3 at = muzzle->position();
  const engine::RaycastHit2D hit =
      engine::Physics2D::Raycast({at.x, at.y}, Forward(*muzzle), kWallProbeLength, probeMask);
  if (!hit) return;
  engine::Log::Info("LaserSensor turns at " + hit.collider->gameObject().name());
  // Flipping the x scale is the whole turn, since Forward takes its sign from it.
  engine::Vector3 scale = transform().localScale();
  scale.x = -scale.x;
  transform().SetLocalScale(scale);
}

void LaserSensor::FixedUpdate() {
  stateTime += engine::Time::deltaTime();
  if (!sensor) return;
  const engine::RaycastHit2D hit = sensor->Cast(probeMask);
  if (state == LaserSensorState::Armed) {
    StartCoroutine(FireRoutine());
    state = LaserSensorState::Fired;
    return;
  }
  if (!hit) return;
  if (!triggerLayers.Contains(hit.collider->gameObject().layer())) return;
  Arm();
}

void LaserSensor::ResetSensor() {
  state = LaserSensorState::Idle;
  stateTime = 0.0f;
}

void LaserSensor::Arm() {
  // Hits while Armed or Fired are dropped here, so a target that stays in the ray causes one
  // launch.
  if (state != LaserSensorState::Idle) return;
  state = LaserSensorState::Armed;
  stateTime = 0.0f;
}

void LaserSensor::MarkFired() { state = LaserSensorState::Fired; }

engine::Coroutine LaserSensor::FireRoutine() {
  co_await engine::WaitForSeconds{fireDelay};
  if (itemPrefab && muzzle) {
    // Muzzle position and facing are read after the delay, so a turn during the wait changes where
    // the item goes.
    engine::GameObject& item = engine::Instantiate(itemPrefab, muzzle->position(), 0.0f, &transform());
    if (auto* throwable = item.GetComponent<ThrowableItem>()) {
      throwable->launcher = &transform();
      throwable->Throw(Forward(transform()) * launchSpeed);
    }
  }
  co_await engine::NextFrame{};
}

// The sign comes from this object's world scale, parents included, not from `from`. At rotation 0
// the result is (1, 0), or (-1, 0) when mirrored.
engine::Vector2 LaserSensor::Forward(const engine::Transform& from) const {
  const float radians = from.rotation() * engine::kDeg2Rad;
  const float mirror = transform().lossyScale().x < 0.0f ? -1.0f : 1.0f;
  return {std::cos(radians) * mirror, std::sin(radians) * mirror};
}
