/*
 * Turns a format string and its one argument into a finished log line. DevLog::Format makes two
 * passes, first over the line-break markers and then over the braces; FormatItem reads an item's
 * syntax and pads the result, and FormatNumber picks the digits. A format error travels up as an
 * empty optional, which Format answers by returning the text with its items unfilled. Nothing is
 * remembered between calls.
 */
#include "foundation/dev_log.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

namespace Logging {
namespace {
constexpr std::string_view kLineBreakMarker = "{nl}";
/// Widths beyond this are refused as malformed, as the formatting of the class library does.
constexpr int kMaxAlignment = 100000;
// A larger precision makes FormatNumber refuse the format, so "{0:F100}" leaves the whole line
// unformatted.
constexpr int kMaxPrecision = 99;

// The pattern must take its precision as ".*", since an int is passed ahead of the double.
// snprintf returns the length it needed without the terminator, so a text that does not fit is
// printed again into a string one longer than that.
std::string Printf(const char* pattern, int precision, double value) {
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, pattern, precision, value);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), pattern, precision, value);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

/// Fixed-point text with `precision` decimals, a midpoint rounded away from zero as the class library's
/// number formatting does (2.5 with no decimals is "3"), from digits exact enough to tell a true midpoint.
std::string RoundedFixed(double value, int precision) {
  constexpr int kGuardDigits = 25;
  // Printing straight to the wanted precision could turn 2.5 into "2", so 25 more decimals are
  // printed and the cut is made by hand. 1.005 with two decimals is stored slightly low, prints as
  // 1.00499... and gives "1.00".
  std::string digits = Printf("%.*f", precision + kGuardDigits, std::fabs(value));
  const std::size_t point = digits.find('.');
  const std::size_t cut = point + 1 + static_cast<std::size_t>(precision);
  const bool up = digits[cut] >= '5';
  digits.resize(precision == 0 ? point : cut);
  if (up) {
    // The carry runs leftwards over nines and skips the point: 9.99 with one decimal is cut to
    // "9.9", turns into "0.0" and gets a leading 1, giving "10.0".
    std::size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '.') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0) digits.insert(0, 1, '1');
    }
  }
  // The sign was dropped by fabs and comes back only if a nonzero digit is left, so -0.001 with
  // two decimals gives "0.00".
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return (value < 0 && !zero) ? "-" + digits : digits;
}

std::string GroupThousands(const std::string& fixed) {
  // The sign is stepped over, or "-123" would come out as "-,123".
  std::size_t start = fixed[0] == '-' ? 1 : 0;
  std::size_t point = fixed.find('.');
  if (point == std::string::npos) point = fixed.size();
  std::string out = fixed.substr(0, start);
  for (std::size_t i = start; i < point; ++i) {
    out += fixed[i];
    // Counts the integer digits still to come; a comma goes in wherever that is a nonzero multiple
    // of three, so "1234567.89" becomes "1,234,567.89".
    const std::size_t left = point - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out + fixed.substr(point);
}

/// Exponent texts in the class library's form: "E+003" for the E format, at least two digits for G.
std::string ScientificText(double value, int precision, char letter, int exponentDigits) {
  // printf writes at least two exponent digits, 1500 as "1.500000e+03", so the exponent is cut out
  // and brought to the asked length, "E+003" for three.
  std::string text = Printf("%.*e", precision, value);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  const char sign = text[e + 1];
  std::string digits = text.substr(e + 2);
  while (digits.size() > 1 && digits[0] == '0' && static_cast<int>(digits.size()) > exponentDigits) digits.erase(0, 1);
  while (static_cast<int>(digits.size()) < exponentDigits) digits.insert(0, 1, '0');
  return text.substr(0, e) + letter + sign + digits;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

/// One standard numeric format ("F2", "N0", "D4", "E", "X8", "P1", "G3"); nullopt when it does not apply.
std::optional<std::string> FormatNumber(const FormatArgument& argument, std::string_view formatText) {
  if (!argument.number) return argument.text;  // texts and other objects ignore the format string
  const double value = *argument.number;
  if (formatText.empty()) return argument.text;
  const char kind = formatText[0];
  // Stays -1 when no precision is given, which keeps "F" (two decimals) apart from "F0" (none).
  int precision = -1;
  if (formatText.size() > 1) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(formatText.data() + 1, formatText.data() + formatText.size(), parsed);
    if (error != std::errc() || end != formatText.data() + formatText.size() || parsed > kMaxPrecision)
      return std::nullopt;
    precision = parsed;
  }
  const bool upper = kind >= 'A' && kind <= 'Z';
  switch (kind) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      if (!std::isfinite(value)) return NonFinite(value);
      const std::string fixed = RoundedFixed(value, precision < 0 ? 2 : precision);
      return (kind == 'N' || kind == 'n') ? GroupThousands(fixed) : fixed;
    }
    case 'P':
    case 'p':
      if (!std::isfinite(value)) return NonFinite(value);
      return RoundedFixed(value * 100.0, precision < 0 ? 2 : precision) + " %";
    case 'E':
    case 'e':
      if (!std::isfinite(value)) return NonFinite(value);
      return ScientificText(value, precision < 0 ? 6 : precision, upper ? 'E' : 'e', 3);
    case 'G':
    case 'g': {
      if (precision <= 0 || !std::isfinite(value)) return argument.text;
      std::string text = Printf("%.*g", precision, value);
      if (const std::size_t e = text.find('e'); e != std::string::npos) text[e] = upper ? 'E' : 'e';
      return text;
    }
    case 'D':
    case 'd':
    case 'X':
    case 'x': {
      if (!argument.integral) return std::nullopt;  // whole-number formats refuse fractions
      const auto whole = static_cast<long long>(value);
      std::string digits;
      if (kind == 'D' || kind == 'd') {
        digits = std::to_string(whole < 0 ? -whole : whole);
      } else {
        // Negative values down to INT32_MIN are shown as 32-bit two's complement, so -1 gives
        // "FFFFFFFF" and not sixteen digits; lower ones take 64 bits.
        const auto bits = whole < 0 && whole >= INT32_MIN
                              ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(whole))
                              : static_cast<std::uint64_t>(whole);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, upper ? "%llX" : "%llx", static_cast<unsigned long long>(bits));
        digits = buffer;
      }
      while (static_cast<int>(digits.size()) < precision) digits.insert(0, 1, '0');
      // The sign goes on after the zero padding and does not count towards the precision: -5 with
      // "D3" gives "-005".
      return (whole < 0 && (kind == 'D' || kind == 'd')) ? "-" + digits : digits;
    }
    default: return std::nullopt;
  }
}

/// Reads one format item after its opening brace: "0", optional ",width", optional ":format", then "}".
std::optional<std::string> FormatItem(std::string_view text, std::size_t& i, const FormatArgument& argument) {
  auto skipSpaces = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  std::size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // Only item 0 exists: the line has one argument.
  if (i == start || text.substr(start, i - start).find_first_not_of('0') != std::string_view::npos) return std::nullopt;
  skipSpaces();
  int alignment = 0;
  if (i < text.size() && text[i] == ',') {
    ++i;
    skipSpaces();
    start = i;
    if (i < text.size() && text[i] == '-') ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // An empty number or a lone minus is an error to from_chars, so "{0,}" and "{0,-}" are
    // malformed.
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + i, alignment);
    if (error != std::errc() || end != text.data() + i || std::abs(alignment) > kMaxAlignment) return std::nullopt;
    skipSpaces();
  }
  std::string_view formatText;
  if (i < text.size() && text[i] == ':') {
    start = ++i;
    while (i < text.size() && text[i] != '}' && text[i] != '{') ++i;
    formatText = text.substr(start, i - start);
  }
  // The format text also stops at an opening brace, so a nested brace is refused here.
  if (i >= text.size() || text[i] != '}') return std::nullopt;
  // On success i stands just past the closing brace, where Format carries on.
  ++i;
  std::optional<std::string> value = FormatNumber(argument, formatText);
  if (!value) return std::nullopt;
  // The width is a minimum: "abc" in 5 columns gets two spaces, and a longer text is not cut.
  const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
  if (value->size() < width) {
    const std::string pad(width - value->size(), ' ');
    *value = alignment < 0 ? *value + pad : pad + *value;
  }
  return value;
}
}  // namespace

// The scientific form is made first because its exponent decides which form is returned. Narrowing
// to float matters: 0.1f gives "0.1", while the same value taken as a double would give
// "0.10000000149011612".
std::string FormatArgument::ShortestText(double value, bool singlePrecision) {
  if (!std::isfinite(value)) return NonFinite(value);
  char buffer[64];
  const auto result =
      singlePrecision
          ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value), std::chars_format::scientific)
          : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  // Copied out by length, since to_chars writes no terminator and the buffer is used again for the
  // fixed form.
  const std::string scientific(buffer, result.ptr);
  const std::size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  // Numbers switch to the exponent form past the type's default precision, or from 1E-05 down.
  const int limit = singlePrecision ? 7 : 15;
  // A float of 123456 has exponent 5 and stays fixed, and 10000000 has 7 and becomes "1E+07". At
  // the low end 0.0001 stays fixed and 0.00001 becomes "1E-05".
  if (exponent >= limit || exponent < -4) {
    std::string digits = scientific.substr(e + 2);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return scientific.substr(0, e) + "E" + scientific[e + 1] + digits;
  }
  const auto fixed = singlePrecision ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                                     std::chars_format::fixed)
                                     : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, fixed.ptr);
}

// Settled at build time by the macro that also decides whether DevLog::Log does anything.
bool DevLog::Enabled() {
#if defined(GOALBOUND_DEV_BUILD) && GOALBOUND_DEV_BUILD
  return true;
#else
  return false;
#endif
}

std::string DevLog::Format(std::string_view format, const FormatArgument& argument) {
  // Markers must go first, because the second pass would take "{nl}" for a malformed item and give
  // up. The argument's text is added later and not scanned again, so braces inside it are kept.
  std::string marked;
  for (std::size_t i = 0; i < format.size();) {
    if (format.substr(i, kLineBreakMarker.size()) == kLineBreakMarker) {
      marked += '\n';
      i += kLineBreakMarker.size();
    } else {
      marked += format[i++];
    }
  }
  std::string out;
  for (std::size_t i = 0; i < marked.size();) {
    const char c = marked[i];
    // Doubled braces are tested before single ones, so "{{{0}}}" with the argument 7 gives "{7}".
    if (c == '{' && i + 1 < marked.size() && marked[i + 1] == '{') {
      out += '{';
      i += 2;
    } else if (c == '}' && i + 1 < marked.size() && marked[i + 1] == '}') {
      out += '}';
      i += 2;
    } else if (c == '{') {
      ++i;
      std::optional<std::string> item = FormatItem(marked, i, argument);
      if (!item) return marked;  // malformed: keep the text as it is
      out += *item;
    } else if (c == '}') {
      // A lone closing brace is malformed too, and what was built so far is dropped.
      return marked;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

void DevLog::Write(const std::string& line) { engine::Log::Info(line); }

}  // namespace Logging
