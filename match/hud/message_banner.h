#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui_text.h"

/// The central banner of the match: a title, an optional subtitle, the animation that shows it, and the
/// sound that animation plays (the countdown picks one per digit).
class MessageBanner : public engine::Component {
 public:
  /// The animation event that plays the selected sound.
  static constexpr const char* kPlaySoundEvent = "PlaySound";

  engine::Handle<engine::UIText> subtitleText;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> clip;
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  engine::Handle<engine::UIText> titleText;

  /// An empty subtitle hides its line; a non-empty one shows it again.
  void Show(const std::string& title, const std::string& subtitle);
  /// `clip` becomes the entry at `index`; an index the list does not hold is logged and leaves `clip` as
  /// it was.
  void SelectClip(int index);
  /// Plays `clip` once, when there is one.
  void PlaySound();

  bool OnAnimationEvent(const std::string& method) override;
};
