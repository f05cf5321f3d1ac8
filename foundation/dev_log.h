#pragma once

#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Logging {

/// The one argument of a development log line: its default text and, for numbers, the value that numeric
/// format strings such as "F2" work on.
struct FormatArgument {
  std::string text;
  std::optional<double> number;
  bool integral = false;

  template <typename T>
  static FormatArgument From(const T& value) {
    FormatArgument argument;
    if constexpr (std::is_same_v<T, bool>) {
      argument.text = value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
      argument.text = std::to_string(value);
      argument.number = static_cast<double>(value);
      argument.integral = true;
    } else if constexpr (std::is_floating_point_v<T>) {
      argument.text = ShortestText(static_cast<double>(value), std::is_same_v<T, float>);
      argument.number = static_cast<double>(value);
    } else {
      std::ostringstream text;
      text.imbue(std::locale::classic());
      text << value;
      argument.text = text.str();
    }
    return argument;
  }

  /// The shortest text that reads back as the same value ("0.5", "1E+20", "1E-05", "NaN"), as numbers print by
  /// default.
  static std::string ShortestText(double value, bool singlePrecision);
};

class DevLog {
 public:
  /// In development builds: replaces the line-break marker "{nl}", formats the argument as item 0 and
  /// writes one information line. Release builds return at once and format nothing.
  template <typename T>
  static void Log(std::string_view format, const T& argument) {
#if defined(GOALBOUND_DEV_BUILD) && GOALBOUND_DEV_BUILD
    Write(Format(format, FormatArgument::From(argument)));
#else
    (void)format;
    (void)argument;
#endif
  }

  /// Composite formatting with one argument: "{0}", "{0,5}" (right-aligned in 5 columns; negative widths align
  /// left), "{0:F2}" and the other standard numeric formats (F, N, D, E, G, X, P) with their precision, and
  /// "{{" and "}}" for braces. Invariant culture. A malformed format is written as it stands (after the
  /// line-break marker) rather than failing.
  static std::string Format(std::string_view format, const FormatArgument& argument);
  static std::string Format(std::string_view format, std::string_view argument) {
    return Format(format, FormatArgument{std::string(argument), std::nullopt, false});
  }
  static bool Enabled();

 private:
  static void Write(const std::string& line);
};

}  // namespace Logging
