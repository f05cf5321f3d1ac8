/*
 * Builds the game's sound effects and music from arithmetic alone, with no audio files. Sounds()
 * runs Synthesize once, which makes a deferred clip for each sound: the length is fixed at once,
 * the samples come later. A compose function then fills a Buffer by adding notes and noise at
 * given times, and Finish scales the mix to the clip's peak. Because of that scaling, amplitudes
 * matter only relative to each other within one sound.
 */
#include "foundation/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(SoundSynth::kFrequency);

enum class Wave { Sine, Triangle, Square };

// Band-limited shapes from a few harmonics, so nothing aliases or buzzes harshly.
float Shape(Wave wave, float phase) {
  switch (wave) {
    case Wave::Sine: return std::sin(phase);
    case Wave::Triangle:
      // A quarter turn into the wave the three terms add up, for a top of 0.81 * (1 + 1/9 + 1/25),
      // about 0.93.
      return 0.81f * (std::sin(phase) - std::sin(3.0f * phase) / 9.0f + std::sin(5.0f * phase) / 25.0f);
    case Wave::Square:
      return 0.8f * (std::sin(phase) + std::sin(3.0f * phase) / 3.0f + std::sin(5.0f * phase) / 5.0f +
                     std::sin(7.0f * phase) / 7.0f);
  }
  return 0.0f;
}

// MIDI note 69 is the A at 440 Hz, and 12 steps double the frequency: note 81 gives 880 Hz, note
// 57 gives 220 Hz.
float NoteFrequency(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// Deterministic, so every run sounds the same (and the engine's random stream is left alone). Each sound
// draws from a stream of its own, so that it sounds the same whichever sounds were made before it.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    // A xorshift step. The seed must not be zero: zero maps to itself, and every sample would be
    // -1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The division spreads the 32-bit state over 0 to 2, and the subtraction shifts that to -1 to
    // 1.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// One tone with its pitch path and envelope. Callers name only the fields that differ from the
// defaults, and designated initializers must follow the order of declaration here.
struct Note {
  float start = 0.0f;     // seconds
  float duration = 0.1f;  // until the release begins
  float frequency = 440.0f;
  float frequencyEnd = 0.0f;  // glide target; 0 keeps the pitch
  float amplitude = 1.0f;
  Wave wave = Wave::Sine;
  float attack = 0.005f;
  float decay = 0.0f;  // exponential decay time constant; 0 holds
  float release = 0.03f;
  float vibratoRate = 0.0f;
  float vibratoDepth = 0.0f;  // as a fraction of the frequency
};

// The mix of one sound. Add and AddNoise sum into the samples, so voices may overlap freely;
// Finish must come last, since it moves the samples out.
class Buffer {
 public:
  Buffer(float seconds, bool wrap) : samples_(Frames(seconds), 0.0f), wrap_(wrap) {}

  // Shared with Deferred, so the frame count given to the clip equals the number of samples the
  // buffer delivers.
  static std::size_t Frames(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

  void Add(const Note& n) {
    const auto first = static_cast<long>(n.start * kRate);
    const auto count = static_cast<long>((n.duration + n.release) * kRate);
    float phase = 0.0f;
    for (long i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / kRate;
      float f = n.frequency;
      // The glide is even in pitch, not in hertz: from 500 to 1500 Hz it passes about 866 Hz at
      // half the duration. The min holds the end frequency during the release.
      if (n.frequencyEnd > 0.0f) f = n.frequency * std::pow(n.frequencyEnd / n.frequency, std::min(t / n.duration, 1.0f));
      if (n.vibratoDepth > 0.0f) f *= 1.0f + n.vibratoDepth * std::sin(kTwoPi * n.vibratoRate * t);
      // Summing the phase step by step, instead of multiplying the frequency by t, lets glide and
      // vibrato bend the pitch without jumps in the wave.
      phase += kTwoPi * f / kRate;
      if (phase > kTwoPi) phase -= kTwoPi;
      Put(first + i, Shape(n.wave, phase) * n.amplitude * Envelope(n, t));
    }
  }

  // Breathy or percussive noise, smoothed by a one-pole low-pass (`smoothing` 0..1, higher is darker).
  void AddNoise(float start, float duration, float amplitude, float smoothing, float decay, Noise& noise) {
    const auto first = static_cast<long>(start * kRate);
    const auto count = static_cast<long>(duration * kRate);
    float low = 0.0f;
    for (long i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / kRate;
      // Moves low toward the new noise value by 1 - smoothing: 0.7 covers 30 percent of the gap,
      // and 0 leaves the raw noise.
      low += (noise.Next() - low) * (1.0f - smoothing);
      // The last 10 ms ramp down to zero, so the burst doesn't end in a click.
      const float fade = std::min(1.0f, (duration - t) / 0.01f);
      // Unlike a Note's decay, where 0 holds the level, this one is always divided by and must be
      // above zero.
      Put(first + i, low * amplitude * std::exp(-t / decay) * fade);
    }
  }

  /// The samples, scaled so that the loudest is `peak`.
  std::vector<float> Finish(float peak) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer is left alone, since dividing by a loudest of 0 would turn its samples into
    // NaN.
    if (loudest > 0.0f)
      for (float& s : samples_) s *= peak / loudest;
    return std::move(samples_);
  }

 private:
  static float Envelope(const Note& n, float t) {
    float e = n.attack > 0.0f ? std::min(1.0f, t / n.attack) : 1.0f;
    if (n.decay > 0.0f) e *= std::exp(-t / n.decay);
    // The release scales whatever level the decay has reached; halfway through it the factor is
    // 0.5.
    if (t > n.duration) e *= std::max(0.0f, 1.0f - (t - n.duration) / n.release);
    return e;
  }

  void Put(long index, float value) {
    const auto size = static_cast<long>(samples_.size());
    // With wrapping, a tail past the end lands at the start, so a loop repeats without a gap: in
    // 100 samples, index 103 adds to 3. Without it, samples past the end are dropped.
    if (wrap_) index %= size;
    if (index >= 0 && index < size) samples_[static_cast<std::size_t>(index)] += value;
  }

  std::vector<float> samples_;
  bool wrap_;
};

using Clip = std::shared_ptr<const engine::AudioClip>;

/// A mono clip of `seconds`, written by `compose` and scaled to `peak` when it is first read: most runs
/// play only a few of the sounds, and a headless one none.
Clip Deferred(std::string name, float seconds, bool wrap, float peak, std::function<void(Buffer&)> compose) {
  const auto frames = static_cast<int>(Buffer::Frames(seconds));
  return engine::AudioClip::CreateDeferred(std::move(name), SoundSynth::kFrequency, 1, frames,
                                           [seconds, wrap, peak, compose = std::move(compose)] {
                                             Buffer b(seconds, wrap);
                                             compose(b);
                                             return b.Finish(peak);
                                           });
}

Clip Blip(const char* name, std::vector<int> notes, float noteLength, Wave wave, float peak) {
  // A note lasts 0.6 + 0.4 of noteLength and ends as the next begins. Two notes of 0.07 s end at
  // 0.14 s, and the added 0.06 s is silence.
  const float seconds = noteLength * static_cast<float>(notes.size()) + 0.06f;
  return Deferred(name, seconds, false, peak, [notes = std::move(notes), noteLength, wave](Buffer& b) {
    float at = 0.0f;
    for (int midi : notes) {
      b.Add({.start = at, .duration = noteLength * 0.6f, .frequency = NoteFrequency(midi), .wave = wave,
             .attack = 0.003f, .decay = noteLength * 0.8f, .release = noteLength * 0.4f});
      at += noteLength;
    }
  });
}

Clip MenuDenied() {
  return Deferred("menu-denied", 0.22f, false, 0.22f, [](Buffer& b) {
    for (float at : {0.0f, 0.11f}) {
      b.Add({.start = at, .duration = 0.06f, .frequency = 155.0f, .amplitude = 1.0f, .wave = Wave::Square,
             .attack = 0.004f, .release = 0.02f});
      b.Add({.start = at, .duration = 0.06f, .frequency = 158.0f, .amplitude = 0.6f, .wave = Wave::Square,
             .attack = 0.004f, .release = 0.02f});
    }
  });
}

Clip MenuShow() {
  return Deferred("menu-show", 0.22f, false, 0.18f, [](Buffer& b) {
    // Both glides triple their frequency in the same time, so the second voice stays an octave
    // above the first.
    b.Add({.duration = 0.16f, .frequency = 500.0f, .frequencyEnd = 1500.0f, .wave = Wave::Sine, .attack = 0.03f,
           .release = 0.05f});
    b.Add({.duration = 0.16f, .frequency = 1000.0f, .frequencyEnd = 3000.0f, .amplitude = 0.25f,
           .wave = Wave::Triangle, .attack = 0.03f, .release = 0.05f});
  });
}

Clip GoalWhistle() {
  return Deferred("goal-whistle", 0.78f, false, 0.2f, [](Buffer& b) {
    // Created inside the function, so each synthesis starts from the same seed; both blasts then
    // draw on one stream and get different breath.
    Noise noise(0x9E3779B9u);
    // A short blast and a long one, each trilled by the pea rattling inside the whistle.
    for (auto [at, length] : {std::pair{0.0f, 0.16f}, std::pair{0.26f, 0.42f}}) {
      b.Add({.start = at, .duration = length, .frequency = 2350.0f, .wave = Wave::Sine, .attack = 0.015f,
             .release = 0.06f, .vibratoRate = 32.0f, .vibratoDepth = 0.035f});
      b.Add({.start = at, .duration = length, .frequency = 2390.0f, .amplitude = 0.35f, .wave = Wave::Sine,
             .attack = 0.015f, .release = 0.06f, .vibratoRate = 31.0f, .vibratoDepth = 0.03f});
      b.AddNoise(at, length + 0.04f, 0.12f, 0.3f, 10.0f, noise);
    }
  });
}

Clip KickThud() {
  return Deferred("kick-thud", 0.2f, false, SoundSynth::kEffectPeak, [](Buffer& b) {
    Noise noise(0x2545F491u);
    b.Add({.duration = 0.12f, .frequency = 150.0f, .frequencyEnd = 45.0f, .wave = Wave::Sine, .attack = 0.002f,
           .decay = 0.06f, .release = 0.06f});
    b.AddNoise(0.0f, 0.02f, 0.6f, 0.7f, 0.006f, noise);
  });
}

Clip BallBounce() {
  return Deferred("ball-bounce", 0.13f, false, 0.25f, [](Buffer& b) {
    Noise noise(0x6C8E9CF5u);
    b.Add({.duration = 0.08f, .frequency = 280.0f, .frequencyEnd = 140.0f, .wave = Wave::Sine, .attack = 0.002f,
           .decay = 0.035f, .release = 0.04f});
    b.AddNoise(0.0f, 0.012f, 0.35f, 0.5f, 0.004f, noise);
  });
}

Clip TargetHit() {
  return Deferred("target-hit", 0.38f, false, 0.22f, [](Buffer& b) {
    // Inharmonic partials of a struck plate.
    const float base = 1320.0f;
    // Higher partials start softer and die faster, with 0.04 s at the top against 0.12 s here, so
    // the ring grows duller as it fades.
    b.Add({.duration = 0.3f, .frequency = base, .wave = Wave::Sine, .attack = 0.001f, .decay = 0.12f,
           .release = 0.06f});
    b.Add({.duration = 0.3f, .frequency = base * 2.76f, .amplitude = 0.5f, .wave = Wave::Sine, .attack = 0.001f,
           .decay = 0.07f, .release = 0.06f});
    b.Add({.duration = 0.3f, .frequency = base * 5.4f, .amplitude = 0.25f, .wave = Wave::Sine, .attack = 0.001f,
           .decay = 0.04f, .release = 0.06f});
  });
}

Clip TargetsCleared() {
  return Deferred("targets-cleared", 0.6f, false, 0.25f, [](Buffer& b) {
    float at = 0.0f;
    // Notes start every 0.09 s but last 0.28 s, so they pile up into a chord. The last one ends at
    // 0.27 + 0.28 = 0.55 s, inside the clip.
    for (int midi : {72, 76, 79, 84}) {
      b.Add({.start = at, .duration = 0.2f, .frequency = NoteFrequency(midi), .wave = Wave::Triangle,
             .attack = 0.004f, .decay = 0.15f, .release = 0.08f});
      at += 0.09f;
    }
  });
}

Clip MatchWonFanfare() {
  return Deferred("match-won", 1.2f, false, SoundSynth::kEffectPeak, [](Buffer& b) {
    const float step = 0.12f;
    float at = 0.0f;
    for (int midi : {67, 72, 76}) {
      b.Add({.start = at, .duration = step * 0.8f, .frequency = NoteFrequency(midi), .amplitude = 0.8f,
             .wave = Wave::Square, .attack = 0.005f, .release = 0.03f});
      at += step;
    }
    // The held top note over a full chord.
    b.Add({.start = at, .duration = 0.6f, .frequency = NoteFrequency(79), .amplitude = 0.9f, .wave = Wave::Square,
           .attack = 0.01f, .release = 0.12f, .vibratoRate = 5.5f, .vibratoDepth = 0.006f});
    // Three steps have brought at to 0.36 s, so chord and top note end at 0.36 + 0.6 + 0.12 = 1.08
    // s, before the clip does.
    for (int midi : {60, 64, 67})
      b.Add({.start = at, .duration = 0.6f, .frequency = NoteFrequency(midi), .amplitude = 0.45f,
             .wave = Wave::Triangle, .attack = 0.02f, .release = 0.12f});
  });
}

Clip PlayerDeath() {
  return Deferred("player-death", 0.48f, false, 0.22f, [](Buffer& b) {
    b.Add({.duration = 0.4f, .frequency = 620.0f, .frequencyEnd = 110.0f, .wave = Wave::Triangle, .attack = 0.005f,
           .release = 0.07f, .vibratoRate = 9.0f, .vibratoDepth = 0.05f});
  });
}

// 112 beats per minute in C major: the loop is I-vi-IV-V twice, the intro climbs over I and V into it.
constexpr float kBeat = 60.0f / 112.0f;
// A beat is about 0.536 s and a bar about 2.14 s, so the eight-bar loop runs for about 17.1 s.
constexpr float kBar = 4.0f * kBeat;

struct Chord {
  int root;  // bass note
  int notes[3];
};
// The upper notes are voiced close together, so no voice moves more than four semitones between
// chords: the third chord is 57, 60, 65, not 65, 69, 72.
constexpr Chord kProgression[4] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};

// The pad's release runs 0.15 s past the bar line and blends into the next bar; after the loop's
// last bar it wraps to the first.
void AddBar(Buffer& b, float barStart, const Chord& chord, bool second) {
  // A soft pad, a walking bass, a plucked arpeggio in eighths, a quiet tick on the off-beats.
  for (int note : chord.notes)
    b.Add({.start = barStart, .duration = kBar - 0.15f, .frequency = NoteFrequency(note), .amplitude = 0.16f,
           .wave = Wave::Triangle, .attack = 0.25f, .release = 0.3f});
  // Root, octave, fifth, octave: 48, 60, 55, 60 for the first chord.
  const int bass[4] = {chord.root, chord.root + 12, chord.root + 7, chord.root + 12};
  for (int i = 0; i < 4; ++i)
    b.Add({.start = barStart + i * kBeat, .duration = kBeat * 0.7f, .frequency = NoteFrequency(bass[i]),
           .amplitude = 0.45f, .wave = Wave::Sine, .attack = 0.01f, .decay = 0.5f, .release = 0.1f});
  const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
  for (int i = 0; i < 8; ++i) {
    // On the repeat, the seventh eighth is raised by two semitones: in the first chord 67 + 12 + 2
    // = 81 instead of 79.
    const int note = chord.notes[pattern[i]] + 12 + (second && i == 6 ? 2 : 0);
    b.Add({.start = barStart + i * kBeat / 2.0f, .duration = 0.06f, .frequency = NoteFrequency(note),
           .amplitude = 0.22f, .wave = Wave::Square, .attack = 0.003f, .decay = 0.12f, .release = 0.12f});
  }
}

void AddTicks(Buffer& b, float barStart, Noise& noise) {
  for (int i = 0; i < 4; ++i) b.AddNoise(barStart + (i + 0.5f) * kBeat, 0.05f, 0.05f, 0.0f, 0.015f, noise);
}

Clip MusicLoop() {
  return Deferred("music-loop", 8.0f * kBar, true, SoundSynth::kMusicPeak, [](Buffer& b) {
    Noise noise(0x7F4A7C15u);
    for (int bar = 0; bar < 8; ++bar) {
      AddBar(b, bar * kBar, kProgression[bar % 4], bar >= 4);
      AddTicks(b, bar * kBar, noise);
    }
    // A simple tune over the second half.
    const int tune[8] = {76, 74, 72, 74, 76, 76, 79, 74};
    // Each note takes half a bar, so eight fill bars 4 to 7, counted from 0. With its release a
    // note lasts about 1.06 s of the 1.07 s half bar, so the tune never overlaps itself.
    for (int i = 0; i < 8; ++i)
      b.Add({.start = (4.0f + i * 0.5f) * kBar, .duration = kBar * 0.4f, .frequency = NoteFrequency(tune[i]),
             .amplitude = 0.2f, .wave = Wave::Triangle, .attack = 0.02f, .release = 0.2f, .vibratoRate = 5.0f,
             .vibratoDepth = 0.004f});
  });
}

Clip MusicIntro() {
  return Deferred("music-intro", 2.0f * kBar, false, SoundSynth::kMusicPeak, [](Buffer& b) {
    Noise noise(0x1B873593u);
    const Chord intro[2] = {kProgression[0], kProgression[3]};
    // The pads here end 0.05 s before the bar line, so nothing is cut off at the end of this
    // buffer, which doesn't wrap.
    for (int bar = 0; bar < 2; ++bar) {
      for (int note : intro[bar].notes)
        b.Add({.start = bar * kBar, .duration = kBar - 0.35f, .frequency = NoteFrequency(note), .amplitude = 0.16f,
               .wave = Wave::Triangle, .attack = 0.6f, .release = 0.3f});
      for (int i = 0; i < 8; ++i) {
        // i / 6 turns 1 for the last two eighths and lifts them another octave: the first chord
        // climbs 72, 76, 79, 72, 76, 79, 84, 88, while the amplitude grows from 0.08 to 0.22.
        const int note = intro[bar].notes[i % 3] + 12 * (1 + i / 6);
        b.Add({.start = bar * kBar + i * kBeat / 2.0f, .duration = 0.06f, .frequency = NoteFrequency(note),
               .amplitude = 0.08f + 0.02f * i, .wave = Wave::Square, .attack = 0.003f, .decay = 0.12f,
               .release = 0.12f});
      }
    }
    AddTicks(b, kBar, noise);
  });
}

}  // namespace

GameSounds SoundSynth::Synthesize() {
  GameSounds s;
  s.menuMove = Blip("menu-move", {84}, 0.06f, Wave::Triangle, 0.2f);
  s.menuSubmit = Blip("menu-submit", {76, 83}, 0.07f, Wave::Square, 0.22f);
  s.menuBack = Blip("menu-back", {79, 72}, 0.07f, Wave::Square, 0.2f);
  s.menuDenied = MenuDenied();
  s.menuShow = MenuShow();
  s.goalWhistle = GoalWhistle();
  s.kickThud = KickThud();
  s.ballBounce = BallBounce();
  s.targetHit = TargetHit();
  s.targetsCleared = TargetsCleared();
  s.matchWonFanfare = MatchWonFanfare();
  s.playerDeath = PlayerDeath();
  s.musicIntro = MusicIntro();
  s.musicLoop = MusicLoop();
  return s;
}

const GameSounds& SoundSynth::Sounds() {
  // A function-local static is built once, even when first calls come from several threads, so
  // every caller shares the same clips.
  static const GameSounds sounds = Synthesize();
  return sounds;
}
