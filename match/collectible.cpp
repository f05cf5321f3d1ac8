/*
 * Handles the pickup contact: the flag is set before any effect, so another contact arriving
 * before the object is gone changes nothing.
 */
#include "match/collectible.h"

#include "foundation/tags.h"
#include "match/counter.h"
#include "match/game_events.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"

void Collectible::Start() { picked = 0; }

void Collectible::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& collector = other.gameObject();
  // The player is recognised by layer here, not by tag; only the layer's name comes from the tag
  // constants.
  if (collector.layer() != engine::LayerMask::NameToLayer(Tags::Player) || picked != 0) return;
  picked = 1;
  // A collector without counts still takes the pickup away.
  if (auto* counter = collector.GetComponent<Counter>()) counter->collected += value;
  if (pickupEffect) engine::Instantiate(pickupEffect, transform().position());
  GameEvents::RaiseCollectiblePicked();
  engine::Destroy(&gameObject());
}
