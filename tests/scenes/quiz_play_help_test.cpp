// Help letters, the solution and the finished-level counter with its feedback prompt.
#include <gtest/gtest.h>

#include <limits>

#include "tests/scenes/quiz_play_fixture.h"

namespace {

using QuizHelpTest = QuizPlayTest;

const engine::Color kGrey{243, 244, 246, 255}, kGreen{134, 239, 172, 255}, kRed{252, 165, 165, 255};

TEST_F(QuizHelpTest, HelpRevealsEveryOddPosition) {
  struct Case {
    int set, level;
    const char* after_help;  // slot labels, "." for an empty one
  };
  for (const Case& c :
       {Case{2, 20, "B.W{M"}, Case{1, 4, "M.R.E.E.-.E.Z"}, Case{1, 30, "C.T.OËN"}}) {
    SCOPED_TRACE(c.after_help);
    show_level(kCars, c.set, c.level);
    EXPECT_FALSE(engine::is_shown(quiz().SolutionBut_ActGmPanel));
    tap("HelpBut_ActGmPanel");
    std::string got;
    for (int k = 1; k <= quiz().LengBrndName; ++k) {
      std::string_view t = engine::text_of(quiz().BrndNameLetsGmObj[k]);
      got += t.empty() ? std::string(".") : std::string(t);
      if (!t.empty() && t != "{") {
        EXPECT_EQ(slot_colour(k), kGreen) << k;
      }
    }
    EXPECT_EQ(got, c.after_help);
    EXPECT_TRUE(engine::is_shown(quiz().SolutionBut_ActGmPanel));
    EXPECT_FALSE(quiz().LogoNameFilled);
  }
}

TEST_F(QuizHelpTest, HelpOverwritesAWrongLetterOnlyWhereItReveals) {
  open_level(kCars, 1, 4);  // MERCEDES-BENZ
  type("MXQ");
  tap("HelpBut_ActGmPanel");
  EXPECT_EQ(text("Let_2"), "X");
  EXPECT_EQ(slot_colour(2), kGrey);
  EXPECT_EQ(text("Let_3"), "R");
  EXPECT_EQ(slot_colour(3), kGreen);
  tap("Let_Del");
  EXPECT_EQ(text("Let_2"), "") << "the wrong letter left by help is still deletable";
  EXPECT_EQ(text("Let_3"), "R");
}

TEST_F(QuizHelpTest, HelpInTheWrongStateKeepsTypingRefused) {
  open_level(kCars, 1, 4);
  type("MERCEDESBENX");
  tap("HelpBut_ActGmPanel");
  EXPECT_EQ(slot_colour(1), kGreen);
  EXPECT_EQ(slot_colour(2), kRed);
  EXPECT_EQ(slot_colour(13), kGreen);
  EXPECT_EQ(text("Let_13"), "Z");
  type("A");
  EXPECT_EQ(text("Let_12"), "N");
  EXPECT_FALSE(engine::is_shown(quiz().LogoAnsPanel));
  tap("Let_Del");  // removes N at 12, the last typed letter
  EXPECT_EQ(text("Let_12"), "");
  type("N");
  EXPECT_TRUE(engine::is_shown(quiz().LogoAnsPanel));
}

// BMW M: the player types X and M into slots 1 and 2; help then fills 1, 3 and 5.
TEST_F(QuizHelpTest, NameCompletedByHelpIsCheckedAtTheNextKey) {
  show_level(kCars, 2, 20);
  type("XM");
  tap("HelpBut_ActGmPanel");
  EXPECT_EQ(slots(), "BMW{M");
  EXPECT_FALSE(engine::is_shown(quiz().LogoAnsPanel));
  EXPECT_EQ(completions(), 0);
  type("Q");
  EXPECT_EQ(slots(), "BMW M") << "the key typed nothing; the check showed the answer";
  EXPECT_TRUE(engine::is_shown(quiz().LogoAnsPanel));
  EXPECT_EQ(completions(), 1);
}

TEST_F(QuizHelpTest, SolutionShowsTheAnswerAndCounts) {
  open_level(kCars, 1, 4);
  tap("HelpBut_ActGmPanel");
  tap("SolutionBut_ActGmPanel");
  Quiz& q = quiz();
  EXPECT_TRUE(engine::is_shown(q.LogoAnsPanel));
  EXPECT_EQ(slots(), "MERCEDES-BENZ");
  EXPECT_EQ(completions(), 1);
  EXPECT_TRUE(store::IsLevelSolved(prefs(), kCars, 1, 4));
  EXPECT_EQ(prefs().get(store::kFeedbackTriesKey), 1);
  EXPECT_EQ(q.LogoAns->scale, (engine::Vec2{1, 1}));

  // The next question panel hides the solution control again.
  q.Sel_NextLvl();
  settle();
  EXPECT_TRUE(engine::is_shown(q.LogoQstnPanel));
  EXPECT_FALSE(engine::is_shown(q.SolutionBut_ActGmPanel));
}

TEST_F(QuizHelpTest, FeedbackPromptAtTheFiveThousandthAndTenThousandth) {
  struct Case {
    int stored;  // finished levels before this one
    int rated, shared;
    bool prompt, rate_item;
    int stored_after;
  };
  for (const Case& c : {Case{4999, 0, 0, true, true, 5000}, Case{4999, 1, 0, true, false, 5000},
                        Case{4999, 1, 1, false, false, 5000}, Case{4999, 0, 1, true, true, 5000},
                        Case{5000, 0, 0, false, false, 5001}, Case{9999, 0, 0, true, true, 0},
                        Case{12000, 1, 0, true, false, 0}, Case{0, 0, 0, false, false, 1},
                        Case{std::numeric_limits<int>::max(), 0, 0, true, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.stored << " rated " << c.rated << " shared " << c.shared);
    prefs().set(store::LevelSetKey(kCars, 1), 0);
    prefs().set(store::kFeedbackTriesKey, c.stored);
    prefs().set(store::kRatedKey, c.rated);
    prefs().set(store::kSharedKey, c.shared);
    open_level(kCars, 1, 3);
    EXPECT_FALSE(engine::is_shown(quiz().FeedbackPanel));
    type("BMW");
    settle();
    EXPECT_EQ(prefs().get(store::kFeedbackTriesKey), c.stored_after);
    EXPECT_EQ(engine::is_shown(quiz().FeedbackPanel), c.prompt);
    if (c.prompt) {
      EXPECT_EQ(engine::is_shown(quiz().RateUs_in_FeedbackPanel), c.rate_item);
      EXPECT_EQ(engine::is_shown(quiz().ShareUs_in_FeedbackPanel), !c.rate_item);
    }
  }
}

TEST_F(QuizHelpTest, PromptBlocksSwipesUntilTheBackKey) {
  prefs().set(store::kFeedbackTriesKey, 4999);
  open_level(kCars, 1, 3);
  type("BMW");
  settle();
  ASSERT_TRUE(engine::is_shown(quiz().FeedbackPanel));
  tap("RateUs_in_FeedbackPanel");
  EXPECT_EQ(prefs().get(store::kRatedKey), 1);
  app_->inject_key("Escape");
  frames(1);
  EXPECT_FALSE(engine::is_shown(quiz().FeedbackPanel));
  EXPECT_EQ(quiz().PrsntPanelName, "ActGmPanel");
}

// The prompt's close control and "Not now" do what the back key does: close the prompt with a
// tap and stay on the quiz screen.
TEST_F(QuizHelpTest, PromptClosesByItsControlsAsByTheBackKey) {
  for (const std::string how : {"Feedback_Close", "Feedback_NotNow", "back key"}) {
    SCOPED_TRACE(how);
    prefs().set(store::LevelSetKey(kCars, 1), 0);
    prefs().set(store::kFeedbackTriesKey, 4999);
    open_level(kCars, 1, 3);
    type("BMW");
    settle();
    ASSERT_TRUE(engine::is_shown(quiz().FeedbackPanel));
    const int before = taps();
    if (how == "back key") {
      app_->inject_key("Escape");
      frames(1);
    } else {
      tap(how);
    }
    EXPECT_FALSE(engine::is_shown(quiz().FeedbackPanel));
    EXPECT_EQ(quiz().PrsntPanelName, "ActGmPanel");
    EXPECT_EQ(taps(), before + 1);
    settle();
    EXPECT_TRUE(engine::is_shown(quiz().LogoAnsPanel));
  }
}

}  // namespace
