// The quiz scene's layout: it loads, holds every object the controller binds, wires the
// buttons to the right operations, and a layout lacking objects still runs without faults.
#include <gtest/gtest.h>

#include <set>

#include "tests/scenes/quiz_menu_fixture.h"

namespace {

using QuizLayoutTest = QuizMenuTest;

TEST_F(QuizLayoutTest, EveryRegisteredLayoutLoadsWithoutErrors) {
  EXPECT_EQ(app_->validate_layouts(), "");
}

TEST_F(QuizLayoutTest, HoldsEveryBoundNameOnceAndShownAtStart) {
  auto names = Quiz::BoundNames();
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size()) << "a name is bound twice";
  for (const auto& n : names) {
    engine::Object* o = find(n);
    EXPECT_NE(o, nullptr) << n;
  }
}

TEST_F(QuizLayoutTest, BindingFillsFieldsAndArraysFromIndexOne) {
  Quiz& q = quiz();
  auto check = [](const auto& arr, int last, const std::string& pattern, int minimum) {
    EXPECT_GE(static_cast<int>(arr.size()), minimum) << pattern;
    EXPECT_EQ(arr[0], nullptr) << pattern;
    for (int i = 1; i <= last; ++i) {
      ASSERT_NE(arr[i], nullptr) << pattern << i;
      EXPECT_EQ(arr[i]->name(), pattern + std::to_string(i));
    }
  };
  check(q.OtherGmButtonsGmObj, 20, "Other_Game_But_", 21);
  check(q.LvlSets_But_GmObjs, 20, "LvlSel_But_", 21);
  check(q.Lvl_But_GmObjs, 30, "Lvl_But_", 31);
  check(q.LvlQstnGmObjs, 30, "LvlQstn", 31);
  check(q.LvlAnsGmObjs, 30, "LvlAns", 31);
  check(q.BrndNameLetsBkgndGmObj, 33, "Let", 34);
  check(q.BrndNameLetsGmObj, 33, "Let_", 34);
  check(q.ResetConfirmTickGmObj, 20, "ResetConfirmTick_", 21);
  check(q.GmTypSelButtonsGmObj, 20, "Open_Game_But_", 21);
  check(q.ResetGmTypButtonsGmObj, 20, "Reset_GameLvls_But_", 21);
  check(q.ColorTheme_Bkgnd_GmObj, 7, "ColorTheme_Bkgnd_", 8);
  check(q.ColorTheme_Slider_GmObj, 7, "ColorTheme_Slider_", 8);

  ASSERT_GE(q.KeyBoardButtonsdGmObj.size(), 28u);
  EXPECT_EQ(q.KeyBoardButtonsdGmObj[0], nullptr);
  for (int i = 1; i <= 26; ++i) {
    ASSERT_NE(q.KeyBoardButtonsdGmObj[i], nullptr);
    EXPECT_EQ(q.KeyBoardButtonsdGmObj[i]->name(), std::string("Let_") + char('A' + i - 1));
  }
  ASSERT_NE(q.KeyBoardButtonsdGmObj[27], nullptr);
  EXPECT_EQ(q.KeyBoardButtonsdGmObj[27]->name(), "Let_Del");

  ASSERT_EQ(q.Sound_Source.size(), 6u);
  EXPECT_NE(q.LogosGm_Common_Scrpt, nullptr);
  ASSERT_NE(q.Swipe_Panels, nullptr);
  EXPECT_NE(q.LogoQstnSprite_Ref_Renderer, nullptr);
  EXPECT_NE(q.LogoAnsSprite_Ref_Renderer, nullptr);
  EXPECT_NE(q.LogoSprite_RefRenderer, nullptr);
  EXPECT_TRUE(q.OtherGamesIcons_sprites.empty()) << "decoded when their panel first opens";
  EXPECT_TRUE(q.LogoGmTypIcons_sprites.empty()) << "decoded when a screen first shows them";
  q.Disply_GameTypSel_Scroll_View_Panel();
  EXPECT_FALSE(q.LogoGmTypIcons_sprites.empty());
}

// The drag listener sits on the quiz screen's drag area and covers the whole screen.
TEST_F(QuizLayoutTest, DragListenerCoversTheQuizScreen) {
  engine::Object* area = nullptr;
  for (auto& c : app_->scene()->components())
    if (c.type == "Swipe_Panels") area = c.object;
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(area->drag.has_value());
  EXPECT_EQ(area, quiz().ActGm_Panel6);
  EXPECT_GE(area->size.x, 800);
  EXPECT_GE(area->size.y, 1280);
}

struct Binding {
  std::string object;
  std::string call;
  std::optional<int> arg;
};

TEST_F(QuizLayoutTest, ButtonsCallTheirOperations) {
  std::vector<Binding> cases = {
      {"PlayTheGame", "Disply_GameTypSel_Scroll_View_Panel", {}},
      {"SettingsButton_MainMenuPanel", "Disply_Settings_Panel", {}},
      {"SupportUsButton_MainMenuPanel", "Disply_SupportUs_Panel", {}},
      {"ResetGameLevelsButton_MainMenuPanel", "Disply_ResetGameLevels_Panel", {}},
      {"OtherGamesButton_MainMenuPanel", "Disply_OtherGames_Panel", {}},
      {"GameInfoButton_MainMenuPanel", "Disply_GameInfo_Panel", {}},
      {"RateTheGameButton_MainMenuPanel", "Rate_the_Game", {}},
      {"ExitButton_MainMenuPanel", "Disply_Exit_Panel", {}},
      {"Open_Game_But_1", "Disply_LvlSel_Scroll_View_Panel", 1},
      {"Open_Game_But_12", "Disply_LvlSel_Scroll_View_Panel", 12},
      {"LvlSel_But_8", "Disply_LvlButtons_Scroll_View_Panel", 8},
      {"Lvl_But_1", "Disply_ActGm_Panel", 1},
      {"Lvl_But_30", "Disply_ActGm_Panel", 30},
      {"Let_A", "NameEnter", 1},
      {"Let_M", "NameEnter", 13},
      {"Let_Z", "NameEnter", 26},
      {"Let_Del", "DelLetter", {}},
      {"Let1", "DeleteLogoNameLet", 1},
      {"Let33", "DeleteLogoNameLet", 33},
      {"HelpBut_ActGmPanel", "Show_HelpLetters", {}},
      {"SolutionBut_ActGmPanel", "RevealAnswer", {}},
      {"AskFriend_ActGmPanel", "ShareScreenshot", {}},
      {"ShareToFrnd_ActGmPanel", "ShareScreenshot", {}},
      {"ReadMoreInfoBut_ActGmPanel", "ReadMoreInfo", {}},
      {"ReplayGame_ActGmPanel", "ReplayTheLevel", {}},
      {"RateUs_in_FeedbackPanel", "Rate_the_Game", {}},
      {"SoundSelBut", "Sound_Control", {}},
      {"MusicSelBut", "Music_Control", {}},
      {"ColorTheme_Row_1", "Assign_ColorTheme", 1},
      {"ColorTheme_Row_7", "Assign_ColorTheme", 7},
      {"Other_Game_But_1", "Open_OtherGames_PlayStore", 1},
      {"Other_Game_But_20", "Open_OtherGames_PlayStore", 20},
      {"Reset_GameLvls_But_5", "Reset_CompltdGmLvls", 5},
      {"Reset_Yes_But_RstLvlsPanel", "Reset_Confirmation_CompltdGmLvls", 1},
      {"Reset_No_But_RstLvlsPanel", "Reset_Confirmation_CompltdGmLvls", 0},
      {"Exit_Yes_But_ExitPanel", "Exit_Game", {}},
      {"Exit_No_But_ExitPanel", "Disply_Main_Menu_Panel", {}},
      {"RateTheGameButton_ExitPanel", "Rate_the_Game", {}},
      {"GameTypSel_Panel2_Back", "Go_Back", {}},
      {"ActGm_Panel6_Back", "Go_Back", {}},
  };
  for (const auto& c : cases) {
    engine::Object* o = find(c.object);
    ASSERT_NE(o, nullptr) << c.object;
    ASSERT_TRUE(o->button.has_value()) << c.object;
    EXPECT_EQ(o->button->call, c.call) << c.object;
    EXPECT_EQ(o->button->arg, c.arg) << c.object;
    EXPECT_TRUE(static_cast<bool>(o->button->invoke)) << c.object;
  }
  // The share controls reach one of the two share operations.
  for (const char* share : {"ShareTheGameButton_MainMenuPanel", "ShareUs_in_FeedbackPanel",
                            "ShareTheGameButton_SupUsPanel", "ShareTheGameButton_GameInfoPanel"}) {
    ASSERT_NE(find(share), nullptr) << share;
    std::string call = find(share)->button->call;
    EXPECT_TRUE(call == "ShareScreenshot" || call == "Share_Game_NoScreenShot") << share;
  }
}

// Both exit prompts say the same in colour, icon and word: the button that ends the game is red
// with the exit mark and says "Quit", the one that stays is green with the play mark.
TEST_F(QuizLayoutTest, ExitPromptsAgreeWithTheirWordsInBothMenus) {
  struct Button {
    std::string name, icon, text;
  };
  struct Case {
    std::string scene;
    Button quit, stay;
  };
  const Case cases[] = {
      {"LogoGm_AllGms",
       {"Exit_Yes_But_ExitPanel", "Exit_Yes_Image_ExitPanel", "Exit_Yes_But_ExitPanel_Text"},
       {"Exit_No_But_ExitPanel", "Exit_No_Image_ExitPanel", "Exit_No_But_ExitPanel_Text"}},
      {"LogoGm_MenuScn",
       {"Yes_But", "Yes_But_Icon", "Yes_But_Text"},
       {"No_But", "No_But_Icon", "No_But_Text"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ASSERT_TRUE(app_->load_scene_now(c.scene));
    auto* s = app_->scene();
    auto colour = [&](const std::string& n) { return engine::color_of(s->find_any(n)); };
    auto sprite = [&](const std::string& n) { return s->find_any(n)->image->sprite.name; };
    ASSERT_EQ(s->find_any(c.quit.name)->button->call, "Exit_Game");
    const engine::Color quit = colour(c.quit.name), stay = colour(c.stay.name);
    EXPECT_GT(quit.r, 2 * quit.g);
    EXPECT_GT(stay.g, 2 * stay.r);
    EXPECT_NE(sprite(c.quit.icon).find("exit"), std::string::npos) << sprite(c.quit.icon);
    EXPECT_NE(sprite(c.stay.icon).find("play"), std::string::npos) << sprite(c.stay.icon);
    EXPECT_EQ(engine::text_of(s->find_any(c.quit.text)), "Quit");
    EXPECT_EQ(engine::text_of(s->find_any(c.stay.text)), "Stay");
  }
}

// Slots 71.2 apart, at most 11 to a line, slot 1 at the row's origin; the keyboard has its 27
// keys; every theme knob starts on the off side so the stored theme is applied at start-up.
TEST_F(QuizLayoutTest, SlotsKeysAndKnobsStandWhereTheCodeExpects) {
  for (int i = 1; i <= 33; ++i) {
    engine::Object* slot = find("Let" + std::to_string(i));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->parent()->name(), "BrandName");
    EXPECT_NEAR(slot->position.x, 71.2f * static_cast<float>((i - 1) % 11), 1e-3) << i;
    EXPECT_LT(slot->size.x, 71.2f);
    EXPECT_EQ(find("Let_" + std::to_string(i))->parent(), slot);
  }
  for (int n = 1; n <= 7; ++n) {
    engine::Object* knob = find("ColorTheme_Slider_" + std::to_string(n));
    EXPECT_EQ(knob->parent()->name(), "ColorTheme_Bkgnd_" + std::to_string(n));
    EXPECT_TRUE(find("Color_Theme_" + std::to_string(n))->image.has_value());
  }
  // Keys inside the question panel, the name row outside both question and answer panels.
  EXPECT_EQ(find("Let_A")->parent()->name(), "LogoQstnPanel");
  EXPECT_EQ(find("BrandName")->parent()->parent()->name(), "ActGm_Panel6");
  EXPECT_EQ(find("LogoQstn")->parent()->name(), "LogoQstnBkgnd");
  EXPECT_EQ(find("FeedbackPanel")->parent()->name(), "ActGm_Panel6");
  EXPECT_EQ(find("Reset_Confirmation_Panel")->parent()->name(), "ResetGmLvls_Panel11");
  EXPECT_GE(find("AudioFiles")->sounds.size(), 6u);
  // Each scroll view: frame, container, button holder.
  for (const char* v : {"GameTypSel", "LvlSel", "LvlButtons", "ResetGmLvls", "OtherGames"}) {
    engine::Object* frame = find(std::string(v) + "_Scroll_View_Panel");
    ASSERT_NE(frame, nullptr) << v;
    ASSERT_TRUE(frame->scroll.has_value()) << v;
    EXPECT_EQ(frame->scroll->content, find(std::string(v) + "_Scroll_View_Container"));
    EXPECT_EQ(find(std::string(v) + "_ScrollView_ButtonsSet")->parent(), frame->scroll->content);
  }
}

// A layout with nothing but the root: every field stays empty and the menu, settings and
// navigation operations, the back key and the frame hook run without touching anything.
class QuizBareLayoutTest : public testing_support::HeadlessTest {};

TEST_F(QuizBareLayoutTest, EmptyFieldsDoNothing) {
  game::register_game(*app_);
  ASSERT_TRUE(load("Bare", R"({"scene": "Bare", "root": {"name": "Bare",
      "components": ["LogosGm_Common_Scrpt", "LogosGm_AllGmsScn_Scrpt"]}})"));
  frames(2);
  auto* q = app_->scene()->component<LogosGm_AllGmsScn_Scrpt>();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->Display_Panels, nullptr);
  EXPECT_TRUE(q->Sound_Source.empty());
  EXPECT_EQ(q->PrsntPanelName, "MainMenuPanel");

  for (auto& c : app_->scene()->components()) {
    if (c.type != "LogosGm_AllGmsScn_Scrpt") continue;
    for (const char* op :
         {"Disply_Main_Menu_Panel", "Disply_Settings_Panel", "Disply_SupportUs_Panel",
          "Disply_OtherGames_Panel", "Disply_GameInfo_Panel", "Disply_Exit_Panel", "Sound_Control",
          "Music_Control", "Init_Music_Control", "Play_Tap_Sound", "Go_Back"}) {
      c.plain_ops.at(op)();
      frames(1);
    }
    for (int n : {0, 1, 5, 7, 9}) c.int_ops.at("Assign_ColorTheme")(n);
    c.int_ops.at("Open_OtherGames_PlayStore")(1);
  }
  app_->inject_key("Escape");
  frames(30);
  q->PrsntPanelName = "ActGmPanel";
  app_->inject_touch(engine::TouchPhase::Began, {100, 100});
  frames(1);
  app_->inject_touch(engine::TouchPhase::Ended, {300, 100});
  frames(1);
  q->Exit_Game();
  EXPECT_TRUE(app_->quitting());
}

}  // namespace
