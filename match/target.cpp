/*
 * Registers a target with the round manager and knocks it out on the ball's first touch; the
 * manager can then learn the result through IsDone.
 */
#include "match/target.h"

#include "foundation/audio_manager.h"
#include "match/kickable_body.h"
#include "match/layers.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace {
constexpr float kBallFreezeSeconds = 0.05f;
}  // namespace

void Target::Start() {
  if (RoundManager* manager = RoundManager::Instance()) {
    manager->RegisterTarget(this);
  } else {
    engine::Log::Warning("Target '" + gameObject().name() + "': no round manager to register with");
  }
}

void Target::OnTriggerEnter2D(engine::Collider2D& other) {
  if (knockedOut) return;
  if (!other.gameObject().CompareTag(Layers::Ball)) return;
  // The object and its collider stay in place, so this flag is what makes later touches do
  // nothing, and it is also what IsDone returns.
  knockedOut = true;
  if (targetRenderer) targetRenderer->SetEnabled(false);
  if (knockParticles) knockParticles->Emit();
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->targetHitSound);
  if (KickableBody* ball = KickableBody::FromCollider(other)) ball->Freeze(kBallFreezeSeconds);
}
