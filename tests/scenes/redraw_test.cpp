// Frames drawn again only where something changed must match, pixel for pixel, frames drawn
// whole: two games play the same session of every screen, one of them drawing each frame whole.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/constants.h"
#include "engine/app.h"
#include "engine/script.h"
#include "scenes/game.h"
#include "tests/engine/test_app.h"

namespace {

class RedrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::temp_dir();
    partial_ = start("partial");
    whole_ = start("whole");
    whole_->set_full_redraw(true);
  }
  void TearDown() override {
    partial_.reset();
    whole_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::unique_ptr<engine::App> start(const std::string& name) {
    engine::Options o = game::app_options();
    o.headless = true;
    // Not the layout's proportions: bars beside the canvas and a scale of no round number.
    o.width = width_;
    o.height = height_;
    o.store_path = (dir_ / (name + ".sqlite3")).string();
    o.data_dir = LOGOQUIZ_DATA_DIR;
    auto app = std::make_unique<engine::App>(o);
    game::register_game(*app);
    EXPECT_TRUE(app->load_scene_now("LogoGm_AllGms"));
    return app;
  }

  // Runs a command in both games, a frame at a time, and compares every frame. Returns the
  // first difference, or empty.
  std::string both(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    int n = 0;
    in >> cmd;
    std::vector<std::string> steps{line};
    if (cmd == "frames" && (in >> n)) steps.assign(static_cast<std::size_t>(n), "frames 1");
    for (const std::string& step : steps) {
      if (std::string e = engine::run_command(*partial_, step); !e.empty()) return line + ": " + e;
      if (std::string e = engine::run_command(*whole_, step); !e.empty()) return line + ": " + e;
      ++frame_;
      engine::Picture a = partial_->read_frame(), b = whole_->read_frame();
      if (a.rgb.empty() || a.rgb != b.rgb) {
        std::size_t i = 0;
        while (i < a.rgb.size() && i < b.rgb.size() && a.rgb[i] == b.rgb[i]) ++i;
        const int px = static_cast<int>(i / 3);
        return "after \"" + line + "\" (frame " + std::to_string(frame_) + "): pixel " +
               std::to_string(px % a.width) + "," + std::to_string(px / std::max(a.width, 1)) +
               " differs";
      }
    }
    return {};
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::App> partial_, whole_;
  long frame_ = 0;
  int width_ = 450, height_ = 760;
};

// Every screen in a portrait window and in a landscape one (the wide layout, with bands above
// and below), each also resized to the other shape in the middle of a level and back.
struct Window {
  const char* name;
  int width, height;
  const char* other;  // the size it is resized to
};

class RedrawLayoutsTest : public RedrawTest, public ::testing::WithParamInterface<Window> {
 protected:
  RedrawLayoutsTest() {
    width_ = GetParam().width;
    height_ = GetParam().height;
  }
};

INSTANTIATE_TEST_SUITE_P(Windows, RedrawLayoutsTest,
                         ::testing::Values(Window{"Portrait", 450, 760, "1000x600"},
                                           Window{"Wide", 1000, 600, "450x760"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_P(RedrawLayoutsTest, EveryScreenMatchesAWholeRedraw) {
  const std::string resize = std::string("size ") + GetParam().other;
  const std::string back =
      "size " + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  const std::string session[] = {
      // The main menu and its panels.
      "frames 40", "tap SettingsButton_MainMenuPanel", "frames 30", "tap ColorTheme_Row_3",
      "frames 10", "tap SoundSelBut", "frames 5", "key Escape", "frames 30",
      "tap SupportUsButton_MainMenuPanel", "frames 30", "key Escape", "frames 30",
      "tap OtherGamesButton_MainMenuPanel", "frames 30", "swipe 0 -300 0 300 0.3", "frames 40",
      "key Escape", "frames 30", "tap GameInfoButton_MainMenuPanel", "frames 30", "key Escape",
      "frames 30", "tap ResetGameLevelsButton_MainMenuPanel", "frames 30",
      "tap Reset_GameLvls_But_1", "frames 20", "tap Reset_No_But_RstLvlsPanel", "frames 20",
      "key Escape", "frames 30", "tap ExitButton_MainMenuPanel", "frames 30",
      "tap Exit_No_But_ExitPanel", "frames 30",
      // Categories, sets, a level grid, scrolled and pressed.
      "tap PlayTheGame", "frames 30", "swipe 0 -300 0 200 0.2", "frames 60",
      "swipe 0 200 0 -300 0.2", "frames 90", "tap Open_Game_But_1", "frames 40", "tap LvlSel_But_1",
      "frames 40", "swipe 0 -300 0 300 0.3", "frames 40", "swipe 0 300 0 -300 0.3", "frames 40",
      // A level: letters typed and deleted, a wrong name, a solved one, steps, help, solution.
      "swipe 0 200 0 -300 0.2", "frames 60", "tap Lvl_But_3", "frames 40", "type B", resize,
      "frames 10", "type M", back, "frames 10", "key Backspace", "type MW", "frames 40",
      "swipe 250 100 -250 100 0.2", "frames 40", "type FORX", "frames 40", "key Backspace",
      "type D", "frames 40", "swipe -250 100 250 100 0.2", "frames 40",
      "swipe -250 100 250 100 0.2", "frames 40", "tap HelpBut_ActGmPanel", "frames 10",
      "tap SolutionBut_ActGmPanel", "frames 40", "key Escape", "frames 30", "key Escape",
      "frames 30", "tap LvlSel_But_2", "frames 40", "key Escape", "frames 30", "key Escape",
      "frames 30", "key Escape", "frames 40",
      // The older scenes.
      "scene LogoGm_Splash", "frames 20", "scene LogoGm_MenuScn", "frames 40",
      "scene LogoGm_LvlSelScn", "frames 40", "swipe 0 -300 0 300 0.3", "frames 40",
      "scene LogoGm_Levels", "frames 40"};
  for (const std::string& line : session) ASSERT_EQ(both(line), "") << "the frames differ";
}

// The keys' focus highlight comes, moves with the focus and goes with the pointer.
TEST_F(RedrawTest, TheFocusHighlightMatchesAWholeRedraw) {
  const char* session[] = {"frames 40",  "key Tab",   "frames 2",
                           "key Tab",    "frames 2",  "key Right",
                           "key Down",   "frames 2",  "tap_at 0 -620",
                           "frames 2",   "key Up",    "frames 2",
                           "key Return", "frames 30", "key Tab",
                           "key Down",   "frames 3",  "swipe 0 -300 0 300 0.3",
                           "frames 40",  "key Down",  "frames 3",
                           "key Escape", "frames 30"};
  for (const char* line : session) ASSERT_EQ(both(line), "") << line << ": the frames differ";
}

// A screen that stands still draws nothing; a change draws again only around itself.
TEST_F(RedrawTest, AStillScreenDrawsNothingAndAChangeDrawsLittle) {
  ASSERT_EQ(both("tap PlayTheGame"), "");
  ASSERT_EQ(both("frames 60"), "");
  EXPECT_EQ(partial_->redrawn_pixels(), 0);
  const long screen = 450L * 760L;
  EXPECT_EQ(whole_->redrawn_pixels(), screen);
  // A press darkens one button, and only its rectangle is drawn again.
  engine::Object* button = partial_->scene()->find_any("Open_Game_But_1");
  ASSERT_NE(button, nullptr);
  partial_->inject_touch(engine::TouchPhase::Began,
                         partial_->canvas_to_pixels(partial_->screen_centre(*button)));
  partial_->step_frame();
  EXPECT_GT(partial_->redrawn_pixels(), 0);
  EXPECT_LT(partial_->redrawn_pixels(), screen / 4);
}

}  // namespace
