/*
 * Sends events through the analytics sinks and reads back the file, the log or the formatted line.
 * The sink is shared by the whole process, so the test that replaces it puts the previous one
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/file_system.h"
#include "platform/log.h"
#include "test_data_folder.h"

namespace {

// Lines come back without their line ends; a file that can't be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsTest, TheGameSinkAppendsOneOrderedObjectPerLineToTheDataFolder) {
  TestDataFolder folder("analytics");
  auto sink = engine::Analytics::MakeDataFolderSink();
  const auto previous = engine::Analytics::SetSink(sink);
  engine::Analytics::CustomEvent("sceneLoad", {{"scene", std::string("Match")},
                                               {"ballSkin", 6},
                                               {"version", std::monostate{}}});
  // Texts are escaped by the JSON writer, not by hand; keys keep the order they were added in.
  engine::Analytics::CustomEvent("matchResult", {{"winner", std::string("Team \"2\"\n")}, {"a", 1}});
  // Restored before the last event, which therefore must not reach the file: three events are
  // sent, two lines expected.
  engine::Analytics::SetSink(previous);
  engine::Analytics::CustomEvent("dropped", {});

  const auto lines = Lines(folder.path() / engine::Analytics::kFileName);
  // Stops the test here on a wrong count, since the lines are indexed below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"event":"sceneLoad","values":{"scene":"Match","ballSkin":6,"version":null}})");
  EXPECT_EQ(lines[1], R"({"event":"matchResult","values":{"winner":"Team \"2\"\n","a":1}})");
}

TEST(AnalyticsTest, AFailedWriteIsLoggedOnceAndPlayGoesOn) {
  TestDataFolder folder("analytics-fail");
  // A folder where the file should be: every append fails.
  const auto blocked = folder.path() / "blocked";
  std::filesystem::create_directories(blocked);
  engine::JsonLinesAnalyticsSink sink(blocked);
  engine::LogCapture log;
  // Three failing sends must leave one log line, so a full disk can't flood the log.
  for (int i = 0; i < 3; ++i) sink.Send("sceneLoad", {{"n", i}});
  EXPECT_EQ(log.Count("Analytics: cannot append"), 1);
}

TEST(AnalyticsTest, InvalidTextIsReplacedRatherThanThrown) {
  // The byte 0xFF never occurs in valid UTF-8. Only the text before it is checked, which leaves
  // the form of the replacement open.
  const std::string line = engine::JsonLinesAnalyticsSink::Format("e", {{"k", std::string("bad \xff byte")}});
  EXPECT_NE(line.find("\"k\":\"bad "), std::string::npos) << line;
}

}  // namespace
