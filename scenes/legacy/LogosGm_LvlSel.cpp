// The older level-select scene: start-up, drawing a screen of slots, the flip-in and wobble,
// the back key and swipes, and opening a level.
#include "scenes/legacy/LogosGm_LvlSel.h"

#include <cmath>
#include <string>

#include "scenes/common/packs.h"
#include "scenes/legacy/sound_slots.h"
#include "store/keys.h"

using C = LogosGm_LvlSel;

void C::operations(engine::Operations<C>& ops) {
  ops.add("Dsply_Lvls", &C::Dsply_Lvls);
  ops.add("LoadLvl", &C::LoadLvl);
  ops.add("Show_MenuScn", &C::Show_MenuScn);
  ops.add("Init_Music_Control", &C::Init_Music_Control);
  ops.add("Play_Tap_Sound", &C::Play_Tap_Sound);
  ops.add("Play_TreeGrow_Sound", &C::Play_TreeGrow_Sound);
  ops.add("Play_Failed_Sound", &C::Play_Failed_Sound);
  ops.add("Play_Cmpltd_Sound", &C::Play_Cmpltd_Sound);
}

// [SECTION] Start-up

void C::on_create() {
  SelectedLogosGmTyp = ctx_.app.prefs().get(store::kSelectedCategoryKey);
}

void C::on_start() {
  auto& s = ctx_.scene;
  LogosGm_Common_Scrpt = ctx_.scene.component<::LogosGm_Common_Scrpt>();
  auto& cat = *LogosGm_Common_Scrpt;
  // Started without a choice on the menu (no stored category): show the first category rather
  // than read outside the tables.
  cat.Read_ShareTxtAndRateLink();
  if (SelectedLogosGmTyp < 1 || SelectedLogosGmTyp > cat.Num_of_LogoGms) SelectedLogosGmTyp = 1;
  cat.Read_NumOfLvlsInGm(SelectedLogosGmTyp);
  cat.Read_Game_Name(SelectedLogosGmTyp);
  cat.Read_Game_LogosPicName(SelectedLogosGmTyp);
  LogoNames_Txt = s.find("LogoNames_Txt");

  Num_of_Lvls_Cmpltd = ctx_.app.prefs().get(store::LegacyCompletedKey(cat.LogoGmLogosPicName));
  if (Num_of_Lvls_Cmpltd > cat.NumOfGmLevels) Num_of_Lvls_Cmpltd = cat.NumOfGmLevels;
  Screen_Num = std::max(Num_of_Lvls_Cmpltd / NumOfGmLvlsInScrn + 1, 1);
  MaxNumOfScrns = (cat.NumOfGmLevels + NumOfGmLvlsInScrn - 1) / NumOfGmLvlsInScrn;

  Lft_Button = s.find("Lft_Button");
  Rght_Button = s.find("Rght_Button");
  Prsnt_Scrn_Num_Txt = s.find("Prsnt_Scrn_Num_Txt");
  Max_Scrn_Num_Txt = s.find("Max_Scrn_Num_Txt");
  for (int k = 1; k <= kSlots; ++k) {
    const std::string n = std::to_string(k);
    LvlSelGmObjs[k] = s.find("LvlSel" + n);
    LvlQstnGmObjs[k] = s.find("LvlQstn" + n);
    LvlUnlockGmObjs[k] = s.find("LvlLock" + n);
    LvlAnsGmObjs[k] = s.find("LvlAns" + n);
    LvlAnsGmObjs1[k] = s.find("LvlAns" + n + "_1");
    engine::set_shown(LvlQstnGmObjs[k], false);
    engine::set_shown(LvlAnsGmObjs[k], false);
    engine::set_shown(LvlAnsGmObjs1[k], false);
  }

  AudioFiles = s.find("AudioFiles");
  Sound_Source = legacy::Load_Sound_Slots(ctx_.app, AudioFiles);
  Init_Music_Control();

  Scale_Objs = 0;
  Dsply_Lvls(0);
  engine::set_text(LogoNames_Txt, cat.DsplyNameForLvlSel);
}

void C::Init_Music_Control() {
  auto& prefs = ctx_.app.prefs();
  const bool sound_muted = legacy::Read_Mute_Setting(prefs, store::kSoundEffectsMuteKey);
  legacy::Mute_Slots(ctx_.app, Sound_Source, legacy::kTapSlot, legacy::kCompletedSlot, sound_muted);
  const bool music_muted = legacy::Read_Mute_Setting(prefs, store::kMusicMuteKey);
  legacy::Mute_Slots(ctx_.app, Sound_Source, legacy::kMusicSlot, legacy::kMusicSlot, music_muted);
}

// [SECTION] A screen of slots

// The pictures of a screen's levels alone, decoded together from their sheet: every level's
// question, and the answers of the solved ones.
void C::Load_Sheets(int screen) {
  const int first = NumOfGmLvlsInScrn * (screen - 1) + 1;
  const int solved = std::min(Num_of_Lvls_Cmpltd, first + NumOfGmLvlsInScrn - 1);
  if (screen == LoadedScreen && solved == LoadedSolved) return;  // the lists already hold them
  const int sheet = game::SheetOfLevel(first);
  std::vector<int> questions, answers;
  for (int L = first; L < first + NumOfGmLvlsInScrn; ++L) {
    if (game::SheetOfLevel(L) != sheet) break;
    questions.push_back(game::PictureOfLevel(L));
    if (L <= solved) answers.push_back(game::PictureOfLevel(L));
  }
  const std::string pic(LogosGm_Common_Scrpt->LogoGmLogosPicName);
  const game::Packs& packs = game::LevelPacks();
  Logo_Qstn1_sprites = packs.LoadPictures(ctx_.app.resources(), pic, game::Packs::Kind::kQuestion,
                                          sheet, false, questions);
  Logo_Ans1_sprites = packs.LoadPictures(ctx_.app.resources(), pic, game::Packs::Kind::kAnswer,
                                         sheet, false, answers);
  LoadedScreen = screen;
  LoadedSolved = solved;
}

void C::Dsply_Lvls(int Scrn_Chng) {
  Play_Tap_Sound();
  Screen_Num += Scrn_Chng;
  engine::set_shown(Lft_Button, true);
  engine::set_shown(Rght_Button, true);
  if (Screen_Num < 1) {
    Screen_Num = 1;
    engine::set_shown(Lft_Button, false);
  } else {
    // A move beyond either end redraws the end screen without a flip.
    if (Screen_Num <= MaxNumOfScrns) Scale_Objs = 0;
    if (Screen_Num == 1) {
      engine::set_shown(Lft_Button, false);
    } else if (Screen_Num >= MaxNumOfScrns) {
      Screen_Num = MaxNumOfScrns;
      engine::set_shown(Rght_Button, false);
    }
  }
  if (MaxNumOfScrns == 1) {
    engine::set_shown(Lft_Button, false);
    engine::set_shown(Rght_Button, false);
  }

  // Three screens of twenty share one sheet of sixty pictures.
  Load_Sheets(Screen_Num);

  for (int k = 1; k <= kSlots; ++k) {
    engine::set_shown(LvlQstnGmObjs[k], false);
    engine::set_shown(LvlAnsGmObjs[k], false);
    engine::set_shown(LvlAnsGmObjs1[k], false);
    engine::set_rotation(LvlSelGmObjs[k], 0);
    engine::set_shown(LvlSelGmObjs[k], false);
  }

  const int levels = LogosGm_Common_Scrpt->NumOfGmLevels;
  for (int k = 1; k <= kSlots; ++k) {
    const int L = NumOfGmLvlsInScrn * (Screen_Num - 1) + k;
    if (L > levels) continue;
    engine::set_shown(LvlSelGmObjs[k], true);
    const std::size_t pic = static_cast<std::size_t>(game::PictureOfLevel(L));
    if (L > Num_of_Lvls_Cmpltd) {
      engine::set_shown(LvlQstnGmObjs[k], true);
      if (pic < Logo_Qstn1_sprites.size())
        engine::set_sprite(LvlQstnGmObjs[k], Logo_Qstn1_sprites[pic]);
      engine::set_shown(LvlUnlockGmObjs[k], L > Num_of_Lvls_Cmpltd + 1);
    } else {
      engine::set_shown(LvlUnlockGmObjs[k], false);
      engine::set_shown(LvlAnsGmObjs[k], true);
      engine::set_shown(LvlAnsGmObjs1[k], true);
      if (pic < Logo_Qstn1_sprites.size())
        engine::set_sprite(LvlAnsGmObjs[k], Logo_Qstn1_sprites[pic]);
      if (pic < Logo_Ans1_sprites.size())
        engine::set_sprite(LvlAnsGmObjs1[k], Logo_Ans1_sprites[pic]);
    }
  }

  if (Num_of_Lvls_Cmpltd < levels) {
    GmObjToRot = Num_of_Lvls_Cmpltd % kSlots + 1;
  } else {
    GmObjToRot = Num_of_Lvls_Cmpltd % kSlots;
    if (GmObjToRot == 0) GmObjToRot = kSlots;
  }

  engine::set_text(Prsnt_Scrn_Num_Txt, std::to_string(Screen_Num));
  engine::set_text(Max_Scrn_Num_Txt, std::to_string(MaxNumOfScrns));
}

void C::LoadLvl(int LvlNumTemp) {
  Play_Tap_Sound();
  const int L = LvlNumTemp + NumOfGmLvlsInScrn * (Screen_Num - 1);
  if (L > Num_of_Lvls_Cmpltd + 1) return;  // locked
  ctx_.app.prefs().set(store::kSelectedLevelKey, L);
  ctx_.app.load_scene("LogoGm_Levels");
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

// [SECTION] Frame

void C::on_frame() {
  // Flip-in: the slots turn from edge-on to face-on in 20 frames.
  if (Scale_Objs <= 1) {
    Scale_Objs += 0.05f;
    for (int k = 1; k <= kSlots; ++k) engine::set_rotation_y(LvlSelGmObjs[k], 90 - 90 * Scale_Objs);
  }

  Gui_But_Rot1 += Gui_But_Size_Rot1;
  if (Gui_But_Rot1 > 5)
    Gui_But_Size_Rot1 = -1.5f;
  else if (Gui_But_Rot1 < -5)
    Gui_But_Size_Rot1 = 1.5f;

  const int levels = LogosGm_Common_Scrpt->NumOfGmLevels;
  const bool next_on_screen = NumOfGmLvlsInScrn * (Screen_Num - 1) <= Num_of_Lvls_Cmpltd &&
                              Num_of_Lvls_Cmpltd < NumOfGmLvlsInScrn * Screen_Num;
  const bool all_on_last = Num_of_Lvls_Cmpltd >= levels && Screen_Num == MaxNumOfScrns;
  if (Scale_Objs >= 0.99f && (next_on_screen || all_on_last))
    engine::set_rotation(LvlSelGmObjs[GmObjToRot], Gui_But_Rot1);

  if (ctx_.app.input().back_pressed()) ctx_.app.load_scene("LogoGm_MenuScn");
  Check_Swipe();
}

void C::Show_MenuScn() {
  Play_Tap_Sound();
  ctx_.app.load_scene("LogoGm_MenuScn");
}

void C::Check_Swipe() {
  for (const engine::Touch& t : ctx_.app.input().touches()) {
    switch (t.phase) {
      case engine::TouchPhase::Began:
        isSwipe = true;
        fingerStartTime = ctx_.app.time();
        fingerStartPos = t.position;
        break;
      case engine::TouchPhase::Cancelled:
        isSwipe = false;
        break;
      case engine::TouchPhase::Ended: {
        const float time = ctx_.app.time() - fingerStartTime;
        const float dx = t.position.x - fingerStartPos.x;
        const float dy = t.position.y - fingerStartPos.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        if (isSwipe && time < maxSwipeTime && dist > minSwipeDist) {
          if (std::fabs(dx) > std::fabs(dy))
            Dsply_Lvls(dx > 0 ? -1 : 1);
          else
            Dsply_Lvls(dy > 0 ? 1 : -1);  // y grows upwards
        }
        break;
      }
      default:
        break;
    }
  }
}
