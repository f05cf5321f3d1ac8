#pragma once

#include <vector>

#include "match/player_controller.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sprite_renderer.h"

namespace scenes {

/// The character's poses beyond running and jumping: the kick with its impact, the stun, the hurt flash, the
/// defeat, the block and the carry. Each clip keys every pose part, so no pose is left behind by the next.
namespace character_poses {

// The body art sits under the squash holder, which stretches it by the character's speed.
inline constexpr const char* kBody = "Squash/Art/Body";
// The pose parts, children of the character (the flash is a child of the body).
inline constexpr const char* kFoot = "Foot";
inline constexpr const char* kDaze = "Daze";
inline constexpr const char* kGuard = "Guard";
inline constexpr const char* kArms = "Arms";
inline constexpr const char* kFlash = "Squash/Art/Body/Flash";

// Sustained poses, set every frame from the character's state.
inline constexpr const char* kStunnedBool = "Stunned";
inline constexpr const char* kDefeatedBool = "Defeated";
inline constexpr const char* kCarryBool = "Carry";

/// When the kick's animation reaches the ball: its event plays the kick's sound and particles.
inline constexpr float kKickImpactTime = 0.04f;
inline constexpr float kKickLength = 0.25f;

/// The stars circling a stunned character's head.
inline constexpr engine::Color kStarColor{1.0f, 0.93f, 0.55f, 1.0f};

/// Where a carried item sits, in the character's local units: held up in both hands above the head.
inline constexpr float kCarryHeight = 0.95f;

/// A shape of the character's art under `parent`: position and size in art units, scaled by `unit`.
engine::SpriteRenderer& Part(engine::GameObject& parent, const char* name, engine::SpriteShape shape,
                             engine::Vector2 at, engine::Vector2 size, engine::Color color, int order, float unit);

/// The neutral pose: every part hidden, the body upright; `extra` curves follow.
std::vector<engine::PropertyCurve> Neutral(std::vector<engine::PropertyCurve> extra = {});

/// Adds the pose states and their transitions to the character's controller; `idle` is its resting state and
/// `unit` the character's art scale.
void AddPoseStates(engine::AnimatorController& controller, int idle, float unit);

/// Draws the pose parts on the character (`unit` is its art scale).
void AddPoseParts(engine::GameObject& root, engine::GameObject& body, float unit);

}  // namespace character_poses

/// Feeds the character's sustained poses to its animator each frame and holds a carried item in its hands.
class CharacterPoses : public engine::Component {
 public:
  void SetCharacter(PlayerController& character, float unit);
  void LateUpdate() override;

 private:
  engine::Handle<PlayerController> character_;
  float unit_ = 1.0f;
};

}  // namespace scenes
