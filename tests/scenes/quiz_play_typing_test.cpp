// The question panel: slots of the three kinds, typing, the delete key, tapping a slot, the
// grow-in and the computer's keyboard.
#include <gtest/gtest.h>

#include "tests/scenes/quiz_play_fixture.h"

namespace {

using QuizTypingTest = QuizPlayTest;

// Cars: MERCEDES-BENZ is level 4 of set 1, CITROËN level 30 of set 1, BMW M level 20 of set 2.
constexpr int kMercedes = 4, kCitroen = 30, kBmwM = 20;
const engine::Color kGrey{243, 244, 246, 255}, kGreen{134, 239, 172, 255};

TEST_F(QuizTypingTest, SlotsOfTheThreeKinds) {
  struct Case {
    int set, level;
    const char* name;
    int length;
    float shift;
    const char* slots;  // as the level opens: given characters and gaps only
  };
  for (const Case& c :
       {Case{1, kMercedes, "MERCEDES-BENZ", 13, -356, "-"},
        Case{2, kBmwM, "BMW M", 5, -142.4f, "{"}, Case{1, kCitroen, "CITROËN", 7, -213.6f, "Ë"}}) {
    SCOPED_TRACE(c.name);
    show_level(kCars, c.set, c.level);
    Quiz& q = quiz();
    EXPECT_TRUE(engine::is_shown(q.LogoQstnPanel));
    EXPECT_FALSE(engine::is_shown(q.LogoAnsPanel));
    EXPECT_EQ(q.LengBrndName, c.length);
    EXPECT_NEAR(q.BrandName->position.x, c.shift, 1e-3);
    EXPECT_EQ(slots(), c.slots);
    for (int k = 1; k <= 33; ++k)
      EXPECT_EQ(q.BrndNameLetsBkgndGmObj[k]->shown(), k <= c.length && q.BrndNmChars[k - 1] != "{")
          << k;
  }
}

TEST_F(QuizTypingTest, MercedesBenzTypedAroundItsHyphen) {
  open_level(kCars, 1, kMercedes);
  Quiz& q = quiz();
  EXPECT_EQ(text("Let_9"), "-");
  EXPECT_EQ(slot_colour(9), kGreen);
  EXPECT_EQ(slot_colour(1), kGrey);
  type("MERCEDES");
  EXPECT_EQ(slots(), "MERCEDES-");
  type("BEN");
  EXPECT_FALSE(q.LogoNameFilled);
  type("Z");
  EXPECT_TRUE(q.CorrectAns);
  EXPECT_TRUE(engine::is_shown(q.LogoAnsPanel));
  EXPECT_TRUE(store::IsLevelSolved(prefs(), kCars, 1, kMercedes));
}

TEST_F(QuizTypingTest, CitroenIsSixTypedLettersAndAGivenOne) {
  show_level(kCars, 1, kCitroen);
  EXPECT_EQ(text("Let_6"), "Ë");
  EXPECT_EQ(slot_colour(6), kGreen);
  type("CITRO");
  EXPECT_EQ(slots(), "CITROË");
  type("N");
  EXPECT_TRUE(quiz().CorrectAns);
  EXPECT_TRUE(store::IsLevelSolved(prefs(), kCars, 1, kCitroen));
  EXPECT_EQ(slots(), "CITROËN");
}

TEST_F(QuizTypingTest, BmwMSkipsItsGap) {
  show_level(kCars, 2, kBmwM);
  type("BMW");
  EXPECT_EQ(slots(), "BMW{");
  type("M");
  EXPECT_TRUE(quiz().CorrectAns);
  EXPECT_TRUE(store::IsLevelSolved(prefs(), kCars, 2, kBmwM));
}

TEST_F(QuizTypingTest, FullWrongNameRefusesKeysUntilALetterGoes) {
  open_level(kCars, 1, kMercedes);
  type("MERCEDESBENX");
  Quiz& q = quiz();
  ASSERT_TRUE(q.LogoNameFilled);
  EXPECT_FALSE(q.CorrectAns);
  const int before = taps();
  type("Q");
  EXPECT_EQ(taps(), before + 1) << "the refused key still plays the tap sound";
  EXPECT_EQ(slots(), "MERCEDES-BENX");

  tap("Let_Del");
  EXPECT_FALSE(q.LogoNameFilled);
  EXPECT_EQ(slots(), "MERCEDES-BEN");
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(slot_colour(k), k == 9 ? kGreen : kGrey) << k;
  type("Z");
  EXPECT_TRUE(q.CorrectAns);
}

TEST_F(QuizTypingTest, TappingATypedSlotLeavesAHoleTheNextKeyFills) {
  open_level(kCars, 1, kMercedes);
  type("MERCEDESBENX");
  Quiz& q = quiz();
  tap("Let3");  // the R
  EXPECT_FALSE(q.LogoNameFilled);
  EXPECT_EQ(text("Let_3"), "");
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(slot_colour(k), k == 9 ? kGreen : kGrey) << k;
  type("R");
  EXPECT_EQ(text("Let_3"), "R");
  EXPECT_TRUE(q.LogoNameFilled) << "the hole was the last empty slot";
  EXPECT_FALSE(q.CorrectAns);

  // Given slots and empty slots ignore taps.
  tap("Let_Del");
  tap("Let9");
  EXPECT_EQ(text("Let_9"), "-");
  tap("Let13");
  EXPECT_EQ(slots(), "MERCEDES-BEN");
}

TEST_F(QuizTypingTest, DeleteRemovesOnlyTypedLetters) {
  open_level(kCars, 1, kMercedes);
  type("MERCEDESB");
  Quiz& q = quiz();
  q.Show_HelpLetters();  // M R E E E Z at 1, 3, 5, 7, 11, 13
  for (int i = 0; i < 12; ++i) tap("Let_Del");
  EXPECT_EQ(slots(),
            "M"
            "R"
            "E"
            "E"
            "-"
            "E"
            "Z");
  EXPECT_EQ(q.BrndNameLetsGmObj[2]->label->text, "");
  EXPECT_EQ(q.BrndNameLetsGmObj[11]->label->text, "E");
}

TEST_F(QuizTypingTest, ReopeningALevelStartsFromEmptySlots) {
  open_level(kCars, 1, kMercedes);
  type("MERC");
  quiz().Disply_LvlButtons_Scroll_View_Panel(1);
  settle();
  tap("Lvl_But_4");
  settle();
  EXPECT_EQ(slots(), "-");
  EXPECT_FALSE(quiz().LogoNameFilled);
}

TEST_F(QuizTypingTest, QuestionPanelGrowsInOverAFifthOfASecond) {
  open_set(kCars, 1);
  Quiz& q = quiz();
  q.Disply_ActGm_Panel(kMercedes);
  EXPECT_FLOAT_EQ(q.LogoQstn->scale.x, 0);
  frames(19);  // the 0.3 s slide ends: the question panel appears and starts growing
  const float first = q.LogoQstn->scale.x;
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 1);
  frames(1);
  EXPECT_GT(q.LogoQstn->scale.x, first);
  frames(15);
  for (engine::Object* o : {q.LogoQstn, q.HelpBut_ActGmPanel, q.KeyBoardButtonsdGmObj[27],
                            q.BrndNameLetsBkgndGmObj[13], q.SolutionBut_ActGmPanel})
    EXPECT_EQ(o->scale, (engine::Vec2{1, 1})) << o->name();
}

TEST_F(QuizTypingTest, ComputerKeyboardTypesAndDeletes) {
  open_level(kCars, 1, kMercedes);
  for (const char* k : {"M", "E", "R", "C"}) app_->inject_key(k), frames(1);
  EXPECT_EQ(slots(), "MERC-");
  app_->inject_key("Backspace");
  frames(1);
  EXPECT_EQ(slots(), "MER-");

  // Off the quiz screen the keys type nothing.
  quiz().Disply_LvlButtons_Scroll_View_Panel(1);
  settle();
  app_->inject_key("A");
  frames(1);
  EXPECT_EQ(slots(), "MER-");
}

}  // namespace

namespace {

// Keys act only when the on-screen key could be tapped: never while a level slides in or out,
// when they would land in the level shown before, nor while the keyboard grows in.
TEST_F(QuizTypingTest, KeysDuringASlideOrTheGrowInAreDropped) {
  constexpr int kKia = 17, kFiat = 18;
  open_level(kCars, 1, kKia);
  quiz().Disply_LvlButtons_Scroll_View_Panel(1);
  settle();
  tap("Lvl_But_" + std::to_string(kFiat));
  for (const char* k : {"K", "I", "A"}) app_->inject_key(k), frames(1);  // the opening slide
  settle();
  EXPECT_FALSE(store::IsLevelSolved(prefs(), kCars, 1, kKia));
  EXPECT_FALSE(store::IsLevelSolved(prefs(), kCars, 1, kFiat));
  EXPECT_EQ(slots(), "");

  quiz().Sel_PrevLvl();
  settle();
  quiz().Sel_NextLvl();  // from KIA on to FIAT, typing KIA while the page turns
  for (const char* k : {"K", "I", "A"}) app_->inject_key(k), frames(1);
  Quiz& q = quiz();
  for (int i = 0; i < 60 && !(q.KeyBoardButtonsdGmObj[6]->scale.x < 1); ++i) frames(1);
  ASSERT_GT(q.KeyBoardButtonsdGmObj[6]->scale.x, 0) << "the keyboard grows in";
  app_->inject_key("F");
  frames(1);
  settle();
  EXPECT_EQ(q.SelLogoGmLvl, kFiat);
  EXPECT_FALSE(store::IsLevelSolved(prefs(), kCars, 1, kKia));
  EXPECT_FALSE(store::IsLevelSolved(prefs(), kCars, 1, kFiat));
  EXPECT_EQ(slots(), "");
  app_->inject_key("K");
  frames(1);
  EXPECT_EQ(slots(), "K") << "once the keyboard is up, keys type";
}

}  // namespace
