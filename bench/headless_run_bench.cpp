// The game's own executable run headless as a player would start it, in a child process:
//
// HeadlessStart: `goalbound --headless --scene Match --seconds <one frame>`, from the spawn to the exit of
// the child (so start-up, the first frame and the shut-down). start_ms is the median of the iterations,
// start_min_ms the quickest.
//
// HeadlessProcess: `goalbound --headless --scene Match --seconds 600`, the whole process: wall_s, speedup
// (game seconds per wall second) and peak_rss_mb, the child's peak resident memory (getrusage's maxrss,
// in millions of bytes).
//
// The executable is the one this build made (its path is compiled in); without it both are skipped. The
// child gets the dummy video and audio drivers and a data folder of its own, removed afterwards.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

#ifdef GOALBOUND_GAME_EXECUTABLE
constexpr const char* kGameExecutable = GOALBOUND_GAME_EXECUTABLE;
#else
constexpr const char* kGameExecutable = "";
#endif

constexpr const char* kOneFrame = "0.0167";  // one frame at the headless 60 frames a second
constexpr const char* kLongRun = "600";      // seconds of game time
constexpr double kLongRunSeconds = 600.0;

struct ChildRun {
  bool ok = false;
  std::string error;
  double wallSeconds = 0.0;
  long maxRssKilobytes = 0;
};

/// The environment of this process with the game's headless settings laid over it.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& dataDir) {
  const std::vector<std::pair<std::string_view, std::string>> overrides = {
      {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"GOALBOUND_DATA_DIR", dataDir.string()}};
  std::vector<std::string> out;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view line(*entry);
    const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) {
      return line.size() > o.first.size() && line.starts_with(o.first) && line[o.first.size()] == '=';
    });
    if (!replaced) out.emplace_back(line);
  }
  for (const auto& [name, value] : overrides) out.push_back(std::string(name) + "=" + value);
  return out;
}

/// Runs the game with `arguments`, its output thrown away, and waits for it.
ChildRun RunGame(const std::vector<std::string>& arguments) {
  ChildRun run;
  std::error_code ec;
  if (!*kGameExecutable || !std::filesystem::is_regular_file(kGameExecutable, ec)) {
    run.error = std::string("the game executable was not found (") + (*kGameExecutable ? kGameExecutable : "no path") +
                "): build the goalbound target";
    return run;
  }
  std::string dataTemplate = (std::filesystem::temp_directory_path(ec) / "goalbound-bench-XXXXXX").string();
  if (!mkdtemp(dataTemplate.data())) {
    run.error = std::string("no data folder could be made: ") + std::strerror(errno);
    return run;
  }
  const std::filesystem::path dataDir = dataTemplate;

  std::vector<std::string> argumentStrings = {kGameExecutable};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argumentStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environmentStrings = ChildEnvironment(dataDir);
  std::vector<char*> envp;
  for (std::string& e : environmentStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  const auto begin = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, kGameExecutable, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.error = std::string("the game could not be started: ") + std::strerror(spawned);
  } else {
    int status = 0;
    rusage usage{};
    pid_t waited = 0;
    do {
      waited = wait4(child, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.maxRssKilobytes = usage.ru_maxrss;
    if (waited != child) {
      run.error = std::string("waiting for the game failed: ") + std::strerror(errno);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      run.error = "the game did not exit cleanly (status " + std::to_string(status) + ")";
    } else {
      run.ok = true;
    }
  }
  std::filesystem::remove_all(dataDir, ec);
  return run;
}

void BM_HeadlessStart(benchmark::State& state) {
  std::vector<double> seconds;
  for (auto _ : state) {
    const ChildRun run = RunGame({"--headless", "--scene", "Match", "--seconds", kOneFrame});
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    seconds.push_back(run.wallSeconds);
  }
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  const std::size_t n = seconds.size();
  const double median = n % 2 ? seconds[n / 2] : 0.5 * (seconds[n / 2 - 1] + seconds[n / 2]);
  state.counters["start_ms"] = median * 1e3;
  state.counters["start_min_ms"] = seconds.front() * 1e3;
}
BENCHMARK(BM_HeadlessStart)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_HeadlessProcess(benchmark::State& state) {
  for (auto _ : state) {
    const ChildRun run = RunGame({"--headless", "--scene", "Match", "--seconds", kLongRun});
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    state.counters["wall_s"] = run.wallSeconds;
    state.counters["speedup"] = kLongRunSeconds / run.wallSeconds;
    state.counters["peak_rss_mb"] = static_cast<double>(run.maxRssKilobytes) * 1024.0 / 1e6;
  }
}
BENCHMARK(BM_HeadlessProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
