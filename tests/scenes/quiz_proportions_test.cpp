// Proportions the screens share, in both layouts: every screen's header is drawn at one size,
// a prompt keeps the same margin on every side, a list keeps its margins, the quiz screen's
// name row stands midway in its room and the screens' space is shared out evenly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/category_table.h"
#include "engine/render.h"
#include "store/level_sets.h"
#include "tests/scenes/quiz_play_fixture.h"

namespace {

// Where an object is drawn, in canvas units, with its parents' scales applied.
struct Box {
  float left, right, bottom, top;
  float scale;  // of the text, along y
};

class QuizProportionsTest : public InBothLayouts<QuizPlayTest> {
 protected:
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

  // The shown letter slots' box.
  Box name_row() {
    Box row{1e9f, -1e9f, 1e9f, -1e9f, 1};
    for (int k = 1; k <= quiz().LengBrndName; ++k) {
      if (!quiz().BrndNameLetsBkgndGmObj[k]->shown_in_tree()) continue;
      const Box b = box("Let" + std::to_string(k));
      row = {std::min(row.left, b.left), std::max(row.right, b.right),
             std::min(row.bottom, b.bottom), std::max(row.top, b.top), 1};
    }
    return row;
  }

  // The foot of the nearest of the named objects that stand above `row` and overlap it across.
  float foot_above(const Box& row, std::initializer_list<const char*> names) {
    float foot = 1e9f;
    for (const char* name : names) {
      const Box b = box(name);
      if (b.bottom >= row.top - 0.5f && b.left < row.right && b.right > row.left)
        foot = std::min(foot, b.bottom);
    }
    return foot;
  }
};

constexpr int kAirlines = 8;

// Two gaps are even when neither is more than a quarter wider than the other.
void ExpectEven(float a, float b, const std::string& what) {
  EXPECT_GE(a, 20) << what;
  EXPECT_GE(b, 20) << what;
  EXPECT_LE(std::max(a, b), 1.25f * std::min(a, b))
      << what << ": " << a << " above, " << b << " below";
}

INSTANTIATE_TEST_SUITE_P(Layouts, QuizProportionsTest, ::testing::Values(false, true), LayoutName);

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
      {"categories", "TopRibbName_GameTypSel_Panel",
       [&] { q.Disply_GameTypSel_Scroll_View_Panel(); }},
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
    for (std::size_t at = shown.find("\u2022"); at != std::string::npos;
         at = shown.find("\u2022", at + 1))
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

// The question's name row, of one, two or three lines, stands midway between what is above it
// (the picture, or the ribbon beside it) and the keyboard.
TEST_P(QuizProportionsTest, TheNameRowStandsMidwayBetweenThePictureAndTheKeyboard) {
  struct Case {
    int category, set, level;
    const char* name;
  };
  const Case cases[] = {{kCars, 1, 3, "BMW"},
                        {kAirlines, 1, 14, "TURKISH AIRLINES"},
                        {kAirlines, 1, 15, "SWISS INTERNATIONAL AIRLINES"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show_level(c.category, c.set, c.level);
    ASSERT_EQ(std::string(quiz().LogosGm_Common_Scrpt->Gm_LogoNamesTxt), c.name);
    const Box row = name_row();
    const float above = foot_above(row, {"LogoQstnBkgnd", "Bkgnd_TopRibbon"});
    const float below = box("Keyboard_Bkgnd").top;
    ExpectEven(above - row.top, row.bottom - below, c.name);
    quiz().Go_Back();
    settle();
  }
}

// The answer's text starts at its card's top, under the name row, however short it is.
TEST_P(QuizProportionsTest, AShortBrandTextStandsAtTheTopOfItsCard) {
  show_level(kCars, 1, 3);
  quiz().RevealAnswer();
  settle();
  const Box view = box("BrandInfo_Scroll");
  const Box text = box("BrandInfoText");
  ASSERT_LT(text.top - text.bottom, view.top - view.bottom - 40) << "the text is not short";
  EXPECT_NEAR(text.top, view.top, 0.5f);
}

// The exit and support screens share their room evenly above and below what they show.
TEST_P(QuizProportionsTest, ExitAndSupportStandMidwayBelowTheRibbon) {
  Quiz& q = quiz();
  struct Screen {
    const char* where;
    std::function<void()> show;
    std::vector<const char*> parts;
  };
  const Screen screens[] = {
      {"exit",
       [&] { q.Disply_Exit_Panel(); },
       {"Exit_Card", "Exit_Rate_Text", "RateTheGameButton_ExitPanel"}},
      {"support",
       [&] { q.Disply_SupportUs_Panel(); },
       {"SupportUs_Icon_Bkgnd", "SupportUs_Title", "SupportUs_Text", "RateTheGameButton_SupUsPanel",
        "ShareTheGameButton_SupUsPanel", "SupportUs_Thanks"}},
  };
  for (const Screen& s : screens) {
    s.show();
    settle();
    float top = -1e9f, bottom = 1e9f;
    for (const char* part : s.parts) {
      const Box b = box(part);
      top = std::max(top, b.top);
      bottom = std::min(bottom, b.bottom);
    }
    ExpectEven(box("Bkgnd_TopRibbon").bottom - top, bottom + app_->canvas().y / 2, s.where);
  }
}

// The stand-in page a level step slides in shows its text card at the height and place the
// coming level's own card takes when the step ends, below a name of one line or of three.
TEST_P(QuizProportionsTest, TheStandInTextCardIsTheComingLevelsOwn) {
  struct Case {
    int category, set, from;
    bool next;
  };
  const Case cases[] = {{kCars, 1, 2, true}, {kAirlines, 1, 14, true}, {kAirlines, 1, 16, false}};
  for (const Case& c : cases) {
    const int to = c.next ? c.from + 1 : c.from - 1;
    SCOPED_TRACE(testing::Message() << c.category << "/" << c.set << " to " << to);
    prefs().set(store::LevelSetKey(c.category, c.set), store::LevelBit(to));
    show_level(c.category, c.set, c.from);
    if (c.next)
      quiz().Sel_NextLvl();
    else
      quiz().Sel_PrevLvl();
    frames(3);
    const Box stand_in = box(c.next ? "ActGmRight_Panel7_InfoCard" : "ActGmLeft_Panel5_InfoCard");
    settle();
    ASSERT_EQ(quiz().SelLogoGmLvl, to);
    const Box card = box("BrandInfo_Card");
    EXPECT_NEAR(stand_in.top, card.top, 0.5f);
    EXPECT_NEAR(stand_in.bottom, card.bottom, 0.5f);
    quiz().Go_Back();
    settle();
  }
}

}  // namespace

namespace {

// The cards and buttons of the quiz screen (question and answer) and of the settings keep off
// the window's sides, the ribbon and, where nothing scrolls, the window's foot: no nearer than
// the wide question picture's margin.
TEST_P(QuizProportionsTest, CardsKeepOffTheWindowsEdgesAndTheRibbon) {
  constexpr float kEdge = 20;
  Quiz& q = quiz();
  struct Screen {
    const char* where;
    std::function<void()> show;
    std::vector<const char*> parts;
    bool foot;  // the screen does not scroll, so its parts keep off the foot too
  };
  const Screen screens[] = {
      {"question",
       [&] {
         open_set(kCars, 1);
         q.Disply_ActGm_Panel(3);
       },
       {"LogoQstnBkgnd", "Keyboard_Bkgnd", "AskFriend_ActGmPanel"},
       true},
      {"answer",
       [&] { q.RevealAnswer(); },
       {"LogoAns_Card", "BrandInfo_Card", "ReadMoreInfoBut_ActGmPanel", "ReplayGame_ActGmPanel"},
       true},
      {"settings",
       [&] { q.Disply_Settings_Panel(); },
       {"Settings_Sound_Card", "Settings_Theme_Card"},
       false},
  };
  const float half_x = app_->canvas().x / 2, half_y = app_->canvas().y / 2;
  for (const Screen& s : screens) {
    s.show();
    settle();
    const float ribbon = box("Bkgnd_TopRibbon").bottom;
    for (const char* part : s.parts) {
      const Box b = box(part);
      EXPECT_GE(b.left + half_x, kEdge - 0.5f) << s.where << ": " << part << " from the left";
      EXPECT_GE(half_x - b.right, kEdge - 0.5f) << s.where << ": " << part << " from the right";
      EXPECT_GE(ribbon - b.top, kEdge - 0.5f) << s.where << ": " << part << " from the ribbon";
      if (s.foot) {
        EXPECT_GE(b.bottom + half_y, kEdge - 0.5f) << s.where << ": " << part << " from the foot";
      }
    }
  }
}

// A list row's texts keep clear of its icon on the left and its arrow or button on the right,
// in every row of every list: categories, sets, reset and more games. Names end in the row's
// number.
TEST_P(QuizProportionsTest, ListRowsKeepTheirTextsClearOfTheirIcons) {
  constexpr float kGap = 12;
  Quiz& q = quiz();
  const int categories = catalogue::kCategoryCount;
  struct Row {
    const char* where;
    std::function<void()> show;
    int rows;
    std::string icon;
    std::vector<std::string> texts;
    std::string right;  // what stands right of the texts, or empty
  };
  const Row lists[] = {
      {"categories",
       [&] { q.Disply_GameTypSel_Scroll_View_Panel(); },
       categories,
       "Open_Game_But_LogoBkgnd",
       {"Open_Game_But_Text", "GmTypNumOfLogosCompl_Txt_"},
       "Open_Game_But_Next"},
      {"sets",
       [&] { q.Disply_LvlSel_Scroll_View_Panel(kCars); },
       1,
       "LvlSetSel_But_LogoBkgnd",
       {"LvlSel_But_Title", "NumOfLogosCompl_Txt_"},
       "LvlSel_But_Next"},
      {"reset",
       [&] { q.Disply_ResetGameLevels_Panel(); },
       categories,
       "Reset_Game_But_LogoBkgnd_",
       {"Reset_Game_But_Text_", "ResetNumOfLogosCompl_Txt_"},
       "Reset_Game_But_Icon_"},
      {"other games",
       [&] { q.Disply_OtherGames_Panel(); },
       q.LogosGm_Common_Scrpt->Num_of_OtherLogoGms,
       "Other_Game_Logo_",
       {"Other_Game_Title_Text_", "Other_Game_Description_Text_"},
       ""},
  };
  for (const Row& r : lists) {
    r.show();
    settle();
    ASSERT_GT(r.rows, 0) << r.where;
    for (int n = 1; n <= r.rows; ++n) {
      const std::string k = std::to_string(n);
      const Box icon = box(r.icon + k);
      for (const std::string& name : r.texts) {
        const Box t = box(name + k);
        EXPECT_GE(t.left - icon.right, kGap) << r.where << ": " << name << k;
        if (r.right.empty()) continue;
        // The texts are set flush left: their drawn lines end where their width does.
        const float drawn_right = t.left + app_->text_size(*find(name + k)).x * t.scale;
        EXPECT_GE(box(r.right + k).left - drawn_right, kGap / 2) << r.where << ": " << name << k;
      }
    }
  }
}

// Settings: where the sound and the theme cards stand side by side, their headers stand on one
// line.
TEST_P(QuizProportionsTest, SideBySideSettingsCardsAlignTheirHeaders) {
  quiz().Disply_Settings_Panel();
  settle();
  const Box sound = box("Settings_Sound_Card"), theme = box("Settings_Theme_Card");
  if (std::fabs(sound.top - theme.top) > 0.5f) return;  // stacked, as in a portrait window
  EXPECT_NEAR(box("Settings_Sound_Header").top, box("Settings_Theme_Header").top, 0.5f);
}

}  // namespace
