#pragma once

#include <string>
#include <vector>

#include "frontend/menu_item.h"
#include "platform/object.h"
#include "platform/ui_text.h"

class MatchSettings;

/// A match options row over a list of whole numbers: it shows the current setting's place in `values`
/// (or `defaultIndex` when the setting is not among them) each time it is enabled, without writing it, and
/// a click steps to the next value, from the last back to the first, and writes it to the match settings.
class MatchSettingValueRow : public MenuItem {
 public:
  std::vector<int> values;
  int defaultIndex = 0;
  engine::Handle<engine::UIText> valueText;
  int index = 0;

  void OnEnable() override;
  void OnClick() override;

 protected:
  /// The settings field the row edits.
  virtual int& Field(MatchSettings& settings) const = 0;
  virtual std::string Format(int value) const = 0;

 private:
  void ShowValue();
};

/// The round time, in seconds.
class MatchSettingCycler : public MatchSettingValueRow {
 public:
  /// `{}` stands for the number of seconds.
  static constexpr const char* kFormat = "{} s";

 protected:
  int& Field(MatchSettings& settings) const override;
  std::string Format(int value) const override;
};

/// The rounds a team must win, as a plain number.
class MatchSettingDisplayItem : public MatchSettingValueRow {
 protected:
  int& Field(MatchSettings& settings) const override;
  std::string Format(int value) const override;
};
