#pragma once

#include <string>
#include <string_view>

#include "platform/screen.h"

/// The text form under which a resolution is stored: the width, the letter x and the height, in decimal.
class ResolutionUtil {
 public:
  static std::string ToText(const engine::Resolution& resolution);

  /// An empty text gives the screen's current resolution, with its refresh rate. Otherwise the text is split
  /// at every lower-case x; the first part is the width and the second the height, each a whole number with
  /// white space allowed around it; further parts are ignored; the refresh rate is 0. A text with no x or with
  /// a part that is not a whole number gives the current resolution too, with a log line.
  static engine::Resolution Parse(std::string_view text);
};
