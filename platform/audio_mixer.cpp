/*
 * Builds a tree of volume groups and finds them by path or by exposed parameter. The mixer owns
 * the groups and links them by raw pointers, while callers get shared pointers that hold the whole
 * mixer. Setting a volume stores a ready linear gain, and a reader multiplies the gains from a
 * group up to the master.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine {

// The path is built from name_, not from the parameter, which has already been moved from; name_
// must therefore stay declared before path_.
AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixerGroup* parent)
    : name_(std::move(name)), path_(parent ? parent->path_ + "/" + name_ : name_), parent_(parent) {}

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
  decibels_.store(decibels, std::memory_order_relaxed);
  // The power is computed here, on the setting side, so EffectiveGain only loads and multiplies.
  gain_.store(AudioMixer::DecibelsToGain(decibels), std::memory_order_relaxed);
}

// A group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01; one silent group on the way
// up makes the result 0.
float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= g->gain_.load(std::memory_order_relaxed);
  return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
  // Written as a negated comparison so that NaN also gives silence. Above it, 0 dB gives 1, 20 dB
  // gives 10, and 40 dB is capped to 10 as well.
  if (!(decibels > kSilenceDecibels)) return 0.0f;
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  std::shared_ptr<AudioMixer> mixer(new AudioMixer());
  mixer->name_ = std::move(name);
  // The master must be there before the mixer is handed out: master() and AddGroup read
  // groups_.front() without a check.
  mixer->groups_.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr));
  return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup* group) const {
  // Aliasing: the group pointer shares the mixer's ownership, so a source's output keeps the mixer alive.
  return std::shared_ptr<AudioMixerGroup>(std::const_pointer_cast<AudioMixer>(shared_from_this()), group);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::master() const { return Share(groups_.front().get()); }

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent) {
  AudioMixerGroup* parentGroup = groups_.front().get();
  if (parent) {
    // The new group stores its parent as a raw pointer, and only groups of this mixer are sure to
    // live as long as it does.
    const bool ours = std::any_of(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == parent.get(); });
    if (ours) {
      parentGroup = parent.get();
    } else {
      Log::Warning("Mixer '" + name_ + "': the parent of group '" + name + "' belongs to another mixer; using Master");
    }
  }
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), parentGroup));
  return Share(groups_.back().get());
}

namespace {
/// The whole path, or its last names after a '/'.
bool PathMatches(const std::string& full, std::string_view path) {
  if (path.empty()) return false;
  const bool whole = full == path;
  // The length test keeps the index of the '/' from going below zero. "Master/UI/Click" matches
  // "Click" and "UI/Click", but not "lick".
  const bool tail = full.size() > path.size() && full.compare(full.size() - path.size(), path.size(), path) == 0 &&
                    full[full.size() - path.size() - 1] == '/';
  return whole || tail;
}
}  // namespace

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view path) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  for (const auto& g : groups_)
    if (PathMatches(g->path(), path)) out.push_back(Share(g.get()));
  return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindFirstMatchingGroup(std::string_view path) const {
  for (const auto& g : groups_)
    if (PathMatches(g->path(), path)) return Share(g.get());
  return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group) {
  const auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == group.get(); });
  if (!group || it == groups_.end()) {
    Log::Error("Mixer '" + name_ + "': parameter '" + parameter + "' must name a group of this mixer");
    return;
  }
  exposed_.push_back({std::move(parameter), it->get()});
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  // The first entry with the name answers, so exposing a name a second time does not redirect it.
  const auto it = std::find_if(exposed_.begin(), exposed_.end(), [&](const Exposed& e) { return e.parameter == parameter; });
  if (it == exposed_.end()) {
    Log::Warning("Mixer '" + name_ + "' has no exposed parameter '" + std::string(parameter) + "'");
    return false;
  }
  // std::clamp would let NaN through, so it is refused before the volume changes.
  if (std::isnan(decibels)) {
    Log::Warning("Mixer '" + name_ + "': parameter '" + std::string(parameter) + "' was given no number");
    return false;
  }
  it->group->SetVolumeDecibels(std::clamp(decibels, kSilenceDecibels, kMaxDecibels));
  return true;
}

// An unknown name leaves `decibels` untouched and, unlike SetFloat, logs nothing. A value set as
// 35 reads back as 20, the clamped one.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  const auto it = std::find_if(exposed_.begin(), exposed_.end(), [&](const Exposed& e) { return e.parameter == parameter; });
  if (it == exposed_.end()) return false;
  decibels = it->group->volumeDecibels();
  return true;
}

}  // namespace engine
