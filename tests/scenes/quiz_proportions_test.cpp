// Proportions the screens share, in both layouts: every screen's header is drawn at one size,
// and a prompt keeps the same margin on every side.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render.h"
#include "tests/scenes/quiz_play_fixture.h"

namespace {

// Where an object is drawn, in canvas units, with its parents' scales applied.
struct Box {
  float left, right, bottom, top;
  float scale;  // of the text, along y
};

class QuizProportionsTest : public QuizPlayTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    QuizPlayTest::SetUp();
    if (GetParam()) use_wide_window();
  }

  // The object's box as drawn now; fails the test when it is not shown.
  Box box(const std::string& name) {
    engine::Object* target = find(name);
    EXPECT_NE(target, nullptr) << name;
    Box found{0, 0, 0, 0, 0};
    bool seen = false;
    engine::walk_shown(app_->scene()->root(), engine::Placement{},
                       [&](engine::Object& o, const engine::Placement& p) {
                         if (&o != target) return;
                         const float hw = std::fabs(o.size.x * p.scale.x) / 2;
                         const float hh = std::fabs(o.size.y * p.scale.y) / 2;
                         found = {p.centre.x - hw, p.centre.x + hw, p.centre.y - hh,
                                  p.centre.y + hh, std::fabs(p.scale.y)};
                         seen = true;
                       });
    EXPECT_TRUE(seen) << name << " is not shown";
    return found;
  }
};

INSTANTIATE_TEST_SUITE_P(Layouts, QuizProportionsTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Wide" : "Portrait"; });

// A screen's one-line header, in the ribbon at the top: the same font at the same drawn size on
// every screen that has one.
TEST_P(QuizProportionsTest, EveryScreenHeaderIsDrawnAtOneSize) {
  Quiz& q = quiz();
  struct Screen {
    const char* where;
    const char* header;
    std::function<void()> show;
  };
  const Screen screens[] = {
      {"main menu", "LogoGameName", [&] { q.Disply_Main_Menu_Panel(); }},
      {"categories", "TopRibbName_GameTypSel_Panel", [&] { q.Disply_GameTypSel_Scroll_View_Panel(); }},
      {"sets", "TopRibbName_LvlSel_Panel", [&] { q.Disply_LvlSel_Scroll_View_Panel(kCars); }},
      {"settings", "Settings_Title", [&] { q.Disply_Settings_Panel(); }},
      {"support", "SupportUs_Title_Ribbon", [&] { q.Disply_SupportUs_Panel(); }},
      {"other games", "OtherGames_Title", [&] { q.Disply_OtherGames_Panel(); }},
      {"reset", "ResetGmLvls_Title", [&] { q.Disply_ResetGameLevels_Panel(); }},
      {"info", "GameInfo_Title", [&] { q.Disply_GameInfo_Panel(); }},
      {"exit", "Exit_Title", [&] { q.Disply_Exit_Panel(); }},
  };
  std::string font;
  float drawn = 0;
  for (const Screen& s : screens) {
    s.show();
    settle();
    const engine::Object* header = find(s.header);
    ASSERT_NE(header, nullptr) << s.header;
    ASSERT_TRUE(header->label.has_value()) << s.header;
    const float size = header->label->size * box(s.header).scale;
    if (drawn == 0) {
      font = header->label->font;
      drawn = size;
    }
    EXPECT_EQ(header->label->font, font) << s.where;
    EXPECT_FLOAT_EQ(size, drawn) << s.where << ": " << s.header;
    // A one-line text too long for its box is drawn shrunk: the header must fit at its size.
    EXPECT_LE(app_->text_size(*find(s.header)).x, header->size.x)
        << s.where << ": \"" << header->label->text << "\" is shrunk to fit";
  }
}

// The feedback prompt: its "Not now" button keeps from the prompt's bottom edge the margin its
// texts keep from the sides and its icon from the top.
TEST_P(QuizProportionsTest, FeedbackPromptKeepsOneMarginAllRound) {
  open_level(kCars, 1, 2);
  for (const char* button : {"RateUs_in_FeedbackPanel", "ShareUs_in_FeedbackPanel"}) {
    const bool rate = std::string(button) == "RateUs_in_FeedbackPanel";
    engine::set_shown(quiz().FeedbackPanel, true);
    engine::set_shown(quiz().RateUs_in_FeedbackPanel, rate);
    engine::set_shown(quiz().ShareUs_in_FeedbackPanel, !rate);
    settle();
    const Box card = box("Feedback_Card");
    const Box text = box("Feedback_Text");
    const Box icon = box("Feedback_Icon_Bkgnd");
    const Box not_now = box("Feedback_NotNow");
    const Box pressed = box(button);
    const float side = text.left - card.left;
    EXPECT_NEAR(card.right - text.right, side, 0.5f) << button;
    EXPECT_NEAR(card.top - icon.top, side, 0.5f) << button;
    EXPECT_NEAR(not_now.bottom - card.bottom, side, 0.5f) << button;
    // And it stands apart from the button above it.
    EXPECT_GE(pressed.bottom - not_now.top, side / 2) << button;
  }
}

}  // namespace
