// The benchmark program: Google Benchmark's usual run, then one line per performance target of the game
// (figure, target, met or not) from the medians of the runs that took place. `--targets_out=FILE` also
// writes those lines to FILE, tab-separated (key, figure, value, target, met, then the benchmark and the
// counter the figure comes from and the benchmark whose counter it subtracts, if any), for scripts that
// compare two builds. Targets whose benchmarks were filtered out or skipped are left out.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// Passes every run on to the usual display and keeps the counters of the runs that succeeded.
class CollectingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit CollectingReporter(benchmark::BenchmarkReporter& display) : display_(display) {}

  bool ReportContext(const Context& context) override { return display_.ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      auto& counters = (aggregate ? medians_ : samples_)[Key(run)];
      for (const auto& [name, counter] : run.counters) counters[name].push_back(counter.value);
    }
    display_.ReportRuns(runs);
  }
  void Finalize() override { display_.Finalize(); }

  /// The median of a counter over the runs of one benchmark ("BM_Name" or "BM_Name/arg:1/arg:2"), or its
  /// median aggregate when only aggregates were reported.
  std::optional<double> Median(const std::string& benchmark, const std::string& counter) const {
    for (const auto* source : {&samples_, &medians_}) {
      const auto run = source->find(benchmark);
      if (run == source->end()) continue;
      const auto values = run->second.find(counter);
      if (values == run->second.end() || values->second.empty()) continue;
      std::vector<double> sorted = values->second;
      std::sort(sorted.begin(), sorted.end());
      const std::size_t n = sorted.size();
      return n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    }
    return std::nullopt;
  }

 private:
  using Counters = std::map<std::string, std::vector<double>>;
  static std::string Key(const Run& run) {
    const auto& name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
  }

  benchmark::BenchmarkReporter& display_;
  std::map<std::string, Counters> samples_;
  std::map<std::string, Counters> medians_;
};

enum class Bound { AtMost, Below, AtLeast };

struct Target {
  const char* key;
  const char* figure;
  const char* benchmark;
  const char* counter;
  Bound bound;
  double limit;
  const char* minusBenchmark = nullptr;  // the figure is the difference of the same counter in two runs
};

constexpr const char* kPlainMatch = "BM_MatchStepVsBox2D/crates:0/inert:0";

const Target kTargets[] = {
    {"fixed_x", "fixed step / bare Box2D step (scripted match)", kPlainMatch, "fixed_x", Bound::AtMost, 1.3},
    {"frame_x_with_rays", "frame / (bare Box2D step + its rays) (scripted match)", kPlainMatch, "frame_x_with_rays",
     Bound::AtMost, 3.0},
    {"five_goal_speedup", "five-goal scripted match, times real time", "BM_FiveGoalMatch", "speedup", Bound::AtLeast,
     800.0},
    {"headless_speedup", "600 s headless match, times real time", "BM_HeadlessMatch", "speedup", Bound::AtLeast,
     1500.0},
    {"headless_process_speedup", "600 s headless match, whole process, times real time", "BM_HeadlessProcess",
     "speedup", Bound::AtLeast, 1500.0},
    {"allocs_per_frame", "heap allocations per frame (scripted match)", kPlainMatch, "allocs_per_frame", Bound::AtMost,
     0.0},
    {"steady_allocs_per_frame", "heap allocations per steady frame (headless match)", "BM_HeadlessMatch",
     "steady_allocs_per_frame", Bound::AtMost, 0.0},
    {"inert_1024_added_ns", "frame ns added by 1,024 inert components", "BM_MatchStepVsBox2D/crates:0/inert:1024",
     "frame_ns", Bound::Below, 2000.0, kPlainMatch},
    {"start_ms", "headless start to first frame, ms (spawn to exit)", "BM_HeadlessStart", "start_ms", Bound::Below,
     30.0},
    {"peak_rss_mb", "peak resident memory, 600 s headless match, MB", "BM_HeadlessProcess", "peak_rss_mb",
     Bound::AtMost, 21.0},
};

std::string TargetText(const Target& t) {
  const char* sign = t.bound == Bound::AtMost ? "<=" : t.bound == Bound::Below ? "<" : ">=";
  char text[48];
  std::snprintf(text, sizeof text, "%s %g", sign, t.limit);
  return text;
}

bool Met(const Target& t, double value) {
  switch (t.bound) {
    case Bound::AtMost: return value <= t.limit;
    case Bound::Below: return value < t.limit;
    case Bound::AtLeast: return value >= t.limit;
  }
  return false;
}

void ReportTargets(const CollectingReporter& runs, std::FILE* out, const std::string& tablePath) {
  std::ofstream table;
  if (!tablePath.empty()) {
    table.open(tablePath);
    if (!table) std::fprintf(stderr, "the targets could not be written to %s\n", tablePath.c_str());
  }
  bool any = false;
  for (const Target& t : kTargets) {
    std::optional<double> value = runs.Median(t.benchmark, t.counter);
    if (value && t.minusBenchmark) {
      const std::optional<double> base = runs.Median(t.minusBenchmark, t.counter);
      value = base ? std::optional<double>(*value - *base) : std::nullopt;
    }
    if (!value) continue;
    if (!any) std::fprintf(out, "\nTargets (medians of the runs above):\n");
    any = true;
    const bool met = Met(t, *value);
    std::fprintf(out, "  %-58s %12.4g   %-8s %s\n", t.figure, *value, TargetText(t).c_str(), met ? "met" : "NOT MET");
    if (table)
      table << t.key << '\t' << t.figure << '\t' << *value << '\t' << TargetText(t) << '\t' << (met ? "yes" : "no")
            << '\t' << t.benchmark << '\t' << t.counter << '\t' << (t.minusBenchmark ? t.minusBenchmark : "") << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kTableFlag = "--targets_out=";
  std::string tablePath;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (i > 0 && argument.starts_with(kTableFlag)) {
      tablePath = std::string(argument.substr(kTableFlag.size()));
    } else {
      arguments.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

  benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
  CollectingReporter collecting(*display);
  benchmark::RunSpecifiedBenchmarks(&collecting);
  // Beside a machine-readable display the lines go to the error stream, so that the display stays parseable.
  const bool console = dynamic_cast<benchmark::ConsoleReporter*>(display) != nullptr;
  ReportTargets(collecting, console ? stdout : stderr, tablePath);
  benchmark::Shutdown();
  return 0;
}
