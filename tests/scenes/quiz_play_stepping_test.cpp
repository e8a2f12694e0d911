// Stepping to the next and previous level: wrapping in the set, one step at a time, the page
// turn of the strip and what the new level shows.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/scenes/quiz_play_fixture.h"

namespace {

using QuizSteppingTest = QuizPlayTest;

// While the first slide brings a level in, neither the quiz page nor the stand-in page it passes
// shows the cards of an earlier level; the slide's end shows the level's own page.
TEST_F(QuizSteppingTest, OpeningSlideShowsNoCardsOfAnEarlierPage) {
  struct Case {
    int level;
    bool solved;
  };
  for (const Case& c : {Case{3, false}, Case{4, true}}) {
    SCOPED_TRACE(c.level);
    prefs().set(store::LevelSetKey(kCars, 1), c.solved ? store::LevelBit(c.level) : 0);
    open_set(kCars, 1);
    // An earlier visit left the other kind of page and a dressed stand-in behind.
    engine::set_shown(quiz().LogoQstnPanel, c.solved);
    engine::set_shown(quiz().LogoAnsPanel, !c.solved);
    engine::set_shown(app_->scene()->find_any("ActGmLeft_Panel5_QstnLook"), true);
    tap("Lvl_But_" + std::to_string(c.level));
    for (int f = 0; f < 10; ++f) {
      EXPECT_FALSE(engine::is_shown(quiz().LogoQstnPanel)) << f;
      EXPECT_FALSE(engine::is_shown(quiz().LogoAnsPanel)) << f;
      EXPECT_FALSE(engine::is_shown(obj("ActGmLeft_Panel5_QstnLook"))) << f;
      frames(1);
    }
    settle();
    EXPECT_EQ(engine::is_shown(quiz().LogoQstnPanel), !c.solved);
    EXPECT_EQ(engine::is_shown(quiz().LogoAnsPanel), c.solved);
  }
}

TEST_F(QuizSteppingTest, StepsWrapAtTheEndsOfTheSet) {
  struct Case {
    int set, from;
    bool next;
    int to;
  };
  for (const Case& c : {Case{1, 30, true, 1}, Case{1, 1, false, 30}, Case{1, 5, true, 6},
                        Case{1, 5, false, 4}, Case{8, 10, true, 1}, Case{8, 1, false, 10}}) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " from " << c.from);
    show_level(kCars, c.set, c.from);
    if (c.next)
      quiz().Sel_NextLvl();
    else
      quiz().Sel_PrevLvl();
    settle();
    EXPECT_EQ(quiz().SelLogoGmLvl, c.to);
    EXPECT_FLOAT_EQ(quiz().Display_Panels->position.x, -4000);
    EXPECT_TRUE(quiz().LvlChngAllowed);
  }
}

TEST_F(QuizSteppingTest, StripTurnsAPageAndJumpsBack) {
  open_level(kCars, 1, 5);
  Quiz& q = quiz();
  q.Sel_NextLvl();
  frames(9);
  const float mid = q.Display_Panels->position.x;
  EXPECT_LT(mid, -4000);
  EXPECT_GT(mid, -4800);
  EXPECT_EQ(q.SelLogoGmLvl, 5) << "the old level stays until the slide ends";
  settle();
  EXPECT_EQ(q.SelLogoGmLvl, 6);

  q.Sel_PrevLvl();
  frames(9);
  EXPECT_GT(q.Display_Panels->position.x, -4000);
  EXPECT_LT(q.Display_Panels->position.x, -3200);
  settle();
  EXPECT_EQ(q.SelLogoGmLvl, 5);
  EXPECT_FLOAT_EQ(q.Display_Panels->position.x, -4000);
}

TEST_F(QuizSteppingTest, TheIncomingPanelShowsTheLevelSteppedTo) {
  // Level 6 is solved, level 4 is not: the page that slides in wears each one's look.
  prefs().set(store::LevelSetKey(kCars, 1), static_cast<int32_t>(store::LevelBit(6)));
  open_level(kCars, 1, 5);
  Quiz& q = quiz();
  q.Sel_NextLvl();
  frames(2);
  auto find_any = [&](const char* n) { return app_->scene()->find_any(n); };
  EXPECT_TRUE(find_any("ActGmRight_Panel7_AnsLook")->shown());
  EXPECT_FALSE(find_any("ActGmRight_Panel7_QstnLook")->shown());
  EXPECT_EQ(find_any("ActGmRight_Panel7_AnsLogo")->image->sprite.name, q.Logo_Ans1_sprites[5].name);
  settle();
  q.Sel_PrevLvl();  // from 6 back to 5
  frames(2);
  EXPECT_TRUE(find_any("ActGmLeft_Panel5_QstnLook")->shown());
  EXPECT_EQ(find_any("ActGmLeft_Panel5_Logo")->image->sprite.name, q.Logo_Qstn1_sprites[4].name);
  settle();
}

TEST_F(QuizSteppingTest, OneStepAtATimeOpeningSlideIncluded) {
  open_set(kCars, 1);
  Quiz& q = quiz();
  q.Disply_ActGm_Panel(5);
  const int before = taps();
  q.Sel_NextLvl();  // during the opening slide
  EXPECT_EQ(taps(), before + 1);
  settle();
  EXPECT_EQ(q.SelLogoGmLvl, 5);
  EXPECT_FLOAT_EQ(q.Display_Panels->position.x, -4000);

  q.Sel_NextLvl();
  frames(3);
  q.Sel_NextLvl();
  q.Sel_PrevLvl();
  settle();
  EXPECT_EQ(q.SelLogoGmLvl, 6);
  EXPECT_FLOAT_EQ(q.Display_Panels->position.x, -4000);
}

// A real swipe, as the finger draws it: left steps to the next level; a second swipe while the
// page still turns is refused.
TEST_F(QuizSteppingTest, SwipesStepAndASwipeDuringAStepIsRefused) {
  open_level(kCars, 1, 5);
  Quiz& q = quiz();
  auto swipe_left = [&] {
    const engine::Vec2 from = app_->canvas_to_pixels({250, 300});
    const engine::Vec2 to = app_->canvas_to_pixels({-250, 300});
    app_->inject_touch(engine::TouchPhase::Began, from);
    frames(1);
    for (int i = 1; i <= 4; ++i) {
      app_->inject_touch(engine::TouchPhase::Moved,
                         {from.x + (to.x - from.x) * static_cast<float>(i) / 4, from.y});
      frames(1);
    }
    app_->inject_touch(engine::TouchPhase::Ended, to);
    frames(1);
  };
  swipe_left();
  EXPECT_FALSE(q.LvlChngAllowed) << "the swipe started a step";
  const int before = taps();
  swipe_left();
  EXPECT_GE(taps(), before + 1);
  settle();
  EXPECT_EQ(q.SelLogoGmLvl, 6);
  EXPECT_FLOAT_EQ(q.Display_Panels->position.x, -4000);
}

TEST_F(QuizSteppingTest, SteppedLevelShowsItsAnswerOrEmptySlots) {
  prefs().set(store::LevelSetKey(kCars, 1), store::LevelBit(6));
  open_level(kCars, 1, 5);
  Quiz& q = quiz();
  type("FER");
  q.Sel_NextLvl();
  frames(19);
  EXPECT_TRUE(engine::is_shown(q.LogoAnsPanel));
  EXPECT_LT(q.LogoAns->scale.x, 1) << "the stepped-to answer grows in";
  settle();
  EXPECT_EQ(q.LogoAns->scale, (engine::Vec2{1, 1}));
  EXPECT_EQ(prefs().get(store::kFeedbackTriesKey), 0);

  q.Sel_PrevLvl();
  settle();
  EXPECT_TRUE(engine::is_shown(q.LogoQstnPanel));
  EXPECT_EQ(slots(), "") << "typing on a level left behind is dropped";
}

}  // namespace

// Stepping through a set, the quiz pages hold the pictures of the open level and of the
// neighbours shown on a step alone, each decoded by itself, and the neighbours' are decoded
// ahead; those of the levels left behind leave memory.
TEST_F(QuizSteppingTest, AStepHoldsTheOpenLevelsPicturesAndItsNeighboursOnly) {
  open_level(kCars, 2, 1);  // the sheet's second set: pictures 30 to 59
  Quiz& q = quiz();
  std::weak_ptr<engine::SheetPixels> first = q.LogoQstn->image->sprite.sheet;
  ASSERT_FALSE(first.expired());
  for (int step = 1; step <= 12; ++step) {
    q.Sel_NextLvl();
    settle();
  }
  ASSERT_EQ(q.SelLogoGmLvl, 13);
  auto read_ahead = [&](int picture) {
    for (int i = 0; i < 400; ++i) {
      if (app_->resources().ready_frames("CarsLogoQstn1", std::array{picture}) &&
          app_->resources().ready_frames("CarsLogoAns1", std::array{picture}))
        return true;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  for (const engine::SpriteList* list : {&q.Logo_Qstn1_sprites, &q.Logo_Ans1_sprites}) {
    std::vector<int> held;
    for (std::size_t i = 0; i < list->size(); ++i)
      if ((*list)[i]) {
        held.push_back(static_cast<int>(i));
        const engine::SheetPixels& p = *(*list)[i].sheet;
        EXPECT_TRUE(p.part);
        EXPECT_EQ(p.width * p.height, 256 * 256) << "one picture, not a sheet";
      }
    // Level 13, and level 12, stepped from.
    EXPECT_EQ(held, (std::vector<int>{41, 42}));
  }
  EXPECT_TRUE(read_ahead(43)) << "level 14";
  EXPECT_TRUE(first.expired()) << "level 1's picture is let go";
  // Level 14, stepped to next, is on the incoming page at once.
  q.Sel_NextLvl();
  frames(2);
  EXPECT_EQ(app_->scene()->find_any("ActGmRight_Panel7_Logo")->image->sprite.sheet.get(),
            q.Logo_Qstn1_sprites[43].sheet.get());
  settle();
  // Round the set: level 30's neighbours are levels 29 and 1.
  q.Dsply_QstnPanel(30);
  EXPECT_TRUE(q.Logo_Qstn1_sprites[59]);
  EXPECT_FALSE(q.Logo_Qstn1_sprites[43]);
  EXPECT_TRUE(read_ahead(58));
  EXPECT_TRUE(read_ahead(30));
}
