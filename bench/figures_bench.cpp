// The figures that cost is judged by, each beside the floor program's where it has one: start to
// the first menu frame, CPU per frame of the idle main menu and of an idle level grid, the peak
// memory after the set-1 grid of every category, and the tap on a set to the level grid's
// first frame in every category. All headless; quote the medians of several runs.
#include <benchmark/benchmark.h>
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
#include "bench/peak_memory.h"
#include "bench/spawn.h"
#include "catalogue/constants.h"
#include "engine/app.h"
#include "scenes/game.h"
#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"

extern char** environ;

namespace {

using bench::QuizApp;
using bench::temp_path;

using Clock = std::chrono::steady_clock;
constexpr int kCategories = 12;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Starts a program and returns the milliseconds until it prints a line containing `marker`,
// or -1. Its peak memory, when it reports one, lands in `peak_mb`.
double ms_to_marker(std::vector<std::string> args, const std::string& marker, double& peak_mb) {
  const std::string peak_file = bench_support::request_peak_memory_report();
  double ms = -1;
  const auto t0 = Clock::now();
  const bool ok = bench_support::run_reading_lines(args, nullptr, false, [&](const char* line) {
    if (ms < 0 && std::string(line).find(marker) != std::string::npos)
      ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  });
  peak_mb = bench_support::reported_peak_memory_mb(peak_file);
  if (!ok) return -1;
  return ms;
}

// Process start to the first frame of the menu, against the floor program; warm runs, taken in
// turn so that a drift of the machine's speed touches both alike. `size` is the window's: a
// landscape one starts in the wide layout.
void start_vs_floor(benchmark::State& state, const std::string& size) {
  const std::string script = temp_path("start.txt");
  const std::string store = temp_path("start.sqlite3");
  std::ofstream(script) << "frames 3\nquit\n";
  setenv("LOGOQUIZ_REPORT_FIRST_FRAME", "1", 1);
  std::vector<std::string> game{LOGOQUIZ_BINARY, "--headless", "--script",
                                script,          "--store",    store};
  if (!size.empty()) game.insert(game.end(), {"--size", size});
  const std::vector<std::string> floor{LOGOQUIZ_FLOOR_BINARY, "--headless", "--data",
                                       LOGOQUIZ_DATA_DIR};
  double peak = 0;
  ms_to_marker(game, "first frame of LogoGm_AllGms", peak);  // warm the file cache
  ms_to_marker(floor, "first frame of floor", peak);
  std::vector<double> g, f, ratios;
  for (auto _ : state) {
    const double a = ms_to_marker(game, "first frame of LogoGm_AllGms", peak);
    const double b = ms_to_marker(floor, "first frame of floor", peak);
    if (a < 0 || b < 0) {
      state.SkipWithError("a program did not draw its first frame");
      break;
    }
    g.push_back(a);
    f.push_back(b);
    ratios.push_back(a / b);
    state.SetIterationTime(a / 1000);
  }
  state.counters["game_ms"] = median(g);
  state.counters["floor_ms"] = median(f);
  state.counters["ratio"] = median(ratios);
  std::filesystem::remove(script);
  std::filesystem::remove(store);
}
void BM_StartVsFloor(benchmark::State& state) {
  start_vs_floor(state, "");
}
BENCHMARK(BM_StartVsFloor)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);
// The same in a 1280 x 720 window, the wide layout's.
void BM_StartVsFloorWide(benchmark::State& state) {
  start_vs_floor(state, "1280x720");
}
BENCHMARK(BM_StartVsFloorWide)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// CPU time of the whole process per frame (the decoder thread too) while the screen stands.
void cpu_per_frame(benchmark::State& state, QuizApp& q) {
  std::vector<double> ms;
  for (auto _ : state) {
    const double t0 = process_cpu_ms();
    q.app->step_frame();
    ms.push_back(process_cpu_ms() - t0);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
}

// The main menu with nothing touched: only its own animations run.
void BM_MainMenuIdleFrameCpu(benchmark::State& state) {
  QuizApp q;
  cpu_per_frame(state, q);
}
BENCHMARK(BM_MainMenuIdleFrameCpu)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// The same in a 1280 x 720 window, the wide layout's.
void BM_MainMenuIdleFrameCpuWide(benchmark::State& state) {
  QuizApp q;
  q.app->resize_window(1280, 720);
  q.frames(60);
  cpu_per_frame(state, q);
}
BENCHMARK(BM_MainMenuIdleFrameCpuWide)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// The cars set-1 level grid once its slide has ended; in a 1280 x 720 window with `wide`.
void level_grid_idle(benchmark::State& state, bool wide) {
  QuizApp q;
  if (wide) q.app->resize_window(1280, 720);
  q.quiz->Disply_LvlSel_Scroll_View_Panel(1);
  q.frames(60);
  q.quiz->Disply_LvlButtons_Scroll_View_Panel(1);
  q.frames(60);
  cpu_per_frame(state, q);
}
void BM_LevelGridIdleFrameCpu(benchmark::State& state) {
  level_grid_idle(state, false);
}
BENCHMARK(BM_LevelGridIdleFrameCpu)->Iterations(1200)->Unit(benchmark::kMicrosecond);
void BM_LevelGridIdleFrameCpuWide(benchmark::State& state) {
  level_grid_idle(state, true);
}
BENCHMARK(BM_LevelGridIdleFrameCpuWide)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// The peak memory of a game that has shown the set-1 grid of every category, against the
// floor program's. The game runs in a child process of its own (this program again, with
// --visit-grids), so that nothing of this process counts.
void BM_PeakMemoryAfterEveryGrid(benchmark::State& state) {
  double game_mb = 0, floor_mb = 0;
  for (auto _ : state) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
      state.SkipWithError("cannot find this program");
      break;
    }
    self[n] = 0;
    if (ms_to_marker({self, "--visit-grids"}, "grids visited", game_mb) < 0 ||
        ms_to_marker({LOGOQUIZ_FLOOR_BINARY, "--headless", "--data", LOGOQUIZ_DATA_DIR},
                     "first frame of floor", floor_mb) < 0) {
      state.SkipWithError("a program failed");
      break;
    }
  }
  state.counters["game_MB"] = game_mb;
  state.counters["floor_MB"] = floor_mb;
  state.counters["ratio"] = floor_mb > 0 ? game_mb / floor_mb : 0;
}
BENCHMARK(BM_PeakMemoryAfterEveryGrid)->Iterations(1)->Unit(benchmark::kMillisecond);

int visit_grids() {
  QuizApp q;
  for (int c = 1; c <= kCategories; ++c) {
    q.quiz->Disply_LvlSel_Scroll_View_Panel(c);
    q.frames(40);
    q.quiz->Disply_LvlButtons_Scroll_View_Panel(1);
    q.frames(40);
    q.quiz->Disply_LvlSel_Scroll_View_Panel(c);
    q.frames(20);
  }
  std::printf("grids visited\n");
  std::fflush(stdout);
  q.app.reset();
  std::ifstream status("/proc/self/status");
  if (const char* out = std::getenv("LOGOQUIZ_PEAK_MEMORY_FILE"))
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) std::ofstream(out) << std::stol(line.substr(6)) << "\n";
  return 0;
}

// A tap as a finger gives it, at a phone's pace; returns the milliseconds of the release's
// frame, in which the set button acts and the level grid is first drawn.
double tap_ms(engine::App& app, const std::string& name) {
  engine::Object* o = app.scene()->find(name);
  if (!o) return -1;
  const engine::Vec2 px = app.canvas_to_pixels(app.screen_centre(*o));
  app.inject_touch(engine::TouchPhase::Began, px);
  for (int i = 0; i < 6; ++i) {
    app.step_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  app.inject_touch(engine::TouchPhase::Ended, px);
  const auto t0 = Clock::now();
  app.step_frame();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Set 1 of every category, after a second on its set grid (`glance`) or right away in a fresh
// game; the worst category over the rounds.
void set_taps(benchmark::State& state, bool glance) {
  std::vector<double> worst(kCategories + 1, 0.0);
  auto q = std::make_unique<QuizApp>();
  for (auto _ : state) {
    for (int c = 1; c <= kCategories; ++c) {
      if (!glance) {
        q.reset();  // a fresh loader: nothing kept from before
        q = std::make_unique<QuizApp>();
      }
      q->quiz->Disply_LvlSel_Scroll_View_Panel(c);
      // Right away: only the slide's frames, unpaced, before the finger goes down.
      for (int i = 0; i < (glance ? 60 : 20); ++i) {
        q->app->step_frame();
        if (glance) std::this_thread::sleep_for(std::chrono::milliseconds(16));
      }
      const double t = tap_ms(*q->app, "LvlSel_But_1");
      if (t < 0 || q->quiz->PrsntPanelName != panel_name::kLevels) {
        state.SkipWithError(
            ("the set button of category " + std::to_string(c) + " did not open the level grid")
                .c_str());
        return;
      }
      worst[static_cast<std::size_t>(c)] = std::max(worst[static_cast<std::size_t>(c)], t);
      q->frames(25);
    }
  }
  double all = 0;
  int which = 1;
  for (int c = 1; c <= kCategories; ++c)
    if (worst[static_cast<std::size_t>(c)] > all)
      all = worst[static_cast<std::size_t>(c)], which = c;
  state.counters["worst_ms"] = all;
  state.counters["worst_category"] = which;
}
void BM_SetTapEveryCategory(benchmark::State& state) {
  set_taps(state, true);
}
void BM_SetTapEveryCategoryRightAway(benchmark::State& state) {
  set_taps(state, false);
}
BENCHMARK(BM_SetTapEveryCategory)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetTapEveryCategoryRightAway)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--visit-grids") return visit_grids();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
