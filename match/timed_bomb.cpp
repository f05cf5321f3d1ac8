/*
 * Counts game time up to delay, then goes off once: it spawns the effect, applies the blast and
 * destroys its own object. Blast visits what lies within the radius and treats each object as a
 * level piece, a player or a critter, in that order.
 */
#include "match/timed_bomb.h"

#include <string>
#include <unordered_set>

#include "match/critter.h"
#include "match/level/level_piece.h"
#include "match/player_controller.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

void TimedBomb::Update() {
  timer += engine::Time::deltaTime();
  // The exploded flag keeps the blast single even if Update runs again before the object is gone.
  if (exploded != 0 || timer <= delay) return;
  exploded = 1;
  timer = 0.0f;
  if (explosionEffect) engine::Instantiate(explosionEffect, transform().position());
  if (radius > 0.0f) {
    Blast();
  } else {
    engine::Log::Warning("TimedBomb '" + gameObject().name() + "' has a blast radius of " + std::to_string(radius) +
                         "; it hurts nothing");
  }
  engine::Destroy(&gameObject());
}

void TimedBomb::Blast() {
  const engine::Vector3 centre = transform().position();
  // An object with several colliders in the blast is still hurt once.
  std::unordered_set<const engine::GameObject*> hurt;
  // Trigger colliders are included, so objects that have nothing else are still reached.
  const auto colliders = engine::Physics2D::OverlapCircleAll(
      {centre.x, centre.y}, radius, engine::Physics2D::kAllLayers, engine::QueryTriggers::Collide);
  for (engine::Collider2D* collider : colliders) {
    // Handling an earlier entry may have destroyed an object whose collider is still in this list.
    if (!engine::IsAlive(collider)) continue;
    engine::GameObject& object = collider->gameObject();
    // The insertion fails for an object already handled, which skips its remaining colliders.
    if (!hurt.insert(&object).second) continue;
    // Level pieces are never hurt as characters: plain blocks are blown away, the rest stay.
    if (const auto* piece = object.GetComponent<LevelPiece>()) {
      if (piece->Character() == '1') engine::Destroy(&object);
      continue;
    }
    if (auto* player = object.GetComponent<PlayerController>()) {
      // The direction points away from the bomb and is not normalized: a bomb at (2, 0) and a
      // player at (5, 1) give (3, 1).
      player->TakeHit(object.transform().position() - centre, kPlayerDamage, true, true);
    } else if (auto* critter = object.GetComponent<Critter>()) {
      critter->Damage();
    }
  }
}
