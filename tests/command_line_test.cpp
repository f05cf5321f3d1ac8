/*
 * Feeds argument lists to the command-line parser through one helper that supplies the same three
 * scene names, and checks the result, which offers options on success and an error text on
 * refusal. Accepted input is compared field by field. Refused input and the usage text are checked
 * by searching for fragments, so the wording may change as long as the option, the value or the
 * reason stays in it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string> kScenes = {"Menu", "Match", "Targets"};

app::ParsedCommandLine Parse(std::vector<std::string_view> arguments) {
  return app::ParseCommandLine(arguments, kScenes);
}

TEST(CommandLineTest, ReadsWhatIsValid) {
  const auto none = Parse({});
  // ASSERT rather than EXPECT, because the lines below dereference options.
  ASSERT_TRUE(none.options);
  EXPECT_EQ(none.options->scene, "");
  EXPECT_FALSE(none.options->headless);
  EXPECT_FALSE(none.options->seconds);
  EXPECT_FALSE(none.options->seed);

  // 4294967295 is the largest 32-bit unsigned value; the refusals below include 4294967296, so the
  // limit is pinned from both sides.
  const auto all = Parse({"--scene", "targets", "--headless", "--seconds", "2.5", "--seed", "4294967295",
                          "--screenshot", "out.png"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_EQ(all.options->scene, "Targets") << "matched without regard to case, kept as registered";
  EXPECT_TRUE(all.options->headless);
  EXPECT_EQ(all.options->seconds, 2.5f);
  EXPECT_EQ(all.options->seed, 4294967295u);
  EXPECT_EQ(all.options->screenshot, "out.png");

  struct Case {
    std::string_view seconds;
    float value;
  };
  // Digits may be missing on one side of the point, and leading zeros do not change the base.
  // These values are exact in binary, so comparing with EXPECT_EQ is fair.
  for (const Case& c : {Case{"0", 0.0f}, Case{"120", 120.0f}, Case{".5", 0.5f}, Case{"3.", 3.0f},
                        Case{"007.25", 7.25f}}) {
    const auto parsed = Parse({"--seconds", c.seconds});
    ASSERT_TRUE(parsed.options) << c.seconds << ": " << parsed.error;
    EXPECT_EQ(parsed.options->seconds, c.value) << c.seconds;
  }
  EXPECT_TRUE(Parse({"--help"}).options->help);
  EXPECT_TRUE(Parse({"-h"}).options->help);
}

TEST(CommandLineTest, RefusesBadValuesNamingTheOptionAndTheValue) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::vector<std::string> errorHas;
  };
  // Exponents, hex and signs are refused even where the number itself would fit: 1e2 is only 100.
  // Plain digits beyond the float range, about 3.4e38, get their own message. The quotes in the
  // fragments count: ' 5' shows that the blank was not trimmed.
  const std::vector<Case> cases = {
      {{"--seconds", "nan"}, {"--seconds", "'nan'"}},
      {{"--seconds", "inf"}, {"--seconds", "'inf'"}},
      {{"--seconds", "1e40"}, {"--seconds", "'1e40'"}},
      {{"--seconds", "1e2"}, {"--seconds", "'1e2'"}},
      {{"--seconds", "0x10"}, {"--seconds", "'0x10'"}},
      {{"--seconds", "-1"}, {"--seconds", "'-1'"}},
      {{"--seconds", "+1"}, {"--seconds", "'+1'"}},
      {{"--seconds", "1.2.3"}, {"--seconds", "'1.2.3'"}},
      {{"--seconds", "."}, {"--seconds", "'.'"}},
      {{"--seconds", ""}, {"--seconds", "''"}},
      {{"--seconds", std::string_view("1000000000000000000000000000000000000000000")}, {"--seconds", "too large"}},
      {{"--seed", "nan"}, {"--seed", "'nan'"}},
      {{"--seed", "1.7"}, {"--seed", "'1.7'"}},
      {{"--seed", "-3"}, {"--seed", "'-3'"}},
      {{"--seed", "4294967296"}, {"--seed", "'4294967296'"}},
      {{"--seed", "0x10"}, {"--seed", "'0x10'"}},
      {{"--seed", " 5"}, {"--seed", "' 5'"}},
      {{"--scene", "Lobby"}, {"--scene", "'Lobby'", "Menu, Match, Targets"}},
      {{"--scene", ""}, {"--scene", "Menu, Match, Targets"}},
      {{"--seconds"}, {"--seconds", "needs a value"}},
      {{"--headless", "--scene"}, {"--scene", "needs a value"}},
      {{"--screenshot", ""}, {"--screenshot"}},
      {{"--frobnicate"}, {"'--frobnicate'"}},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Joined only to label a failure with the arguments that caused it.
    for (std::string_view a : c.arguments) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    const auto parsed = Parse(c.arguments);
    EXPECT_FALSE(parsed.options);
    for (const std::string& part : c.errorHas) EXPECT_NE(parsed.error.find(part), std::string::npos) << parsed.error;
  }
}

TEST(CommandLineTest, UsageListsTheScenes) {
  const std::string usage = app::UsageText(kScenes);
  EXPECT_NE(usage.find("Menu, Match, Targets"), std::string::npos);
  EXPECT_NE(usage.find("--help"), std::string::npos);
}

}  // namespace
