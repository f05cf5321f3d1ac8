/*
 * Takes the ball from hanging to falling to free play, and back to its spawner when it leaves the
 * arena. The countdown event starts the release, which makes the kinematic body dynamic; a
 * player's touch or kick then sets `kicked`, which lifts the straight-fall rule in FixedUpdate.
 * Hit pauses share one counter: while it is above zero the body is out of the simulation and the
 * ball's clocks stand still. Awake has to find the body and the layers before the other methods
 * can act on them.
 */
#include "match/kickable_body.h"

#include <cmath>

#include "foundation/audio_manager.h"
#include "foundation/tags.h"
#include "match/camera_shake.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "match/player_state.h"
#include "match/round_manager.h"
#include "match/skin_selector.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

constexpr float kPassThroughSeconds = 0.02f;
constexpr float kTrailSpeed = 1.0f;
constexpr float kTrailShrinkRate = 4.0f;
constexpr float kImpactSpeed = 2.0f;
constexpr float kImpactInterval = 0.1f;
constexpr float kKickPausePerCharge = 0.05f;
constexpr float kReturnShakeDuration = 0.1f;
constexpr float kReturnShakeMagnitude = 0.05f;

// The name is hashed on the first call only; later calls return the stored value.
int ReleaseStateHash() {
  static const int hash = engine::Animator::StringToHash(KickableBody::kReleaseState);
  return hash;
}

int ReleaseTriggerHash() {
  static const int hash = engine::Animator::StringToHash(KickableBody::kReleaseTrigger);
  return hash;
}

}  // namespace

PlayerController* KickableBody::Kicker() const { return kicker_.Get(); }

void KickableBody::SetKicker(PlayerController* kicker) { kicker_ = kicker; }

KickableBody* KickableBody::FromCollider(const engine::Collider2D& collider) {
  const engine::GameObject& own = collider.gameObject();
  if (const engine::Transform* parent = own.transform().parent()) {
    if (auto* ball = parent->gameObject().GetComponent<KickableBody>()) return ball;
    if (auto* ball = parent->gameObject().GetComponentInChildren<KickableBody>()) return ball;
  }
  // A ball whose tagged collider sits on the root itself.
  return own.GetComponentInParent<KickableBody>();
}

void KickableBody::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
  if (body_) {
    // A kinematic body ignores gravity, which keeps the ball hanging until Release.
    body_->SetBodyType(engine::RigidbodyType2D::Kinematic);
  } else {
    engine::Log::Error("Ball '" + gameObject().name() + "' has no Rigidbody2D; it cannot move");
  }
  if (trail) trailTime = trail->time;
  kicked = false;

  ballLayer_ = engine::LayerMask::NameToLayer(Layers::Ball);
  // The player layer is looked up by the text of the player tag, so layer and tag must keep the
  // same name.
  playerLayer_ = engine::LayerMask::NameToLayer(Tags::Player);
  outOfBoundsLayer_ = engine::LayerMask::NameToLayer(Layers::OutOfBounds);
  if (ballLayer_ < 0 || playerLayer_ < 0 || outOfBoundsLayer_ < 0)
    engine::Log::Warning("Ball '" + gameObject().name() +
                         "': the ball, player or out-of-bounds layer has no name; its layer rules are off");
}

void KickableBody::OnEnable() {
  countdownChanged_ = RoundManager::CountdownChanged.Subscribe([this](int n) { OnCountdownChanged(n); });
}

void KickableBody::OnDisable() {
  countdownChanged_.Disconnect();
  // Deactivation stops the pause coroutines; the body must not stay out of the world for good.
  if (pauses_ > 0) {
    // Dropping the count to 1 lets a single EndPause finish every overlapping pause: with three
    // running, 3 becomes 1, then 0, and the body is simulated again.
    pauses_ = 1;
    EndPause();
  }
}

void KickableBody::FixedUpdate() {
  // Standing still here keeps sinceKick at 0 through the pause. The shortest kick pause, 0.05 s,
  // outlasts the 0.02 s pass-through time, which would otherwise run out before the ball moves.
  if (frozen) return;
  const float step = engine::Time::fixedDeltaTime();
  impactTimer += step;
  sinceKick += step;
  ApplyLayerRule();

  engine::Rigidbody2D* body = Body();
  if (!body) return;
  const engine::Vector2 velocity = body->velocity();
  if (trail) {
    if (velocity.Magnitude() > kTrailSpeed) {
      trail->time = trailTime;
    } else {
      // Each step removes a share of what is left, so the trail fades smoothly: a step of 0.02 s
      // takes off 8 percent.
      trail->time += (0.0f - trail->time) * kTrailShrinkRate * step;
    }
  }
  if (!kicked) {
    // Until someone plays it, the ball only drops straight down: no sliding off slopes, no rolling.
    body->SetVelocity({0.0f, velocity.y});
    body->SetAngularVelocity(0.0f);
    if (transform().rotation() != 0.0f) transform().SetRotation(0.0f);
  }
}

// The setting covers the two layers as a whole, not just this ball, and is rewritten each unfrozen
// step, which also turns the collisions back on. With steps of 0.02 s the first step after a kick
// still passes through and the second, at 0.04 s, collides.
void KickableBody::ApplyLayerRule() {
  if (ballLayer_ < 0 || playerLayer_ < 0) return;
  // Just after a kick the ball passes through players, so the kicker's own body cannot swallow the kick.
  engine::Physics2D::IgnoreLayerCollision(ballLayer_, playerLayer_, sinceKick <= kPassThroughSeconds);
}

void KickableBody::OnCountdownChanged(int countdown) {
  if (countdown > 0) return;
  if (!animator) {
    engine::Log::Warning("Ball '" + gameObject().name() + "' has no animator; it is released at once");
    // Without an animator no animation event would come to drop the ball.
    Release();
    return;
  }
  if (animator->CurrentStateHash() == ReleaseStateHash()) return;
  animator->SetTrigger(ReleaseTriggerHash());
}

// Only a kinematic body is changed, so a repeated call has no effect.
void KickableBody::Release() {
  if (engine::Rigidbody2D* body = Body(); body && body->isKinematic())
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void KickableBody::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (const engine::GameObject* other = collision.gameObject(); other && other->CompareTag(Tags::Player)) {
    PlayerController* player = other->GetComponent<PlayerController>();
    // A defeated character no longer plays the ball.
    if (!player || player->State() != PlayerState::Defeated) {
      // A tagged object without a PlayerController still frees the ball, but leaves it with no
      // kicker.
      kicked = true;
      kicker_ = player;
    }
  }

  engine::Rigidbody2D* body = Body();
  // Effects need a speed of at least 2 and more than 0.1 s since the last one, which keeps a
  // rolling or jittering ball from setting them off at every contact.
  if (!body || body->velocity().Magnitude() < kImpactSpeed || !(impactTimer > kImpactInterval)) return;
  impactTimer = 0.0f;
  if (impactAudio && !impactAudio->isPlaying()) impactAudio->Play();
  if (impactParticles) {
    // The body's position stands in when the collision reports no contacts. The particles keep
    // their own z, so their depth does not change.
    const engine::Vector2 at = collision.contactCount > 0 ? collision.contacts[0].point : body->position();
    engine::Transform& particles = impactParticles->transform();
    particles.SetPosition({at.x, at.y, particles.position().z});
    impactParticles->Emit();
  }
}

void KickableBody::OnTriggerEnter2D(engine::Collider2D& other) {
  if (outOfBoundsLayer_ >= 0 && other.gameObject().layer() == outOfBoundsLayer_) ReturnToSpawn();
}

void KickableBody::ReturnToSpawn() {
  if (CameraShake* shake = CameraShake::Instance()) shake->Shake(kReturnShakeDuration, kReturnShakeMagnitude);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->ballSound);
  for (SkinSelector* spawner : engine::ActiveScene().FindObjectsOfType<SkinSelector>()) {
    // Only the spawner that made this ball may replace it. If none did, the shake and the sound
    // still play and the ball stays where it is.
    if (spawner->SpawnedObject() != &gameObject()) continue;
    spawner->Respawn();
    spawner->PlayEntrance();
    // Respawn replaces this very ball, so nothing after it touches the ball's own members.
    return;
  }
}

void KickableBody::Kick(PlayerController* kicker, float charge) {
  kicked = true;
  kicker_ = kicker;
  sinceKick = 0.0f;
  if (engine::Rigidbody2D* body = Body()) {
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(0.0f);
  }
  // A NaN or infinite charge would give the pause no usable length, so it counts as 0. Charge 0
  // then pauses for 0.05 s and charge 3 for 0.2 s.
  if (!std::isfinite(charge)) charge = 0.0f;
  StartCoroutine(HitPause((charge + 1.0f) * kKickPausePerCharge));
}

void KickableBody::Freeze(float seconds) { StartCoroutine(HitPause(seconds)); }

// Each pause adds one to the count and takes it off at its end. If a 0.1 s pause starts at 0 and a
// 0.2 s one at 0.05, the first end leaves the count at 1 and the ball is freed at 0.25 s.
engine::Coroutine KickableBody::HitPause(float seconds) {
  ++pauses_;
  frozen = true;
  if (engine::Rigidbody2D* body = Body()) body->SetSimulated(false);
  co_await engine::WaitForSeconds{seconds};
  EndPause();
}

void KickableBody::EndPause() {
  if (pauses_ > 0) --pauses_;
  if (pauses_ > 0) return;
  if (engine::Rigidbody2D* body = Body()) body->SetSimulated(true);
  frozen = false;
}
