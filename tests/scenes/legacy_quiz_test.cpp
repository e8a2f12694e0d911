// The older quiz scene: the panels a level opens on, typing, deleting and checking the name in
// the older colours, help letters and the solution control, stepping, the completed count, the
// feedback counter, sharing and rating.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/render.h"
#include "engine/utf8.h"
#include "tests/scenes/legacy_fixture.h"

namespace {

using ::testing::ElementsAre;

constexpr engine::Color kQstn{255, 235, 150, 255};
constexpr engine::Color kGiven{255, 160, 50, 255};
constexpr engine::Color kWrong{255, 70, 70, 255};
constexpr engine::Color kAnswer{120, 255, 120, 255};
constexpr int kCars = 1, kAirlines = 8;

class LegacyQuizTest : public LegacyTest {
 protected:
  Quiz& quiz() { return ctl<Quiz>(); }
  int count() { return prefs().get(completed_key(quiz().SelectedLogosGmTyp)); }
  int tries() { return prefs().get(store::kLegacyFeedbackTriesKey); }

  // Taps the keyboard key of every letter the player types in `name`.
  void type(const std::string& name) {
    for (std::string_view c : engine::utf8_chars(name))
      if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z') tap("Let_" + std::string(c));
  }
  std::string slot_text(int k) { return text("Let_" + std::to_string(k)); }
  engine::Color slot_color(int k) { return engine::color_of(find("Let" + std::to_string(k))); }
  bool slot_shown(int k) { return shown("Let" + std::to_string(k)); }
  // The typed row as one text, "_" for an empty shown slot and "#" for a hidden one.
  std::string row() {
    std::string s;
    for (int k = 1; k <= quiz().LengBrndName; ++k) {
      if (!slot_shown(k))
        s += '#';
      else
        s += slot_text(k).empty() ? "_" : slot_text(k);
    }
    return s;
  }
  bool on_question() { return shown("LogoQstnPanel") && !shown("LogoAnsPanel"); }
  bool on_answer() { return shown("LogoAnsPanel") && !shown("LogoQstnPanel"); }
};

// With a count of 9, level 10 is the next to play: no next or solution control; solving it
// raises the count to 10, and the next level opens unsolved.
TEST_F(LegacyQuizTest, SolvingTheNextLevelRaisesTheCountAndOpensTheOneAfter) {
  start_quiz(kCars, 10, 9);
  ASSERT_EQ(brand(kCars, 10), "TESLA");
  EXPECT_TRUE(on_question());
  EXPECT_FALSE(shown("NextLvlSel1But"));
  EXPECT_FALSE(shown("SolutionBut"));
  EXPECT_TRUE(shown("PrevLvlSel1But"));
  EXPECT_EQ(text("PrsntLogoNum"), "10");
  EXPECT_EQ(text("LogosGm_Txt"), "Car Brands");
  EXPECT_EQ(picture("LogoQstn"), "CarsLogoQstn1#9");

  const int completed = plays<Quiz>(4);
  type("TESLA");
  EXPECT_TRUE(on_answer());
  EXPECT_EQ(count(), 10);
  EXPECT_EQ(plays<Quiz>(4), completed + 1);
  EXPECT_EQ(row(), "TESLA");
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(slot_color(k), kAnswer);
  EXPECT_EQ(picture("LogoAns"), "CarsLogoAns1#9");
  EXPECT_EQ(picture("LogoQstn2"), "CarsLogoQstn1#9");
  EXPECT_THAT(text("BrandInfoText"), ::testing::StartsWith("Tesla"));
  EXPECT_TRUE(shown("ReadMoreInfoBut"));

  tap("NextLvlSel2But");
  EXPECT_EQ(quiz().SelLogoGmLvl, 11);
  EXPECT_TRUE(on_question());
  EXPECT_EQ(row(), std::string(brand(kCars, 11).size(), '_'));
  EXPECT_FALSE(shown("NextLvlSel1But"));
  EXPECT_EQ(count(), 10);
}

TEST_F(LegacyQuizTest, ALevelOpensOnItsAnswerWhenSolvedAndOnItsQuestionOtherwise) {
  struct Case {
    int stored_level, completed;
    bool answer;
  };
  for (const Case c :
       {Case{5, 4, false}, Case{5, 5, true}, Case{5, 30, true}, Case{1, -1, false}}) {
    SCOPED_TRACE(std::to_string(c.stored_level) + " of " + std::to_string(c.completed));
    reopen("open" + std::to_string(c.stored_level) + "_" + std::to_string(c.completed));
    start_quiz(kCars, c.stored_level, c.completed);
    EXPECT_EQ(on_answer(), c.answer);
    EXPECT_EQ(on_question(), !c.answer);
    EXPECT_EQ(count(), std::max(c.completed, 0));  // opening never changes the count
  }
}

// Given characters show from the start in the given colour; spaces are hidden gaps; the row is
// centred for up to 11 characters.
TEST_F(LegacyQuizTest, TheNameIsSplitIntoTypedGivenAndGapSlots) {
  struct Case {
    int level;
    std::string name, row;
    float shift;
  };
  const Case cases[] = {
      {4, "MERCEDES-BENZ", "________-____", -356},
      {50, "BMW M", "___#_", -142.4f},
      {30, "CITROËN", "_____Ë_", -213.6f},
      {10, "TESLA", "_____", -142.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reopen("split" + std::to_string(c.level));
    start_quiz(kCars, c.level, c.level - 1);
    ASSERT_EQ(brand(kCars, c.level), c.name);
    EXPECT_EQ(row(), c.row);
    EXPECT_NEAR(find("BrandName")->position.x, c.shift, 1e-3);
    for (int k = 1; k <= quiz().LengBrndName; ++k) {
      if (!slot_shown(k)) continue;
      EXPECT_EQ(slot_color(k), slot_text(k).empty() ? kQstn : kGiven) << k;
    }
    for (int k = quiz().LengBrndName + 1; k <= Quiz::kNumOfSlots; ++k) EXPECT_FALSE(slot_shown(k));
  }
  // "BMW M" needs four letters.
  start_quiz(kCars, 50, 49);
  type("BMWM");
  EXPECT_TRUE(on_answer());
}

// A 28-character name fits on three lines of at most 11 slots, 71.2 apart, lines 80 apart,
// each line centred ("SWISS INTER" / "NATIONAL" / "AIRLINES"), and can be solved.
TEST_F(LegacyQuizTest, TheLongestNameWrapsOverThreeLinesAndCanBeSolved) {
  start_quiz(kAirlines, 15, 14);
  ASSERT_EQ(brand(kAirlines, 15), "SWISS INTERNATIONAL AIRLINES");
  EXPECT_EQ(quiz().LengBrndName, 28);
  EXPECT_EQ(row(), "_____#_____________#________");
  EXPECT_TRUE(slot_shown(28));
  EXPECT_NEAR(find("BrandName")->position.x, -356, 1e-3);
  // "INTERNATIONAL" takes a line of 13 slots: the row is made smaller to the width of 11.
  const float scale = (71.2f * 10 + 64) / (71.2f * 12 + 64);
  EXPECT_NEAR(find("BrandName")->scale.x, scale, 1e-4);
  const auto on_screen = [&](int k) {
    const engine::Object* row = find("BrandName");
    const engine::Vec3 p = find("Let" + std::to_string(k))->position;
    return engine::Vec2{row->position.x + row->scale.x * p.x, row->scale.y * p.y};
  };
  EXPECT_NEAR(on_screen(1).x, -2 * 71.2f * scale, 1e-3);  // "SWISS", centred
  EXPECT_NEAR(on_screen(1).y, 0, 1e-3);
  EXPECT_NEAR(on_screen(7).x, -6 * 71.2f * scale, 1e-3);  // "INTERNATIONAL", whole
  EXPECT_NEAR(on_screen(7).y, -80 * scale, 1e-3);
  EXPECT_NEAR(on_screen(28).x, 3.5f * 71.2f * scale, 1e-3);  // the last S of "AIRLINES"
  EXPECT_NEAR(on_screen(28).y, -160 * scale, 1e-3);
  EXPECT_FALSE(slot_shown(29));
  type("SWISS INTERNATIONAL AIRLINES");
  EXPECT_TRUE(on_answer());
  EXPECT_EQ(count(), 15);
  // On the answer panel a space where the line breaks stands for nothing.
  EXPECT_FALSE(slot_shown(6));
  EXPECT_FALSE(slot_shown(20));

  // One within a line is an empty slot in the answer colour.
  start_quiz(kCars, 50, 49);
  ASSERT_EQ(brand(kCars, 50), "BMW M");
  type("BMW M");
  EXPECT_TRUE(on_answer());
  EXPECT_TRUE(slot_shown(4));
  EXPECT_EQ(slot_color(4), kAnswer);
  EXPECT_EQ(slot_text(4), " ");
}

// A wrong name: one fail sound, every slot red but the given ones; keys are refused until a
// letter is removed, which restores the colours.
TEST_F(LegacyQuizTest, AWrongNameTurnsTheSlotsRedUntilALetterIsRemoved) {
  start_quiz(kCars, 4, 3);
  const int fails = plays<Quiz>(3);
  type("MERCEDESBENX");
  EXPECT_TRUE(on_question());
  EXPECT_EQ(plays<Quiz>(3), fails + 1);
  EXPECT_EQ(row(), "MERCEDES-BENX");
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(slot_color(k), k == 9 ? kGiven : kWrong) << k;
  EXPECT_EQ(count(), 3);

  tap("Let_Q");  // refused while the name is full
  EXPECT_EQ(row(), "MERCEDES-BENX");

  tap("Let_Del");
  EXPECT_EQ(row(), "MERCEDES-BEN_");
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(slot_color(k), k == 9 ? kGiven : kQstn) << k;
  tap("Let_Z");
  EXPECT_TRUE(on_answer());
  EXPECT_EQ(count(), 4);
}

// Tapping a typed slot empties it and leaves a hole that the next key fills; given slots and
// empty ones do not change.
TEST_F(LegacyQuizTest, TappingASlotEmptiesOnlyATypedLetter) {
  start_quiz(kCars, 4, 3);
  type("MERCEDESBENX");
  tap("Let3");
  EXPECT_EQ(row(), "ME_CEDES-BENX");
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(slot_color(k), k == 9 ? kGiven : kQstn) << k;
  tap("Let9");  // given
  tap("Let3");  // empty
  EXPECT_EQ(row(), "ME_CEDES-BENX");
  tap("Let_R");
  EXPECT_EQ(row(), "MERCEDES-BENX");  // full and wrong again
  EXPECT_EQ(slot_color(1), kWrong);

  // The delete key removes the rightmost typed letter, never a given one.
  start_quiz(kCars, 4, 3);
  type("MERCEDES");
  tap("Let_Del");
  EXPECT_EQ(row(), "MERCEDE_-____");
  for (int i = 0; i < 9; ++i) tap("Let_Del");
  EXPECT_EQ(row(), "________-____");
}

// Help gives every odd position; the solution control shows from the next frame on levels
// below 15, and reveals and solves the level.
TEST_F(LegacyQuizTest, HelpLettersAndTheSolutionBelowLevel15) {
  start_quiz(kCars, 4, 3);
  tap("Help1But");
  EXPECT_EQ(row(), "M_R_E_E_-_E_Z");
  EXPECT_TRUE(quiz().HelpUsed);
  for (int k = 1; k <= 13; k += 2) EXPECT_EQ(slot_color(k), kGiven) << k;
  EXPECT_EQ(slot_color(2), kQstn);
  EXPECT_TRUE(shown("SolutionBut"));  // the frame after help
  type("ECDSBN");
  EXPECT_TRUE(on_answer());
  EXPECT_EQ(count(), 4);

  start_quiz(kCars, 5, 4);
  quiz().Show_HelpLetters();
  EXPECT_FALSE(shown("SolutionBut"));
  frames(1);
  EXPECT_TRUE(shown("SolutionBut"));
  const int completed = plays<Quiz>(4);
  tap("SolutionBut");
  EXPECT_TRUE(on_answer());
  EXPECT_EQ(count(), 5);
  EXPECT_EQ(plays<Quiz>(4), completed + 1);
  EXPECT_FALSE(quiz().HelpUsed);
  EXPECT_EQ(row(), brand(kCars, 5));
}

// From level 15 on an unsolved level never shows the solution control, and revealing does
// nothing; a solved one shows and reveals it.
TEST_F(LegacyQuizTest, FromLevel15TheSolutionWaitsUntilTheLevelIsSolved) {
  start_quiz(kCars, 15, 14);
  tap("Help1But");
  frames(2);
  EXPECT_FALSE(shown("SolutionBut"));
  quiz().Sel_NextLvl_frm_Qstn();
  EXPECT_TRUE(on_question());
  EXPECT_EQ(count(), 14);

  start_quiz(kCars, 15, 20);
  tap("ReplayGame");
  EXPECT_TRUE(on_question());
  EXPECT_TRUE(shown("SolutionBut"));
  EXPECT_TRUE(shown("NextLvlSel1But"));
  tap("SolutionBut");
  EXPECT_TRUE(on_answer());
  EXPECT_EQ(count(), 20);
}

// Replaying shows the question with the next and solution controls; a second solve leaves the
// count but still counts toward the feedback counter.
TEST_F(LegacyQuizTest, ReplayingASolvedLevelKeepsTheCount) {
  start_quiz(kCars, 10, 30);
  const int before = tries();
  tap("ReplayGame");
  EXPECT_TRUE(on_question());
  EXPECT_EQ(row(), "_____");
  EXPECT_TRUE(shown("NextLvlSel1But"));
  EXPECT_TRUE(shown("SolutionBut"));
  type("TESLA");
  EXPECT_TRUE(on_answer());
  EXPECT_EQ(count(), 30);
  EXPECT_EQ(tries(), before + 1);
}

// "NumOfTries2" counts answer panels 1 to 10, then 0 at the eleventh, until the game has been
// both shared and rated.
TEST_F(LegacyQuizTest, TheFeedbackCounterRunsOneToTenThenWraps) {
  start_quiz(kCars, 20, 20);  // opens on an answer panel
  std::vector<int> seen{tries()};
  for (int i = 0; i < 11; ++i) {
    tap(i % 2 ? "ReplayGame" : "PrevLvlSel2But");
    if (i % 2) quiz().Sel_NextLvl_frm_Qstn();
    seen.push_back(tries());
  }
  EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1));
  EXPECT_TRUE(shown("LogoAnsPanel"));
  EXPECT_FALSE(find("GiveFeedback")->shown());  // a counter only: no prompt

  prefs().set(store::kSharedKey, 1);
  tap("PrevLvlSel2But");
  EXPECT_EQ(tries(), 2);  // shared but not rated
  prefs().set(store::kRatedKey, 1);
  tap("PrevLvlSel2But");
  tap("PrevLvlSel2But");
  EXPECT_EQ(tries(), 2);
}

// A stored counter outside 0 to 10, the largest integer among them, starts again at 0.
TEST_F(LegacyQuizTest, AFeedbackCounterOutOfRangeStartsAgain) {
  for (int stored : {std::numeric_limits<int>::max(), 11, -7}) {
    start_quiz(kCars, 10, 30);
    prefs().set(store::kLegacyFeedbackTriesKey, stored);
    tap("PrevLvlSel2But");
    EXPECT_EQ(tries(), 0) << stored;
  }
}

TEST_F(LegacyQuizTest, SteppingAcrossSheetsAndAtBothEnds) {
  // 60 to 61 loads sheet 2, and back to 60 sheet 1.
  start_quiz(kCars, 60, 61);
  EXPECT_EQ(picture("LogoAns"), "CarsLogoAns1#59");
  tap("NextLvlSel2But");
  EXPECT_EQ(quiz().SelLogoGmLvl, 61);
  EXPECT_EQ(picture("LogoAns"), "CarsLogoAns2#0");
  EXPECT_EQ(picture("LogoQstn2"), "CarsLogoQstn2#0");
  EXPECT_EQ(quiz().SpriteNum, 2);
  tap("NextLvlSel2But");  // level 62, unsolved
  EXPECT_TRUE(on_question());
  EXPECT_EQ(picture("LogoQstn"), "CarsLogoQstn2#1");
  tap("PrevLvlSel1But");
  tap("PrevLvlSel2But");
  EXPECT_EQ(quiz().SelLogoGmLvl, 60);
  EXPECT_EQ(picture("LogoAns"), "CarsLogoAns1#59");

  // The previous step stops at level 1 and shows its answer again.
  start_quiz(kCars, 1, 5);
  EXPECT_FALSE(shown("PrevLvlSel2But"));
  quiz().Sel_PrevLvl();
  EXPECT_EQ(quiz().SelLogoGmLvl, 1);
  EXPECT_TRUE(on_answer());

  // With every level solved, the last one offers no next step.
  start_quiz(kAirlines, 100, 100);
  frames(1);
  EXPECT_TRUE(on_answer());
  EXPECT_FALSE(shown("NextLvlSel2But"));
  tap("ReplayGame");
  frames(1);
  EXPECT_FALSE(shown("NextLvlSel1But"));
  quiz().Sel_NextLvl();
  EXPECT_EQ(quiz().SelLogoGmLvl, 100);
}

// The pulse swings the panel buttons between 0.95 and 1 on the panel in view.
TEST_F(LegacyQuizTest, ThePanelButtonsPulse) {
  start_quiz(kCars, 3, 2);
  float lo = 2, hi = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    const float s = find("Help1But")->scale.x;
    lo = std::min(lo, s);
    hi = std::max(hi, s);
    EXPECT_FLOAT_EQ(find("AskFriend")->scale.y, s);
  }
  EXPECT_NEAR(lo, 0.95f, 0.006f);
  EXPECT_NEAR(hi, 1.0f, 0.008f);
  EXPECT_FLOAT_EQ(find("ReplayGame")->scale.x, 1);
}

TEST_F(LegacyQuizTest, BackKeyDoesNothingAndTheBackButtonReturnsToTheLevelSelect) {
  start_quiz(kCars, 3, 2);
  type("AU");
  back_key();
  frames(2);
  EXPECT_EQ(scene_name(), "LogoGm_Levels");
  EXPECT_EQ(row(), "AU_");
  tap("Back_But");
  frames(1);
  EXPECT_EQ(scene_name(), "LogoGm_LvlSelScn");
}

// The screenshot share saves the frame as "shared img.png" in the cache folder and sets
// "GmShared" once handed over; the text share does too; rating sets "GmRated".
TEST_F(LegacyQuizTest, SharingAndRatingSetTheirFlags) {
  const std::string cache = file("cache");
  ASSERT_EQ(setenv("XDG_CACHE_HOME", cache.c_str(), 1), 0);
  start_quiz(kCars, 10, 9);
  tap("AskFriend");
  const std::string shot = cache + "/logoquiz/shared img.png";
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(prefs().get(store::kSharedKey), 1);
  EXPECT_EQ(prefs().get(store::kRatedKey), 0);
  ASSERT_EQ(app_->system().requests().size(), 1u);
  EXPECT_EQ(app_->system().requests()[0],
            "share Logo Quiz: Motors & Machines – how many logos "
            "do you know? | " +
                shot);

  prefs().set(store::kSharedKey, 0);
  quiz().Share_Game_withFrnds();
  EXPECT_EQ(prefs().get(store::kSharedKey), 1);
  EXPECT_EQ(app_->system().requests().size(), 2u);

  // A share the system does not take sets nothing.
  prefs().set(store::kSharedKey, 0);
  app_->use_system(engine::make_desktop_system({}, [](const std::string&) { return false; }));
  quiz().Share_Game_withFrnds();
  tap("AskFriend");
  EXPECT_EQ(prefs().get(store::kSharedKey), 0);
  EXPECT_EQ(app_->system().requests().size(), 2u);

  app_->use_system(engine::make_headless_system());
  type("TESLA");
  tap("ReadMoreInfoBut");
  quiz().Rate_the_Game();
  EXPECT_EQ(prefs().get(store::kRatedKey), 1);
  EXPECT_THAT(app_->system().requests(),
              ElementsAre("open https://en.wikipedia.org/wiki/Tesla,_Inc.",
                          "open appstream:com.ironwoodgames.logoquiz"));
  unsetenv("XDG_CACHE_HOME");
}

// A computer's letter keys type and Backspace deletes, on the question panel.
TEST_F(LegacyQuizTest, TheComputersKeyboardTypesToo) {
  start_quiz(kCars, 10, 9);
  for (const char* k : {"T", "E", "X", "Backspace", "S", "L", "A"}) {
    app_->inject_key(k);
    frames(1);
  }
  EXPECT_TRUE(on_answer());
  EXPECT_EQ(count(), 10);
}

// Started without choices from the menu and level select, the scene plays level 1 of the first
// category instead of reading outside the tables.
TEST_F(LegacyQuizTest, WithoutStoredChoicesPlaysTheFirstLevelOfTheFirstCategory) {
  start("LogoGm_Levels");
  EXPECT_TRUE(on_question());
  EXPECT_EQ(text("PrsntLogoNum"), "1");
  EXPECT_EQ(row(), "______");
}

}  // namespace

namespace {

// The answer's buttons keep a margin from the window's sides and foot, the level steps too.
TEST_F(LegacyQuizTest, TheAnswersButtonsKeepOffTheWindowsEdges) {
  constexpr float kEdge = 20;
  start_quiz(kCars, 2, 5);  // a solved level with one before and one after
  ASSERT_TRUE(on_answer());
  const engine::Vec2 half{app_->canvas().x / 2, app_->canvas().y / 2};
  for (const char* name : {"ReadMoreInfoBut", "ShareToFrnd", "ReplayGame", "PrevLvlSel2But",
                           "NextLvlSel2But", "BrandInfo_Scroll"}) {
    engine::Object* target = find(name);
    ASSERT_NE(target, nullptr) << name;
    bool seen = false;
    engine::walk_shown(app_->scene()->root(), engine::Placement{},
                       [&](engine::Object& o, const engine::Placement& p) {
                         if (&o != target) return;
                         seen = true;
                         const float hw = std::fabs(o.size.x * p.scale.x) / 2;
                         const float hh = std::fabs(o.size.y * p.scale.y) / 2;
                         EXPECT_GE(p.centre.x - hw + half.x, kEdge - 0.5f) << name;
                         EXPECT_GE(half.x - p.centre.x - hw, kEdge - 0.5f) << name;
                         EXPECT_GE(p.centre.y - hh + half.y, kEdge - 0.5f) << name;
                       });
    EXPECT_TRUE(seen) << name << " is not shown";
  }
}

}  // namespace
