// The menu's side screens (settings, support, other games, game information, exit) and the
// per-frame button animations.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scenes/quiz_menu_fixture.h"

namespace {

using QuizPanelsTest = QuizMenuTest;

TEST_F(QuizPanelsTest, MenuTilesOpenTheirScreens) {
  struct Case {
    const char* tile;
    const char* panel;
  };
  const Case cases[] = {{"SettingsButton_MainMenuPanel", "SettingsPanel"},
                        {"SupportUsButton_MainMenuPanel", "SupportUsPanel"},
                        {"OtherGamesButton_MainMenuPanel", "OtherGamesPanel"},
                        {"GameInfoButton_MainMenuPanel", "GameInfoPanel"},
                        {"ExitButton_MainMenuPanel", "ExitOptionsPanel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tile);
    int before = taps();
    tap(c.tile);
    EXPECT_EQ(quiz().PrsntPanelName, c.panel);
    EXPECT_EQ(taps(), before + 1);
    frames(30);
    EXPECT_EQ(strip_x(), 800);
    EXPECT_EQ(quiz().Panel_Target_Pos, (engine::Vec3{800, 0, 0}));
    quiz().Disply_Main_Menu_Panel();
    frames(30);
  }
}

TEST_F(QuizPanelsTest, SettingsAndSupportOpenAtTheirScrollPositions) {
  quiz().Disply_Settings_Panel();
  frames(30);
  obj("Settings_Scroll_View_Container")->position.y = 120;
  quiz().Disply_Main_Menu_Panel();
  quiz().Disply_Settings_Panel();
  EXPECT_FLOAT_EQ(obj("Settings_Scroll_View_Container")->position.y, -177.5f);

  quiz().Disply_SupportUs_Panel();
  obj("SupportUs_Scroll_View_Container")->position.y = 60;
  quiz().Disply_Main_Menu_Panel();
  quiz().Disply_SupportUs_Panel();
  // Its top: the support screen's content is as tall as its view.
  EXPECT_FLOAT_EQ(obj("SupportUs_Scroll_View_Container")->position.y,
                  (obj("SupportUs_Scroll_View_Panel")->size.y -
                   obj("SupportUs_Scroll_View_Container")->size.y) /
                      2);
}

struct OtherGamesCase {
  int games;
  float height;
  float offset;
};

class QuizOtherGamesTest : public QuizMenuTest,
                           public ::testing::WithParamInterface<OtherGamesCase> {};

TEST_P(QuizOtherGamesTest, ListFitsItsGames) {
  const OtherGamesCase& c = GetParam();
  Quiz& q = quiz();
  q.LogosGm_Common_Scrpt->Num_of_OtherLogoGms = c.games;
  q.Disply_OtherGames_Panel();
  EXPECT_EQ(q.OtherGames_Scroll_View_Container->size, (engine::Vec2{800, c.height}));
  EXPECT_EQ(q.OtherGames_Scroll_View_Container->position, (engine::Vec3{0, -c.offset, 0}));
  EXPECT_EQ(q.OtherGames_ScrollView_ButtonsSet->position, (engine::Vec3{0, c.offset, 0}));
  for (int i = 1; i <= 20; ++i) {
    SCOPED_TRACE(i);
    engine::Object* entry = q.OtherGmButtonsGmObj[i];
    EXPECT_EQ(entry->shown(), i <= c.games);
    if (i > c.games) continue;
    EXPECT_EQ(entry->position, (engine::Vec3{0, 735.0f - 385.0f * static_cast<float>(i), 0}));
    q.LogosGm_Common_Scrpt->Read_OtherGames_Data(i);
    std::string k = std::to_string(i);
    EXPECT_EQ(text_of(obj("Other_Game_Title_Text_" + k)),
              q.LogosGm_Common_Scrpt->Gm_LogosGm_OtherGamesTitleTxt);
    // A list's items are shown a line each.
    std::string description(q.LogosGm_Common_Scrpt->Gm_LogosGm_OtherGamesDscrptnTxt);
    for (std::size_t at; (at = description.find(", \u2022 ")) != std::string::npos;)
      description.replace(at, 2, "\n");
    EXPECT_EQ(text_of(obj("Other_Game_Description_Text_" + k)), description);
    const engine::Sprite& icon = obj("Other_Game_Logo_" + k)->image->sprite;
    const engine::Sprite& want =
        q.OtherGamesIcons_sprites.at(q.LogosGm_Common_Scrpt->OthrGmsLogoIconsSpriteNum - 1);
    EXPECT_EQ(icon.name, want.name);
    EXPECT_EQ(icon.x, want.x);
  }
  frames(30);
  EXPECT_EQ(strip_x(), 800);
}

INSTANTIATE_TEST_SUITE_P(Counts, QuizOtherGamesTest,
                         ::testing::Values(OtherGamesCase{6, 2340, 615}, OtherGamesCase{2, 1110, 0},
                                           OtherGamesCase{3, 1170, 30}, OtherGamesCase{0, 1110, 0}),
                         [](const auto& param_info) {
                           return std::to_string(param_info.param.games) + "games";
                         });

TEST_F(QuizPanelsTest, OtherGameEntryOpensItsStorePageWithoutATap) {
  Quiz& q = quiz();
  q.Disply_OtherGames_Panel();
  frames(30);
  int before = taps();
  tap("Other_Game_But_2");
  EXPECT_EQ(taps(), before);
  q.LogosGm_Common_Scrpt->Read_OtherGames_Data(2);
  std::string link(q.LogosGm_Common_Scrpt->Gm_LogosGm_OtherGamesLink_PlayStore);
  ASSERT_FALSE(app_->system().requests().empty());
  EXPECT_EQ(app_->system().requests().back(), "open " + link);

  // A position outside the list opens nothing.
  std::size_t asked = app_->system().requests().size();
  q.Open_OtherGames_PlayStore(0);
  q.Open_OtherGames_PlayStore(7);
  EXPECT_EQ(app_->system().requests().size(), asked);
}

TEST_F(QuizPanelsTest, ExitYesQuitsAfterTheTapAndNoReturnsToTheMenu) {
  tap("ExitButton_MainMenuPanel");
  frames(30);
  tap("Exit_No_But_ExitPanel");
  EXPECT_EQ(quiz().PrsntPanelName, "MainMenuPanel");
  EXPECT_FALSE(app_->quitting());
  frames(30);  // the menu slides back in before its button can be touched again
  tap("ExitButton_MainMenuPanel");
  frames(30);
  int before = taps();
  tap("Exit_Yes_But_ExitPanel");
  EXPECT_EQ(taps(), before + 1);
  EXPECT_TRUE(app_->quitting());
}

// ---- Button animations ---------------------------------------------------------------------

class QuizAnimationTest : public QuizMenuTest {
 protected:
  float scale_of(engine::Object* o) { return o->scale.x; }
};

TEST_F(QuizAnimationTest, MainMenuPulsesAndRocksFromTheDefaults) {
  // The first frame has run: the first values of both sequences.
  Quiz& q = quiz();
  const float scales[] = {1.006f, 1.003f, 1.0f, 0.997f};
  const float angles[] = {0.5f, -2.0f, -4.5f, -3.0f};
  EXPECT_NEAR(scale_of(q.PlayTheGame), scales[0], 1e-5);
  EXPECT_NEAR(q.SettingsButton_Img_MainMenuPanel->rotation, angles[0], 1e-5);
  for (int k = 1; k < 4; ++k) {
    frames(1);
    EXPECT_NEAR(scale_of(q.PlayTheGame), scales[k], 1e-5) << k;
    for (auto* o : {q.RateTheGameButton_Img_MainMenuPanel, q.ShareTheGameButton_Img_MainMenuPanel,
                    q.SettingsButton_Img_MainMenuPanel, q.SupportUsButton_Img_MainMenuPanel,
                    q.ResetGameLevelsButton_Img_MainMenuPanel, q.OtherGamesButton_Img_MainMenuPanel,
                    q.GameInfoButton_Img_MainMenuPanel})
      EXPECT_NEAR(o->rotation, angles[k], 1e-5) << o->name();
  }
  float lo = 9, hi = -9, rlo = 99, rhi = -99;
  for (int k = 0; k < 200; ++k) {
    frames(1);
    lo = std::min(lo, scale_of(q.PlayTheGame));
    hi = std::max(hi, scale_of(q.PlayTheGame));
    rlo = std::min(rlo, q.GameInfoButton_Img_MainMenuPanel->rotation);
    rhi = std::max(rhi, q.GameInfoButton_Img_MainMenuPanel->rotation);
  }
  EXPECT_NEAR(lo, 0.979f, 1e-4);
  EXPECT_NEAR(hi, 1.003f, 1e-4);
  EXPECT_NEAR(rlo, -4.5f, 1e-4);
  EXPECT_NEAR(rhi, 4.5f, 1e-4);
}

TEST_F(QuizAnimationTest, OnlyTheScreenInViewMoves) {
  Quiz& q = quiz();
  q.Disply_Settings_Panel();
  frames(1);
  float scale = scale_of(q.PlayTheGame), angle = q.SettingsButton_Img_MainMenuPanel->rotation;
  frames(20);
  EXPECT_EQ(scale_of(q.PlayTheGame), scale);
  EXPECT_EQ(q.SettingsButton_Img_MainMenuPanel->rotation, angle);
  EXPECT_EQ(q.RateTheGameButtonImg_ExitPanel->rotation, 0);

  struct Screen {
    void (LogosGm_AllGmsScn_Scrpt::*open)();
    std::vector<engine::Object*> rocking;
  };
  const Screen screens[] = {
      {&Quiz::Disply_SupportUs_Panel,
       {q.RateTheGameButtonImg_SupUsPanel, q.ShareTheGameButtonImg_SupUsPanel}},
      {&Quiz::Disply_GameInfo_Panel,
       {q.RateTheGameButtonImg_GameInfoPanel, q.ShareTheGameButtonImg_GameInfoPanel}},
      {&Quiz::Disply_Exit_Panel,
       {q.Exit_Yes_Image_ExitPanel, q.Exit_No_Image_ExitPanel, q.RateTheGameButtonImg_ExitPanel}},
  };
  for (const auto& s : screens) {
    (q.*s.open)();
    frames(3);
    for (auto* o : s.rocking) EXPECT_EQ(o->rotation, q.Gui_But_Rot1) << o->name();
    EXPECT_NE(q.SettingsButton_Img_MainMenuPanel->rotation, q.Gui_But_Rot1);
  }
}

TEST_F(QuizAnimationTest, HelpBulbBlinksUntilHelpIsTaken) {
  Quiz& q = quiz();
  q.PrsntPanelName = "ActGmPanel";
  set_shown(q.ActGm_Panel6, true);
  set_shown(q.FeedbackPanel, false);
  set_shown(q.SolutionBut_ActGmPanel, false);
  q.HelpBlinkRate = 0;
  q.Blinking = true;
  std::string seen;
  for (int k = 0; k < 45; ++k) {
    frames(1);
    seen += q.HelpBulbLightImg_ActGmPanel->shown() ? '1' : '0';
  }
  // Toggles on the 15th frame, then every 15 frames.
  EXPECT_EQ(seen, std::string(14, '1') + std::string(15, '0') + std::string(15, '1') + "0");

  set_shown(q.SolutionBut_ActGmPanel, true);
  for (int k = 0; k < 40; ++k) {
    frames(1);
    EXPECT_TRUE(q.HelpBulbLightImg_ActGmPanel->shown()) << k;
  }
  EXPECT_EQ(q.AskFriend_Image_ActGmPanel->rotation, q.Gui_But_Rot1);
  EXPECT_EQ(q.RateTheGameButtonImg_FdbkPanel->rotation, q.Gui_But_Rot1);
}

}  // namespace
