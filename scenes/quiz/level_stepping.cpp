// Stepping to the next or previous level of the set, and the quiz-panel slide that shows it
// as a page turn.
#include <string>

#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "store/level_sets.h"

using C = LogosGm_AllGmsScn_Scrpt;

namespace {

// What the quiz-panel slide does when it ends.
enum SlideMode { kShowPrev = 0, kShowNext = 1, kShowQuestion = 2, kShowAnswer = 3 };

}  // namespace

// The neighbour panels are stand-ins that slide past during a step; showing the coming level's
// picture on the right look (question or answer) makes the step read as a page turn.
void C::Dress_Neighbour_Panel(const std::string& panel, int level) {
  Dsply_LevelPlace(panel.substr(0, panel.rfind('_') + 1) + "Panel", level);
  const bool solved = (prefs().get(SelGmTypAndLvlSetNum_String) & store::LevelBit(level)) != 0;
  const int sprite = level + SpriteRefNumLvlSet - 1;
  Load_Level_Pictures(level, false);
  // The pictures beyond it, which a further step shows, are decoded while this one slides.
  for (int step : {-1, 1}) Read_Ahead_Level_Pictures(Neighbour_Level(level, step));
  engine::set_shown(scene().find_any(panel + "_QstnLook"), !solved);
  engine::set_shown(scene().find_any(panel + "_AnsLook"), solved);
  if (solved) {
    engine::set_sprite(scene().find(panel + "_AnsQstn"), SpriteOf(Logo_Qstn1_sprites, sprite));
    engine::set_sprite(scene().find(panel + "_AnsLogo"), SpriteOf(Logo_Ans1_sprites, sprite));
    // Its text card as tall as the level's own will be, below its name; the level shown keeps
    // its texts.
    auto& cat = *LogosGm_Common_Scrpt;
    const auto name = cat.Gm_LogoNamesTxt, links = cat.Gm_LogoLinksTxt, info = cat.Gm_LogoInfoTxt;
    cat.Read_LogosGmInfo(SelectedLogosGmTyp, store::LevelOfCategory(SelectedLvlsSet, level));
    const std::string coming(cat.Gm_LogoNamesTxt);
    cat.Gm_LogoNamesTxt = name, cat.Gm_LogoLinksTxt = links, cat.Gm_LogoInfoTxt = info;
    Fit_StandInInfoCard(panel, coming);
    return;
  }
  engine::set_sprite(scene().find(panel + "_Logo"), SpriteOf(Logo_Qstn1_sprites, sprite));
  // The stand-in keys wear the keyboard's colour theme.
  const engine::Color keys = engine::color_of(KeyBoardButtonsdGmObj[1]);
  for (char k = 'A'; k <= 'Z'; ++k)
    engine::set_color(scene().find(panel + "_Key_" + std::string(1, k)), keys);
}

void C::Sel_NextLvl() {
  Play_Tap_Sound();
  if (!LvlChngAllowed) return;
  LvlChngAllowed = false;
  Dress_Neighbour_Panel("ActGmRight_Panel7",
                        SelLogoGmLvl + 1 > NumOfButtonsInLvlSet ? 1 : SelLogoGmLvl + 1);
  const float x = engine::position_of(Display_Panels).x;
  Scale_Pic_and_Name = 1;
  Panel_Target_Pos = {x - PanelWidth, 0, 0};
  SlideActGmPanels(Panel_Target_Pos, TimeBtwScrnSlide, kShowNext);
}

void C::Sel_PrevLvl() {
  Play_Tap_Sound();
  if (!LvlChngAllowed) return;
  LvlChngAllowed = false;
  Dress_Neighbour_Panel("ActGmLeft_Panel5",
                        SelLogoGmLvl - 1 < 1 ? NumOfButtonsInLvlSet : SelLogoGmLvl - 1);
  const float x = engine::position_of(Display_Panels).x;
  Scale_Pic_and_Name = 1;
  Panel_Target_Pos = {x + PanelWidth, 0, 0};
  SlideActGmPanels(Panel_Target_Pos, TimeBtwScrnSlide, kShowPrev);
}

// The level stepped to: its answer panel when solved, else its question panel.
static void ShowSteppedLevel(C& c, int32_t mask) {
  if ((mask & store::LevelBit(c.SelLogoGmLvl)) != 0)
    c.Dsply_AnsPanel(c.SelLogoGmLvl);
  else
    c.Dsply_QstnPanel(c.SelLogoGmLvl);
}

// After the slide the strip jumps back to the quiz panel, which by then shows the new level.
void C::Show_NextLvl() {
  const engine::Vec3 p = engine::position_of(Display_Panels);
  engine::set_position(Display_Panels, {p.x + PanelWidth, 0, 0});
  SelLogoGmLvl = SelLogoGmLvl + 1;
  if (SelLogoGmLvl > NumOfButtonsInLvlSet) SelLogoGmLvl = 1;
  ShowSteppedLevel(*this, prefs().get(SelGmTypAndLvlSetNum_String));
}

void C::Show_PrevLvl() {
  const engine::Vec3 p = engine::position_of(Display_Panels);
  engine::set_position(Display_Panels, {p.x - PanelWidth, 0, 0});
  SelLogoGmLvl = SelLogoGmLvl - 1;
  if (SelLogoGmLvl < 1) SelLogoGmLvl = NumOfButtonsInLvlSet;
  ShowSteppedLevel(*this, prefs().get(SelGmTypAndLvlSetNum_String));
}

void C::SlideActGmPanels(engine::Vec3 endpos1, float seconds, int NextorPrvsLvl) {
  app().start_routine(QuizPanelSlide(endpos1, seconds, NextorPrvsLvl));
}

engine::Routine C::QuizPanelSlide(engine::Vec3 endpos1, float seconds, int NextorPrvsLvl) {
  float t = 0;
  const engine::Vec3 p0 = engine::position_of(Display_Panels);
  const long layout = app().layout_changes();
  while (t <= 1) {
    if (app().layout_changes() != layout) {
      // The layout changed: the slide ends where it would in the new one.
      const float step = NextorPrvsLvl == kShowNext   ? -PanelWidth
                         : NextorPrvsLvl == kShowPrev ? PanelWidth
                                                      : 0;
      engine::set_position(Display_Panels, PanelTarget() + engine::Vec3{step, 0, 0});
      break;
    }
    t += app().delta_time() / seconds;
    engine::set_position(Display_Panels, p0 + (endpos1 - p0) * engine::smoothstep01(t));
    co_await engine::next_frame();
  }
  switch (NextorPrvsLvl) {
    case kShowNext:
      Show_NextLvl();
      break;
    case kShowQuestion:
      Dsply_QstnPanel(SelLogoGmLvl);
      break;
    case kShowAnswer:
      Dsply_AnsPanel(SelLogoGmLvl);
      break;
    default:
      Show_PrevLvl();
      break;
  }
  LvlChngAllowed = true;
}
