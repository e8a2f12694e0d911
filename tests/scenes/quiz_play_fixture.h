// The live quiz scene started headless over a temporary SQLite store, with helpers to reach a
// level, type on the on-screen keyboard and read the letter slots.
#pragma once

#include <string>

#include "engine/app.h"
#include "scenes/common/packs.h"
#include "scenes/game.h"
#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "store/keys.h"
#include "store/level_sets.h"
#include "tests/engine/test_app.h"

class QuizPlayTest : public testing_support::HeadlessTest {
 protected:
  using Quiz = LogosGm_AllGmsScn_Scrpt;
  static constexpr int kCars = 1;
  static constexpr int kBoats = 11;

  void SetUp() override {
    HeadlessTest::SetUp();
    seed_store();
    game::register_game(*app_);
    // The game over its own sheets, whichever packs the build made: the packs' pictures on these
    // screens are checked on their own.
    game::UseLevelPacks(game::Packs{});
    ASSERT_TRUE(app_->load_scene_now("LogoGm_AllGms"));
    frames(30);
  }

  // Writes keys before the scene starts.
  virtual void seed_store() {}

  Quiz& quiz() { return *app_->scene()->component<Quiz>(); }
  engine::Prefs& prefs() { return app_->prefs(); }
  engine::Object* obj(const std::string& name) { return find(name); }
  std::string text(const std::string& name) { return std::string(engine::text_of(find(name))); }
  int sound(std::size_t slot) { return quiz().Sound_Source.at(slot)->plays; }
  int taps() { return sound(1); }
  int fails() { return sound(3); }
  int completions() { return sound(4); }

  // Every slide and grow-in ends within half a second.
  void settle() { frames(40); }

  // A landscape window: the scene takes its wide layout.
  void use_wide_window() {
    app_->resize_window(1280, 720);
    frames(1);
    ASSERT_EQ(app_->canvas(), (engine::Vec2{game::kWideCanvasWidth, game::kWideCanvasHeight}));
  }

  // The level grid of a set, as its set button shows it.
  void open_set(int category, int set) {
    quiz().Disply_GameTypSel_Scroll_View_Panel();
    quiz().Disply_LvlSel_Scroll_View_Panel(category);
    quiz().Disply_LvlButtons_Scroll_View_Panel(set);
    settle();
  }
  // A level's page shown straight from its set's grid, locked or not, as a step shows it.
  void show_level(int category, int set, int level) {
    open_set(category, set);
    quiz().Disply_ActGm_Panel(level);
    settle();
  }
  // A level of a set, opened by tapping its button on the level grid.
  void open_level(int category, int set, int level) {
    open_set(category, set);
    tap("Lvl_But_" + std::to_string(level));
    settle();
  }

  // Taps the on-screen keys of the capitals of `word`; anything else is skipped.
  void type(std::string_view word) {
    for (char c : word)
      if (c >= 'A' && c <= 'Z') tap(std::string("Let_") + c);
  }

  // The slot labels 1 to L joined, hidden gaps as "{".
  std::string slots() {
    std::string s;
    for (int k = 1; k <= quiz().LengBrndName; ++k)
      s += engine::text_of(quiz().BrndNameLetsGmObj[k]);
    return s;
  }
  engine::Color slot_colour(int k) { return engine::color_of(quiz().BrndNameLetsBkgndGmObj[k]); }

  int mask(int category, int set) { return prefs().get(store::LevelSetKey(category, set)); }
};

// A fixture run in both layouts: its parameter says the wide one, which a landscape window takes.
template <class Base>
class InBothLayouts : public Base, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->GetParam()) this->use_wide_window();
  }
};

// The names of the two runs of an InBothLayouts fixture.
inline std::string LayoutName(const ::testing::TestParamInfo<bool>& p) {
  return p.param ? "Wide" : "Portrait";
}
