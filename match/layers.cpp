/*
 * Gives the physics layers their names and sets which of them ignore each other, both in Register.
 * The collision rules set fixed values for fixed pairs, so a second run ends in the same state.
 */
#include "match/layers.h"

#include "foundation/tags.h"
#include "platform/physics_2d.h"

std::string Layers::PlayerLayerName(int inputPlayer) { return PlayerPrefix + std::to_string(inputPlayer + 1); }

void Layers::Register() {
  engine::Physics2D::SetLayerName(kPlayerLayer, Tags::Player);
  // Input players 0 to 3 take layers 9 to 12, named Player1 to Player4.
  for (int i = 0; i < kPerPlayerLayerCount; ++i)
    engine::Physics2D::SetLayerName(kFirstPerPlayerLayer + i, PlayerLayerName(i));
  engine::Physics2D::SetLayerName(kBallLayer, Ball);
  engine::Physics2D::SetLayerName(kSolidLevelLayer, SolidLevel);
  engine::Physics2D::SetLayerName(kOneWayLayer, OneWay);
  engine::Physics2D::SetLayerName(kDeadCreatureLayer, DeadCreature);
  engine::Physics2D::SetLayerName(kOutOfBoundsLayer, OutOfBounds);
  engine::Physics2D::SetLayerName(kStompLayer, Stomp);
  engine::Physics2D::SetLayerName(kHazardLayer, Hazard);
  engine::Physics2D::SetLayerName(kActivationLayer, Activation);
  engine::Physics2D::SetLayerName(kCritterZoneLayer, CritterZone);
  engine::Physics2D::SetLayerName(kImmunePlayerLayer, ImmunePlayer);
  engine::Physics2D::SetLayerName(kKickLayer, Kick);
  engine::Physics2D::SetLayerName(kProjectileLayer, Projectile);
  engine::Physics2D::SetLayerName(kDialogueZoneLayer, DialogueZone);
  engine::Physics2D::IgnoreLayerCollision(kProjectileLayer, kProjectileLayer);
  engine::Physics2D::SetLayerName(kCritterLayer, Critter);
  for (int layer = 0; layer < engine::Physics2D::kLayerCount; ++layer) {
    // The last argument is true for "ignore", so the ball's layer 13 is the one that kick triggers
    // meet.
    engine::Physics2D::IgnoreLayerCollision(kKickLayer, layer, layer != kBallLayer);
    // Characters use layers 8, 9 to 12 and 22; one left out here would pass through dialogue zones
    // unnoticed.
    const bool character = layer == kPlayerLayer || layer == kImmunePlayerLayer ||
                           (layer >= kFirstPerPlayerLayer && layer < kFirstPerPlayerLayer + kPerPlayerLayerCount);
    engine::Physics2D::IgnoreLayerCollision(kDialogueZoneLayer, layer, !character);
  }
}
