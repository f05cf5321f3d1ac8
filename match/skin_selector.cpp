/*
 * Decides which ball prefab each spawn gets. The setting is read once, by Start or by the first
 * GetPrefab, whichever comes first. A second read would undo a kept random draw, because that draw
 * is stored over the setting in skinChoice.
 */
#include "match/skin_selector.h"

#include <string>

#include "foundation/random_util.h"
#include "match/kickable_body.h"
#include "match/match_settings_holder.h"
#include "platform/game_object.h"
#include "platform/log.h"

void SkinSelector::Start() {
  if (!choiceRead_) ReadChoice();
}

void SkinSelector::ReadChoice() {
  // Set before the early return, so a missing settings object also counts as read: the warning
  // comes once and the first skin stays.
  choiceRead_ = true;
  const MatchSettings* settings = MatchSettingsHolder::Current();
  if (!settings) {
    engine::Log::Warning("SkinSelector on '" + gameObject().name() + "': no match settings; the first ball skin is used");
    skinChoice = 0;
    return;
  }
  skinChoice = settings->ballSkin;
  if (skinChoice < 0 || skinChoice > kRandomEachSpawn) {
    engine::Log::Error("SkinSelector on '" + gameObject().name() + "': ball skin choice " + std::to_string(skinChoice) +
                       " is not in 0..6; the first ball skin is used");
    skinChoice = 0;
  }
}

const engine::Prefab& SkinSelector::GetPrefab() {
  // The round manager's Intro spawn can come before this spawner's Start; it should show the chosen skin too.
  if (!choiceRead_) ReadChoice();
  if (skins.empty()) {
    engine::Log::Error("SkinSelector on '" + gameObject().name() + "' has no ball skins");
    return RoundObjectSpawner::GetPrefab();
  }
  const int last = static_cast<int>(skins.size()) - 1;
  if (skinChoice < kRandomKept) return SkinAt(skinChoice);
  // A draw of 3 overwrites the choice 5, so the next call takes the branch above and returns skin
  // 3 again. Choice 6 is left in place and draws on each call.
  if (skinChoice == kRandomKept) {
    skinChoice = RandomUtil::RangeNoRepeat(0, last);
    return SkinAt(skinChoice);
  }
  return SkinAt(RandomUtil::RangeNoRepeat(0, last));
}

// Needs a non-empty list, which GetPrefab checks first, because the fallback is the front element.
// With three skins, choice 4 gives skin 0.
const engine::Prefab& SkinSelector::SkinAt(int index) {
  if (index < 0 || index >= static_cast<int>(skins.size()) || !skins[static_cast<std::size_t>(index)]) {
    engine::Log::Error("SkinSelector on '" + gameObject().name() + "' has no ball skin " + std::to_string(index) +
                       "; the first one is used");
    return skins.front();
  }
  return skins[static_cast<std::size_t>(index)];
}

void SkinSelector::PlayEntrance() {
  engine::GameObject* ball = SpawnedObject();
  KickableBody* body = ball ? ball->GetComponent<KickableBody>() : nullptr;
  if (!body) return;
  body->OnCountdownChanged(0);
}
