// The older quiz scene: start-up, binding objects by name, sound slots and the frame hook.
#include <string>

#include "scenes/common/packs.h"
#include "scenes/legacy/LogosGm_GmScrpt.h"
#include "scenes/legacy/sound_slots.h"
#include "store/keys.h"

using C = LogosGm_GmScrpt;

C::LogosGm_GmScrpt(engine::ComponentContext& ctx) : ctx_(ctx) {
  EngLetsTxt = game::LetterTexts();
}

void C::operations(engine::Operations<C>& ops) {
  ops.add("NameEnter", &C::NameEnter);
  ops.add("DelLetter", &C::DelLetter);
  ops.add("DeleteLogoNameLet", &C::DeleteLogoNameLet);
  ops.add("Show_HelpLetters", &C::Show_HelpLetters);
  ops.add("Sel_NextLvl_frm_Qstn", &C::Sel_NextLvl_frm_Qstn);
  ops.add("Sel_NextLvl", &C::Sel_NextLvl);
  ops.add("Sel_PrevLvl", &C::Sel_PrevLvl);
  ops.add("ReloadGame", &C::ReloadGame);
  ops.add("ReadMoreInfo", &C::ReadMoreInfo);
  ops.add("Show_LvlSelScn", &C::Show_LvlSelScn);
  ops.add("ShareScreenshot", &C::ShareScreenshot);
  ops.add("Rate_the_Game", &C::Rate_the_Game);
  ops.add("Share_Game_withFrnds", &C::Share_Game_withFrnds);
  ops.add("Close_FeedbackPanels", &C::Close_FeedbackPanels);
  ops.add("Init_Music_Control", &C::Init_Music_Control);
  ops.add("Play_Tap_Sound", &C::Play_Tap_Sound);
  ops.add("Play_TreeGrow_Sound", &C::Play_TreeGrow_Sound);
  ops.add("Play_Failed_Sound", &C::Play_Failed_Sound);
  ops.add("Play_Cmpltd_Sound", &C::Play_Cmpltd_Sound);
  ops.add("Play_Shoot_Sound", &C::Play_Shoot_Sound);
}

// [SECTION] Start-up

void C::on_start() {
  auto& prefs = ctx_.app.prefs();
  auto& s = ctx_.scene;
  LogosGm_Common_Scrpt = s.component<::LogosGm_Common_Scrpt>();
  auto& cat = *LogosGm_Common_Scrpt;

  SelLogoGmLvl = prefs.get(store::kSelectedLevelKey);
  SelectedLogosGmTyp = prefs.get(store::kSelectedCategoryKey);

  cat.Read_ShareTxtAndRateLink();
  // Started without choices from the older menu and level select: the first category, and a
  // level inside it, rather than reading outside the tables.
  if (SelectedLogosGmTyp < 1 || SelectedLogosGmTyp > cat.Num_of_LogoGms) SelectedLogosGmTyp = 1;
  cat.Read_NumOfLvlsInGm(SelectedLogosGmTyp);
  cat.Read_Game_Name(SelectedLogosGmTyp);
  cat.Read_Game_LogosPicName(SelectedLogosGmTyp);
  cat.DsplyNameForGmLvls = cat.DsplyNameForLvlSel;
  if (SelLogoGmLvl < 1) SelLogoGmLvl = 1;
  if (SelLogoGmLvl > cat.NumOfGmLevels) SelLogoGmLvl = cat.NumOfGmLevels;

  Load_Sheets(SelLogoGmLvl);
  LogoQstn = s.find("LogoQstn");
  LogoAns = s.find("LogoAns");

  AudioFiles = s.find("AudioFiles");
  Sound_Source = legacy::Load_Sound_Slots(ctx_.app, AudioFiles);
  Init_Music_Control();

  Num_of_Lvls_Cmpltd = prefs.get(store::LegacyCompletedKey(cat.LogoGmLogosPicName));

  LogoQstnPanel = s.find("LogoQstnPanel");
  LogoAnsPanel = s.find("LogoAnsPanel");
  LogoQstn2 = s.find("LogoQstn2");
  BrandName = s.find("BrandName");
  BrandInfoText = s.find("BrandInfoText");
  PrsntLogoNum = s.find("PrsntLogoNum");
  LogosGm_Txt = s.find("LogosGm_Txt");
  Help1But = s.find("Help1But");
  SolutionBut = s.find("SolutionBut");
  AskFriend = s.find("AskFriend");
  PrevLvlSel1But = s.find("PrevLvlSel1But");
  NextLvlSel1But = s.find("NextLvlSel1But");
  ReadMoreInfoBut = s.find("ReadMoreInfoBut");
  ShareToFrnd = s.find("ShareToFrnd");
  ReplayGame = s.find("ReplayGame");
  PrevLvlSel2But = s.find("PrevLvlSel2But");
  NextLvlSel2But = s.find("NextLvlSel2But");
  ShareTofrndsBut = s.find("ShareTofrndsBut");
  GiveFeedback = s.find("GiveFeedback");
  for (int n = 1; n <= kNumOfSlots; ++n) {
    BrndNameLetsBkgndGmObj[n] = s.find("Let" + std::to_string(n));
    BrndNameLetsGmObj[n] = s.find("Let_" + std::to_string(n));
    engine::set_text(BrndNameLetsGmObj[n], "");
    engine::set_shown(BrndNameLetsBkgndGmObj[n], false);
  }
  Name_Row.Capture();

  if (Num_of_Lvls_Cmpltd < SelLogoGmLvl)
    Dsply_QstnPanel(SelLogoGmLvl);
  else
    Dsply_AnsPanel(SelLogoGmLvl);
}

// Level n's pictures alone, each decoded from its sheet.
void C::Load_Sheets(int n) {
  SpriteNum = std::max(game::SheetOfLevel(n), 1);
  if (n == LoadedLevel) return;
  const std::string pic(LogosGm_Common_Scrpt->LogoGmLogosPicName);
  const game::Packs& packs = game::LevelPacks();
  const int picture[] = {game::PictureOfLevel(std::max(n, 1))};
  Logo_Qstn1_sprites = packs.LoadPictures(ctx_.app.resources(), pic, game::Packs::Kind::kQuestion,
                                          SpriteNum, false, picture);
  Logo_Ans1_sprites = packs.LoadPictures(ctx_.app.resources(), pic, game::Packs::Kind::kAnswer,
                                         SpriteNum, false, picture);
  LoadedLevel = n;
}

// [SECTION] Sound

// Unlike the menu and level select, a muted sound setting here also mutes slot 5.
void C::Init_Music_Control() {
  auto& prefs = ctx_.app.prefs();
  const bool sound_muted = legacy::Read_Mute_Setting(prefs, store::kSoundEffectsMuteKey);
  legacy::Mute_Slots(ctx_.app, Sound_Source, legacy::kTapSlot, legacy::kShootSlot, sound_muted);
  const bool music_muted = legacy::Read_Mute_Setting(prefs, store::kMusicMuteKey);
  legacy::Mute_Slots(ctx_.app, Sound_Source, legacy::kMusicSlot, legacy::kMusicSlot, music_muted);
}

void C::Play_Tap_Sound() {
  legacy::Play_Slot(ctx_.app, Sound_Source, legacy::kTapSlot);
}
void C::Play_TreeGrow_Sound() {
  legacy::Play_Slot(ctx_.app, Sound_Source, legacy::kTreeGrowSlot);
}
void C::Play_Failed_Sound() {
  legacy::Play_Slot(ctx_.app, Sound_Source, legacy::kFailSlot);
}
void C::Play_Cmpltd_Sound() {
  legacy::Play_Slot(ctx_.app, Sound_Source, legacy::kCompletedSlot);
}
void C::Play_Shoot_Sound() {
  legacy::Play_Slot(ctx_.app, Sound_Source, legacy::kShootSlot);
}

// [SECTION] Frame

void C::on_frame() {
  // Pulse of the panel buttons.
  Gui_But_Size1 += Gui_But_Size_Step1;
  if (Gui_But_Size1 > 1)
    Gui_But_Size_Step1 = -0.005f;
  else if (Gui_But_Size1 < 0.95f)
    Gui_But_Size_Step1 = 0.005f;
  if (engine::is_shown(LogoQstnPanel)) {
    for (Obj o : {Help1But, AskFriend, NextLvlSel1But, SolutionBut})
      engine::set_scale(o, Gui_But_Size1);
  } else if (engine::is_shown(LogoAnsPanel)) {
    for (Obj o : {ReadMoreInfoBut, ShareToFrnd, NextLvlSel2But, ReplayGame})
      engine::set_scale(o, Gui_But_Size1);
  }

  // The solution control: offered after help on the early levels, never before solving later.
  if (SelLogoGmLvl < kFirstLvlWithoutSolution) {
    if (HelpUsed) engine::set_shown(SolutionBut, true);
  } else if (!Is_Solved(SelLogoGmLvl)) {
    engine::set_shown(SolutionBut, false);
  }

  const int levels = LogosGm_Common_Scrpt->NumOfGmLevels;
  if (Num_of_Lvls_Cmpltd >= levels && SelLogoGmLvl == levels) {
    engine::set_shown(NextLvlSel1But, false);
    engine::set_shown(NextLvlSel2But, false);
  }

  // A computer's keyboard types too, a key only when its on-screen key could be tapped.
  if (engine::is_shown(LogoQstnPanel)) {
    auto could_tap = [this](const std::string& key) {
      engine::Object* o = ctx_.scene.find(key);
      return o && ctx_.app.could_tap(*o);
    };
    for (char c : ctx_.app.input().letters())
      if (could_tap(std::string("Let_") + c)) NameEnter(c - 'A' + 1);
    if (ctx_.app.input().backspace_pressed() && could_tap("Let_Del")) DelLetter();
  }
}
