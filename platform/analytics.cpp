/*
 * Passes game events to one process-wide sink, which by default is absent. The file sink turns an
 * event into a line of JSON and opens its file anew for each one, so no file stays open between
 * events. Failure to write is reported through the log and never to the caller.
 */
#include "platform/analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/file_system.h"
#include "platform/log.h"

namespace engine {
namespace {

std::shared_ptr<AnalyticsSink>& CurrentSink() {
  static std::shared_ptr<AnalyticsSink> sink;
  return sink;
}

}  // namespace

// A key added twice appears once, with its last value. Event "win" with score 3 and an unset name
// gives {"event":"win","values":{"score":3,"name":null}}.
std::string JsonLinesAnalyticsSink::Format(std::string_view eventName, const AnalyticsValues& values) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) {
    if (const int* number = std::get_if<int>(&value)) {
      fields[key] = *number;
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
      fields[key] = *text;
    } else {
      fields[key] = nullptr;
    }
  }
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = std::string(eventName);
  line["values"] = std::move(fields);
  // Invalid UTF-8 in a text is replaced rather than thrown on: an event must never stop play.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::Send(std::string_view eventName, const AnalyticsValues& values) {
  const std::string line = Format(eventName, values) + "\n";
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
  // Flushed here so that a write error shows in the stream state tested next; left to the
  // destructor, it would go unnoticed.
  if (out) out.flush();
  if (out) return;
  if (!failureReported_) {
    failureReported_ = true;
    Log::Warning("Analytics: cannot append to '" + path_.string() + "'; events are not recorded");
  }
}

void Analytics::CustomEvent(std::string_view eventName, const AnalyticsValues& values) {
  // Held by a copy, so that a sink replaced during Send lives until it returns.
  const std::shared_ptr<AnalyticsSink> sink = CurrentSink();
  if (sink) sink->Send(eventName, values);
}

std::shared_ptr<AnalyticsSink> Analytics::SetSink(std::shared_ptr<AnalyticsSink> sink) {
  // After the swap the parameter holds the previous sink, which the caller receives and may put
  // back later.
  std::swap(CurrentSink(), sink);
  return sink;
}

AnalyticsSink* Analytics::Sink() { return CurrentSink().get(); }

std::shared_ptr<AnalyticsSink> Analytics::MakeDataFolderSink() {
  return std::make_shared<JsonLinesAnalyticsSink>(PersistentDataPath() / kFileName);
}

}  // namespace engine
