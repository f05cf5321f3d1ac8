/*
 * Forwards an animation event, or a direct call, to the linked ball.
 */
#include "match/body_relay.h"

#include "match/kickable_body.h"
#include "platform/game_object.h"
#include "platform/log.h"

void BodyRelay::Release() {
  if (KickableBody* ball = body.Get()) {
    ball->Release();
  } else {
    engine::Log::Warning("BodyRelay on '" + gameObject().name() + "' has no ball to release");
  }
}

bool BodyRelay::OnAnimationEvent(const std::string& method) {
  // False marks other events as not handled; the release event counts as handled even when no ball
  // is linked.
  if (method != KickableBody::kReleaseEvent) return false;
  Release();
  return true;
}
