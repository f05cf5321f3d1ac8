/*
 * Reacts to contacts in three ways: harming a critter, killing a player who enters too fast
 * vertically, and wearing out a platform. The platform's lifetime falls in its stay handler, and
 * Update shows what is left as opacity.
 */
#include "match/critter_triggers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/tags.h"
#include "match/player_controller.h"
#include "match/raycast_motor_2d.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"

void CritterKillTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Log::Info("Critter kill trigger touched by " + other.gameObject().name());
  if (critter && other.gameObject().CompareTag(Tags::Player)) critter->Damage();
}

void PlayerHitTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& entering = other.gameObject();
  if (entering.layer() != engine::LayerMask::NameToLayer(Tags::Player)) return;
  auto* motor = entering.GetComponent<RaycastMotor2D>();
  auto* player = entering.GetComponent<PlayerController>();
  if (!motor || !player) return;
  const float vertical = motor->velocity.y;
  engine::Log::Info("Player hit trigger: vertical speed " + std::to_string(vertical));
  // Rising counts as much as falling, and a speed exactly at the limit is survived.
  if (std::abs(vertical) > lethalVerticalSpeed) player->Die();
}

void CrumblingPlatform::DeclareInjectedFields(Injection::InjectedFields& fields) {
  fields.Add(spriteRenderer, Injection::InjectFromSelfAttribute{});
}

void CrumblingPlatform::Awake() { Injection::Injector::Inject(*this); }

void CrumblingPlatform::OnTriggerStay2D(engine::Collider2D& other) {
  auto* occupant = other.gameObject().GetComponent<Hittable>();
  if (!occupant) return;
  // Set on every stay call, even for an occupant standing still; this class does not clear it.
  occupant->slowed = true;
  // Time is taken off per call, so two moving occupants wear the platform down twice as fast as
  // one.
  if (occupant->GetVelocity().Magnitude() > kMovingSpeed) lifetime -= engine::Time::deltaTime();
  if (lifetime <= 0.0f) engine::Destroy(&gameObject());
}

void CrumblingPlatform::Update() {
  // The platform keeps its own colour; only its opacity follows the lifetime.
  if (spriteRenderer) spriteRenderer->color.a = std::clamp(lifetime * 0.5f, 0.0f, 1.0f);
}
