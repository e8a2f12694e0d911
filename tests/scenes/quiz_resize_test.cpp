// The quiz follows the window's shape: resized from portrait to landscape in the middle of a
// level and back, it keeps the screen, the level, the typed letters, the focus and the scroll
// places, and a slide under way ends in the new layout, the level stepped once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenes/quiz_play_fixture.h"

namespace {

using QuizResizeTest = QuizPlayTest;

constexpr engine::Vec2 kPortrait{game::kCanvasWidth, game::kCanvasHeight};
constexpr engine::Vec2 kWide{game::kWideCanvasWidth, game::kWideCanvasHeight};

TEST_F(QuizResizeTest, ALevelKeepsItsStateThroughAResizeToLandscapeAndBack) {
  // The level grid scrolled down a little, then MERCEDES-BENZ (two lines of slots) opened.
  open_set(kCars, 1);
  engine::Object& list = *quiz().LvlButtons_Scroll_View_Container;
  list.position.y += 120;
  const float list_y = list.position.y;
  tap("Lvl_But_4");
  settle();
  ASSERT_EQ(quiz().PrsntPanelName, panel_name::kQuiz);
  type("MER");
  app_->set_focus(obj("Let_K"));
  const std::string typed = slots();
  ASSERT_EQ(typed.substr(0, 3), "MER");
  std::vector<engine::Vec2> portrait_slots;
  for (int k = 1; k <= quiz().LengBrndName; ++k)
    portrait_slots.push_back(app_->screen_centre(*quiz().BrndNameLetsBkgndGmObj[k]));

  app_->resize_window(1280, 720);
  frames(1);
  EXPECT_EQ(app_->canvas(), kWide);
  EXPECT_GT(list.position.y, (600.0f - list.size.y) / 2) << "not at the top";
  EXPECT_EQ(quiz().PrsntPanelName, panel_name::kQuiz);
  EXPECT_EQ(quiz().SelLogoGmLvl, 4);
  EXPECT_EQ(slots(), typed);
  EXPECT_EQ(app_->focus(), obj("Let_K"));
  EXPECT_TRUE(app_->focus_shown());
  EXPECT_FLOAT_EQ(quiz().Display_Panels->position.x, -5.0f * kWide.x);
  // The slots stand in the wide layout's right half, within the canvas, the second word's line
  // under the first, and every typed slot and key can be tapped there.
  const int length = quiz().LengBrndName;
  for (int k = 1; k <= length; ++k) {
    engine::Object& slot = *quiz().BrndNameLetsBkgndGmObj[k];
    if (!slot.shown()) continue;
    const engine::Vec2 c = app_->screen_centre(slot);
    EXPECT_GT(c.x, 0) << k;
    EXPECT_LT(c.x + slot.size.x / 2, kWide.x / 2) << k;
    EXPECT_LT(c.y + slot.size.y / 2, kWide.y / 2) << k;
  }
  EXPECT_LT(app_->screen_centre(*quiz().BrndNameLetsBkgndGmObj[length]).y,
            app_->screen_centre(*quiz().BrndNameLetsBkgndGmObj[1]).y);
  EXPECT_TRUE(app_->could_tap(*obj("Let_C")));

  // Typing goes on in the wide layout, on the keys where they stand now.
  type("C");
  EXPECT_EQ(slots().substr(0, 4), "MERC");
  const std::string wide_typed = slots();

  app_->resize_window(400, 640);
  frames(1);
  EXPECT_EQ(app_->canvas(), kPortrait);
  EXPECT_EQ(slots(), wide_typed);
  EXPECT_EQ(app_->focus(), obj("Let_K"));
  EXPECT_FLOAT_EQ(quiz().Display_Panels->position.x, -5.0f * kPortrait.x);
  for (int k = 1; k <= length; ++k) {
    const engine::Vec2 c = app_->screen_centre(*quiz().BrndNameLetsBkgndGmObj[k]);
    EXPECT_FLOAT_EQ(c.x, portrait_slots[static_cast<std::size_t>(k - 1)].x) << k;
    EXPECT_FLOAT_EQ(c.y, portrait_slots[static_cast<std::size_t>(k - 1)].y) << k;
  }
  // The level grid behind kept its scroll place, by its share in the wide layout's list.
  EXPECT_NEAR(list.position.y, list_y, 0.01f);
  type("EDESBENZ");
  EXPECT_TRUE(quiz().CorrectAns);
}

TEST_F(QuizResizeTest, AStepUnderWayEndsInTheNewLayoutHavingSteppedOnce) {
  open_level(kCars, 1, 3);
  quiz().Sel_NextLvl();
  frames(5);  // the slide to the next level is half way
  app_->resize_window(1280, 720);
  settle();
  EXPECT_EQ(app_->canvas(), kWide);
  EXPECT_EQ(quiz().SelLogoGmLvl, 4);
  EXPECT_EQ(quiz().PrsntPanelName, panel_name::kQuiz);
  EXPECT_FLOAT_EQ(quiz().Display_Panels->position.x, -5.0f * kWide.x);
  EXPECT_TRUE(quiz().LvlChngAllowed);

  // A screen's slide under way too: the strip ends at the new screen's place.
  quiz().Go_Back();
  frames(3);
  app_->resize_window(400, 640);
  settle();
  EXPECT_EQ(quiz().PrsntPanelName, panel_name::kLevels);
  EXPECT_FLOAT_EQ(quiz().Display_Panels->position.x, -3.0f * kPortrait.x);
}

TEST_F(QuizResizeTest, AShakenPictureEndsAtItsPlaceInTheNewLayout) {
  open_level(kCars, 1, 3);
  type("XXX");  // a wrong name shakes the picture
  frames(3);
  app_->resize_window(1280, 720);
  settle();
  engine::Object& backdrop = *obj("LogoQstnBkgnd");
  ASSERT_NE(app_->laid_out(backdrop), nullptr);
  EXPECT_EQ(backdrop.position, app_->laid_out(backdrop)->position);
  // A shake in the wide layout returns there too.
  type("X");
  settle();
  EXPECT_EQ(backdrop.position, app_->laid_out(backdrop)->position);
}

// Where the window's shape is neither layout's, the bands beside the canvas wear the theme's
// background, and follow a change of theme.
TEST_F(QuizResizeTest, TheBandsWearTheThemesBackground) {
  auto band = [&] {
    engine::Picture p = app_->read_frame();
    const std::size_t i = (static_cast<std::size_t>(p.height / 2) * p.width + 3) * 3;
    return engine::Color{p.rgb[i], p.rgb[i + 1], p.rgb[i + 2], 255};
  };
  for (const auto& [w, h] : {std::pair{1440, 720}, std::pair{600, 720}}) {
    app_->resize_window(w, h);
    frames(2);
    for (int theme : {3, 5}) {
      quiz().Disply_Settings_Panel();
      settle();
      quiz().Assign_ColorTheme(theme);
      settle();
      engine::Color background = engine::color_of(obj("MainScreen_Panel"));
      EXPECT_EQ(band(), background) << w << "x" << h << " theme " << theme;
      EXPECT_EQ(background, engine::color_of(obj("Color_Theme_" + std::to_string(theme))));
    }
  }
}

}  // namespace
