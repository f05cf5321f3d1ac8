#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/math.h"

/// The kick's aim: one of four choices, stepped by the character's "TargetUp" and "TargetDown" input and shown
/// for a while by an arrow that turns smoothly to the chosen angle. Sits on the arrow's pivot, a child of the
/// character, so the character's facing mirrors it.
class AimIndicator : public engine::Component {
 public:
  /// One aim choice. The direction is the kick vector for a character facing right, not the unit vector of
  /// the angle: the kicks were tuned on these.
  struct Choice {
    float angle = 0.0f;  // degrees
    engine::Vector2 direction;
  };

  static constexpr int kStartIndex = 1;
  /// Animator parameters of the arrow.
  static constexpr const char* kShowTrigger = "Show";
  static constexpr const char* kHideTrigger = "Hide";

  AimIndicator();

  /// Highest aim first.
  std::vector<Choice> angles;
  engine::Handle<engine::Animator> animator;
  /// Seconds between steps while a target button stays held.
  float repeatDelay = 0.2f;
  int index = kStartIndex;
  float repeatTimer = 0.0f;
  /// Seconds the arrow stays shown after the last target input.
  float showDuration = 1.0f;
  float showTimer = 0.0f;

  engine::Vector2 Direction() const { return direction_; }
  void SetDirection(engine::Vector2 direction) { direction_ = direction; }
  float Angle() const { return angle_; }
  void SetAngle(float degrees) { angle_ = degrees; }

  void Start() override;
  /// Called by the character every frame it acts. Up wins when both are held; a fresh press steps at once,
  /// a held button repeats every `repeatDelay`.
  void Step(bool up, bool down);
  void Update() override;

  /// The arrow's show/hide state machine, shared by every aim indicator. The arrow is the child named `arrowPath`.
  static std::shared_ptr<const engine::AnimatorController> ArrowController();
  static constexpr const char* kArrowPath = "Arrow";

 private:
  void ApplyIndex();

  // Set before Start as well, so a kick in the character's first frame already has an aim.
  engine::Vector2 direction_;
  float angle_ = 0.0f;
  int showId_ = engine::Animator::StringToHash(kShowTrigger);
  int hideId_ = engine::Animator::StringToHash(kHideTrigger);
};
