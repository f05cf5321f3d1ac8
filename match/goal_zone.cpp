/*
 * Turns a ball entering the trigger into a point. The zone's side picks the credited team, the
 * ball's kicker supplies the scorer and the own-goal flag, and the round manager decides whether
 * the point counts; sound and particles follow only an accepted one. Separately, the first update
 * after a start or a re-enable orients the art.
 */
#include "match/goal_zone.h"

#include <cmath>
#include <string>

#include "foundation/audio_manager.h"
#include "match/kickable_body.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "match/round_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

int GoalZone::CreditedTeam(int side) { return side == 0 ? 2 : (side == 1 ? 1 : 0); }

int GoalZone::DefendingTeam(int side) { return side == 0 ? 1 : (side == 1 ? 2 : 0); }

void GoalZone::Update() {
  if (mirrored) return;
  if (engine::Component* art = decoration.Get()) {
    engine::Transform& t = art->transform();
    engine::Vector3 scale = t.localScale();
    // Taking the absolute value first makes the sign depend on the side alone: a scale of -2 on
    // side 0 becomes 2, however often this runs.
    scale.x = side == 1 ? -std::fabs(scale.x) : std::fabs(scale.x);
    t.SetLocalScale(scale);
  }
  mirrored = true;
}

void GoalZone::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(Layers::Ball)) return;
  if (side != 0 && side != 1) {
    // Team 0 is "no team": a point for it could never make a winner, so such a zone scores nothing.
    if (!sideWarned_)
      engine::Log::Error("GoalZone on '" + gameObject().name() + "' has side " + std::to_string(side) +
                         ", which is neither 0 nor 1; it does not score");
    sideWarned_ = true;
    return;
  }
  const KickableBody* ball = KickableBody::FromCollider(other);
  const PlayerController* kicker = ball ? ball->Kicker() : nullptr;

  const int credited = CreditedTeam(side);
  // A ball without a live kicker still counts for the attacking team, with no scorer to name.
  const int player = kicker ? kicker->PlayerId() : -1;
  // A team 1 player who sends the ball into side 0 scores for team 2, and the id passed on is
  // still the kicker's.
  const bool ownGoal = kicker && kicker->Team() == DefendingTeam(side);

  RoundManager* manager = RoundManager::Instance();
  if (!manager) {
    engine::Log::Warning("GoalZone on '" + gameObject().name() + "': no round manager to score with");
    return;
  }
  if (!manager->AddScore(credited, player, ownGoal)) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->goalSound);
  if (goalParticles) goalParticles->Emit();
}
