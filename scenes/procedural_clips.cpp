/*
 * Synthesizes mono sounds sample by sample and bundles property curves into animation clips.
 */
#include "scenes/procedural_clips.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace procedural_clips {

std::shared_ptr<const engine::AudioClip> Tone(const char* name, float startHz, float endHz, float seconds, float noise,
                                              float peak, bool loop) {
  constexpr int kRate = 48000;
  const int frames = static_cast<int>(seconds * static_cast<float>(kRate));
  std::vector<float> samples(static_cast<std::size_t>(frames));
  float phase = 0.0f;
  std::uint32_t seed = 0x9E3779B9u;
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    const float hz = startHz + (endHz - startHz) * t;
    // Summing each sample's share of a cycle keeps the wave continuous while the pitch glides: at
    // 480 Hz the phase grows by 0.01 per sample.
    phase += hz / static_cast<float>(kRate);
    // The seed starts from the same constant on each call, so equal arguments give identical
    // noise.
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly and map to -1 up to just below 1.
    const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    // Halfway through, a one-shot is down to a quarter of its level; a loop stays level, since a
    // decay would pulse at each repeat.
    const float envelope = loop ? 1.0f : (1.0f - t) * (1.0f - t);
    const float tone = std::sin(phase * 6.2831853f);
    samples[static_cast<std::size_t>(i)] = peak * envelope * ((1.0f - noise) * tone + noise * white);
  }
  return engine::AudioClip::Create(name, kRate, 1, std::move(samples));
}

std::shared_ptr<const engine::AnimationClip> Clip(const char* name, float length,
                                                  std::vector<engine::PropertyCurve> curves, bool loop) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  clip->curves = std::move(curves);
  return clip;
}

}  // namespace procedural_clips
