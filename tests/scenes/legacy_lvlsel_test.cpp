// The older level-select scene: solved, next and locked slots from the completed count, the
// wobbling slot, paging by arrows and swipes, the back key and opening a level.
#include <gmock/gmock.h>

#include "tests/scenes/legacy_fixture.h"

namespace {

class LegacyLvlSelTest : public LegacyTest {
 protected:
  // The scene for a category with a stored count (-1: none), after the flip-in.
  void start_lvlsel(int category, int completed) {
    prefs().set(store::kSelectedCategoryKey, category);
    if (completed >= 0) prefs().set(completed_key(category), completed);
    start("LogoGm_LvlSelScn");
    frames(25);
  }
  LvlSel& lvlsel() { return ctl<LvlSel>(); }

  // One letter per slot: S solved, N next, L locked, - hidden.
  std::string slots() {
    std::string s;
    for (int k = 1; k <= 20; ++k) {
      const std::string n = std::to_string(k);
      if (!shown("LvlSel" + n))
        s += '-';
      else if (shown("LvlAns" + n) && shown("LvlAns" + n + "_1") && !shown("LvlQstn" + n))
        s += shown("LvlLock" + n) ? '?' : 'S';
      else if (shown("LvlQstn" + n) && !shown("LvlAns" + n))
        s += shown("LvlLock" + n) ? 'L' : 'N';
      else
        s += '?';
    }
    return s;
  }
  // The slots whose button is turned about the screen's normal.
  std::vector<int> wobbling() {
    std::vector<int> out;
    for (int k = 1; k <= 20; ++k)
      if (find("LvlSel" + std::to_string(k))->rotation != 0) out.push_back(k);
    return out;
  }
  std::string screen_labels() {
    return text("Prsnt_Scrn_Num_Txt") + "/" + text("Max_Scrn_Num_Txt");
  }
};

TEST_F(LegacyLvlSelTest, OpensOnTheScreenOfTheNextLevelWithSolvedNextAndLockedSlots) {
  struct Case {
    int category, completed;
    std::string screen, slots;
    int wobble;
    bool left, right;
  };
  const Case cases[] = {
      {1, -1, "1/11", "NLLLLLLLLLLLLLLLLLLL", 1, false, true},
      {1, 25, "2/11", "SSSSSNLLLLLLLLLLLLLL", 6, true, true},
      {1, 19, "1/11", "SSSSSSSSSSSSSSSSSSSN", 20, false, true},
      {1, 20, "2/11", "NLLLLLLLLLLLLLLLLLLL", 1, true, true},
      // All 78 solved: the last of 4 screens holds 18 levels; level 78 wobbles.
      {2, 78, "4/4", "SSSSSSSSSSSSSSSSSS--", 18, true, false},
      // All 220 solved: the start computes screen 12, which is lowered to 11.
      {1, 220, "11/11", "SSSSSSSSSSSSSSSSSSSS", 20, true, false},
      // A count above the category's levels counts as all of them.
      {3, 99, "2/2", "SSSS----------------", 4, true, false},
      {11, 3, "1/2", "SSSNLLLLLLLLLLLLLLLL", 4, false, true},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("category " + std::to_string(c.category) + " count " +
                 std::to_string(c.completed));
    reopen("lvlsel" + std::to_string(++run) + ".sqlite3");
    start_lvlsel(c.category, c.completed);
    EXPECT_EQ(screen_labels(), c.screen);
    EXPECT_EQ(slots(), c.slots);
    EXPECT_THAT(wobbling(), ::testing::ElementsAre(c.wobble));
    EXPECT_EQ(shown("Lft_Button"), c.left);
    EXPECT_EQ(shown("Rght_Button"), c.right);
    // The stored count is never changed here.
    if (c.completed >= 0) {
      EXPECT_EQ(prefs().get(completed_key(c.category)), c.completed);
    }
  }
}

// The slots turn from edge-on to face-on in 20 frames; the wobble waits for the flip to end.
TEST_F(LegacyLvlSelTest, SlotsFlipInAndOnlyTheNextLevelWobbles) {
  prefs().set(store::kSelectedCategoryKey, 1);
  prefs().set(completed_key(1), 25);
  start("LogoGm_LvlSelScn");  // one flip step
  EXPECT_NEAR(find("LvlSel1")->rotation_y, 85.5f, 1e-3);
  frames(9);
  EXPECT_NEAR(find("LvlSel20")->rotation_y, 45, 1e-3);
  EXPECT_TRUE(wobbling().empty());
  frames(10);
  EXPECT_NEAR(find("LvlSel1")->rotation_y, 0, 1e-3);
  frames(1);
  EXPECT_THAT(wobbling(), ::testing::ElementsAre(6));

  // Other screens do not hold the next level: nothing wobbles there.
  tap("Rght_Button");
  frames(25);
  EXPECT_EQ(screen_labels(), "3/11");
  EXPECT_TRUE(wobbling().empty());
}

// Arrows and swipes page; past either end the same screen is drawn again without a flip.
TEST_F(LegacyLvlSelTest, ArrowsAndSwipesPageThroughTheScreens) {
  start_lvlsel(1, 0);
  struct Step {
    const char* what;
    engine::Vec2 from, to;
    int frames;
    std::string screen;
    bool flips;
  };
  const Step steps[] = {
      {"swipe right on the first screen", {-200, 0}, {200, 0}, 10, "1/11", false},
      {"swipe left", {200, 0}, {-200, 0}, 10, "2/11", true},
      {"swipe up", {0, -200}, {0, 200}, 10, "3/11", true},
      {"swipe down", {0, 200}, {0, -200}, 10, "2/11", true},
      {"swipe right", {-200, 100}, {200, 0}, 10, "1/11", true},
      {"a stroke held too long", {200, 0}, {-200, 0}, 40, "1/11", false},
      {"a stroke too short", {50, 0}, {-30, 0}, 5, "1/11", false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const int taps = plays<LvlSel>(1);
    swipe(s.from, s.to, s.frames);
    EXPECT_EQ(screen_labels(), s.screen);
    EXPECT_EQ(lvlsel().Scale_Objs < 1, s.flips);
    const bool swiped = std::string(s.what).rfind("a stroke", 0) != 0;
    EXPECT_EQ(plays<LvlSel>(1), taps + (swiped ? 1 : 0));
    frames(25);
  }
  for (int i = 0; i < 10; ++i) tap("Rght_Button");
  EXPECT_EQ(screen_labels(), "11/11");
  EXPECT_FALSE(shown("Rght_Button"));
  EXPECT_EQ(slots(), "LLLLLLLLLLLLLLLLLLLL");
  frames(25);
  swipe({200, 0}, {-200, 0}, 10);  // past the last screen
  EXPECT_EQ(screen_labels(), "11/11");
  EXPECT_GT(lvlsel().Scale_Objs, 1);
}

// Three screens share a sheet of sixty: level 61 is picture 0 of sheet 2, level 60 picture 59
// of sheet 1; a screen decodes its own pictures only.
TEST_F(LegacyLvlSelTest, SlotsShowTheirLevelsPicturesFromTheRightSheet) {
  start_lvlsel(1, 60);
  EXPECT_EQ(screen_labels(), "4/11");
  EXPECT_EQ(picture("LvlQstn1"), "CarsLogoQstn2#0");
  EXPECT_EQ(picture("LvlQstn20"), "CarsLogoQstn2#19");
  // The screen's twenty pictures alone are decoded: two rows of the sheet's six.
  const engine::SheetPixels& shown = *find("LvlQstn1")->image->sprite.sheet;
  EXPECT_TRUE(shown.part);
  EXPECT_EQ(shown.height, 512);
  tap("Lft_Button");
  EXPECT_EQ(screen_labels(), "3/11");
  EXPECT_EQ(picture("LvlAns20"), "CarsLogoQstn1#59");
  EXPECT_EQ(picture("LvlAns20_1"), "CarsLogoAns1#59");
  EXPECT_EQ(picture("LvlAns1_1"), "CarsLogoAns1#40");
}

TEST_F(LegacyLvlSelTest, ALockedSlotOnlyTapsAndAnOpenOneStartsTheQuiz) {
  start_lvlsel(1, 25);
  prefs().set(store::kSelectedLevelKey, 3);
  const int taps = plays<LvlSel>(1);
  tap("LvlSel7");  // level 27, locked
  EXPECT_EQ(plays<LvlSel>(1), taps + 1);
  EXPECT_EQ(prefs().get(store::kSelectedLevelKey), 3);
  frames(2);
  EXPECT_EQ(scene_name(), "LogoGm_LvlSelScn");

  tap("LvlSel6");  // level 26, the next one
  EXPECT_EQ(prefs().get(store::kSelectedLevelKey), 26);
  frames(1);
  ASSERT_EQ(scene_name(), "LogoGm_Levels");
  EXPECT_EQ(ctl<Quiz>().SelLogoGmLvl, 26);

  start_lvlsel(1, 25);
  tap("LvlSel2");  // level 22, solved
  EXPECT_EQ(prefs().get(store::kSelectedLevelKey), 22);
  EXPECT_EQ(scene_name(), "LogoGm_Levels");
}

// The back key and the on-screen back control both return to the menu.
TEST_F(LegacyLvlSelTest, BackKeyAndBackControlReturnToTheMenu) {
  for (bool key : {true, false}) {
    SCOPED_TRACE(key ? "back key" : "back control");
    start_lvlsel(4, 2);
    if (key)
      back_key();
    else
      tap("Back_But");
    frames(1);
    EXPECT_EQ(scene_name(), "LogoGm_MenuScn");
  }
}

TEST_F(LegacyLvlSelTest, WithoutAStoredCategoryShowsTheFirstOne) {
  start("LogoGm_LvlSelScn");
  frames(25);
  EXPECT_EQ(text("LogoNames_Txt"), "Car Brands");
  EXPECT_EQ(screen_labels(), "1/11");
}

}  // namespace
