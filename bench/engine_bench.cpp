// Engine measurements: frame times of an idle and of a busy scene, the preference store, reading a
// layout, peak memory, and the time from process start to the first frame of the quiz scene.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "bench/peak_memory.h"
#include "catalogue/constants.h"
#include "engine/app.h"
#include "engine/layout.h"

extern char** environ;

namespace {

using bench::temp_path;

using Clock = std::chrono::steady_clock;

double peak_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A scene of `n` objects: rounded cards with a label each, in a grid, over a background.
std::string scene_with(int n) {
  std::string children = R"({"name": "Bg", "size": [800, 1280], "image": {"color": "#F4F6FA"}})";
  if (n > 0)
    children += R"(, {"name": "Card{i}", "repeat": {"from": 1, "to": )" + std::to_string(n) +
                R"(, "pitch": [100, 0], "columns": 8, "row_pitch": [0, -26]},
        "pos": [-350, 600], "size": [90, 22],
        "image": {"color": "#3F51B5", "shape": "rounded", "radius": 6},
        "children": [{"name": "Text{i}", "size": [80, 20],
                      "label": {"text": "Item {i}", "size": 14}}]})";
  return R"({"scene": "B", "root": {"name": "Root", "size": [800, 1280], "children": [)" +
         children + "]}}";
}

void frame_times(benchmark::State& state, int objects) {
  std::string layout = temp_path("layout.json");
  std::ofstream(layout) << scene_with(objects);
  engine::Options o = bench::game_options(temp_path("store.sqlite3"));
  engine::App app(o);
  app.register_scene("B", layout);
  app.load_scene_now("B");
  for (int i = 0; i < 30; ++i) app.step_frame();  // text textures made, caches warm
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = Clock::now();
    app.step_frame();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["peak_rss_MB"] = peak_rss_mb();
  std::filesystem::remove(layout);
  std::filesystem::remove(o.store_path);
}

void BM_IdleSceneFrame(benchmark::State& state) {
  frame_times(state, 0);
}
void BM_BusySceneFrame(benchmark::State& state) {
  frame_times(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_IdleSceneFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusySceneFrame)->Arg(400)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One write, on disk when flush() returns.
void BM_StoreSet(benchmark::State& state) {
  std::string path = temp_path("set.sqlite3");
  {
    auto prefs = engine::open_sqlite_prefs(path);
    int v = 0;
    for (auto _ : state) {
      prefs->set("GmTyp1LevelNum1", ++v);
      prefs->flush();
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_StoreSet)->Unit(benchmark::kMicrosecond);

// What a frame pays for a solved level while another program holds the store's write lock:
// the set returns and the write waits for the lock.
void BM_StoreSetWhileLocked(benchmark::State& state) {
  std::string path = temp_path("locked.sqlite3");
  {
    auto prefs = engine::open_sqlite_prefs(path);
    prefs->set("GmTyp1LevelNum1", 0);
    prefs->flush();
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    double worst = 0;
    int level = 0;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      prefs->set_bits("GmTyp1LevelNum1", 1 << (1 + level++ % 30));
      worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    state.counters["worst_ms"] = worst;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_StoreSetWhileLocked)->Unit(benchmark::kMicrosecond);

void BM_StoreGet(benchmark::State& state) {
  std::string path = temp_path("get.sqlite3");
  {
    auto prefs = engine::open_sqlite_prefs(path);
    for (int i = 1; i <= 12; ++i) prefs->set("GmTyp" + std::to_string(i) + "LevelNum1", i);
    int sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum += prefs->get("GmTyp7LevelNum1"));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_StoreGet);

// Reading the game scene's layout: the file parsed, expanded, checked and built into objects.
void BM_LoadGameSceneLayout(benchmark::State& state) {
  engine::Options o = bench::game_options(temp_path("layout-store.sqlite3"));
  engine::App app(o);
  game::register_game(app);
  const std::string file = std::string(LOGOQUIZ_DATA_DIR) + "/layouts/LogoGm_AllGms.layout.json";
  for (auto _ : state) {
    engine::LoadedLayout l = engine::load_layout(file, app.components());
    benchmark::DoNotOptimize(l.root);
  }
  std::filesystem::remove(o.store_path);
}
BENCHMARK(BM_LoadGameSceneLayout)->Unit(benchmark::kMillisecond);

// Process start to the first presented frame of the quiz scene, through the splash scene.
void BM_StartToFirstQuizFrame(benchmark::State& state) {
  std::string script = temp_path("first.txt");
  std::ofstream(script) << "frames 3\nquit\n";
  std::string store = temp_path("first.sqlite3");
  setenv("LOGOQUIZ_REPORT_FIRST_FRAME", "1", 1);
  double worst = 0;
  const std::string peak_file = bench_support::request_peak_memory_report();
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) state.SkipWithError("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::string bin = LOGOQUIZ_BINARY;
    std::vector<std::string> args{bin, "--headless", "--script", script, "--store", store};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ) != 0)
      state.SkipWithError("cannot start the game");
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[256];
    double ms = -1;
    while (f && std::fgets(line, sizeof line, f)) {
      if (std::string(line).find("first frame of LogoGm_AllGms") != std::string::npos) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        break;
      }
    }
    if (f) std::fclose(f);
    int status = 0;
    rusage child{};
    wait4(pid, &status, 0, &child);
    state.counters["game_peak_rss_MB"] = bench_support::reported_peak_memory_mb(peak_file);
    posix_spawn_file_actions_destroy(&fa);
    if (ms < 0) state.SkipWithError("the quiz scene never drew a frame");
    state.SetIterationTime(ms / 1000);
    worst = std::max(worst, ms);
  }
  state.counters["worst_ms"] = worst;
  std::filesystem::remove(script);
  std::filesystem::remove(store);
}
BENCHMARK(BM_StartToFirstQuizFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
