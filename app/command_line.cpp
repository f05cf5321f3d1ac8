/*
 * Turns the program's arguments into a filled CommandLine or a single error line, and builds the
 * usage text. ParseCommandLine walks the arguments once from left to right and gives up at the
 * first problem, handing back no options at all. The helpers above it compare scene names, vet
 * number texts and word the errors, and keep no state between calls.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace app {
namespace {

// The size check comes first because std::equal reads as many characters from b as a has. The
// casts matter because std::tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Joined(std::span<const std::string> names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

/// Digits with at most one decimal point and at least one digit; nothing else (no sign, exponent or letters).
bool IsPlainDecimal(std::string_view text, bool allowPoint) {
  bool digit = false;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && allowPoint && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Without this flag "" and "." would pass; "5." and ".5" do pass when a point is allowed.
  return digit;
}

std::string Bad(std::string_view option, std::string_view value, std::string_view why) {
  return std::string(option) + ": '" + std::string(value) + "' " + std::string(why);
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments,
                                   std::span<const std::string> sceneNames) {
  CommandLine options;
  auto fail = [](std::string error) { return ParsedCommandLine{std::nullopt, std::move(error)}; };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    // An option whose branch reads the value must be listed here, or its value stays empty.
    const bool takesValue = option == "--scene" || option == "--seconds" || option == "--seed" || option == "--screenshot";
    std::string_view value;
    if (takesValue) {
      if (i + 1 >= arguments.size()) return fail(std::string(option) + " needs a value");
      // Moving i on keeps the value from being read as an option next. Whatever follows is taken,
      // so "--scene --headless" looks for a scene called "--headless".
      value = arguments[++i];
    }
    if (option == "--help" || option == "-h") {
      // Parsing goes on, so a bad argument after "--help" still fails the call.
      options.help = true;
    } else if (option == "--headless") {
      options.headless = true;
    } else if (option == "--scene") {
      const auto found = std::find_if(sceneNames.begin(), sceneNames.end(),
                                      [&](const std::string& name) { return SameIgnoringCase(name, value); });
      if (found == sceneNames.end())
        return fail(Bad(option, value, "is not a scene; the scenes are " + Joined(sceneNames)));
      // Keeps the registered spelling, not the typed one.
      options.scene = *found;
    } else if (option == "--seconds") {
      // Runs before from_chars, which by itself would accept "-1", "1e5" and "inf".
      if (!IsPlainDecimal(value, true)) return fail(Bad(option, value, "is not a decimal number of 0 or more"));
      double seconds = 0.0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      // Game time is a float: a number past its range would never be reached.
      if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) ||
          seconds > static_cast<double>(std::numeric_limits<float>::max()))
        return fail(Bad(option, value, "is too large"));
      options.seconds = static_cast<float>(seconds);
    } else if (option == "--seed") {
      unsigned seed = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // "12x" parses as 12 but fails the digit check; "4294967296" passes it but is out of range
      // for a 32-bit unsigned.
      if (!IsPlainDecimal(value, false) || error != std::errc() || end != value.data() + value.size())
        return fail(Bad(option, value, "is not a whole number from 0 to 4294967295"));
      options.seed = seed;
    } else if (option == "--screenshot") {
      if (value.empty()) return fail(std::string(option) + " needs a file name");
      options.screenshot = std::string(value);
    } else {
      return fail("unknown option '" + std::string(option) + "'");
    }
  }
  return ParsedCommandLine{options, {}};
}

// The option lines are written by hand, so a new branch in ParseCommandLine needs its line here
// too.
std::string UsageText(std::span<const std::string> sceneNames) {
  return "usage: goalbound [--scene NAME] [--headless] [--seconds N] [--seed N] [--screenshot FILE.png]\n"
         "  --scene NAME   open this scene instead of the menu: " +
         Joined(sceneNames) +
         "\n"
         "  --headless     no window and no sound; game time runs as fast as it can\n"
         "  --seconds N    quit after N seconds of game time\n"
         "  --seed N       seed the random source (a whole number)\n"
         "  --screenshot FILE.png\n"
         "                 save the last frame as PNG before quitting (with --seconds: after N seconds)\n"
         "  --help         show this text\n";
}

}  // namespace app
