#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/audio_manager.h"
#include "foundation/tags.h"
#include "match/camera_shake.h"
#include "match/critter.h"
#include "match/game_events.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "match/round_object_spawner.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"

namespace {

constexpr float kHitFreezeTime = 0.1f;
constexpr float kStompBounceTime = 0.05f;
/// A stomper must be coming down faster than this.
constexpr float kStompFallSpeed = -0.1f;
constexpr float kOutOfBoundsWait = 2.0f;
constexpr float kFallOutShakeTime = 0.2f;
constexpr float kFallOutShakeMagnitude = 0.1f;
/// Angular rate of the immunity blink over the 0..1 span of the immunity.
constexpr float kBlinkRate = 30.0f;

/// The method that an activation trigger calls on the object above it.
const std::string kActivateMessage = "Activate";

/// The object a collider's object hangs under, or null at the top of the hierarchy.
engine::GameObject* ParentOf(const engine::GameObject& object) {
  engine::Transform* parent = object.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

/// Calls the named method on the first component of `target` that answers it. Returns whether one did.
bool SendNamedMessage(engine::GameObject& target, const std::string& method) {
  const engine::Handle<engine::GameObject> guard(&target);
  for (std::size_t i = 0; guard && i < target.components().size(); ++i) {
    engine::Component* component = target.components()[i].get();
    if (!component->HasAwoken() || component->IsDestroyPending()) continue;
    if (component->OnAnimationEvent(method)) return true;
  }
  return false;
}

/// Gives `to` the same collision row as `from`, so that a character keeps its contacts when its layer
/// changes for the immunity.
void MirrorCollisionRow(int from, int to) {
  const int ballLayer = engine::LayerMask::NameToLayer(Layers::Ball);
  for (int layer = 0; layer < engine::Physics2D::kLayerCount; ++layer) {
    if (layer == ballLayer) {
      // The ball ignores the player layer only for a moment after each kick and clears that itself; copied
      // here it would stay on the immune layer and let immune characters pass through the ball.
      engine::Physics2D::IgnoreLayerCollision(to, layer, false);
      continue;
    }
    // Against the normal layer and itself the immune layer behaves as two normal characters do.
    const int counterpart = (layer == from || layer == to) ? from : layer;
    engine::Physics2D::IgnoreLayerCollision(to, layer, engine::Physics2D::GetIgnoreLayerCollision(from, counterpart));
  }
}

}  // namespace

void PlayerController::TakeHit(engine::Vector3 impactVelocity, int damage, bool silent, bool freeze) {
  // A stun would end the out-of-bounds wait and strand the character outside the arena for good.
  if (state == PlayerState::Defeated || state == PlayerState::OutOfBounds) return;
  if (immunityTimer.IsRunning()) return;
  if (!stats) {
    engine::Log::Error("Player character '" + gameObject().name() + "' has no Counter; the hit is ignored");
    return;
  }
  if (!std::isfinite(impactVelocity.x) || !std::isfinite(impactVelocity.y) || !std::isfinite(impactVelocity.z)) {
    engine::Log::Warning("Player character '" + gameObject().name() +
                         "': a hit without a finite direction; no knockback");
    impactVelocity = {};
  }

  const int left = stats->hitsLeft - damage;
  if (left >= 1) Stun();
  velocity += impactVelocity * static_cast<float>(damage) * kKnockbackFactor;
  stats->hitsLeft = left;
  if (left >= 1) {
    if (!silent) SetAnimatorTrigger(kHurtTriggerId);
  } else {
    Die();
  }
  GameEvents::RaisePlayerHit();
  if (freeze) StartCoroutine(HitFreezeRoutine(kHitFreezeTime));
}

void PlayerController::ReceiveHit(const HitInfo& hit) { TakeHit(hit.velocity, hit.damage, hit.silent, hit.freeze); }

void PlayerController::Stun() {
  if (state == PlayerState::Stunned) return;
  EndWallSlide();
  state = PlayerState::Stunned;
  SetAnimatorTrigger(kStunTriggerId);
  stateTime = 0.0f;
  immunityTimer.Reset();
  runDustPlaying_ = false;
}

void PlayerController::Die() {
  EndWallSlide();
  state = PlayerState::Defeated;
  SetAnimatorTrigger(kDeathTriggerId);
  stateTime = 0.0f;
}

void PlayerController::FallOut() {
  // A defeated character stays down until its spawner replaces it at the next round start; and a second
  // out-of-bounds zone entered in the same step must not play the loss twice.
  if (state == PlayerState::Defeated || state == PlayerState::OutOfBounds) return;
  EndWallSlide();
  state = PlayerState::OutOfBounds;
  stateTime = 0.0f;
  SetBodySimulated(false);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->playerDeathSound);
  if (CameraShake* shake = CameraShake::Instance()) shake->Shake(kFallOutShakeTime, kFallOutShakeMagnitude);
  if (fallOutEffect) fallOutEffect->Emit();
}

void PlayerController::Respawn() {
  // The spawner holds the object it created, which is the top of the character's hierarchy.
  const engine::GameObject* self = &gameObject();
  const engine::GameObject* root = &transform().root().gameObject();
  for (RoundObjectSpawner* spawner : engine::ActiveScene().FindObjectsOfType<RoundObjectSpawner>()) {
    const engine::GameObject* held = spawner->SpawnedObject();
    if (held && (held == self || held == root)) {
      spawner->Respawn();
      return;
    }
  }
}

void PlayerController::OutOfBoundsStep() {
  if (stateTime < kOutOfBoundsWait) return;
  Respawn();
}

engine::Coroutine PlayerController::FreezeFor(float seconds) {
  frozen = true;
  SetBodySimulated(false);
  if (animator) animator->SetEnabled(false);
  co_await engine::WaitForSeconds{seconds};
  // A character that left the arena meanwhile keeps its physics off.
  if (state != PlayerState::OutOfBounds) SetBodySimulated(true);
  if (animator) animator->SetEnabled(true);
  frozen = false;
}

engine::Coroutine PlayerController::HitFreezeRoutine(float seconds) {
  // Show the stun pose at once: the animator stands still for the freeze.
  if (animator) animator->Advance(0.0f);
  co_await FreezeFor(seconds);
}

engine::Coroutine PlayerController::StompBounceRoutine(float seconds) {
  co_await FreezeFor(seconds);
  RequestJump(true, true);
}

void PlayerController::OnMotorTriggerEntered(engine::Collider2D& other) {
  engine::GameObject& zone = other.gameObject();
  const int layer = zone.layer();

  if (layer == engine::LayerMask::NameToLayer(Layers::OutOfBounds)) {
    FallOut();
    return;
  }

  if (layer == engine::LayerMask::NameToLayer(Layers::Stomp)) {
    engine::GameObject* holder = ParentOf(zone);
    engine::GameObject* owner = holder ? ParentOf(*holder) : nullptr;
    PlayerController* target = owner ? owner->GetComponent<PlayerController>() : nullptr;
    if (!target || target == this) return;
    if (target->immunityTimer.IsRunning() || jumpPressed || velocity.y >= kStompFallSpeed) return;
    StartCoroutine(StompBounceRoutine(kStompBounceTime));
    target->ReceiveHit(HitInfo{{0.0f, 0.0f, 0.0f}, 0, true, true});
    return;
  }

  if (layer == engine::LayerMask::NameToLayer(Layers::Hazard)) {
    // Deliberately not normalised: the push grows with the distance to the hazard's origin.
    const engine::Vector3 from = transform().position();
    const engine::Vector3 hazard = zone.transform().position();
    TakeHit({from.x - hazard.x, from.y - hazard.y, 0.0f}, 1, false, false);
    return;
  }

  if (layer == engine::LayerMask::NameToLayer(Layers::Activation)) {
    engine::GameObject* activated = ParentOf(zone);
    if (!activated || !SendNamedMessage(*activated, kActivateMessage)) {
      engine::Log::Error("Activation zone '" + zone.name() + "' has nothing above it that answers " + kActivateMessage);
    }
  }
}

void PlayerController::OnMotorTriggerExited(engine::Collider2D& other) {
  // Only critter zones react: their critter hops toward the side the character left by.
  engine::GameObject& zone = other.gameObject();
  if (zone.layer() != engine::LayerMask::NameToLayer(Layers::CritterZone)) return;
  engine::GameObject* owner = ParentOf(zone);
  Critter* critter = owner ? owner->GetComponent<Critter>() : nullptr;
  if (!critter) return;
  const bool left = !(transform().position().x - zone.transform().position().x > 0.0f);
  critter->Hop(left);
}

void PlayerController::ImmunityStep() {
  if (immunityTimer.autoReset) {
    // A repeating immunity clock would make the character immune again every period.
    engine::Log::Warning("Player character '" + gameObject().name() +
                         "': the immunity timer repeats; it is made to run once per hit");
    immunityTimer.autoReset = false;
  }
  immunityTimer.Tick();

  const int normalLayer = engine::LayerMask::NameToLayer(Tags::Player);
  const int immuneLayer = engine::LayerMask::NameToLayer(Layers::ImmunePlayer);
  if (immunityTimer.IsRunning()) {
    const float t = std::clamp(immunityTimer.elapsed / immunityTimer.duration, 0.0f, 1.0f);
    if (spriteRenderer) {
      // The body keeps its team colour; only its opacity blinks.
      spriteRenderer->color.a = std::clamp(std::sin(kBlinkRate * t) + 0.5f, 0.0f, 1.0f);
    }
    if (immuneLayer >= 0 && gameObject().layer() != immuneLayer) {
      if (normalLayer >= 0) MirrorCollisionRow(normalLayer, immuneLayer);
      gameObject().SetLayer(immuneLayer);
    }
  } else {
    if (spriteRenderer) spriteRenderer->color.a = 1.0f;
    if (normalLayer >= 0 && gameObject().layer() != normalLayer) gameObject().SetLayer(normalLayer);
  }
}
