// Texts keep one size: a wrapped text fits its box at its own size, a long info text scrolls
// inside its card, and no line ends with a bullet.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenes/quiz_play_fixture.h"

namespace {

bool EndsWithBullet(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line.size() >= 3 && line.compare(line.size() - 3, 3, "\u2022") == 0;
}

// Every text shown on the screen fits its box at its own size: a line is never shrunk, a wrapped
// text never runs out of its box unless it scrolls, and no line ends with a bullet.
void ExpectWrappedTextsFit(engine::App& app, engine::Object& o, const std::string& where) {
  if (!o.shown()) return;
  const bool scrolled = o.parent() && o.parent()->scroll && o.parent()->scroll->content == &o;
  if (o.label && o.label->wrap && !o.label->text.empty()) {
    const engine::Vec2 size = app.text_size(o);
    if (!scrolled) {
      EXPECT_LE(size.y, o.size.y + 0.5f) << where << ": " << o.name() << " overflows";
    }
    EXPECT_LE(size.x, o.size.x + 0.5f) << where << ": " << o.name();
    for (const std::string& line : app.text_lines(o))
      EXPECT_FALSE(EndsWithBullet(line)) << where << ": " << o.name() << " \"" << line << "\"";
  }
  if (o.label && !o.label->wrap && !o.label->text.empty() && o.size.x > 0) {
    const engine::Vec2 size = app.text_size(o);
    EXPECT_LE(size.x, o.size.x + 0.5f)
        << where << ": " << o.name() << " shrunk \"" << o.label->text << "\"";
  }
  for (const auto& c : o.children()) ExpectWrappedTextsFit(app, *c, where);
}

using QuizTextsTest = InBothLayouts<QuizPlayTest>;

INSTANTIATE_TEST_SUITE_P(Layouts, QuizTextsTest, ::testing::Values(false, true), LayoutName);

TEST_P(QuizTextsTest, TextsFitTheirBoxesAtTheirOwnSizeOnEveryScreen) {
  Quiz& q = quiz();
  auto check = [&](const std::string& where) {
    settle();
    ExpectWrappedTextsFit(*app_, app_->scene()->root(), where);
  };
  q.Disply_OtherGames_Panel();
  check("other games");
  q.Disply_GameInfo_Panel();
  check("info");
  q.Disply_SupportUs_Panel();
  check("support");
  q.Disply_ResetGameLevels_Panel();
  for (int category = 1; category <= 12; ++category) {
    q.Reset_CompltdGmLvls(category);
    check("reset " + std::to_string(category));
    q.Reset_Confirmation_CompltdGmLvls(0);
  }
  q.Disply_Main_Menu_Panel();
  check("main menu");
  q.Disply_Settings_Panel();
  check("settings");
  q.Disply_Exit_Panel();
  check("exit");
  q.Disply_GameTypSel_Scroll_View_Panel();
  check("categories");
  for (int category = 1; category <= 12; ++category) {
    const std::string c = "category " + std::to_string(category);
    q.Disply_LvlSel_Scroll_View_Panel(category);
    check(c + " sets");
    q.Disply_LvlButtons_Scroll_View_Panel(1);
    check(c + " levels");
    tap("Lvl_But_1");
    check(c + " question");
    q.RevealAnswer();
    check(c + " answer");
    engine::set_shown(q.FeedbackPanel, true);
    check(c + " feedback prompt");
    engine::set_shown(q.FeedbackPanel, false);
    q.Disply_GameTypSel_Scroll_View_Panel();
  }
}

// The longest and the shortest info text of the first cars, and a text longer than any: the
// card, in either layout, shows the top of each and both real texts whole, and a text taller
// than the card scrolls to its end and no further.
TEST_P(QuizTextsTest, LongInfoTextScrollsInsideItsCard) {
  struct Case {
    int level;     // of the first set of cars
    bool doubled;  // its text given twice over, longer than the card holds
    bool scrolls;
  };
  for (const Case c : {Case{3, false, false}, Case{9, false, false}, Case{9, true, true}}) {
    SCOPED_TRACE(c.level);
    open_level(kCars, 1, c.level);
    quiz().RevealAnswer();
    settle();
    engine::Object& text = *quiz().BrandInfoText;
    engine::Object& view = *text.parent();
    if (c.doubled) {
      engine::set_text(&text, text.label->text + " " + text.label->text);
      app_->fit_scroll_text(text);
      frames(1);
    }
    ASSERT_TRUE(view.scroll.has_value());
    const float text_h = app_->text_size(text).y;
    EXPECT_EQ(text_h > view.size.y, c.scrolls) << text_h;
    EXPECT_GE(text.size.y + 0.5f, text_h);
    EXPECT_FLOAT_EQ(text.position.y + text.size.y / 2, view.size.y / 2) << "top shown";

    const engine::Vec2 at = app_->screen_centre(view);
    app_->inject_touch(engine::TouchPhase::Began, app_->canvas_to_pixels(at));
    frames(1);
    for (int i = 1; i <= 20; ++i) {
      app_->inject_touch(engine::TouchPhase::Moved,
                         app_->canvas_to_pixels({at.x, at.y + 40.0f * static_cast<float>(i)}));
      frames(1);
    }
    app_->inject_touch(engine::TouchPhase::Ended, app_->canvas_to_pixels({at.x, at.y + 800}));
    frames(30);
    const float bottom = text.position.y - text.size.y / 2;
    if (c.scrolls)
      EXPECT_FLOAT_EQ(bottom, -view.size.y / 2) << "scrolled to the end";
    else
      EXPECT_FLOAT_EQ(text.position.y + text.size.y / 2, view.size.y / 2) << "stays at the top";
    quiz().Go_Back();
    settle();
  }
}

// Beside the answer picture, the wide layout's card holds the longest info text of the game.
class QuizWideTextsTest : public QuizPlayTest {
 protected:
  void SetUp() override {
    QuizPlayTest::SetUp();
    use_wide_window();
  }
};

TEST_F(QuizWideTextsTest, TheCardHoldsTheLongestInfoTextWhole) {
  auto& cat = *quiz().LogosGm_Common_Scrpt;
  std::string longest;
  for (int c = 1; c <= cat.Num_of_LogoGms; ++c) {
    cat.Read_NumOfLvlsInGm(c);
    for (int level = 1; level <= cat.NumOfGmLevels; ++level) {
      cat.Read_LogosGmInfo(c, level);
      if (cat.Gm_LogoInfoTxt.size() > longest.size()) longest = cat.Gm_LogoInfoTxt;
    }
  }
  ASSERT_GT(longest.size(), 300u);
  open_level(kCars, 1, 3);
  quiz().RevealAnswer();
  settle();
  engine::Object& text = *quiz().BrandInfoText;
  engine::set_text(&text, longest);
  EXPECT_LE(app_->text_size(text).y, text.parent()->size.y) << longest;
}

}  // namespace
