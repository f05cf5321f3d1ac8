#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// What the command line asks for.
struct CommandLine {
  /// The scene to open, as registered; empty for the menu.
  std::string scene;
  bool headless = false;
  std::optional<float> seconds;
  std::optional<unsigned> seed;
  std::string screenshot;
  /// "--help": print the usage to standard output and quit.
  bool help = false;
};

/// The options, or the one line that says what is wrong with them.
struct ParsedCommandLine {
  std::optional<CommandLine> options;
  std::string error;
};

/// Reads the arguments after the program name. `sceneNames` are the scenes that exist; "--scene" matches them
/// without regard to case. Numbers are finite decimals: "--seconds" takes one of zero or more, "--seed" a whole
/// number from 0 to 4294967295; exponents, hexadecimal, "nan" and "inf" are refused.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments,
                                   std::span<const std::string> sceneNames);

/// The usage text, listing the scene names.
std::string UsageText(std::span<const std::string> sceneNames);

}  // namespace app
