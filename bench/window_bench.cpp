// What the game costs in a window: the processor time of a still level grid and of the
// animated main menu, under a virtual display (Xvfb) this program starts for itself, against
// the same frames headless.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_app.h"
#include "bench/spawn.h"

extern char** environ;

namespace {

using bench::temp_path;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A virtual display of its own, on the first free display number, for as long as it lives.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fd[2];
    if (pipe(fd) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, fd[0]);
    std::string number = std::to_string(fd[1]);
    std::vector<std::string> args{"Xvfb", "-displayfd",   number,      "-screen",
                                  "0",    "1080x1920x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool started = posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    close(fd[1]);
    char buf[32] = {};
    ssize_t n = started ? read(fd[0], buf, sizeof buf - 1) : 0;
    close(fd[0]);
    if (!started) pid_ = 0;
    if (n > 0) name_ = ":" + std::string(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n')));
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& name() const { return name_; }  // ":N", empty if none could start

 private:
  pid_t pid_ = 0;
  std::string name_;
};

// Runs the game in a window on the display: `before`, then `seconds` of its own loop. The
// percentage of a core the loop took (the game's whole process), or -1 when it failed.
double window_percent(const std::string& display, const std::string& before, double seconds) {
  const std::string store = temp_path("window.sqlite3");
  std::filesystem::remove(store);
  std::string path = temp_path("window.txt");
  std::ofstream(path) << before << "run " << seconds << "\nquit\n";
  std::vector<std::string> args{LOGOQUIZ_BINARY, "--size", "800x1280", "--script", path,
                                "--store",       store};
  std::vector<std::string> env_text{"DISPLAY=" + display, "LOGOQUIZ_REPORT_RUN_CPU=1"};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env_text.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  double cpu = -1;
  const bool ok = bench_support::run_reading_lines(
      args, envp.data(), true, [&](const char* line) { std::sscanf(line, "run cpu %lf", &cpu); });
  std::filesystem::remove(path);
  std::filesystem::remove(store);
  if (!ok || cpu < 0) return -1;
  return cpu / seconds * 100;
}

constexpr double kSeconds = 5;
constexpr int kRuns = 3;
const char* const kToLevelGrid =
    "run 1\ntap PlayTheGame\nrun 1\ntap Open_Game_But_1\nrun 1\ntap LvlSel_But_1\nrun 1.5\n";

// The cars set-1 level grid standing in a window: goal 0.2 % of a core at most.
void BM_WindowStillGridCpu(benchmark::State& state) {
  VirtualDisplay display;
  if (display.name().empty()) {
    state.SkipWithError("needs Xvfb, a virtual display");
    return;
  }
  std::vector<double> pct;
  for (auto _ : state)
    for (int i = 0; i < kRuns; ++i)
      pct.push_back(window_percent(display.name(), kToLevelGrid, kSeconds));
  if (std::find(pct.begin(), pct.end(), -1.0) != pct.end()) state.SkipWithError("the game failed");
  state.counters["window_pct"] = median(pct);
}
BENCHMARK(BM_WindowStillGridCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

double process_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The headless game's main menu for `seconds` of frames: one after the other, or paced at 60 a
// second as a window's are (a process that sleeps between frames finds its caches cold).
double headless_percent(double seconds, bool paced) {
  bench::QuizApp q;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double cpu0 = process_cpu_seconds();
  const int frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    q.app->step_frame();
    if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * (i + 1)));
  }
  return (process_cpu_seconds() - cpu0) / seconds * 100;
}

// The main menu, whose Play button and icons always move, in a window against the same frames
// headless: goal 1.1 times the headless figure at most.
void BM_WindowMainMenuCpu(benchmark::State& state) {
  VirtualDisplay display;
  if (display.name().empty()) {
    state.SkipWithError("needs Xvfb, a virtual display");
    return;
  }
  std::vector<double> window, headless, paced;
  for (auto _ : state)
    for (int i = 0; i < kRuns; ++i) {
      window.push_back(window_percent(display.name(), "run 1\n", kSeconds));
      headless.push_back(headless_percent(kSeconds, false));
      paced.push_back(headless_percent(kSeconds, true));
    }
  if (std::find(window.begin(), window.end(), -1.0) != window.end())
    state.SkipWithError("the game failed");
  const double w = median(window), h = median(headless), p = median(paced);
  state.counters["window_pct"] = w;
  state.counters["headless_pct"] = h;
  state.counters["headless_paced_pct"] = p;
  state.counters["ratio"] = h > 0 ? w / h : 0;
  state.counters["ratio_paced"] = p > 0 ? w / p : 0;
}
BENCHMARK(BM_WindowMainMenuCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
