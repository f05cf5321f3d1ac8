#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One value of a custom event: a number, a text, or nothing (a text that was never set).
using AnalyticsValue = std::variant<std::monostate, int, std::string>;
/// The values of a custom event, in the order they were added.
using AnalyticsValues = std::vector<std::pair<std::string, AnalyticsValue>>;

/// Where custom events go. Nothing the game sends leaves the machine.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Send(std::string_view eventName, const AnalyticsValues& values) = 0;
};

/// Appends each event as one JSON object on its own line: {"event": name, "values": {key: value, ...}},
/// keys in the order the event added them. A write that fails is logged once; later events are still tried.
class JsonLinesAnalyticsSink : public AnalyticsSink {
 public:
  explicit JsonLinesAnalyticsSink(std::filesystem::path path) : path_(std::move(path)) {}
  void Send(std::string_view eventName, const AnalyticsValues& values) override;
  const std::filesystem::path& path() const { return path_; }
  /// The line Send writes for this event, without the line break.
  static std::string Format(std::string_view eventName, const AnalyticsValues& values);

 private:
  std::filesystem::path path_;
  bool failureReported_ = false;
};

/// The game's custom events. Without an installed sink, events are dropped.
class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  static void CustomEvent(std::string_view eventName, const AnalyticsValues& values);
  /// Replaces the sink (null drops events from now on) and returns the one it replaced.
  static std::shared_ptr<AnalyticsSink> SetSink(std::shared_ptr<AnalyticsSink> sink);
  static AnalyticsSink* Sink();
  /// The game's own sink: `analytics.jsonl` in the data folder.
  static std::shared_ptr<AnalyticsSink> MakeDataFolderSink();
};

}  // namespace engine
