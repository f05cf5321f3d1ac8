/*
 * Start looks the target up once and Update copies its position every frame; while the handle
 * yields nothing, the object stays put and a single warning is logged.
 */
#include "match/transform_follower.h"

#include "foundation/tags.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/transform.h"

void TransformFollower::Start() { target = engine::ActiveScene().Find(Tags::Player); }

void TransformFollower::Update() {
  const engine::GameObject* followed = target.Get();
  if (!followed) {
    if (!warned_) engine::Log::Warning("TransformFollower on '" + gameObject().name() + "' has no object to follow");
    warned_ = true;
    return;
  }
  transform().SetPosition(followed->transform().position());
}
