// Playing from the keyboard and a controller: the focus ring of each screen, moving it,
// Confirm as a tap, the arrows on the quiz screen, and a whole game of actions only.
#include <string>
#include <vector>

#include "engine/script.h"
#include "quiz_play_fixture.h"
#include "scenes/quiz/panel_names.h"

namespace {

class QuizFocusTest : public QuizPlayTest {
 protected:
  std::vector<std::string> ring() {
    std::vector<std::string> names;
    for (engine::Object* o : app_->focus_ring()) names.push_back(o->name());
    return names;
  }
  std::string focused() { return app_->focus() ? app_->focus()->name() : ""; }
  void key(const char* k) {
    ASSERT_TRUE(app_->inject_key(k)) << k;
    frames(1);
  }
};

TEST_F(QuizFocusTest, EachScreensRingGoesInReadingOrder) {
  EXPECT_EQ(ring(),
            (std::vector<std::string>{
                "PlayTheGame", "SettingsButton_MainMenuPanel", "SupportUsButton_MainMenuPanel",
                "ResetGameLevelsButton_MainMenuPanel", "OtherGamesButton_MainMenuPanel",
                "GameInfoButton_MainMenuPanel", "RateTheGameButton_MainMenuPanel",
                "ShareTheGameButton_MainMenuPanel", "ExitButton_MainMenuPanel"}));

  // The level grid: the 30 levels row by row, those scrolled out of sight included, then its
  // back control.
  open_set(kCars, 1);
  std::vector<std::string> grid;
  for (int i = 1; i <= 30; ++i) grid.push_back("Lvl_But_" + std::to_string(i));
  grid.push_back("LevelButtons_Panel4_Back");
  EXPECT_EQ(ring(), grid);

  // A prompt takes the ring; the one that clears progress offers "No" first.
  quiz().Disply_ResetGameLevels_Panel();
  settle();
  tap("Reset_GameLvls_But_1");
  settle();
  EXPECT_EQ(ring(),
            (std::vector<std::string>{"Reset_No_But_RstLvlsPanel", "Reset_Yes_But_RstLvlsPanel"}));

  quiz().Disply_Exit_Panel();
  settle();
  EXPECT_EQ(ring(), (std::vector<std::string>{"Exit_Yes_But_ExitPanel", "Exit_No_But_ExitPanel",
                                              "RateTheGameButton_ExitPanel", "Exit_Panel13_Back"}));

  // Letter slots join the ring only while they hold a typed letter, which pressing deletes.
  open_level(kCars, 1, 1);
  auto slots_in_ring = [&] {
    std::vector<std::string> in;
    for (const std::string& n : ring())
      if (n.rfind("Let", 0) == 0 && n.find('_') == std::string::npos) in.push_back(n);
    return in;
  };
  EXPECT_EQ(slots_in_ring(), std::vector<std::string>{});
  type("TOY");
  EXPECT_EQ(slots_in_ring(), (std::vector<std::string>{"Let1", "Let2", "Let3"}));
  type("OTA");
  settle();
  ASSERT_TRUE(engine::is_shown(quiz().LogoAnsPanel));
  EXPECT_EQ(slots_in_ring(), std::vector<std::string>{}) << "no dead stops on the answer";
}

TEST_F(QuizFocusTest, TabAndTheArrowsMoveTheFocusAndTheHighlightFollows) {
  engine::Object* highlight = find("FocusHighlight");
  ASSERT_NE(highlight, nullptr);
  EXPECT_FALSE(highlight->shown());
  key("Tab");  // the first key shows the focus without moving it
  EXPECT_EQ(focused(), "PlayTheGame");
  EXPECT_TRUE(highlight->shown());
  struct Step {
    const char* key;
    const char* focus;
  };
  const Step steps[] = {
      {"Tab", "SettingsButton_MainMenuPanel"},
      {"Right", "SupportUsButton_MainMenuPanel"},
      {"Down", "RateTheGameButton_MainMenuPanel"},
      {"Down", "RateTheGameButton_MainMenuPanel"},
      {"Shift+Tab", "GameInfoButton_MainMenuPanel"},
      {"Up", "SettingsButton_MainMenuPanel"},
      {"Up", "PlayTheGame"},
      {"Shift+Tab", "ExitButton_MainMenuPanel"},
      {"Tab", "PlayTheGame"},
      {"Tab", "SettingsButton_MainMenuPanel"},
  };
  for (const Step& s : steps) {
    key(s.key);
    EXPECT_EQ(focused(), s.focus) << "after " << s.key;
  }
  const engine::Vec2 at = app_->screen_centre(*find("SettingsButton_MainMenuPanel"));
  EXPECT_NEAR(highlight->position.x, at.x, 0.5f);
  EXPECT_NEAR(highlight->position.y, at.y, 0.5f);

  // The pointer hides the highlight; the next key shows it again where it was.
  app_->inject_touch(engine::TouchPhase::Began, app_->canvas_to_pixels({0, -600}));
  app_->inject_touch(engine::TouchPhase::Ended, app_->canvas_to_pixels({0, -600}));
  frames(2);
  EXPECT_FALSE(app_->focus_shown());
  EXPECT_FALSE(highlight->shown());
  key("Down");
  EXPECT_EQ(focused(), "SettingsButton_MainMenuPanel");
  EXPECT_TRUE(highlight->shown());
}

TEST_F(QuizFocusTest, ConfirmPressesTheFocusedButtonAsATapDoes) {
  struct Outcome {
    std::string panel;
    int taps;
    bool quitting;
    bool operator==(const Outcome&) const = default;
  };
  for (const char* button : {"PlayTheGame", "SettingsButton_MainMenuPanel",
                             "ResetGameLevelsButton_MainMenuPanel", "ExitButton_MainMenuPanel"}) {
    auto outcome = [&](bool by_key) {
      EXPECT_TRUE(app_->load_scene_now("LogoGm_AllGms"));
      frames(30);
      const int before = taps();
      if (by_key) {
        app_->set_focus(find(button));
        key("Return");
      } else {
        tap(button);
      }
      settle();
      return Outcome{quiz().PrsntPanelName, taps() - before, app_->quitting()};
    };
    const Outcome tapped = outcome(false), confirmed = outcome(true);
    EXPECT_EQ(confirmed, tapped) << button;
    EXPECT_EQ(confirmed.taps, 1) << button << ": the tap sound, once";
  }
}

// Playing by the keys, a new screen or prompt shows its focus at once on its first control, so
// that no key only reveals it: Return on a fresh main menu plays, Escape then Return quits, and
// a prompt opened again starts on its first control, not where the focus was left.
TEST_F(QuizFocusTest, ANewScreenShowsItsFocusAtOnceOnItsFirstControl) {
  key("Return");
  settle();
  EXPECT_EQ(quiz().PrsntPanelName, "GamesTypSelPanel");
  EXPECT_EQ(focused(), "Open_Game_But_1") << "the first category, not the way back";
  key("Escape");
  settle();
  EXPECT_EQ(quiz().PrsntPanelName, "MainMenuPanel");
  EXPECT_EQ(focused(), "PlayTheGame");

  key("Escape");
  settle();
  ASSERT_EQ(quiz().PrsntPanelName, "ExitOptionsPanel");
  EXPECT_EQ(focused(), "Exit_Yes_But_ExitPanel");
  EXPECT_TRUE(app_->focus_shown());
  key("Tab");
  EXPECT_EQ(focused(), "Exit_No_But_ExitPanel");
  key("Escape");
  settle();
  key("Escape");
  settle();
  ASSERT_EQ(quiz().PrsntPanelName, "ExitOptionsPanel");
  EXPECT_EQ(focused(), "Exit_Yes_But_ExitPanel") << "the prompt starts afresh";
  EXPECT_FALSE(app_->quitting());
  key("Return");
  EXPECT_TRUE(app_->quitting());
}

// The focus ring is drawn round the control's own shape, centred on it: a band and a line
// outside it, rounded as the control is.
TEST_F(QuizFocusTest, TheHighlightFollowsTheControlsShape) {
  for (const char* name : {"PlayTheGame", "SettingsButton_MainMenuPanel"}) {
    engine::Object* control = find(name);
    app_->set_focus(control);
    frames(1);
    engine::Object* highlight = find("FocusHighlight");
    ASSERT_TRUE(highlight->shown());
    const engine::Vec2 at = app_->screen_centre(*control);
    EXPECT_NEAR(highlight->position.x, at.x, 0.5f) << name;
    EXPECT_NEAR(highlight->position.y, at.y, 0.5f) << name;
    for (const auto& ring : highlight->children()) {
      ASSERT_TRUE(ring->image);
      EXPECT_GT(ring->image->outline, 0) << name;
      const float grow = (ring->size.x - control->size.x * control->scale.x) / 2;
      EXPECT_NEAR((ring->size.y - control->size.y * control->scale.y) / 2, grow, 0.01f) << name;
      EXPECT_GT(grow, 0) << name;
      EXPECT_NEAR(ring->image->radius, control->image->radius * control->scale.x + grow, 0.01f)
          << name;
    }
  }
}

// On the quiz screen Page Up and Page Down step always; the left and right arrows step while
// no focus is shown (the player types on the keyboard) and move over the keys while it is.
TEST_F(QuizFocusTest, OnTheQuizScreenTheArrowsStepOrMoveAndLettersType) {
  open_level(kCars, 1, 3);
  ASSERT_FALSE(app_->focus_shown());
  key("Right");
  settle();
  EXPECT_EQ(quiz().SelLogoGmLvl, 4);
  key("Left");
  settle();
  key("PageUp");
  settle();
  EXPECT_EQ(quiz().SelLogoGmLvl, 2);
  // Up and Down bring the focus to the keyboard; then the arrows move over the keys.
  for (int i = 0; i < 6 && focused().rfind("Let_", 0) != 0; ++i) key("Down");
  ASSERT_EQ(focused().rfind("Let_", 0), 0u) << focused();
  const std::string before = focused();
  key("Right");
  settle();
  EXPECT_EQ(quiz().SelLogoGmLvl, 2) << "the arrow moved the focus, not the level";
  EXPECT_NE(focused(), before);
  key("Left");
  EXPECT_EQ(focused(), before);
  key("PageDown");
  settle();
  EXPECT_EQ(quiz().SelLogoGmLvl, 3);
  for (int i = 0; i < 6 && focused().rfind("Let_", 0) != 0; ++i) key("Down");
  ASSERT_EQ(focused().rfind("Let_", 0), 0u) << focused();
  const std::string letter = focused().substr(4);
  key("Space");
  EXPECT_EQ(slots(), letter);
  key("Backspace");
  EXPECT_EQ(slots(), "");
  EXPECT_FALSE(app_->focus_shown()) << "typing hides the focus";
  const std::string kept = focused();
  key("Tab");  // and the next move goes on from where it stood
  EXPECT_TRUE(app_->focus_shown());
  EXPECT_NE(focused(), kept);
  key("Backspace");
  EXPECT_FALSE(app_->focus_shown());
  key("Right");
  settle();
  EXPECT_EQ(quiz().SelLogoGmLvl, 4);
}

// Page Down and Page Up move a list by a page, and the focus with it.
TEST_F(QuizFocusTest, PageKeysMoveAListByAPage) {
  open_set(kCars, 1);
  key("Tab");
  ASSERT_EQ(focused(), "Lvl_But_1");
  engine::Object* content = find("LvlButtons_Scroll_View_Container");
  const float top = content->position.y;
  key("PageDown");
  EXPECT_GT(content->position.y, top + 200);
  const std::string paged = focused();
  EXPECT_NE(paged, "Lvl_But_1");
  EXPECT_TRUE(app_->could_tap(*find(paged)));
  key("PageUp");
  EXPECT_FLOAT_EQ(content->position.y, top);
  EXPECT_TRUE(app_->could_tap(*find(focused())));
}

TEST_F(QuizFocusTest, AControllersStartOpensTheMainMenuClosingAPrompt) {
  open_level(kCars, 1, 3);
  engine::set_shown(quiz().FeedbackPanel, true);
  ASSERT_TRUE(app_->inject_button("start"));
  frames(1);
  settle();
  EXPECT_EQ(quiz().PrsntPanelName, "MainMenuPanel");
  EXPECT_FALSE(quiz().FeedbackPanel->shown());
}

// From the main menu to a solved level and back, with actions only, as a controller plays:
// every action does something.
TEST_F(QuizFocusTest, AWholeGamePlayedWithActionsOnly) {
  const char* script[] = {
      "action Confirm",  "wait 0.6",  // play
      "action Confirm",  "wait 0.6",  // the first category, cars
      "action Confirm",  "wait 0.6",  // the first set
      "action Confirm",  "wait 0.8",  // its first level
      "action Letter T", "action Letter O", "action Letter Y", "action Letter O", "action Letter T",
      "action Letter A", "wait 0.8",        "action Back",     "wait 0.6",        "action Back",
      "wait 0.6",        "action Back",     "wait 0.6",        "action Back",     "wait 0.6",
  };
  for (const char* line : script) ASSERT_EQ(engine::run_command(*app_, line), "") << line;
  EXPECT_TRUE(store::IsLevelSolved(prefs(), kCars, 1, 1));
  EXPECT_EQ(quiz().PrsntPanelName, "MainMenuPanel");
}

// The whole game from the computer's keyboard alone, in either layout: every key does what the
// player meant, with no key spent only to show the focus or to walk past a control.
class QuizKeysOnlyTest : public InBothLayouts<QuizFocusTest> {
 protected:
  void keys(std::initializer_list<const char*> names, float wait = 0.8f) {
    for (const char* k : names) ASSERT_EQ(engine::run_command(*app_, std::string("key ") + k), "");
    ASSERT_EQ(engine::run_command(*app_, "wait " + std::to_string(wait)), "");
  }
};

INSTANTIATE_TEST_SUITE_P(Layouts, QuizKeysOnlyTest, ::testing::Values(false, true), LayoutName);

TEST_P(QuizKeysOnlyTest, AWholeGamePlayedWithTheKeysAlone) {
  keys({"Return"});  // play
  EXPECT_EQ(quiz().PrsntPanelName, panel_name::kCategories);
  for (int screen = 0; screen < 3; ++screen) keys({"Return"});  // cars, its first set and level
  ASSERT_TRUE(engine::is_shown(quiz().LogoQstnPanel));
  EXPECT_EQ(quiz().SelLogoGmLvl, 1);
  keys({"T", "O", "Y", "O", "T", "X"}, 0.3f);  // a wrong try
  EXPECT_EQ(slots(), "TOYOTX");
  EXPECT_FALSE(engine::is_shown(quiz().LogoAnsPanel));
  keys({"Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "Backspace"}, 0.3f);
  keys({"Tab", "Return"}, 0.3f);  // help
  EXPECT_EQ(slots(), "TYT") << "help gives every second letter, and no more";
  keys({"O", "O", "A"});
  ASSERT_TRUE(engine::is_shown(quiz().LogoAnsPanel));
  EXPECT_TRUE(store::IsLevelSolved(prefs(), kCars, 1, 1));
  keys({"Right"});  // the next level
  EXPECT_EQ(quiz().SelLogoGmLvl, 2);
  for (int screen = 0; screen < 4; ++screen) keys({"Escape"}, 0.6f);
  EXPECT_EQ(quiz().PrsntPanelName, panel_name::kMainMenu);
  keys({"Tab", "Return"}, 0.6f);
  EXPECT_EQ(quiz().PrsntPanelName, panel_name::kSettings);
  keys({"Escape"}, 0.6f);
  keys({"Escape"}, 0.6f);  // the menu, then the exit prompt
  EXPECT_EQ(quiz().PrsntPanelName, panel_name::kExit);
  EXPECT_EQ(focused(), "Exit_Yes_But_ExitPanel");
  EXPECT_FALSE(app_->quitting());
  keys({"Return"}, 0.3f);
  EXPECT_TRUE(app_->quitting());
}

}  // namespace
