// The older menu scene: start-up, panels, settings switches, sharing and the frame animations.
#include "scenes/legacy/LogosGm_MainScn_Scrpt.h"

#include <cmath>
#include <string>

#include "scenes/common/sharing.h"
#include "scenes/legacy/sound_slots.h"
#include "store/keys.h"

using C = LogosGm_MainScn_Scrpt;

void C::operations(engine::Operations<C>& ops) {
  ops.add("Load_GmObjs", &C::Load_GmObjs);
  ops.add("Load_LvlSel_Scn", &C::Load_LvlSel_Scn);
  ops.add("Opn_Settings_Panel", &C::Opn_Settings_Panel);
  ops.add("Opn_Exit_Panel", &C::Opn_Exit_Panel);
  ops.add("Close_Panels", &C::Close_Panels);
  ops.add("Exit_Game", &C::Exit_Game);
  ops.add("Rate_the_Game", &C::Rate_the_Game);
  ops.add("Share_the_Game", &C::Share_the_Game);
  ops.add("Like_Fb_Page", &C::Like_Fb_Page);
  ops.add("Sound_Control", &C::Sound_Control);
  ops.add("Music_Control", &C::Music_Control);
  ops.add("Init_Music_Control", &C::Init_Music_Control);
  ops.add("Play_Tap_Sound", &C::Play_Tap_Sound);
  ops.add("Play_TreeGrow_Sound", &C::Play_TreeGrow_Sound);
  ops.add("Play_Failed_Sound", &C::Play_Failed_Sound);
  ops.add("Play_Cmpltd_Sound", &C::Play_Cmpltd_Sound);
}

// [SECTION] Start-up

void C::on_start() {
  ctx_.app.set_target_frame_rate(60);
  LogosGm_Common_Scrpt = ctx_.scene.component<::LogosGm_Common_Scrpt>();
  LogosGm_Common_Scrpt->Read_ShareTxtAndRateLink();
  LogosGm_Common_Scrpt->Read_OvrAll_Game_Name();
  Load_GmObjs();
  Init_Music_Control();
  engine::set_shown(Setting_Panel, false);
  engine::set_shown(Exit_Panel, false);
  Flash_Overlay();
}

void C::Load_GmObjs() {
  auto& s = ctx_.scene;
  Settings_But = s.find("Settings_But");
  Share_But = s.find("Share_But");
  Like_But = s.find("Like_But");
  Settings_But_Icon = s.find("Settings_But_Icon");
  Share_But_Icon = s.find("Share_But_Icon");
  Like_But_Icon = s.find("Like_But_Icon");
  Setting_Panel = s.find("Setting_Panel");
  Exit_Panel = s.find("Exit_Panel");
  Transparant_Panel = s.find("Transparant_Panel");
  if (Transparant_Panel && Transparant_Panel->image)
    OverlayAlpha = Transparant_Panel->image->color.a;
  Music_But = s.find("Music_But");
  Sound_But = s.find("Sound_But");
  Music_Dsbl_Icon = s.find("Music_Dsbl_Icon");
  Sound_Dsbl_Icon = s.find("Sound_Dsbl_Icon");
  Yes_But = s.find("Yes_But");
  No_But = s.find("No_But");
  Star1 = s.find("Star1");
  Star2 = s.find("Star2");
  AudioFiles = s.find("AudioFiles");
  LogoGameName = s.find("LogoGameName");

  Sound_Source = legacy::Load_Sound_Slots(ctx_.app, AudioFiles);

  for (int n = 1; n <= LogosGm_Common_Scrpt->Num_of_LogoGms; ++n) {
    Open_Game_But_GmObjs[n] = s.find("Open_Game_But_" + std::to_string(n));
    LogosGm_Common_Scrpt->Read_Game_Name(n);
    engine::set_text(s.find("Open_Game_But_Text_" + std::to_string(n)),
                     LogosGm_Common_Scrpt->LogoGmName);
  }
  engine::set_text(LogoGameName, LogosGm_Common_Scrpt->OvrAllLogoGmName);
}

void C::Init_Music_Control() {
  auto& prefs = ctx_.app.prefs();
  const bool sound_muted = legacy::Read_Mute_Setting(prefs, store::kSoundEffectsMuteKey);
  legacy::Mute_Slots(ctx_.app, Sound_Source, legacy::kTapSlot, legacy::kCompletedSlot, sound_muted);
  engine::set_shown(Sound_Dsbl_Icon, sound_muted);
  const bool music_muted = legacy::Read_Mute_Setting(prefs, store::kMusicMuteKey);
  legacy::Mute_Slots(ctx_.app, Sound_Source, legacy::kMusicSlot, legacy::kMusicSlot, music_muted);
  engine::set_shown(Music_Dsbl_Icon, music_muted);
}

// [SECTION] Button operations

void C::Load_LvlSel_Scn(int LogosGmTyp) {
  Play_Tap_Sound();
  ctx_.app.prefs().set(store::kSelectedCategoryKey, LogosGmTyp);
  ctx_.app.load_scene("LogoGm_LvlSelScn");
}

void C::Opn_Settings_Panel() {
  Play_Tap_Sound();
  engine::set_shown(Setting_Panel, true);
  engine::set_shown(Exit_Panel, false);
  Flash_Overlay();
}

void C::Opn_Exit_Panel() {
  Play_Tap_Sound();
  engine::set_shown(Exit_Panel, true);
  engine::set_shown(Setting_Panel, false);
  Flash_Overlay();
}

void C::Close_Panels() {
  Play_Tap_Sound();
  engine::set_shown(Setting_Panel, false);
  engine::set_shown(Exit_Panel, false);
  Flash_Overlay();
}

void C::Exit_Game() {
  Play_Tap_Sound();
  ctx_.app.quit();
}

// Unlike the live game's rate and share, these two leave "GmRated" and "GmShared" alone.
void C::Rate_the_Game() {
  Play_Tap_Sound();
  sharing::RateTheGame(ctx_.app, *LogosGm_Common_Scrpt);
}

void C::Share_the_Game() {
  Play_Tap_Sound();
  sharing::ShareText(ctx_.app, *LogosGm_Common_Scrpt, /*record=*/false);
}

void C::Like_Fb_Page() {
  Play_Tap_Sound();
  ctx_.app.system().open_url(kStudioPageLink);
}

void C::Sound_Control() {
  auto& prefs = ctx_.app.prefs();
  const int stored = prefs.get(store::kSoundEffectsMuteKey);
  Play_Tap_Sound();  // heard with the old setting
  const bool muted = stored == 0;
  legacy::Mute_Slots(ctx_.app, Sound_Source, legacy::kTapSlot, legacy::kCompletedSlot, muted);
  prefs.set(store::kSoundEffectsMuteKey, muted ? 1 : 0);
  engine::set_shown(Sound_Dsbl_Icon, muted);
}

void C::Music_Control() {
  auto& prefs = ctx_.app.prefs();
  const int stored = prefs.get(store::kMusicMuteKey);
  Play_Tap_Sound();
  const bool muted = stored == 0;
  legacy::Mute_Slots(ctx_.app, Sound_Source, legacy::kMusicSlot, legacy::kMusicSlot, muted);
  prefs.set(store::kMusicMuteKey, muted ? 1 : 0);
  engine::set_shown(Music_Dsbl_Icon, muted);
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

void C::Flash_Overlay() {
  engine::set_shown(Transparant_Panel, true);
  PanelTrnsprncy = 0;
}

void C::on_frame() {
  // Pop-in: one bounce of the big buttons after the scene starts.
  Gui_But_Size2 += Gui_But_Size_Step2;
  if (Gui_But_Size2 > 1.1f) {
    Ctrl_But_Gui_Stat = true;
    Gui_But_Size_Step2 = -0.02f;
  } else if (Gui_But_Size2 < 0.75f && Ctrl_But_Gui_Stat) {
    Ctrl_But_Gui_Stat3 = true;
    Gui_But_Size_Step2 = 0.02f;
  } else if (Ctrl_But_Gui_Stat3 && Gui_But_Size2 >= 1) {
    Gui_But_Size2 = 1;
  }
  for (Obj o : {Settings_But, Share_But, Like_But})
    if (o) o->scale = {1, Gui_But_Size2};

  // Wobble of the icons.
  Gui_But_Rot1 += Gui_But_Size_Rot1;
  if (Gui_But_Rot1 > 1)
    Gui_But_Size_Rot1 = -0.25f;
  else if (Gui_But_Rot1 < -1)
    Gui_But_Size_Rot1 = 0.25f;
  for (Obj o : {Settings_But_Icon, Share_But_Icon, Like_But_Icon})
    engine::set_rotation(o, 4 * Gui_But_Rot1);

  if (ctx_.app.input().back_pressed()) {
    if (engine::is_shown(Setting_Panel) || engine::is_shown(Exit_Panel))
      Close_Panels();
    else
      Opn_Exit_Panel();
  }

  // The overlay fades from the layout's opacity to clear, then goes. A light veil, so that no
  // panel opens with a flash of solid colour.
  if (Transparant_Panel && Transparant_Panel->image) {
    if (PanelTrnsprncy <= 255) {
      Transparant_Panel->image->color.a =
          static_cast<std::uint8_t>(std::lround(OverlayAlpha * (255 - PanelTrnsprncy) / 255));
      PanelTrnsprncy += 10;
    } else {
      engine::set_shown(Transparant_Panel, false);
      Transparant_Panel->image->color.a = OverlayAlpha;
    }
  }

  if (engine::is_shown(Exit_Panel)) {
    engine::set_rotation(Yes_But, 5 * Gui_But_Rot1);
    engine::set_rotation(No_But, -5 * Gui_But_Rot1);
    engine::set_rotation(Star1, -8 * Gui_But_Rot1);
    engine::set_rotation(Star2, 8 * Gui_But_Rot1);
  } else if (engine::is_shown(Setting_Panel)) {
    engine::set_rotation(Music_But, 5 * Gui_But_Rot1);
    engine::set_rotation(Sound_But, -5 * Gui_But_Rot1);
  }
}
