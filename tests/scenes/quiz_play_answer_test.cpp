// Checking the name and the answer panel: the solved mark and every count that shows it, the
// wrong-name shake and colours, grow-in, replay and read more.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/scenes/quiz_play_fixture.h"

namespace {

using QuizAnswerTest = QuizPlayTest;

const engine::Color kGreen{134, 239, 172, 255}, kRed{252, 165, 165, 255};

// Cars, set 2: level 7 is logo 37, DODGE; level 20 is BMW M.
TEST_F(QuizAnswerTest, RightNameMarksTheLevelEverywhere) {
  open_level(kCars, 2, 7);
  Quiz& q = quiz();
  EXPECT_EQ(text("TopRibbLvlNum_ActGm_Panel"), "Level 2 (0/30)");
  const int done = completions();
  type("DODGE");
  EXPECT_EQ(completions(), done + 1);
  EXPECT_EQ(fails(), 0);
  EXPECT_EQ(mask(kCars, 2), 1 << 7);
  EXPECT_TRUE(engine::is_shown(q.LogoAnsPanel));
  EXPECT_FALSE(engine::is_shown(q.LogoQstnPanel));
  EXPECT_EQ(slots(), "DODGE");
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(slot_colour(k), kGreen);
  for (const char* label : {"TopRibbLvlNum_ActGm_Panel", "TopRibbLvlNum_ActGmLeft_Panel",
                            "TopRibbLvlNum_ActGmRight_Panel"})
    EXPECT_EQ(text(label), "Level 2 (1/30)") << label;
  EXPECT_EQ(text("TopRibbName_ActGm_Panel"), "Car Brands");
  EXPECT_FALSE(text("BrandInfoText").empty());
  EXPECT_EQ(q.LogoAns->image->sprite.name, q.Logo_Ans1_sprites[36].name);
  EXPECT_EQ(q.LogoQstn2->image->sprite.name, q.Logo_Qstn1_sprites[36].name);
  EXPECT_EQ(prefs().get(store::kFeedbackTriesKey), 1);

  // Back to the level grid, then the set grid and the category grid.
  app_->inject_key("Escape");
  settle();
  EXPECT_EQ(q.PrsntPanelName, "LvlButtonsPanel");
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(q.LvlAnsGmObjs[i]->shown(), i == 7) << i;
  EXPECT_EQ(text("TopRibbLvlNum_LvlButtons_Panel"), "Level 2 (1/30)");
  app_->inject_key("Escape");
  settle();
  EXPECT_EQ(text("NumOfLogosCompl_Txt_2"), "1/30");
  EXPECT_EQ(text("TopRibbName_LvlSel_Panel"), "Car Brands (1/220)");
  app_->inject_key("Escape");
  settle();
  EXPECT_EQ(text("GmTypNumOfLogosCompl_Txt_1"), "1/220");
  EXPECT_EQ(text("TopRibbName_GameTypSel_Panel"), "Categories (1/862)");
}

// The ribbon says which level of the set is open, on the question and the answer alike; the
// neighbour panels that slide past on a step show the level they stand for, round the ends.
TEST_F(QuizAnswerTest, TheRibbonShowsTheLevelsPlaceInItsSet) {
  struct Case {
    int set, level;
    bool step_next;
    const char* open_place;
    const char* neighbour;
    const char* stepped_place;
  };
  for (const Case& c : {Case{2, 7, true, "7 of 30", "8 of 30", "8 of 30"},
                        Case{2, 30, true, "30 of 30", "1 of 30", "1 of 30"},
                        Case{2, 1, false, "1 of 30", "30 of 30", "30 of 30"},
                        Case{8, 10, true, "10 of 10", "1 of 10", "1 of 10"}}) {
    show_level(kCars, c.set, c.level);
    EXPECT_EQ(text("LvlPlace_ActGm_Panel"), c.open_place);
    if (c.step_next)
      quiz().Sel_NextLvl();
    else
      quiz().Sel_PrevLvl();
    EXPECT_EQ(text(c.step_next ? "LvlPlace_ActGmRight_Panel" : "LvlPlace_ActGmLeft_Panel"),
              c.neighbour);
    settle();
    EXPECT_EQ(text("LvlPlace_ActGm_Panel"), c.stepped_place);
    EXPECT_EQ(text("TopRibbLvlNum_ActGm_Panel").rfind("Level " + std::to_string(c.set) + " (", 0),
              0u);
    app_->inject_key("Escape");
    settle();
  }
  open_level(kCars, 2, 7);
  type("DODGE");
  EXPECT_EQ(text("LvlPlace_ActGm_Panel"), "7 of 30");
}

// The brand's text is never cut without a sign: the card, grown up to the name row, holds the
// whole text at its one size, or its bar and fading foot show that more follows, and the wheel
// and the arrow keys bring the last line into view. The longest texts of the catalogue, and
// names of one, two and three lines above them.
TEST_F(QuizAnswerTest, TheBrandsTextFitsOrShowsThatItScrolls) {
  constexpr int kTrucks = 3, kAirlines = 8;
  struct Case {
    int category, set, level;
    const char* name;
  };
  const Case cases[] = {{kCars, 1, 2, "FORD"},
                        {kCars, 1, 4, "MERCEDES-BENZ"},
                        {kCars, 7, 12, "HINDUSTAN"},
                        {kCars, 8, 10, "OSCA"},
                        {kTrucks, 1, 12, "INTERNATIONAL"},
                        {kAirlines, 1, 8, "KLM"},
                        {kAirlines, 1, 15, "SWISS INTERNATIONAL AIRLINES"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show_level(c.category, c.set, c.level);
    quiz().RevealAnswer();
    settle();
    Quiz& q = quiz();
    ASSERT_EQ(std::string(q.LogosGm_Common_Scrpt->Gm_LogoNamesTxt), c.name);
    engine::Object& text = *q.BrandInfoText;
    engine::Object& view = *text.parent();
    EXPECT_EQ(text.label->size, 26) << "one size for every text";
    // The card stands below the row's last line, with a margin.
    float row_foot = 1e9f;
    for (int k = 1; k <= q.LengBrndName; ++k)
      if (q.BrndNameLetsBkgndGmObj[k]->shown_in_tree())
        row_foot = std::min(row_foot, app_->screen_centre(*q.BrndNameLetsBkgndGmObj[k]).y -
                                          35 * q.BrandName->scale.y);
    const engine::Object& card = *find("BrandInfo_Card");
    const float card_top = app_->screen_centre(card).y + card.size.y / 2;
    EXPECT_LT(card_top, row_foot - 20);
    EXPECT_GT(card_top, row_foot - 60) << "no wide empty band above the card";
    const bool fits = text.size.y <= view.size.y + 0.5f;
    EXPECT_EQ(find("BrandInfo_ScrollBar")->shown(), !fits);
    EXPECT_EQ(find("BrandInfo_More")->shown(), !fits);
    if (!fits) {
      // A touch on the text hides the keys' focus, so Down scrolls rather than moves it.
      const engine::Vec2 at = app_->canvas_to_pixels(app_->screen_centre(view));
      app_->inject_touch(engine::TouchPhase::Began, at);
      app_->inject_touch(engine::TouchPhase::Ended, at);
      frames(1);
      for (int i = 0; i < 8; ++i) app_->inject_key("Down"), frames(1);
      EXPECT_FLOAT_EQ(text.position.y, (text.size.y - view.size.y) / 2) << "the last line shows";
      EXPECT_FALSE(find("BrandInfo_More")->shown());
      app_->wheel(app_->screen_centre(view), 20);
      frames(1);
      EXPECT_FLOAT_EQ(text.position.y, (view.size.y - text.size.y) / 2) << "back at the top";
    }
    app_->inject_key("Escape");
    settle();
  }
}

TEST_F(QuizAnswerTest, AnswerPanelHidesTheGapOfBmwM) {
  show_level(kCars, 2, 20);
  type("BMWM");
  Quiz& q = quiz();
  ASSERT_TRUE(engine::is_shown(q.LogoAnsPanel));
  for (int k = 1; k <= 33; ++k)
    EXPECT_EQ(q.BrndNameLetsBkgndGmObj[k]->shown(), k <= 5 && k != 4) << k;
  EXPECT_EQ(text("Let_4"), " ");
}

// The first difference decides, even in the last letter.
TEST_F(QuizAnswerTest, WrongNameShakesAndTurnsTheTypedSlotsRed) {
  open_level(kCars, 1, 4);  // MERCEDES-BENZ
  Quiz& q = quiz();
  engine::Object* backdrop = obj("LogoQstnBkgnd");
  const engine::Vec3 start = backdrop->position;
  type("MERCEDESBEN");
  // The last key press, recording the backdrop's x on every frame until the shake ends.
  const auto px = app_->canvas_to_pixels(app_->screen_centre(*obj("Let_X")));
  app_->inject_touch(engine::TouchPhase::Began, px);
  frames(1);
  app_->inject_touch(engine::TouchPhase::Ended, px);
  std::vector<float> xs;
  for (int i = 0; i < 40; ++i) {
    frames(1);
    xs.push_back(backdrop->position.x);
  }
  EXPECT_EQ(fails(), 1);
  EXPECT_EQ(completions(), 0);
  EXPECT_FALSE(q.CorrectAns);
  EXPECT_TRUE(q.LogoNameFilled);
  EXPECT_EQ(mask(kCars, 1), 0);
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(slot_colour(k), k == 9 ? kGreen : kRed) << k;

  // Each move eases from the first place to its target: the farthest points reached, in order.
  std::vector<float> extremes;
  for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
    const bool peak =
        std::abs(xs[i]) >= std::abs(xs[i - 1]) && std::abs(xs[i]) > std::abs(xs[i + 1]);
    if (peak && std::abs(xs[i]) > 1) extremes.push_back(xs[i]);
  }
  EXPECT_EQ(extremes, (std::vector<float>{-12, 12, -12, 12, -12}));
  EXPECT_EQ(backdrop->position, (engine::Vec3{0, start.y, 0}));
  // Every move starts again from the first place: the frame after a target is near 0.
  auto after = std::find(xs.begin(), xs.end(), -12.0f);
  while (after != xs.end() && *after == -12.0f) ++after;
  ASSERT_NE(after, xs.end());
  EXPECT_GT(*after, 0);
  EXPECT_LT(*after, 6);
}

TEST_F(QuizAnswerTest, ReadMoreOpensTheBrandsLink) {
  open_level(kCars, 1, 4);
  quiz().RevealAnswer();
  settle();
  ASSERT_TRUE(engine::is_shown(quiz().ReadMoreInfoBut_ActGmPanel));
  tap("ReadMoreInfoBut_ActGmPanel");
  const auto& asked = app_->system().requests();
  EXPECT_NE(
      std::find(asked.begin(), asked.end(), "open https://en.wikipedia.org/wiki/Mercedes-Benz"),
      asked.end());
}

TEST_F(QuizAnswerTest, SolvedLevelOpensOnItsAnswerPanelGrowingIn) {
  prefs().set(store::LevelSetKey(kCars, 1), store::LevelBit(4));
  open_set(kCars, 1);
  Quiz& q = quiz();
  q.Disply_ActGm_Panel(4);
  frames(20);
  EXPECT_TRUE(engine::is_shown(q.LogoAnsPanel));
  EXPECT_FALSE(engine::is_shown(q.LogoQstnPanel));
  for (engine::Object* o :
       {q.LogoAns, q.LogoQstn2, q.BrndNameLetsBkgndGmObj[1], q.ReplayGame_ActGmPanel})
    EXPECT_LT(o->scale.x, 1) << o->name();
  settle();
  for (engine::Object* o :
       {q.LogoAns, q.LogoQstn2, q.BrndNameLetsBkgndGmObj[1], q.ReplayGame_ActGmPanel,
        q.BrandInfoText, q.ShareToFrnd_ActGmPanel, q.ReadMoreInfoBut_ActGmPanel})
    EXPECT_EQ(o->scale, (engine::Vec2{1, 1})) << o->name();
  EXPECT_EQ(mask(kCars, 1), store::LevelBit(4));
  EXPECT_EQ(prefs().get(store::kFeedbackTriesKey), 0) << "opening a solved level finishes nothing";
}

TEST_F(QuizAnswerTest, RightAnswerShowsLogosAndNameAtOnce) {
  open_level(kCars, 1, 3);  // BMW
  type("BM");
  const auto px = app_->canvas_to_pixels(app_->screen_centre(*obj("Let_W")));
  app_->inject_touch(engine::TouchPhase::Began, px);
  frames(1);
  app_->inject_touch(engine::TouchPhase::Ended, px);
  frames(1);
  Quiz& q = quiz();
  ASSERT_TRUE(engine::is_shown(q.LogoAnsPanel));
  EXPECT_EQ(q.LogoAns->scale, (engine::Vec2{1, 1}));
  EXPECT_EQ(q.BrndNameLetsBkgndGmObj[3]->scale, (engine::Vec2{1, 1}));
  EXPECT_LT(q.ReplayGame_ActGmPanel->scale.x, 1);
}

TEST_F(QuizAnswerTest, ReplayingASolvedLevelCountsAgainButMarksNothingNew) {
  open_level(kCars, 1, 3);  // BMW
  type("BMW");
  settle();
  tap("ReplayGame_ActGmPanel");
  settle();
  Quiz& q = quiz();
  EXPECT_TRUE(engine::is_shown(q.LogoQstnPanel));
  EXPECT_EQ(slots(), "");
  EXPECT_EQ(mask(kCars, 1), store::LevelBit(3));
  type("BMW");
  EXPECT_TRUE(engine::is_shown(q.LogoAnsPanel));
  EXPECT_EQ(mask(kCars, 1), store::LevelBit(3));
  EXPECT_EQ(text("TopRibbLvlNum_ActGm_Panel"), "Level 1 (1/30)");
  EXPECT_EQ(completions(), 2);
  EXPECT_EQ(prefs().get(store::kFeedbackTriesKey), 2);
}

// The longest name, on three lines, keeps clear of the keyboard and of the info card.
TEST_F(QuizAnswerTest, ThreeLineNameKeepsClearOfTheCardsBelow) {
  constexpr int kAirlines = 8;
  open_level(kAirlines, 1, 15);  // SWISS INTERNATIONAL AIRLINES
  float lowest = 1e9f;
  for (int k = 1; k <= quiz().LengBrndName; ++k) {
    engine::Object* slot = quiz().BrndNameLetsBkgndGmObj[static_cast<std::size_t>(k)];
    lowest = std::min(lowest, app_->screen_centre(*slot).y - slot->size.y / 2);
  }
  auto top = [&](const std::string& card) {
    engine::Object* o = app_->scene()->find_any(card);
    return app_->screen_centre(*o).y + o->size.y / 2;
  };
  EXPECT_GE(lowest - top("Keyboard_Bkgnd"), 32) << lowest;
  EXPECT_GE(lowest - top("BrandInfo_Card"), 32) << lowest;
}

}  // namespace
