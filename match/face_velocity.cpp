/*
 * Turns the sprite each frame from the body's velocity; while the body or the renderer is missing
 * it logs one error and changes nothing.
 */
#include "match/face_velocity.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

void FaceVelocity::Awake() {
  Injection::Injector::Inject(*this);
  visual = gameObject().GetComponentInChildren<engine::Renderer>(true);
}

void FaceVelocity::Update() {
  const engine::Rigidbody2D* rb = body.Get();
  engine::Renderer* sprite = visual.Get();
  if (!rb || !sprite) {
    if (!warned_)
      engine::Log::Error("FaceVelocity on '" + gameObject().name() + "' needs a Rigidbody2D and a renderer; it stays idle");
    warned_ = true;
    return;
  }
  const engine::Vector2 v = rb->velocity();
  const engine::Vector2 n = v.Normalized();
  const float angle = std::atan2(n.y, n.x) * 57.29578f;
  engine::Transform& t = sprite->transform();
  if (v.Magnitude() > minSpeed) {
    // The half turn accounts for art that faces left: motion straight right gives angle 0 and
    // rotation -180.
    t.SetRotation(angle - 180.0f);
  } else {
    t.SetRotation(n.x >= 0.0f ? 180.0f : 0.0f);
  }
}
