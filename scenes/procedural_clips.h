#pragma once

#include <memory>
#include <vector>

#include "platform/animator.h"
#include "platform/audio_clip.h"

/// Clips made in code for the prefabs: short synthesized sounds and keyed animation clips.
namespace procedural_clips {

/// A short tone gliding from `startHz` to `endHz` with a quick decay (none when looping); `noise` (0..1) mixes
/// in a rough edge for thuds and steps.
std::shared_ptr<const engine::AudioClip> Tone(const char* name, float startHz, float endHz, float seconds, float noise,
                                              float peak, bool loop = false);

std::shared_ptr<const engine::AnimationClip> Clip(const char* name, float length,
                                                  std::vector<engine::PropertyCurve> curves, bool loop = false);

}  // namespace procedural_clips
