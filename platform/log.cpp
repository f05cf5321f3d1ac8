/*
 * Hands each log line to the registered sinks, or prints it to standard error when there are none
 * and quiet is off. The sink list, the id counter and the quiet flag are shared by the whole
 * process. LogCapture is itself a sink, registered for exactly as long as it lives.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

// Built on first use, so a sink can be added even while other static objects are still being
// constructed.
std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}

int nextSinkId = 1;
bool quiet = false;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  auto& sinks = Sinks();
  if (sinks.empty()) {
    // A string_view need not end in a null character, so the length is passed along.
    if (!quiet) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
    return;
  }
  const auto snapshot = sinks;  // a sink may remove itself
  for (const auto& entry : snapshot) entry.sink(level, line);
}

int Log::AddSink(Sink sink) {
  const int id = nextSinkId++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

// An id that is not registered matches nothing and leaves the list as it is.
void Log::RemoveSink(int id) {
  auto& sinks = Sinks();
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
              sinks.end());
}

void Log::SetQuiet(bool q) { quiet = q; }

LogCapture::LogCapture() {
  sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine
