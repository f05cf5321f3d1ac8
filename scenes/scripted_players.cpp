#include "scenes/scripted_players.h"

#include <cmath>
#include <string>

#include "foundation/instance_roster.h"
#include "match/aim_indicator.h"
#include "match/kickable_body.h"
#include "match/player_controller.h"
#include "match/player_state.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/input_player.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/rigidbody_2d.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/match_goals.h"
#include "scenes/match_stage.h"
#include "scenes/scene_catalog.h"

namespace scenes {
namespace {

namespace Action = engine::InputAction;

// Pressing on into a wall gets nowhere; a character this close to one stops pressing toward it.
constexpr float kWallMargin = 0.5f;
// Moving less than this per second while pressing sideways counts as stuck.
constexpr float kStuckSpeed = 0.5f;

/// The direction a team kicks toward: team 1 defends the left goal and attacks the right one.
float AttackDirection(int team) { return team == 2 ? -1.0f : 1.0f; }

engine::Vector2 Position(const engine::Component& component) {
  const engine::Vector3 p = component.transform().position();
  return {p.x, p.y};
}

}  // namespace

KickableBody* ScriptedPlayers::FindBall() {
  // The spawner replaces the ball every round; the old one may linger until its destroy.
  KickableBody* ball = ball_.Get();
  if (ball && ball->isActiveAndEnabled()) return ball;
  ball = engine::ActiveScene().FindObjectOfType<KickableBody>();
  ball_ = ball;
  return ball;
}

void ScriptedPlayers::Update() {
  const float dt = engine::Time::deltaTime();
  const KickableBody* ball = FindBall();
  std::array<bool, 4> driven{};
  // The characters' roster rather than a scene search every frame; Drive only injects input, so none of
  // them can go away while the list is read.
  InstanceRoster<PlayerController>::FindInScene(engine::ActiveScene(), characters_);
  for (PlayerController* character : characters_) {
    const engine::InputPlayer* input = character->Input();
    if (!input || input->id() < 0 || input->id() >= static_cast<int>(pads_.size())) continue;
    driven[static_cast<std::size_t>(input->id())] = true;
    Drive(*character, ball, dt);
  }
  // A player whose character is gone (between its fall and the respawn) lets go of everything.
  for (std::size_t id = 0; id < pads_.size(); ++id)
    if (!driven[id]) Release(static_cast<int>(id));
}

void ScriptedPlayers::OnDisable() {
  for (std::size_t id = 0; id < pads_.size(); ++id) Release(static_cast<int>(id));
}

void ScriptedPlayers::Release(int playerId) {
  // Also called while the scene unloads, when the input kit may already be gone or was never made.
  engine::Runtime* runtime = engine::Runtime::Current();
  engine::InputSystem* inputs = runtime ? runtime->GetSystem<engine::InputSystem>() : nullptr;
  if (engine::InputPlayer* input = inputs ? inputs->GetPlayer(playerId) : nullptr) input->ClearInjected();
  pads_[static_cast<std::size_t>(playerId)] = Pad{};
}

void ScriptedPlayers::Drive(PlayerController& character, const KickableBody* ball, float dt) {
  engine::InputPlayer* input = character.Input();
  Pad& pad = pads_[static_cast<std::size_t>(input->id())];

  const bool acting = character.State() == PlayerState::Normal && character.MayAct() && !character.frozen;
  const bool ballInPlay = ball && ball->Body() && !ball->Body()->isKinematic();
  if (!acting || !ballInPlay) {
    // Nothing to do but wait: let go of everything, so that the next press is a fresh one.
    input->ClearInjected();
    pad = Pad{};
    return;
  }

  const engine::Vector2 me = Position(character);
  const engine::Vector2 at = Position(*ball);
  const float attack = AttackDirection(character.Team());
  const float ahead = (at.x - me.x) * attack;  // > 0: the ball lies toward the goal this team attacks
  const float rise = at.y - me.y;
  const bool facingAttack = character.IsFacingLeft() == (attack < 0.0f);
  const bool atFeet = facingAttack && ahead >= reachMin && ahead <= reachMax && std::abs(rise) <= reachHeight;

  // Where to stand: behind the ball. From the wrong side the character heads back there, jumping a ball
  // that is in the way instead of shoving it toward its own goal. A ball in the air is awaited a step
  // behind, where it drops into the kick trigger, not from straight below, where it would only bounce off
  // the character's head. Each player keeps a slightly different distance, so that the two teams do not
  // mirror each other exactly and pin a ball dropped on the centre line between them.
  const float keep = standOff * (1.0f + 0.1f * static_cast<float>(input->id()));
  const bool ballLow = std::abs(rise) <= reachHeight;
  float moveX = 0.0f;
  if (ballLow) {
    if (ahead < reachMin) {
      moveX = -attack;
    } else {
      // Closing in, or in reach: walking into the ball pushes it on while the kick window is shut, and
      // turns the character toward the goal.
      moveX = attack;
    }
  } else if (ahead < keep - 0.25f) {
    moveX = -attack;
  } else if (ahead > keep + 0.35f || !facingAttack) {
    moveX = attack;
  }
  const float wall = MatchStage::kInnerHalfWidth - kWallMargin;
  if ((moveX < 0.0f && me.x < -wall) || (moveX > 0.0f && me.x > wall)) moveX = 0.0f;
  // Getting behind a ball that is by the character's own goal would mean standing in the goal's mouth,
  // where any touch scores against its team: it waits outside instead.
  const float ownMouth = MatchStage::kInnerHalfWidth - MatchGoalLayout::kGoalWidth - kWallMargin;
  if (moveX == -attack && -attack * me.x > ownMouth) moveX = 0.0f;

  // Stuck against something while pressing: jump out of it.
  const float speed = pad.hasLastX && dt > 0.0f ? std::abs(me.x - pad.lastX) / dt : 0.0f;
  pad.lastX = me.x;
  pad.hasLastX = true;
  if (moveX != 0.0f && speed < kStuckSpeed) {
    pad.stuckFor += dt;
  } else {
    pad.stuckFor = 0.0f;
  }

  // Jump for a ball above, met in front where the kick trigger is rather than from straight below; for
  // one in the way from the wrong side; and out of a stuck spot.
  const bool ballAbove = rise > jumpHeight && rise < jumpHeight + 2.5f && ahead >= keep - 0.25f && ahead < jumpReach;
  const bool ballInTheWay = ahead < reachMin && ahead > -2.5f && std::abs(rise) < 1.0f;
  const bool wantJump = ballAbove || ballInTheWay || pad.stuckFor > stuckSeconds;
  if (pad.jumpDown) {
    pad.jumpHeldFor += dt;
    if (pad.jumpHeldFor >= jumpHoldSeconds) {
      pad.jumpDown = false;
      pad.jumpCooling = true;
    }
  } else if (pad.jumpCooling) {
    pad.jumpCooling = false;
  } else if (wantJump && character.IsGrounded()) {
    pad.jumpDown = true;
    pad.jumpHeldFor = 0.0f;
    pad.stuckFor = 0.0f;
  }

  // The aim: low along the ground, steeper down for a ball above the goal's mouth.
  const float ballHeight = at.y - MatchStage::kFloorTop;
  const int wantedAim = ballHeight > MatchGoalLayout::kGoalHeight ? highAim : groundAim;
  bool aimUp = false;
  bool aimDown = false;
  if (const AimIndicator* aim = character.aimIndicator.Get()) {
    aimUp = aim->index > wantedAim;
    aimDown = aim->index < wantedAim;
  }

  // "Charge" is held on the way and let go with the ball at the feet: the release opens the kick window.
  // A hold that went on too long is let go and pressed again, before a full charge would end it.
  if (pad.chargeDown) {
    pad.chargeHeldFor += dt;
    if (atFeet && !aimUp && !aimDown) {
      pad.chargeDown = false;
      ++releasesAtBall_;
    } else if (pad.chargeHeldFor >= maxChargeHold) {
      pad.chargeDown = false;
    }
  } else {
    pad.chargeDown = true;
    pad.chargeHeldFor = 0.0f;
  }

  input->InjectAxis(Action::MoveX, moveX);
  input->InjectAxis(Action::MoveY, 0.0f);
  input->InjectButton(Action::Jump, pad.jumpDown);
  input->InjectButton(Action::Charge, pad.chargeDown);
  input->InjectButton(Action::TargetUp, aimUp);
  input->InjectButton(Action::TargetDown, aimDown);
  input->InjectButton(Action::Block, false);
}

ScriptedPlayers& AddScriptedPlayers(engine::Scene& scene) {
  return scene.CreateGameObject("ScriptedPlayers").AddComponent<ScriptedPlayers>();
}

ScriptedPlayers* LoadScriptedMatch(engine::Runtime& runtime) {
  if (!runtime.scenes().Find(kMatchScene)) RegisterGameScenes(runtime.scenes());
  if (!runtime.LoadSceneNow(kMatchScene)) {
    engine::Log::Error("Scripted match: the scene '" + std::string(kMatchScene) + "' does not load");
    return nullptr;
  }
  return &AddScriptedPlayers(runtime.scene());
}

}  // namespace scenes
