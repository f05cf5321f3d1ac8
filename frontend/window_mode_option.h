#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "foundation/enum_extensions.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/screen.h"
#include "platform/ui_text.h"

template <>
struct EnumValues<engine::FullScreenMode> {
  static constexpr std::array values{engine::FullScreenMode::ExclusiveFullScreen,
                                     engine::FullScreenMode::FullScreenWindow, engine::FullScreenMode::MaximizedWindow,
                                     engine::FullScreenMode::Windowed};
};

/// The choice of window mode on the settings page. Stepping passes over the skipped modes, so by default the
/// row offers exclusive full screen and a window; a stored skipped mode is still shown as it is.
class WindowModeOption : public engine::Component {
 public:
  engine::Handle<engine::UIText> label;
  engine::FullScreenMode mode = engine::FullScreenMode::ExclusiveFullScreen;
  std::map<engine::FullScreenMode, std::string> modeLabels;
  std::vector<engine::FullScreenMode> skippedModes;

  WindowModeOption();

  /// Starts from the stored mode (exclusive full screen when nothing usable is stored).
  void OnEnable() override;
  void UpdateLabel();
  void Next();
  void Previous();
  engine::FullScreenMode Mode() const { return mode; }

 private:
  template <typename StepFn>
  void Step(StepFn step);
};
