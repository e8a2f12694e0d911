// Opening a level: the question panel, its letter slots, the on-screen keyboard and the
// computer's keyboard.
#include <algorithm>
#include <string>

#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "store/level_sets.h"

using C = LogosGm_AllGmsScn_Scrpt;

namespace {

constexpr int kSlots = game::kNameSlots;
constexpr int kKeys = game::kLetterCount + 1;  // A to Z, then delete

}  // namespace

void C::Disply_ActGm_Panel(int SelLogoGmLvlTemp1) {
  PrsntPanelName = panel_name::kQuiz;
  Play_Tap_Sound();
  ControlDisplayPanels();
  engine::set_shown(FeedbackPanel, false);

  SelLogoGmLvl = SelLogoGmLvlTemp1;
  Scale_Pic_and_Name = 1;

  for (int n = 1; n <= kSlots; ++n)
    engine::set_scale(BrndNameLetsBkgndGmObj[static_cast<std::size_t>(n)], 0);
  for (int n = 1; n <= kKeys; ++n)
    engine::set_scale(KeyBoardButtonsdGmObj[static_cast<std::size_t>(n)], 0);
  for (Obj o : {HelpBut_ActGmPanel, SolutionBut_ActGmPanel, AskFriend_ActGmPanel, LogoQstn,
                LogoQstn2, LogoAns, ReadMoreInfoBut_ActGmPanel, ShareToFrnd_ActGmPanel,
                ReplayGame_ActGmPanel, BrandInfoText})
    engine::set_scale(o, 0);

  // Until the slide ends and fills it, the quiz page shows no cards of an earlier page, and the
  // stand-in page the slide passes shows none either.
  engine::set_shown(LogoQstnPanel, false);
  engine::set_shown(LogoAnsPanel, false);
  for (const char* look : {"ActGmLeft_Panel5_QstnLook", "ActGmLeft_Panel5_AnsLook"})
    engine::set_shown(scene().find_any(look), false);

  Panel_Target_Pos = PanelTarget();
  const int32_t mask = prefs().get(SelGmTypAndLvlSetNum_String);
  // The opening slide refuses level steps, as every other quiz-panel slide does: a step
  // started during it would leave the strip off its place.
  LvlChngAllowed = false;
  SlideActGmPanels(Panel_Target_Pos, TimeBtwScrnSlide,
                   (mask & store::LevelBit(SelLogoGmLvl)) != 0 ? 3 : 2);
}

void C::Dsply_QstnPanel(int SelLogoGmLvlTemp) {
  auto& cat = *LogosGm_Common_Scrpt;
  SelLogoGmLvl = SelLogoGmLvlTemp;
  LogoNameFilled = false;
  CorrectAns = false;

  engine::set_shown(LogoQstnPanel, true);
  engine::set_shown(LogoAnsPanel, false);
  engine::set_shown(HelpBut_ActGmPanel, true);
  engine::set_shown(SolutionBut_ActGmPanel, false);

  cat.Read_LogosGmInfo(SelectedLogosGmTyp, store::LevelOfCategory(SelectedLvlsSet, SelLogoGmLvl));
  Load_Level_Pictures(SelLogoGmLvl, true);
  engine::set_sprite(LogoQstn, SpriteOf(Logo_Qstn1_sprites, SelLogoGmLvl + SpriteRefNumLvlSet - 1));

  Name_Row.ShowQuestion(cat.Gm_LogoNamesTxt);

  ScaleQstnPanelButtons();
  Fill_PrefilledChars();
  Dsply_TopRibbonText_ActGmPanel();
}

void C::Fill_PrefilledChars() {
  Name_Row.FillGiven();
}

void C::NameEnter(int EngLetNum) {
  Play_Tap_Sound();
  if (EngLetNum < 1 || EngLetNum > game::kLetterCount) return;
  if (Name_Row.Type(EngLetsTxt[static_cast<std::size_t>(EngLetNum)])) CheckGmAnswer();
}

void C::DelLetter() {
  Play_Tap_Sound();
  Name_Row.DeleteLast();
}

void C::DeleteLogoNameLet(int LogoNmLetNum) {
  Play_Tap_Sound();
  if (CorrectAns || engine::is_shown(LogoAnsPanel)) return;
  Name_Row.DeleteAt(LogoNmLetNum);
}

void C::ScaleQstnPanelButtons() {
  app().start_routine(QstnPanelGrowIn());
}

// The question panel grows from nothing to full size in 0.2 seconds.
engine::Routine C::QstnPanelGrowIn() {
  float s = 0;
  for (bool first = true;; first = false) {
    if (!first && s > 1) co_return;
    const float dt = app().delta_time();
    s = std::min(s + dt / 0.2f, 1.0f);
    for (int k = 1; k <= LengBrndName; ++k)
      engine::set_scale(BrndNameLetsBkgndGmObj[static_cast<std::size_t>(k)], s);
    for (int n = 1; n <= kKeys; ++n)
      engine::set_scale(KeyBoardButtonsdGmObj[static_cast<std::size_t>(n)], s);
    for (Obj o : {HelpBut_ActGmPanel, SolutionBut_ActGmPanel, AskFriend_ActGmPanel, LogoQstn})
      engine::set_scale(o, s);
    if (s >= 1) s += dt / 0.1f;
    co_await engine::next_frame();
  }
}

// On a computer, a letter key acts as a tap on that key of the on-screen keyboard and
// Backspace as the delete key, only when that on-screen key could be tapped: not during a slide
// (keys typed while a level slides in would land in the level before), not while it grows in,
// not under the feedback prompt.
void C::Keyboard_Input() {
  if (PrsntPanelName != panel_name::kQuiz || !LvlChngAllowed || engine::is_shown(FeedbackPanel))
    return;
  const engine::Input& in = app().input();
  auto could_tap = [&](int n) {
    Obj key = KeyBoardButtonsdGmObj[static_cast<std::size_t>(n)];
    return key && app().could_tap(*key);
  };
  for (char letter : in.letters()) {
    const int n = static_cast<int>(game::kAlphabet.find(letter)) + 1;
    if (n >= 1 && could_tap(n)) NameEnter(n);
  }
  if (in.backspace_pressed() && could_tap(kKeys)) DelLetter();
}
