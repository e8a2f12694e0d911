// The reset-progress panel: one entry per category, a confirmation prompt, and a tick on each
// category reset since the panel was shown.
#include <string>

#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "store/level_sets.h"

using C = LogosGm_AllGmsScn_Scrpt;

namespace {

std::string ProgressText(int solved, int levels) {
  return "Reset All Levels (" + std::to_string(solved) + "/" + std::to_string(levels) + ")";
}

}  // namespace

void C::Disply_ResetGameLevels_Panel() {
  auto& cat = *LogosGm_Common_Scrpt;
  PrsntPanelName = panel_name::kResetLevels;
  Play_Tap_Sound();
  ControlDisplayPanels();
  engine::set_shown(Reset_Confirmation_Panel, false);

  LayOutList(ResetGmLvls_Scroll_View_Container, ResetGmLvls_ScrollView_ButtonsSet,
             cat.Num_of_LogoGms, 245);

  for (int i = 1; i <= MaxNumOfGmTypButtons; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    Obj entry = ResetGmTypButtonsGmObj[idx];
    if (i > cat.Num_of_LogoGms) {
      engine::set_shown(entry, false);
      continue;
    }
    engine::set_shown(entry, true);
    cat.Read_NumOfLvlsInGm(i);
    const int levels = cat.NumOfGmLevels;
    const int solved = store::SolvedInCategory(prefs(), i, levels);
    engine::set_shown(ResetConfirmTickGmObj[idx], false);
    cat.Read_Game_Name(i);
    const std::string n = std::to_string(i);
    engine::set_text(scene().find("Reset_Game_But_Text_" + n), cat.LogoGmName);
    engine::set_text(scene().find("ResetNumOfLogosCompl_Txt_" + n), ProgressText(solved, levels));
    engine::set_sprite(scene().find("Reset_Game_But_Logo_" + n),
                       SpriteOf(CategoryIcons(), cat.LogoIconsSpriteNum - 1));
  }

  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
}

void C::Reset_CompltdGmLvls(int GmTypTemp) {
  auto& cat = *LogosGm_Common_Scrpt;
  Play_Tap_Sound();
  GmTypCmpltdToReset = GmTypTemp;
  engine::set_shown(Reset_Confirmation_Panel, true);
  cat.Read_Game_Name(GmTypTemp);
  engine::set_text(
      scene().find("ResetConfirmation_Text"),
      "Do you really want to Reset the " + std::string(cat.LogoGmName) + " completed Logos?");
}

void C::Reset_Confirmation_CompltdGmLvls(int ResetConfirm) {
  auto& cat = *LogosGm_Common_Scrpt;
  Play_Tap_Sound();
  if (ResetConfirm == 1 && GmTypCmpltdToReset >= 1 && GmTypCmpltdToReset <= cat.Num_of_LogoGms) {
    cat.Read_NumOfLvlsInGm(GmTypCmpltdToReset);
    const int levels = cat.NumOfGmLevels;
    store::ResetCategory(prefs(), GmTypCmpltdToReset, levels);
    const auto idx = static_cast<std::size_t>(GmTypCmpltdToReset);
    engine::set_shown(ResetConfirmTickGmObj[idx], true);
    engine::set_text(scene().find("ResetNumOfLogosCompl_Txt_" + std::to_string(GmTypCmpltdToReset)),
                     ProgressText(0, levels));
  }
  engine::set_shown(Reset_Confirmation_Panel, false);
}
