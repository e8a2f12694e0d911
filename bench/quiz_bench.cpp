// Quiz measurements: the time from the tap on a set button to the level grid's first frame,
// with the category's sheets read ahead while its set grid is shown, and the peak memory of a
// whole game played by a script.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_app.h"
#include "bench/peak_memory.h"
#include "catalogue/constants.h"
#include "engine/app.h"
#include "scenes/game.h"
#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"

extern char** environ;

namespace {

using bench::temp_path;

using Clock = std::chrono::steady_clock;

// One frame at a phone's pace: a player never sees frames faster than 60 a second.
void paced_frame(engine::App& app) {
  app.step_frame();
  std::this_thread::sleep_for(std::chrono::milliseconds(16));
}

// A tap as a finger gives it: down, held for a tenth of a second, up. Returns the duration of
// the frame of the release, in which the button acts and the new screen is first drawn.
double tap_ms(engine::App& app, const std::string& name) {
  engine::Object* o = app.scene()->find(name);
  if (!o) return -1;
  const engine::Vec2 px = app.canvas_to_pixels(app.screen_centre(*o));
  app.inject_touch(engine::TouchPhase::Began, px);
  for (int i = 0; i < 6; ++i) paced_frame(app);
  app.inject_touch(engine::TouchPhase::Ended, px);
  const auto t0 = Clock::now();
  app.step_frame();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Tap on a set button to the level grid's first frame. Each round opens a category's set grid,
// stays on it for a second (the 0.3 s slide, then a glance at the sets and their counts), taps
// a set, and goes back. The rounds visit sets of every sheet read ahead in six categories.
// With `beyond` the rounds tap cars set 5, whose sheets lie beyond the two pairs read ahead
// while set 1 is unfinished.
void SetTaps(benchmark::State& state, bool beyond) {
  engine::Options o = bench::game_options(temp_path("grid.sqlite3"));
  engine::App app(o);
  game::register_game(app);
  app.load_scene_now("LogoGm_AllGms");
  for (int i = 0; i < 30; ++i) app.step_frame();
  auto& quiz = *app.scene()->component<LogosGm_AllGmsScn_Scrpt>();

  struct Round {
    int category, set;
  };
  const std::vector<Round> rounds =
      beyond ? std::vector<Round>{{1, 5}, {2, 1}}
             : std::vector<Round>{{1, 1}, {8, 3},  {1, 3}, {12, 2}, {1, 4}, {9, 4},
                                  {2, 3}, {11, 1}, {1, 2}, {3, 1},  {8, 1}, {12, 3}};
  std::vector<double> ms;
  std::size_t k = 0;
  for (auto _ : state) {
    const Round r = rounds[k++ % rounds.size()];
    quiz.Disply_LvlSel_Scroll_View_Panel(r.category);
    for (int i = 0; i < 60; ++i) paced_frame(app);
    const double t = tap_ms(app, "LvlSel_But_" + std::to_string(r.set));
    if (t < 0 || quiz.PrsntPanelName != panel_name::kLevels) {
      state.SkipWithError("the set button did not open the level grid");
      break;
    }
    if (!beyond || r.category == 1) ms.push_back(t);
    state.SetIterationTime(t / 1000);
    for (int i = 0; i < 25; ++i) paced_frame(app);
  }
  if (!ms.empty()) {
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
  }
  std::filesystem::remove(o.store_path);
}
void BM_SetTapToLevelGridFrame(benchmark::State& state) {
  SetTaps(state, false);
}
void BM_SetTapBeyondReadAhead(benchmark::State& state) {
  SetTaps(state, true);
}
BENCHMARK(BM_SetTapToLevelGridFrame)
    ->UseManualTime()
    ->Iterations(36)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetTapBeyondReadAhead)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// The same tap with no time on the set grid: the sheets are still being read when the player
// taps, the worst a player could meet.
void BM_SetTapRightAway(benchmark::State& state) {
  engine::Options o = bench::game_options(temp_path("hurry.sqlite3"));
  std::vector<double> ms;
  int set = 1;
  for (auto _ : state) {
    state.PauseTiming();
    engine::App app(o);  // a fresh loader: nothing kept from before
    game::register_game(app);
    app.load_scene_now("LogoGm_AllGms");
    for (int i = 0; i < 30; ++i) app.step_frame();
    app.scene()->component<LogosGm_AllGmsScn_Scrpt>()->Disply_LvlSel_Scroll_View_Panel(1);
    app.step_frame();
    state.ResumeTiming();
    const double t = tap_ms(app, "LvlSel_But_" + std::to_string(set));
    set = set % 4 + 1;
    ms.push_back(t);
    state.SetIterationTime(t / 1000);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  std::filesystem::remove(o.store_path);
}
BENCHMARK(BM_SetTapRightAway)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// Peak resident memory of the game playing: from the main menu through three categories, a
// solved and a wrong level, steps both ways, help and the solution, and back to the menu.
void BM_PlayingPeakMemory(benchmark::State& state) {
  const std::string script = temp_path("play.txt");
  std::ofstream(script) << R"(frames 30
tap PlayTheGame
frames 30
tap Open_Game_But_1
frames 40
tap LvlSel_But_1
frames 30
tap Lvl_But_3
frames 30
type BMW
frames 30
swipe 250 100 -250 100 0.2
frames 40
type FORX
frames 40
key Backspace
type D
frames 20
swipe -250 100 250 100 0.2
frames 40
key Escape
frames 30
key Escape
frames 30
tap LvlSel_But_4
frames 30
tap Lvl_But_2
frames 30
tap HelpBut_ActGmPanel
frames 5
tap SolutionBut_ActGmPanel
frames 30
key Escape
frames 30
key Escape
frames 30
key Escape
frames 30
tap Open_Game_But_2
frames 40
tap LvlSel_But_3
frames 30
key Escape
frames 30
key Escape
frames 30
tap Open_Game_But_4
frames 40
tap LvlSel_But_2
frames 30
key Escape
frames 20
key Escape
frames 20
key Escape
frames 30
quit
)";
  const std::string store = temp_path("play.sqlite3");
  const std::string peak_file = bench_support::request_peak_memory_report();
  for (auto _ : state) {
    std::string bin = LOGOQUIZ_BINARY;
    std::vector<std::string> args{bin,       "--headless", "--script", script,
                                  "--store", store,        "--scene",  "LogoGm_AllGms"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, bin.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the game");
      break;
    }
    int status = 0;
    rusage child{};
    wait4(pid, &status, 0, &child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the script failed");
    state.counters["game_peak_rss_MB"] = bench_support::reported_peak_memory_mb(peak_file);
    std::filesystem::remove(store);
  }
  std::filesystem::remove(script);
}
BENCHMARK(BM_PlayingPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Peak memory of a game that plays the 30 levels of the cars set 1, one after the other,
// against its limit: the floor program's (SDL, canvas, the menu's sheets) with the pictures a
// set shows, 30 questions and 30 answers at 256 x 256 and their thumbnails on the level grid.
// Goal: 1.3 times the limit at most.
void BM_PlayingSetPeakMemory(benchmark::State& state) {
  std::string text =
      "frames 60\ntap PlayTheGame\nframes 40\ntap Open_Game_But_1\nframes 40\n"
      "tap LvlSel_But_1\nframes 40\ntap Lvl_But_1\nframes 40\n";
  for (int level = 2; level <= game::kLevelsPerSet; ++level) text += "key Right\nframes 30\n";
  const std::string script = temp_path("set.txt");
  std::ofstream(script) << text << "quit\n";
  const std::string store = temp_path("set.sqlite3");
  const std::string peak_file = bench_support::request_peak_memory_report();
  const auto peak_of = [&](std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return bench_support::reported_peak_memory_mb(peak_file);
  };
  double game = 0, floor = 0;
  for (auto _ : state) {
    std::filesystem::remove(store);
    game = peak_of({LOGOQUIZ_BINARY, "--headless", "--script", script, "--store", store});
    floor = peak_of({LOGOQUIZ_FLOOR_BINARY, "--headless", "--data", LOGOQUIZ_DATA_DIR});
    if (game < 0 || floor < 0) state.SkipWithError("a program failed");
  }
  constexpr double kPicture = 256.0 * 256 * 4, kThumbnail = 128.0 * 128 * 4;
  const double limit = floor + game::kLevelsPerSet * (2 * kPicture + kThumbnail) / (1 << 20);
  state.counters["game_peak_rss_MB"] = game;
  state.counters["limit_MB"] = limit;
  state.counters["ratio"] = limit > 0 ? game / limit : 0;
  std::filesystem::remove(store);
  std::filesystem::remove(script);
}
BENCHMARK(BM_PlayingSetPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
