#pragma once

#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace Logging {

class DevLog {
 public:
  /// In development builds: replaces the line-break marker "{nl}", substitutes the argument for "{0}" and
  /// writes one information line. Release builds return at once and format nothing.
  template <typename T>
  static void Log(std::string_view format, const T& argument) {
#if defined(GOALBOUND_DEV_BUILD) && GOALBOUND_DEV_BUILD
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << argument;
    Write(Format(format, text.str()));
#else
    (void)format;
    (void)argument;
#endif
  }

  /// Composite formatting with one argument: "{0}" is the argument, "{{" and "}}" are braces. A malformed
  /// format is written as it stands rather than failing.
  static std::string Format(std::string_view format, std::string_view argument);
  static bool Enabled();

 private:
  static void Write(const std::string& line);
};

}  // namespace Logging
