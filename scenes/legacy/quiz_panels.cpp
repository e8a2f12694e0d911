// The older quiz scene: the question and answer panels, stepping between levels, help letters
// and revealing the answer.
#include <algorithm>
#include <string>

#include "scenes/legacy/LogosGm_GmScrpt.h"
#include "store/keys.h"

using C = LogosGm_GmScrpt;

void C::Dsply_QstnPanel(int n) {
  LogoNameFilled = false;
  CorrectAns = false;
  HelpUsed = false;
  engine::set_shown(LogoQstnPanel, true);
  engine::set_shown(LogoAnsPanel, false);
  engine::set_shown(Help1But, true);

  auto& cat = *LogosGm_Common_Scrpt;
  cat.Read_LogosGmInfo(SelectedLogosGmTyp, n);
  Load_Sheets(n);

  engine::set_shown(PrevLvlSel1But, n > 1);
  engine::set_shown(NextLvlSel1But, Is_Solved(n));
  engine::set_shown(SolutionBut, Is_Solved(n));

  const std::size_t pic = static_cast<std::size_t>(game::PictureOfLevel(n));
  if (pic < Logo_Qstn1_sprites.size()) engine::set_sprite(LogoQstn, Logo_Qstn1_sprites[pic]);

  Name_Row.ShowQuestion(cat.Gm_LogoNamesTxt);
  Fill_PrefilledChars();
  Show_LevelNum();
}

void C::Dsply_AnsPanel(int n) {
  auto& cat = *LogosGm_Common_Scrpt;
  cat.Read_LogosGmInfo(SelectedLogosGmTyp, n);
  Load_Sheets(n);

  engine::set_shown(LogoQstnPanel, false);
  engine::set_shown(LogoAnsPanel, true);
  engine::set_shown(PrevLvlSel2But, n > 1);
  engine::set_shown(NextLvlSel2But, true);

  // Every character in a green slot; a space is an empty one.
  Name_Row.ShowAnswer(cat.Gm_LogoNamesTxt, /*show_gaps=*/true);

  const std::size_t pic = static_cast<std::size_t>(game::PictureOfLevel(n));
  if (pic < Logo_Ans1_sprites.size()) engine::set_sprite(LogoAns, Logo_Ans1_sprites[pic]);
  if (pic < Logo_Qstn1_sprites.size()) engine::set_sprite(LogoQstn2, Logo_Qstn1_sprites[pic]);
  engine::set_text(BrandInfoText, cat.Gm_LogoInfoTxt);
  if (BrandInfoText) ctx_.app.fit_scroll_text(*BrandInfoText);  // a long text scrolls
  // "NA" means the brand has no page to read more on.
  engine::set_shown(ReadMoreInfoBut, cat.Gm_LogoLinksTxt != "NA");

  // Showing a level's answer is what solves it: the count rises to it, never falls.
  if (Num_of_Lvls_Cmpltd < n) {
    auto& prefs = ctx_.app.prefs();
    const std::string key = store::LegacyCompletedKey(cat.LogoGmLogosPicName);
    prefs.raise_to(key, n);  // a higher count another copy of the game saved stays
    Num_of_Lvls_Cmpltd = prefs.get(key);
  }
  Show_LevelNum();
  Show_FeedbackPanels();
}

void C::Show_LevelNum() {
  engine::set_text(LogosGm_Txt, LogosGm_Common_Scrpt->DsplyNameForGmLvls);
  engine::set_text(PrsntLogoNum, std::to_string(SelLogoGmLvl));
}

void C::Show_HelpLetters() {
  Play_Tap_Sound();
  Name_Row.RevealHelp();
  HelpUsed = true;
}

void C::Sel_NextLvl_frm_Qstn() {
  Play_Tap_Sound();
  if (Is_Solved(SelLogoGmLvl) || SelLogoGmLvl < kFirstLvlWithoutSolution) {
    Dsply_AnsPanel(SelLogoGmLvl);
    Play_Cmpltd_Sound();
  }
  HelpUsed = false;
}

void C::Sel_NextLvl() {
  Play_Tap_Sound();
  SelLogoGmLvl = std::min(SelLogoGmLvl + 1, LogosGm_Common_Scrpt->NumOfGmLevels);
  if (!Is_Solved(SelLogoGmLvl))
    Dsply_QstnPanel(SelLogoGmLvl);
  else
    Dsply_AnsPanel(SelLogoGmLvl);
}

// A level below a playable one is always solved.
void C::Sel_PrevLvl() {
  Play_Tap_Sound();
  SelLogoGmLvl = std::max(SelLogoGmLvl - 1, 1);
  Dsply_AnsPanel(SelLogoGmLvl);
}

void C::ReloadGame() {
  Play_Tap_Sound();
  Dsply_QstnPanel(SelLogoGmLvl);
}

void C::Show_LvlSelScn() {
  Play_Tap_Sound();
  ctx_.app.load_scene("LogoGm_LvlSelScn");
}
