/*
 * Fills the banner's text lines and plays its selected sound. SelectClip only stores the sound and
 * the animation event starts it, so a caller selects before it triggers the animation.
 */
#include "match/hud/message_banner.h"

#include "platform/game_object.h"
#include "platform/log.h"

void MessageBanner::Show(const std::string& title, const std::string& subtitle) {
  if (engine::UIText* titleLine = titleText.Get()) {
    titleLine->text = title;
  } else {
    engine::Log::Error("MessageBanner has no title text");
  }
  engine::UIText* subtitleLine = subtitleText.Get();
  if (!subtitleLine) return;
  engine::GameObject& line = subtitleLine->gameObject();
  if (subtitle.empty() && line.activeSelf()) {
    line.SetActive(false);
    return;
  }
  if (!line.activeSelf()) line.SetActive(true);
  subtitleLine->text = subtitle;
}

void MessageBanner::SelectClip(int index) {
  if (index < 0 || index >= static_cast<int>(clips.size())) {
    engine::Log::Warning("MessageBanner has no sound " + std::to_string(index) + " (it holds " +
                         std::to_string(clips.size()) + ")");
    return;
  }
  // The range check above has ruled out negative indices, which this cast would turn into huge
  // ones.
  clip = clips[static_cast<std::size_t>(index)];
}

void MessageBanner::PlaySound() {
  // The animation can raise its event before any sound was selected; it then passes in silence.
  if (!clip) return;
  if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

bool MessageBanner::OnAnimationEvent(const std::string& method) {
  if (method != kPlaySoundEvent) return false;
  PlaySound();
  return true;
}
