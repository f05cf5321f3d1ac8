#include "frontend/match_setting_cycler.h"

#include <algorithm>

#include "match/match_settings_holder.h"
#include "platform/log.h"

void MatchSettingValueRow::OnEnable() {
  MenuItem::OnEnable();
  if (values.empty()) {
    engine::Log::Warning("Match options row '" + gameObject().name() + "' has no values");
    return;
  }
  MatchSettings* settings = MatchSettingsHolder::Current();
  const auto it = settings ? std::find(values.begin(), values.end(), Field(*settings)) : values.end();
  if (it != values.end()) {
    index = static_cast<int>(it - values.begin());
  } else if (defaultIndex >= 0 && defaultIndex < static_cast<int>(values.size())) {
    index = defaultIndex;
  } else {
    engine::Log::Warning("Match options row '" + gameObject().name() + "': default position " +
                         std::to_string(defaultIndex) + " is outside its values; showing the first");
    index = 0;
  }
  ShowValue();
}

void MatchSettingValueRow::OnClick() {
  if (values.empty()) return;
  index = index + 1 >= static_cast<int>(values.size()) || index < 0 ? 0 : index + 1;
  ShowValue();
  if (MatchSettings* settings = MatchSettingsHolder::Current()) {
    Field(*settings) = values[static_cast<std::size_t>(index)];
  } else {
    engine::Log::Warning("Match options row '" + gameObject().name() + "': there are no match settings to change");
  }
}

void MatchSettingValueRow::ShowValue() {
  if (engine::UIText* text = valueText.Get()) text->text = Format(values[static_cast<std::size_t>(index)]);
}

int& MatchSettingCycler::Field(MatchSettings& settings) const { return settings.roundTime; }

std::string MatchSettingCycler::Format(int value) const {
  std::string text = kFormat;
  const std::size_t at = text.find("{}");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

int& MatchSettingDisplayItem::Field(MatchSettings& settings) const { return settings.roundsToWin; }

std::string MatchSettingDisplayItem::Format(int value) const { return std::to_string(value); }
