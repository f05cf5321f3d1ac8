#include "frontend/match_setting_option.h"

#include "match/match_settings_holder.h"
#include "platform/log.h"

void MatchSettingOption::OnEnable() {
  MenuItem::OnEnable();
  if (const MatchSettings* settings = MatchSettingsHolder::Current()) {
    choice = settings->ballSkin;
  } else {
    engine::Log::Warning("Ball row: there are no match settings to show");
  }
  ShowChoice();
}

void MatchSettingOption::OnClick() {
  choice = choice + 1 > kLastChoice ? 0 : choice + 1;
  ShowChoice();
  if (MatchSettings* settings = MatchSettingsHolder::Current()) {
    settings->ballSkin = choice;
  } else {
    engine::Log::Warning("Ball row: there are no match settings to change");
  }
}

void MatchSettingOption::ShowChoice() {
  const bool asText = choice == kRandomKept || choice == kLastChoice;
  if (engine::UIImage* image = skinImage.Get()) {
    const bool known = choice >= 0 && choice < static_cast<int>(skinSprites.size());
    image->SetEnabled(!asText && known);
    if (known) image->sprite = skinSprites[static_cast<std::size_t>(choice)];
  }
  if (engine::UIText* text = choiceText.Get()) {
    text->SetEnabled(asText);
    if (choice == kRandomKept) {
      text->text = kRandomKeptText;
      text->fontSize = kRandomKeptSize * textUnit;
    } else if (choice == kLastChoice) {
      text->text = kRandomEachText;
      text->fontSize = kRandomEachSize * textUnit;
    }
  }
}
