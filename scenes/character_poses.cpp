/*
 * Gives a character its hidden pose parts, the animator states that show them, and the per-frame
 * values that choose among the sustained poses. The clips in AddPoseStates address by path the
 * objects that AddPoseParts creates, so names, hierarchy and `unit` must agree between the two.
 * Posed fills each clip up with the neutral values it does not replace, so a part shown by one
 * pose is hidden again by the next. At run time CharacterPoses turns the character's state into
 * bools, while one-shots such as the kick arrive through PlayerController's triggers.
 */
#include "scenes/character_poses.h"

#include <memory>

#include "match/player_controller.h"
#include "match/throwable_item.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/match_art.h"
#include "scenes/procedural_clips.h"

namespace scenes {
namespace character_poses {
namespace {

using engine::AnimatedProperty;
using engine::AnimatorConditionMode;
using engine::AnimatorTransition;
using engine::PropertyCurve;
using procedural_clips::Clip;
using PC = PlayerController;

PropertyCurve Hold(const char* path, AnimatedProperty property, float value) {
  return {path, property, {{0.0f, value}}, false};
}

/// The curves of `pose` replace the neutral ones of the same part and property.
std::vector<PropertyCurve> Posed(std::vector<PropertyCurve> pose) {
  std::vector<PropertyCurve> curves;
  for (PropertyCurve& neutral : Neutral()) {
    bool replaced = false;
    // A match needs both path and property. For the kick, two of the six neutral curves give way
    // (foot Active, body Rotation), four stay and the pose adds its three, seven in all. Without
    // the filter two curves would drive the same value.
    for (const PropertyCurve& c : pose) replaced = replaced || (c.path == neutral.path && c.property == neutral.property);
    if (!replaced) curves.push_back(std::move(neutral));
  }
  for (PropertyCurve& c : pose) curves.push_back(std::move(c));
  return curves;
}

int Hash(const char* name) { return engine::Animator::StringToHash(name); }

// Set on every character every frame: resolved once.
const int kStunnedId = Hash(character_poses::kStunnedBool);
const int kDefeatedId = Hash(character_poses::kDefeatedBool);
const int kCarryId = Hash(character_poses::kCarryBool);

}  // namespace

engine::SpriteRenderer& Part(engine::GameObject& parent, const char* name, engine::SpriteShape shape,
                             engine::Vector2 at, engine::Vector2 size, engine::Color color, int order, float unit) {
  auto& object = parent.CreateChild(name);
  object.transform().SetLocalPosition({at.x * unit, at.y * unit, 0.0f});
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.shape = shape;
  sprite.size = {size.x * unit, size.y * unit};
  sprite.color = color;
  sprite.sortingOrder = order;
  return sprite;
}

std::vector<PropertyCurve> Neutral(std::vector<PropertyCurve> extra) {
  std::vector<PropertyCurve> curves = {
      Hold(kBody, AnimatedProperty::Rotation, 0.0f), Hold(kFoot, AnimatedProperty::Active, 0.0f),
      Hold(kDaze, AnimatedProperty::Active, 0.0f),    Hold(kGuard, AnimatedProperty::Active, 0.0f),
      Hold(kArms, AnimatedProperty::Active, 0.0f),    Hold(kFlash, AnimatedProperty::ColorA, 0.0f),
  };
  for (PropertyCurve& c : extra) {
    // Erasing before adding lets the last curve for a path and property win, even between two
    // entries of `extra`.
    std::erase_if(curves, [&](const PropertyCurve& n) { return n.path == c.path && n.property == c.property; });
    curves.push_back(std::move(c));
  }
  return curves;
}

void AddPoseStates(engine::AnimatorController& c, int idle, float unit) {
  const int stunned = c.AddParameter(kStunnedBool, engine::AnimatorParameterType::Bool);
  const int defeated = c.AddParameter(kDefeatedBool, engine::AnimatorParameterType::Bool);
  const int carry = c.AddParameter(kCarryBool, engine::AnimatorParameterType::Bool);
  // These PlayerController parameters are only referred to by hash, not added here, so the
  // controller has to get them elsewhere for the transitions below to work.
  const int block = Hash(PC::kBlockBool);
  const int kick = Hash(PC::kKickTrigger);
  const int stun = Hash(PC::kStunTrigger);
  const int hurt = Hash(PC::kHurtTrigger);
  const int death = Hash(PC::kDeathTrigger);
  const int reset = Hash(PC::kResetTrigger);
  // Guards for the lower-ranked transitions. A transition needs all of its conditions, so `alive`
  // keeps a stun, kick or hurt from pulling a character out of its defeat.
  const engine::AnimatorCondition alive{defeated, AnimatorConditionMode::IfNot, 0.0f};
  const engine::AnimatorCondition upright{stunned, AnimatorConditionMode::IfNot, 0.0f};

  // The foot swings out and the body leans back; the impact comes as the foot meets the ball.
  auto kickClip = std::make_shared<engine::AnimationClip>(*Clip("Kick", kKickLength,
                       Posed({Hold(kFoot, AnimatedProperty::Active, 1.0f),
                              {kFoot, AnimatedProperty::PositionX, {{0.0f, 0.1f * unit}, {kKickImpactTime, 0.5f * unit}, {kKickLength, 0.3f * unit}}, false},
                              {kBody, AnimatedProperty::Rotation, {{0.0f, 0.0f}, {kKickImpactTime, 12.0f}, {kKickLength, 0.0f}}, false}})));
  // The event falls on the key where the foot is furthest out: it goes from 0.1 to 0.5 art units
  // in 0.04 seconds, then draws back to 0.3 by 0.25.
  kickClip->events.push_back({kKickImpactTime, PC::kKickImpactEvent});
  const int kickState = c.AddState("Kick", kickClip);
  // Dazed: tilting from side to side under circling stars, after a white flash of the hit.
  const int stunState = c.AddState(
      "Stunned", Clip("Stunned", 0.6f,
                      Posed({Hold(kDaze, AnimatedProperty::Active, 1.0f),
                             {kBody, AnimatedProperty::Rotation, {{0.0f, 14.0f}, {0.3f, -14.0f}, {0.6f, 14.0f}}, false},
                             {kDaze, AnimatedProperty::Rotation, {{0.0f, 0.0f}, {0.6f, 360.0f}}, false},
                             {kFlash, AnimatedProperty::ColorA, {{0.0f, 0.85f}, {0.2f, 0.0f}}, false}}),
                      true));
  const int hurtState = c.AddState(
      "Hurt", Clip("Hurt", 0.2f, Posed({{kFlash, AnimatedProperty::ColorA, {{0.0f, 0.85f}, {0.2f, 0.0f}}, false}})));
  // Defeated: lying on its back.
  const int defeatState = c.AddState(
      "Defeated", Clip("Defeated", 0.3f,
                       Posed({{kBody, AnimatedProperty::Rotation, {{0.0f, 0.0f}, {0.3f, 90.0f}}, false},
                              {kBody, AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {0.3f, 0.85f}}, false}})));
  // Blocking: crouched behind raised arms.
  const int blockState = c.AddState(
      "Block", Clip("Block", 0.1f,
                    Posed({Hold(kGuard, AnimatedProperty::Active, 1.0f),
                           Hold(kBody, AnimatedProperty::ScaleY, 0.9f)})));
  // Carrying: both arms up, holding the item above the head.
  const int carryState =
      c.AddState("Carry", Clip("Carry", 0.1f, Posed({Hold(kArms, AnimatedProperty::Active, 1.0f)})));

  // Any-state transitions, first match wins: defeat over stun over the one-shots.
  c.AddTransition({AnimatorTransition::kAnyState, defeatState, {{death, AnimatorConditionMode::If, 0.0f}}, false});
  c.AddTransition({AnimatorTransition::kAnyState, defeatState, {{defeated, AnimatorConditionMode::If, 0.0f}}, false});
  // While the defeated bool is still set, the any-state transition above matches again after a
  // reset, so the character has to leave its Defeated state as well.
  c.AddTransition({defeatState, idle, {{reset, AnimatorConditionMode::If, 0.0f}}, false});
  c.AddTransition({AnimatorTransition::kAnyState, stunState, {{stun, AnimatorConditionMode::If, 0.0f}, alive}, false});
  c.AddTransition({AnimatorTransition::kAnyState, stunState, {{stunned, AnimatorConditionMode::If, 0.0f}, alive}, false});
  // Tied to the bool and not to the clip's end: the 0.6 second clip loops while the stun lasts, so
  // a stun of 1.5 seconds plays it two and a half times.
  c.AddTransition({stunState, idle, {upright}, false});
  c.AddTransition({AnimatorTransition::kAnyState, kickState, {{kick, AnimatorConditionMode::If, 0.0f}, alive, upright}, false});
  // No condition, only an exit time of 1.0, the full clip, so the kick returns to idle after 0.25
  // seconds.
  c.AddTransition({kickState, idle, {}, true, 1.0f});
  c.AddTransition({AnimatorTransition::kAnyState, hurtState, {{hurt, AnimatorConditionMode::If, 0.0f}, alive, upright}, false});
  c.AddTransition({hurtState, idle, {}, true, 1.0f});
  // Carry and block are entered from idle alone. After a one-shot has led back to idle, they
  // resume if their bool is still set; with both set, carry is listed first.
  c.AddTransition({idle, carryState, {{carry, AnimatorConditionMode::If, 0.0f}}, false});
  c.AddTransition({carryState, idle, {{carry, AnimatorConditionMode::IfNot, 0.0f}}, false});
  c.AddTransition({idle, blockState, {{block, AnimatorConditionMode::If, 0.0f}}, false});
  c.AddTransition({blockState, idle, {{block, AnimatorConditionMode::IfNot, 0.0f}}, false});
}

void AddPoseParts(engine::GameObject& root, engine::GameObject& body, float unit) {
  using engine::SpriteShape;
  const int order = match_art::kOrderCharacters;
  const engine::Color light = match_art::kText;
  // The x of 0.1 is also the first key of the kick's PositionX curve, so the swing starts where
  // the foot is placed.
  auto& foot = Part(root, kFoot, SpriteShape::RoundedRectangle, {0.1f, -0.5f}, {0.45f, 0.2f}, light, order + 1, unit);
  foot.cornerRadius = 0.08f * unit;
  // An empty group, so that one Rotation curve carries the three stars round together and one
  // Active curve shows or hides them.
  auto& daze = root.CreateChild(kDaze);
  daze.transform().SetLocalPosition({0.0f, 0.8f * unit, 0.0f});
  for (const engine::Vector2 at : {engine::Vector2{-0.38f, 0.0f}, engine::Vector2{0.38f, 0.0f}, engine::Vector2{0.0f, 0.12f}}) {
    auto& s = Part(daze, "Star", SpriteShape::Polygon, at, {0.3f, 0.3f}, kStarColor, order + 4, unit);
    s.points = {{0.0f, 0.5f}, {0.15f, 0.15f}, {0.5f, 0.0f}, {0.15f, -0.15f},
                {0.0f, -0.5f}, {-0.15f, -0.15f}, {-0.5f, 0.0f}, {-0.15f, 0.15f}};
  }
  auto& guard = Part(root, kGuard, SpriteShape::RoundedRectangle, {0.5f, 0.05f}, {0.18f, 0.95f}, light, order + 3, unit);
  guard.cornerRadius = 0.08f * unit;
  auto& arms = root.CreateChild(kArms);
  for (float x : {-0.3f, 0.3f}) {
    auto& arm = Part(arms, "Arm", SpriteShape::RoundedRectangle, {x, 0.6f}, {0.12f, 0.5f}, light, order + 3, unit);
    arm.cornerRadius = 0.05f * unit;
  }
  // A child of the body, so it tilts along with it. The clips key its ColorA and not Active, so it
  // stays active, unseen at alpha 0, and is left out of the list of parts switched off below.
  auto& flash = Part(body, "Flash", SpriteShape::RoundedRectangle, {0.0f, 0.0f}, {0.8f, 1.2f},
                     {1.0f, 1.0f, 1.0f, 0.0f}, order + 3, unit);
  flash.cornerRadius = 0.3f * unit;
  for (engine::GameObject* part : {&foot.gameObject(), &daze, &guard.gameObject(), &arms}) part->SetActive(false);
}

}  // namespace character_poses

void CharacterPoses::SetCharacter(PlayerController& character, float unit) {
  character_ = &character;
  // Has to be the scale the parts were built with, as the carry height is multiplied by it.
  unit_ = unit;
}

void CharacterPoses::LateUpdate() {
  PlayerController* character = character_.Get();
  if (!character) return;
  engine::Animator* animator = character->animator.Get();
  ThrowableItem* item = character->carriedItem.Get();
  // The parent check leaves alone an item that is marked as carried but hangs on another object.
  // The item is placed before the animator check, so a character without an animator still holds
  // it.
  const bool carrying = item && item->state == ItemState::Carried && item->transform().parent() == &character->transform();
  if (carrying) item->transform().SetLocalPosition({0.0f, character_poses::kCarryHeight * unit_, 0.0f});
  if (!animator) return;
  const PlayerState state = character->State();
  const bool stunned = state == PlayerState::Stunned;
  const bool defeated = state == PlayerState::Defeated;
  // Written each frame, false included: any other state clears both bools, which is what lets the
  // stun pose end.
  animator->SetBool(character_poses::kStunnedId, stunned);
  animator->SetBool(character_poses::kDefeatedId, defeated);
  animator->SetBool(character_poses::kCarryId, carrying);
  // The hit's flash is part of the stun and defeat poses; a hurt left pending would replay it afterwards.
  if (stunned || defeated) animator->ResetTrigger(PlayerController::kHurtTriggerId);
}

}  // namespace scenes
