/*
 * Plays clips on numbered voices. Game-side calls update a GameVoice record and queue plain
 * commands; the device callback applies them to a separate MixVoice and then mixes the active
 * voices into the output. The end of a playback comes back through ended_ as a generation number,
 * which VoicePlaying and Poll compare with their own. A voice has to come from AcquireVoice before
 * the other calls accept it, and Poll has to keep running so that finished voices leave its list.
 * Without a device no command is queued and Poll advances the positions itself.
 */
#include "platform/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"
#include "platform/log.h"
#include "platform/time.h"

namespace engine {
namespace {
// Per-sample smoothing of a voice's gain: about 5 ms to settle at 48 kHz, short enough to follow a fade,
// long enough that a volume step or a stop does not click.
constexpr float kGainSmoothing = 0.005f;
// The smoothing nears zero without a clear arrival, so a stopping voice counts as silent below
// this gain. From gain 1 that takes about 1840 frames, some 38 ms at 48 kHz.
constexpr float kStoppedGain = 1e-4f;
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime)
    : runtime_(runtime),
      voices_(kMaxVoices),
      ended_(new std::atomic<std::uint32_t>[kMaxVoices]),
      mixVoices_(kMaxVoices) {
  // StartVoice raises the generation before its first use, so a first playback is number 1 and the
  // initial 0 does not read as its end.
  for (int i = 0; i < kMaxVoices; ++i) ended_[static_cast<std::size_t>(i)].store(0, std::memory_order_relaxed);
  freeVoices_.reserve(kMaxVoices);
  playingVoices_.reserve(kMaxVoices);
  // Pushed in descending order because AcquireVoice takes from the back: voice 0 is handed out
  // first.
  for (int i = kMaxVoices - 1; i >= 0; --i) freeVoices_.push_back(i);
  if (!runtime_.headless()) OpenDevice();
}

AudioSystem::~AudioSystem() {
  // The device closes before any member is destroyed, since the callback reads the ring, the mix
  // voices and the retained clips.
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioSystem::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device (") + SDL_GetError() + "): the game runs silent");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kPreferredFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioSystem::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The format stays float (SDL converts if the hardware differs); rate and channel count are the device's.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (id == 0) {
    Log::Warning(std::string("No audio device (") + SDL_GetError() + "): the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens a device paused, so the rate, channel count and device_ are all set before the
  // unpause below lets the callback read them.
  frequency_ = have.freq > 0 ? have.freq : kPreferredFrequency;
  channels_ = have.channels > 0 ? have.channels : 2;
  device_ = id;
  Log::Info("Audio device open: " + std::to_string(frequency_) + " Hz, " + std::to_string(channels_) +
            " channels, driver " + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown"));
  SDL_PauseAudioDevice(device_, 0);
}

int AudioSystem::AcquireVoice() {
  if (freeVoices_.empty()) {
    if (!voicesExhaustedLogged_) {
      Log::Error("Every one of the " + std::to_string(kMaxVoices) + " audio voices is taken: further sources stay silent");
      voicesExhaustedLogged_ = true;
    }
    return -1;
  }
  const int voice = freeVoices_.back();
  freeVoices_.pop_back();
  GameVoice& v = voices_[static_cast<std::size_t>(voice)];
  v.inUse = true;
  v.playing = false;
  return voice;
}

void AudioSystem::ReleaseVoice(int voice) {
  if (!ValidVoice(voice)) return;
  // Has to come before inUse is cleared: StopVoice ignores a voice that is not in use, and the
  // mixer would play on.
  StopVoice(voice);
  voices_[static_cast<std::size_t>(voice)].inUse = false;
  freeVoices_.push_back(voice);
}

void AudioSystem::StartVoice(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
  if (!ValidVoice(voice)) return;
  GameVoice& v = voices_[static_cast<std::size_t>(voice)];
  // A new number for each playback keeps the end of the previous one from counting for this one.
  // If ended_ holds 7 and this start is 8, the voice reads as playing until the mixer stores 8.
  ++v.generation;
  v.position = 0.0f;
  v.length = clip ? clip->length() : 0.0f;
  v.pitch = settings.pitch;
  v.loop = settings.loop;
  v.playing = clip && clip->samples() > 0;
  if (!v.playing) {
    StopVoice(voice);
    return;
  }
  // A voice stopped or released and then started again before Poll ran is still in the list; the
  // flag prevents a second entry, which would advance its position twice per Poll.
  if (!v.listed) {
    v.listed = true;
    playingVoices_.push_back(voice);
  }
  if (device_ == 0) return;
  // A deferred clip is made here, on the game's thread, never inside the device's callback.
  clip->data();
  // The command carries raw pointers, so ownership is secured before it is pushed; the caller may
  // drop its own reference at once.
  Retain(clip);
  if (settings.group) Retain(settings.group);
  Command c;
  c.kind = Command::Kind::Start;
  c.voice = voice;
  c.generation = v.generation;
  c.clip = clip.get();
  c.group = settings.group.get();
  c.volume = settings.volume;
  c.pitch = settings.pitch;
  c.loop = settings.loop;
  Push(c);
}

// Pitch and loop are recorded even without a device, because PollVoice uses them for its own
// timing. The command carries no clip: Apply keeps the one the voice already has.
void AudioSystem::UpdateVoice(int voice, const VoiceSettings& settings) {
  if (!ValidVoice(voice)) return;
  GameVoice& v = voices_[static_cast<std::size_t>(voice)];
  v.pitch = settings.pitch;
  v.loop = settings.loop;
  if (device_ == 0 || !v.playing) return;
  if (settings.group) Retain(settings.group);
  Command c;
  c.kind = Command::Kind::Update;
  c.voice = voice;
  c.generation = v.generation;
  c.group = settings.group.get();
  c.volume = settings.volume;
  c.pitch = settings.pitch;
  c.loop = settings.loop;
  Push(c);
}

void AudioSystem::StopVoice(int voice) {
  if (!ValidVoice(voice)) return;
  GameVoice& v = voices_[static_cast<std::size_t>(voice)];
  // Read before the flag is cleared, so repeated stops queue a single command. A playback that
  // ended in the mixer but was not yet polled still sends one, which Apply ignores.
  const bool wasPlaying = v.playing;
  v.playing = false;
  if (device_ == 0 || !wasPlaying) return;
  Command c;
  c.kind = Command::Kind::Stop;
  c.voice = voice;
  c.generation = v.generation;
  Push(c);
}

// Compares with ended_ directly, so an end shows here before Poll has noted it. Right after
// StartVoice the answer is already true, although the mixer may not have seen the command yet.
bool AudioSystem::VoicePlaying(int voice) const {
  if (!ValidVoice(voice)) return false;
  const GameVoice& v = voices_[static_cast<std::size_t>(voice)];
  if (!v.playing) return false;
  if (device_ == 0) return true;
  return ended_[static_cast<std::size_t>(voice)].load(std::memory_order_acquire) != v.generation;
}

void AudioSystem::Poll() {
  // Push also flushes, but without a new command only this call moves the waiting ones into the
  // ring.
  if (device_ != 0) FlushOverflow();
  // Playback follows real time, not the time scale: a paused game still hears its menu sounds end.
  const float dt = Time::unscaledDeltaTime();
  // Each voice is on its own, so the order of the visits does not matter and a stopped one can be swapped out.
  for (std::size_t i = 0; i < playingVoices_.size();) {
    const int index = playingVoices_[i];
    if (PollVoice(index, dt)) {
      ++i;
      continue;
    }
    // The last entry takes this place and i stays put, so the moved entry is visited on the next
    // pass. Clearing the flag lets StartVoice list the voice again.
    voices_[static_cast<std::size_t>(index)].listed = false;
    playingVoices_[i] = playingVoices_.back();
    playingVoices_.pop_back();
  }
}

bool AudioSystem::PollVoice(int index, float unscaledDelta) {
  GameVoice& v = voices_[static_cast<std::size_t>(index)];
  if (!v.inUse || !v.playing) return false;
  if (device_ != 0) {
    if (ended_[static_cast<std::size_t>(index)].load(std::memory_order_acquire) == v.generation) v.playing = false;
    return v.playing;
  }
  // With length 2 s, pitch 1.5 and a step of 0.1 s, position 1.9 becomes 2.05: a looping voice
  // goes on at 0.05, any other ends.
  v.position += unscaledDelta * v.pitch;
  if (v.position < v.length) return true;
  if (v.loop && v.length > 0.0f) {
    v.position = std::fmod(v.position, v.length);
    return true;
  }
  v.playing = false;
  return false;
}

// Keyed by address, so replaying a clip adds no second entry. While the entry lives, the address
// cannot pass to another object.
void AudioSystem::Retain(const std::shared_ptr<const void>& asset) {
  if (asset) retained_.try_emplace(asset.get(), asset);
}

// Head and tail count up without wrapping to the ring size, so their difference is the number of
// queued commands. With head 4100 and tail 10, 4090 are waiting and the next goes into slot 4.
bool AudioSystem::TryPush(const Command& command) {
  const std::size_t head = ringHead_.load(std::memory_order_relaxed);
  const std::size_t tail = ringTail_.load(std::memory_order_acquire);
  if (head - tail >= kRingSize) return false;
  ring_[head % kRingSize] = command;
  // The release store publishes the slot written just before; stored earlier, the audio thread
  // could read a half-written command.
  ringHead_.store(head + 1, std::memory_order_release);
  return true;
}

// Stops at the first command the ring refuses and leaves it at the front, so the order holds.
void AudioSystem::FlushOverflow() {
  while (!overflow_.empty() && TryPush(overflow_.front())) overflow_.pop_front();
}

void AudioSystem::Push(const Command& command) {
  FlushOverflow();
  // Order matters (a stop must not overtake its start), so once anything waits, everything waits.
  if (!overflow_.empty() || !TryPush(command)) overflow_.push_back(command);
}

void AudioSystem::Callback(void* user, std::uint8_t* stream, int length) {
  auto* self = static_cast<AudioSystem*>(user);
  const int frameBytes = static_cast<int>(sizeof(float)) * self->channels_;
  // Mixing adds to the buffer, so it has to start as silence.
  std::memset(stream, 0, static_cast<std::size_t>(length));
  // SDL gives the length in bytes: 8192 bytes of stereo floats are 1024 frames.
  self->Mix(reinterpret_cast<float*>(stream), length / frameBytes);
}

// Runs on the audio thread, called by Mix before any voice is mixed.
void AudioSystem::Apply(const Command& c) {
  MixVoice& v = mixVoices_[static_cast<std::size_t>(c.voice)];
  switch (c.kind) {
    case Command::Kind::Start:
      v.clip = c.clip;
      v.group = c.group;
      v.position = 0.0;
      v.volume = c.volume;
      v.gain = c.volume * (c.group ? c.group->EffectiveGain() : 1.0f);  // no ramp in: keep the attack
      // Clip frames to advance per device frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device
      // steps by 0.91875.
      v.step = static_cast<double>(c.pitch) * c.clip->frequency() / frequency_;
      v.loop = c.loop;
      v.generation = c.generation;
      v.active = true;
      // A start on a voice that is still fading out would otherwise fade as well.
      v.stopping = false;
      break;
    case Command::Kind::Update:
      // Updates can still arrive after a playback has run out, until Poll notes the end; they are
      // dropped here.
      if (!v.active || v.generation != c.generation) break;
      v.group = c.group;
      v.volume = c.volume;
      v.step = static_cast<double>(c.pitch) * v.clip->frequency() / frequency_;
      v.loop = c.loop;
      break;
    case Command::Kind::Stop:
      // Only begins the fade; MixVoiceInto deactivates the voice once it is quiet.
      if (v.active && v.generation == c.generation) v.stopping = true;
      break;
  }
}

void AudioSystem::Mix(float* out, int frames) {
  for (std::size_t tail = ringTail_.load(std::memory_order_relaxed); tail != ringHead_.load(std::memory_order_acquire);) {
    Apply(ring_[tail % kRingSize]);
    // The tail moves on only after Apply has read the slot, because from then on the game thread
    // may overwrite it.
    ringTail_.store(++tail, std::memory_order_release);
  }
  for (int i = 0; i < kMaxVoices; ++i) {
    MixVoice& v = mixVoices_[static_cast<std::size_t>(i)];
    if (v.active) MixVoiceInto(v, i, out, frames);
  }
  // The last guard: whatever overlaps, the output never exceeds full scale.
  const int count = frames * channels_;
  for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  framesMixed_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

void AudioSystem::MixVoiceInto(MixVoice& v, int index, float* out, int frames) {
  const AudioClip& clip = *v.clip;
  const float* data = clip.data().data();
  const int clipFrames = clip.samples();
  const int clipChannels = clip.channels();
  // The group's gain is read once per block; the per-frame smoothing below spreads a change over
  // many frames.
  const float target = v.stopping ? 0.0f : v.volume * (v.group ? v.group->EffectiveGain() : 1.0f);
  for (int f = 0; f < frames; ++f) {
    v.gain += (target - v.gain) * kGainSmoothing;
    if (v.stopping && v.gain < kStoppedGain) {
      v.active = false;
      break;
    }
    // Linear interpolation: position 10.25 gives frame 10 plus a quarter of the way to frame 11.
    const int i0 = static_cast<int>(v.position);
    const float frac = static_cast<float>(v.position - i0);
    // The last frame blends into the first when looping, and into silence (-1) otherwise.
    const int i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.loop ? 0 : -1);
    float left = 0.0f;
    float right = 0.0f;
    for (int c = 0; c < clipChannels; ++c) {
      const float s0 = data[static_cast<std::size_t>(i0) * clipChannels + c];
      const float s1 = i1 >= 0 ? data[static_cast<std::size_t>(i1) * clipChannels + c] : 0.0f;
      (c == 0 ? left : right) = s0 + (s1 - s0) * frac;
    }
    if (clipChannels == 1) right = left;
    float* frame = out + static_cast<std::size_t>(f) * channels_;
    if (channels_ == 1) {
      frame[0] += 0.5f * (left + right) * v.gain;
    } else {
      // On a device with more than two channels the others get nothing from the voice.
      frame[0] += left * v.gain;
      frame[1] += right * v.gain;
    }
    v.position += v.step;
    if (v.position >= clipFrames) {
      if (v.loop) {
        // A remainder rather than one subtraction, because a step can be longer than a short clip:
        // in a clip of 3 frames, position 10 becomes 1.
        v.position = std::fmod(v.position, static_cast<double>(clipFrames));
      } else {
        v.active = false;
        break;
      }
    }
  }
  // Reached both after a fade-out and at the clip's end. The generation tells the game thread
  // which playback is over.
  if (!v.active) ended_[static_cast<std::size_t>(index)].store(v.generation, std::memory_order_release);
}

}  // namespace engine
