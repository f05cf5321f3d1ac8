/*
 * Eases a camera toward a goal beside the followed character. Start and Update choose whom to
 * follow, and Follow stores the target with its motor; UpdatePosition then moves the camera from
 * either LateUpdate or FixedUpdate, as useFixedUpdate selects, so that it is not smoothed twice.
 */
#include "match/smooth_follow_camera.h"

#include "foundation/instance_roster.h"
#include "foundation/tags.h"
#include "match/player_controller.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/time.h"

void SmoothFollowCamera::Awake() {
  cachedTransform = &transform();
  if (engine::Transform* t = target.Get()) targetMotor = t->GetComponent<RaycastMotor2D>();
}

void SmoothFollowCamera::Start() {
  // A tagged player found here replaces a target set earlier.
  if (engine::GameObject* tagged = engine::ActiveScene().FindWithTag(Tags::Player)) Follow(tagged->transform());
}

void SmoothFollowCamera::Update() {
  if (target) return;
  // Asked every frame until a character appears: the roster, not a scene search.
  if (PlayerController* character = InstanceRoster<PlayerController>::FindFirstInScene(engine::ActiveScene()))
    Follow(character->transform());
}

void SmoothFollowCamera::LateUpdate() {
  if (!useFixedUpdate) UpdatePosition();
}

void SmoothFollowCamera::FixedUpdate() {
  if (useFixedUpdate) UpdatePosition();
}

void SmoothFollowCamera::UpdatePosition() {
  const engine::Transform* followed = target.Get();
  engine::Transform* self = cachedTransform.Get();
  if (!followed || !self) return;
  engine::Vector3 chosen = offset;
  // Standing still frames like moving left: only a motion to the right keeps the offset as set.
  if (const RaycastMotor2D* motor = targetMotor.Get(); motor && !(motor->velocity.x > 0.0f)) chosen.x = -chosen.x;
  // With the target at x 10 and offset x -2, the goal is 12 while moving right and 8 otherwise.
  const engine::Vector3 goal = followed->position() - chosen;
  self->SetPosition(engine::SmoothDamp(self->position(), goal, smoothVelocity, smoothTime, engine::Time::deltaTime()));
}

// Target and motor change together, or the offset would flip by the previous character's motion. A
// target without a motor keeps the offset as set.
void SmoothFollowCamera::Follow(engine::Transform& newTarget) {
  target = &newTarget;
  targetMotor = newTarget.GetComponent<RaycastMotor2D>();
}
