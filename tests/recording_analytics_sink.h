/*
 * Collects analytics events for tests: RecordedAnalytics swaps a recording sink in when
 * constructed and puts the earlier one back when destroyed. Nested scopes must therefore end in
 * reverse order.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"

/// Keeps every custom event in memory while installed; the previous sink comes back when it goes.
class RecordingAnalyticsSink : public engine::AnalyticsSink {
 public:
  struct Sent {
    std::string name;
    engine::AnalyticsValues values;

    std::vector<std::string> Keys() const {
      std::vector<std::string> keys;
      for (const auto& [key, value] : values) keys.push_back(key);
      return keys;
    }
    // Returns null when the key is absent; otherwise the pointer belongs to this event.
    const engine::AnalyticsValue* Find(std::string_view key) const {
      for (const auto& [k, value] : values)
        if (k == key) return &value;
      return nullptr;
    }
  };

  void Send(std::string_view eventName, const engine::AnalyticsValues& values) override {
    events.push_back({std::string(eventName), values});
  }

  // Keeps sending order. The pointers lead into events, so a later Send that grows the vector
  // invalidates them.
  std::vector<const Sent*> Named(std::string_view name) const {
    std::vector<const Sent*> found;
    for (const Sent& e : events)
      if (e.name == name) found.push_back(&e);
    return found;
  }

  std::vector<Sent> events;
};

/// Installs a recording sink for the scope of a test.
class RecordedAnalytics {
 public:
  // SetSink hands back the sink it replaces, which is what the destructor needs.
  RecordedAnalytics() : sink_(std::make_shared<RecordingAnalyticsSink>()) { previous_ = engine::Analytics::SetSink(sink_); }
  ~RecordedAnalytics() { engine::Analytics::SetSink(previous_); }
  // A copy would restore the previous sink a second time, possibly over a newer one.
  RecordedAnalytics(const RecordedAnalytics&) = delete;
  RecordedAnalytics& operator=(const RecordedAnalytics&) = delete;
  RecordingAnalyticsSink& operator*() const { return *sink_; }
  RecordingAnalyticsSink* operator->() const { return sink_.get(); }

 private:
  std::shared_ptr<RecordingAnalyticsSink> sink_;
  std::shared_ptr<engine::AnalyticsSink> previous_;
};
