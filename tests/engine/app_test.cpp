// Scenes replacing each other, drawing and capture, scripts, and the system service.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/dump.h"
#include "engine/script.h"
#include "game/font_list.h"
#include "test_app.h"

namespace {

int g_alive = 0;

struct Lives {
  explicit Lives(engine::ComponentContext& c) : ctx(c) { ++g_alive; }
  ~Lives() { --g_alive; }
  void Next() { ctx.app.load_scene("B"); }
  static void operations(engine::Operations<Lives>& ops) { ops.add("Next", &Lives::Next); }
  engine::ComponentContext ctx;
};

class AppTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_alive = 0;
    app_->components().add<Lives>("Lives");
    auto a = file("A.json"), b = file("B.json");
    std::ofstream(a) << R"({"scene": "A", "root": {"name": "RootA", "components": ["Lives"],
      "children": [{"name": "Go", "size": [800, 1280], "button": "Next",
                    "image": {"color": "#FF0000"}}]}})";
    std::ofstream(b) << R"({"scene": "B", "root": {"name": "RootB", "components": ["Lives"],
      "children": [{"name": "Blue", "size": [400, 640], "image": {"color": "#0000FF"}}]}})";
    app_->register_scene("A", a);
    app_->register_scene("B", b);
    ASSERT_TRUE(app_->load_scene_now("A"));
  }
};

TEST_F(AppTest, ALoadedSceneReplacesTheOldOneAtTheEndOfTheFrame) {
  frames(1);
  tap("Go");
  EXPECT_EQ(app_->scene()->name(), "B");
  EXPECT_EQ(g_alive, 1);  // the old scene's component is gone
  EXPECT_EQ(app_->scene()->find_any("Go"), nullptr);
}

// A program's set-up given in the options runs while the app is made, once; a scene it reads
// ahead there loads as it would.
TEST_F(AppTest, ASetUpInTheOptionsRunsOnceAsTheAppIsMade) {
  engine::Options o = app_->options();
  o.store_path = file("other.sqlite3");
  int runs = 0;
  o.set_up = [&](engine::App& a) {
    ++runs;
    a.components().add<Lives>("Lives");
    a.register_scene("B", file("B.json"));
    a.read_ahead_scene("B");
  };
  engine::App made(o);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(made.options().set_up);
  ASSERT_TRUE(made.load_first_scene());
  EXPECT_EQ(made.scene()->root().name(), "RootB");
}

// A layout read ahead gives the scene a load would give, is taken once, and is never taken
// for another scene; a fault in it is told when the scene loads.
TEST_F(AppTest, AScenesLayoutReadAheadLoadsAsItWouldAndOnlyOnce) {
  ASSERT_TRUE(app_->load_scene_now("B"));
  const auto direct = engine::dump_tree(*app_->scene());
  app_->read_ahead_scene("B");
  app_->read_ahead_scene("B");  // already on its way
  ASSERT_TRUE(app_->load_scene_now("B"));
  EXPECT_EQ(engine::dump_tree(*app_->scene()), direct);

  // Read again when it loads again: a changed file shows.
  std::ofstream(file("B.json")) << R"({"scene": "B", "root": {"name": "RootB2"}})";
  ASSERT_TRUE(app_->load_scene_now("B"));
  EXPECT_EQ(app_->scene()->root().name(), "RootB2");

  app_->read_ahead_scene("A");
  app_->read_ahead_scene("no such scene");
  ASSERT_TRUE(app_->load_scene_now("B"));
  EXPECT_EQ(app_->scene()->root().name(), "RootB2");
  ASSERT_TRUE(app_->load_scene_now("A"));
  EXPECT_NE(app_->scene()->find_any("Go"), nullptr);

  std::ofstream(file("C.json")) << R"({"scene": "C", "root": {"name": "C", "button": "Nope"}})";
  app_->register_scene("C", file("C.json"));
  app_->read_ahead_scene("C");
  EXPECT_FALSE(app_->load_scene_now("C"));
  EXPECT_EQ(app_->scene()->name(), "A");
}

// A scene whose layout fails its checks stops the game with status 1, after its errors, so
// that a broken data file never passes for a normal end; the frames and a script end alike.
TEST_F(AppTest, ASceneThatCannotLoadEndsTheGameWithAFailure) {
  std::ofstream(file("B.json")) << R"({"scene": "B", "root": {"name": "RootB", "sise": [1, 1]}})";
  frames(1);
  tap("Go");
  EXPECT_TRUE(app_->quitting());
  EXPECT_EQ(app_->scene()->name(), "A");
  EXPECT_EQ(app_->run(), 1);

  std::ofstream(file("s.txt")) << "frames 1\ntap Go\nframes 1\n";
  engine::Options o = app_->options();
  o.script = file("s.txt");
  app_.reset();  // one app at a time
  engine::App scripted(o);
  scripted.components().add<Lives>("Lives");
  scripted.register_scene("A", file("A.json"));
  scripted.register_scene("B", file("B.json"));
  EXPECT_EQ(scripted.run(), 1);
}

TEST_F(AppTest, TheFrameIsDrawnAndCapturedAsRgb) {
  ASSERT_TRUE(app_->load_scene_now("B"));
  frames(1);
  engine::Picture p = app_->read_frame();
  ASSERT_EQ(p.width, 400);
  ASSERT_EQ(p.height, 640);
  auto at = [&](int x, int y) {
    std::size_t i = (static_cast<std::size_t>(y) * 400 + static_cast<std::size_t>(x)) * 3;
    return std::array<int, 3>{p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]};
  };
  EXPECT_EQ(at(200, 320), (std::array<int, 3>{0, 0, 255}));  // the blue half-size panel
  EXPECT_EQ(at(10, 10), (std::array<int, 3>{0, 0, 0}));      // outside it

  std::string png = file("shot.png");
  ASSERT_TRUE(engine::write_png(png, p));
  std::ifstream in(png, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(bytes[19]), 400 & 0xFF);  // width, low byte
  EXPECT_EQ(static_cast<int>(bytes[25]), 2);                     // colour type RGB, no alpha
  EXPECT_FALSE(engine::write_png(file("no/such/dir/x.png"), p));
}

TEST_F(AppTest, ScriptsTapDumpAndStopAtTheFirstBadLine) {
  std::string script = file("s.txt");
  std::ofstream(script) << "# comment\nframes 2\ntap Go\ndump_tree " << file("tree.json")
                        << "\nset Answer 42\ndump_store " << file("store.json")
                        << "\nbogus 1\nquit\n";
  EXPECT_EQ(engine::run_script(*app_, script), 2);
  EXPECT_EQ(app_->scene()->name(), "B");
  std::ifstream tree(file("tree.json"));
  auto j = nlohmann::json::parse(tree);
  EXPECT_EQ(j[0]["name"], "RootB");
  EXPECT_EQ(j[1]["color"], "#0000FFFF");
  std::ifstream store(file("store.json"));
  EXPECT_EQ(nlohmann::json::parse(store)["Answer"], 42);
  EXPECT_EQ(engine::run_command(*app_, "tap Nothing"), "no shown object named \"Nothing\"");
  app_->scene()->find("Blue")->position = {800, 0};  // beside the screen, as a panel waits
  EXPECT_EQ(engine::run_command(*app_, "tap Blue"), "\"Blue\" is off screen");
}

// A key that is not UTF-8 can sit in a store file written by hand: the dump shows it escaped
// and goes on; the script's own set refuses such a key.
TEST_F(AppTest, StoreKeysThatAreNotUtf8AreEscapedOrRefused) {
  app_->prefs().set("bad\xFF\xC3key", 7);
  app_->prefs().set("Grüße", 3);
  EXPECT_EQ(engine::run_command(*app_, "dump_store " + file("store.json")), "");
  std::ifstream store(file("store.json"));
  auto j = nlohmann::json::parse(store);
  EXPECT_EQ(j["bad\\xFF\\xC3key"], 7);
  EXPECT_EQ(j["Grüße"], 3);
  EXPECT_EQ(engine::run_command(*app_, "set K\xFE 1"), "set takes a key in UTF-8 only");
  EXPECT_EQ(engine::run_command(*app_, "set K\xC3 1"), "set takes a key in UTF-8 only");
  EXPECT_EQ(app_->prefs().all().size(), 2u);
}

// Lines with counts out of range are refused with their reason instead of running for ages.
TEST_F(AppTest, ScriptLinesOutOfRangeAreRefused) {
  struct Case {
    const char* line;
    const char* error;
  };
  for (const Case& c :
       {Case{"wait 1e30", "wait needs seconds up to an hour"},
        Case{"wait -1", "wait needs seconds up to an hour"},
        Case{"run -1", "run needs seconds up to an hour"},
        Case{"run x", "run needs seconds up to an hour"},
        Case{"frames 2147483647", "frames needs a count up to an hour's"},
        Case{"swipe 0 0 1 1 1e9", "swipe needs X1 Y1 X2 Y2 SECS, SECS up to an hour"},
        Case{"set K 2147483648", "set needs KEY VALUE"}})
    EXPECT_EQ(engine::run_command(*app_, c.line), c.error) << c.line;
  const long before = app_->frame_count();
  EXPECT_EQ(engine::run_command(*app_, "wait 0.5"), "");
  EXPECT_EQ(app_->frame_count() - before, 30);
  // Headless, the program's loop runs the same fixed frames, so runs repeat exactly.
  EXPECT_EQ(engine::run_command(*app_, "run 0.5"), "");
  EXPECT_EQ(app_->frame_count() - before, 60);
}

engine::Routine AtFrameEnd(int& steps) {
  for (;;) {
    ++steps;
    co_await engine::end_of_frame();
  }
}

// The loop rests only when the last frame drew nothing and left nothing for the next: no
// touch down or waiting, no press being drawn, no routine at the end of the frame.
TEST_F(AppTest, TheLoopRestsOnlyWhenNothingIsLeftForTheNextFrame) {
  EXPECT_FALSE(app_->at_rest()) << "the first frame is still to draw";
  frames(1);
  EXPECT_FALSE(app_->at_rest()) << "it drew the scene";
  frames(1);
  EXPECT_TRUE(app_->at_rest());

  const engine::Vec2 px = app_->canvas_to_pixels({-200, 0});
  app_->inject_touch(engine::TouchPhase::Began, px);
  EXPECT_FALSE(app_->at_rest()) << "a touch waits for the next frame";
  frames(3);
  EXPECT_FALSE(app_->at_rest()) << "a touch held down";
  app_->inject_touch(engine::TouchPhase::Cancelled, px);
  frames(1);
  frames(1);
  EXPECT_TRUE(app_->at_rest());

  app_->inject_action({engine::Action::Next});
  EXPECT_FALSE(app_->at_rest()) << "an action waits for the next frame";
  frames(1);
  frames(1);
  EXPECT_TRUE(app_->at_rest());

  int steps = 0;
  app_->start_routine(AtFrameEnd(steps));
  frames(1);
  EXPECT_FALSE(app_->at_rest()) << "a routine acts after the drawing";

  ASSERT_TRUE(app_->load_scene_now("B"));
  app_->load_scene("A");
  EXPECT_FALSE(app_->at_rest()) << "a scene waits to load";
}

// Trouble with the store is told on screen, once: progress that cannot be saved, with its
// reason, and a damaged store that was moved aside and begun again.
TEST_F(AppTest, TroubleWithTheStoreIsToldOnScreen) {
  struct Case {
    const char* kind;
    std::function<void(engine::Options&)> arrange;
    std::string notice;
  };
  const Case cases[] = {
      {"another program's database",
       [&](engine::Options& o) {
         o.store_path = file("other.db");
         sqlite3* db = nullptr;
         sqlite3_open(o.store_path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE notes (body TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "Progress cannot be saved\n(the store file belongs to another program)\nWhat you play "
       "now lasts until you quit"},
      {"a damaged store, begun again",
       [&](engine::Options& o) {
         o.store_path = file("damaged.db");
         std::ofstream(o.store_path) << std::string(4096, '\x5a');
       },
       "Saved progress was damaged\nNothing could be read back from it\n(kept as "
       "damaged.db.damaged-1)"},
      {"no folder of our own for the store",
       [&](engine::Options& o) {
         o.store_path.clear();
         // The data folder is a link, which is refused.
         std::filesystem::create_directories(file("data"));
         std::filesystem::create_directory_symlink(dir_,
                                                   file("data") + "/" + engine::program_name());
         setenv("XDG_DATA_HOME", file("data").c_str(), 1);
       },
       "Progress cannot be saved\n(no folder of our own to keep progress in)\nWhat you play "
       "now lasts until you quit"},
  };
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const std::string saved_data_home = data_home ? data_home : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    engine::Options o = app_->options();
    c.arrange(o);
    testing::internal::CaptureStderr();
    {
      engine::App app(o);
      app.step_frame();
      EXPECT_EQ(app.last_notice(), c.notice);
      app.show_notice("Something else");
      for (int i = 0; i < 60; ++i) app.step_frame();
      EXPECT_EQ(app.last_notice(), "Something else") << "told once, not every frame";
    }
    testing::internal::GetCapturedStderr();
  }
  if (data_home)
    setenv("XDG_DATA_HOME", saved_data_home.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST(SystemService, HeadlessOnlyRecordsTheAddressesItWouldOpen) {
  auto sys = engine::make_headless_system();
  EXPECT_TRUE(sys->open_url("https://en.wikipedia.org/wiki/Citro%C3%ABn"));
  EXPECT_TRUE(sys->open_url("appstream:com.example.game", "https://example.com"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sys->open_url("http://example.com"));
  EXPECT_FALSE(sys->open_url("file:///etc/passwd"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(sys->requests().size(), 4u);
}

}  // namespace

namespace {

// The canvas is the program's to give: its size sets the scale, the letterbox and what a touch
// can reach.
TEST(CanvasTest, TheProgramsCanvasSetsTheScaleAndTheReach) {
  struct Case {
    engine::Vec2 canvas;
    int width, height;
    engine::Vec2 corner_px;  // the canvas's top-right corner in window pixels
  };
  const Case cases[] = {
      {{400, 400}, 200, 200, {200, 200}},
      {{400, 400}, 400, 200, {300, 200}},   // bands left and right
      {{1000, 500}, 500, 500, {500, 375}},  // bands above and below
  };
  for (const Case& c : cases) {
    auto dir = testing_support::temp_dir();
    engine::Options o;
    o.fonts = game::font_list();
    o.headless = true;
    o.canvas = c.canvas;
    o.width = c.width;
    o.height = c.height;
    o.store_path = (dir / "store.sqlite3").string();
    o.data_dir = LOGOQUIZ_DATA_DIR;
    engine::App app(o);
    const engine::Vec2 corner = app.canvas_to_pixels({c.canvas.x / 2, c.canvas.y / 2});
    EXPECT_NEAR(corner.x, c.corner_px.x, 0.01f) << c.canvas.x << "x" << c.canvas.y;
    EXPECT_NEAR(corner.y, c.corner_px.y, 0.01f) << c.canvas.x << "x" << c.canvas.y;
    std::ofstream(dir / "S.json") << R"({"scene": "S", "root": {"name": "Root",
      "children": [{"name": "Inside", "pos": [0, 0], "size": [20, 20], "image": {}},
                   {"name": "Beyond", "pos": [600, 0], "size": [20, 20], "image": {}}]}})";
    app.register_scene("S", (dir / "S.json").string());
    ASSERT_TRUE(app.load_scene_now("S"));
    EXPECT_NE(app.hit_test({0, 0}), nullptr);
    EXPECT_EQ(app.hit_test({c.canvas.x / 2 + 10, 0}), nullptr) << "beyond the canvas";
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
