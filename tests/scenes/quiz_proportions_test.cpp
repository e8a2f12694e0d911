// Proportions the screens share, in both layouts: every screen's header is drawn at one size,
// a prompt keeps the same margin on every side, and a list keeps its margins.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <algorithm>
#include <string>
#include <vector>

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

namespace {

// More Games: a description written as a list shows each item on a line of its own, never
// wrapped inside one, and the list ends above the screen's bottom edge by the margin the cards
// keep from its sides.
TEST_P(QuizProportionsTest, MoreGamesShowsAnItemALineAndKeepsItsMargin) {
  Quiz& q = quiz();
  q.Disply_OtherGames_Panel();
  settle();
  const int games = q.LogosGm_Common_Scrpt->Num_of_OtherLogoGms;
  ASSERT_GT(games, 0);
  int lists = 0;
  for (int i = 1; i <= games; ++i) {
    engine::Object* text = find("Other_Game_Description_Text_" + std::to_string(i));
    ASSERT_NE(text, nullptr);
    const std::string& shown = text->label->text;
    if (shown.find("\u2022") == std::string::npos) continue;
    ++lists;
    std::size_t items = 0;
    for (std::size_t at = shown.find("\u2022"); at != std::string::npos; at = shown.find("\u2022", at + 1))
      ++items;
    const std::vector<std::string> lines = app_->text_lines(*text);
    EXPECT_EQ(lines.size(), items) << "game " << i << ": an item runs on or wraps";
    for (const std::string& line : lines)
      EXPECT_EQ(line.rfind("\u2022 ", 0), 0u) << "game " << i << ": \"" << line << "\"";
  }
  EXPECT_GT(lists, 0) << "no description is a list";
  const Box view = box("OtherGames_Scroll_View_Panel");
  const Box card = box("Other_Game_But_1");
  const float screen_bottom = -app_->canvas().y / 2;
  const float side = std::min(card.left + app_->canvas().x / 2, app_->canvas().x / 2 - card.right);
  EXPECT_GE(view.bottom - screen_bottom, side - 0.5f);
}

}  // namespace
