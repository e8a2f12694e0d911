// Panel navigation: the panel table (the strip's panels and the screens), slides, the main menu,
// the back key and swipes.
#include <cmath>
#include <iterator>
#include <string_view>

#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"

using C = LogosGm_AllGmsScn_Scrpt;

namespace {

// The thirteen panels of the strip, in order, and where each stands on it, in screen widths.
// The main menu stands at 0; the side panels share the place left of it.
struct StripPanel {
  C::Obj C::*object;
  int place;
};
constexpr StripPanel kStrip[] = {
    {&C::MainMenu_Panel1, 0},     {&C::GameTypSel_Panel2, 1},    {&C::LevelSel_Panel3, 2},
    {&C::LevelButtons_Panel4, 3}, {&C::ActGmLeft_Panel5, 4},     {&C::ActGm_Panel6, 5},
    {&C::ActGmRight_Panel7, 6},   {&C::Settings_Panel8, -1},     {&C::SupportUs_Panel9, -1},
    {&C::OtherGames_Panel10, -1}, {&C::ResetGmLvls_Panel11, -1}, {&C::GameInfo_Panel12, -1},
    {&C::Exit_Panel13, -1},
};
constexpr int kStripPanels = static_cast<int>(std::size(kStrip));

// The screens by panel name: the strip panel it brings into view, which panels it shows (S),
// hides (H) or leaves as they were (-), a prompt the back key closes first, and where the back
// key goes otherwise.
struct Screen {
  std::string_view name;
  int panel;           // 1 to 13, in kStrip
  const char* states;  // panels 1 to 13
  C::Obj C::*prompt;   // closed by the back key while shown; or none
  void (*back)(C&);
};
constexpr const char* kMainMenuFirst = "SSHHHHHHHHHHH";
constexpr const char* kMainMenuLater = "SS-----------";
void ToMainMenu(C& c) {
  c.Disply_Main_Menu_Panel();
}
constexpr Screen kScreens[] = {
    {panel_name::kMainMenu, 1, kMainMenuLater, nullptr, [](C& c) { c.Disply_Exit_Panel(); }},
    {panel_name::kCategories, 2, "SSSHHHHHHHHHH", nullptr, ToMainMenu},
    {panel_name::kLevelSets, 3, "HSSSHHHHHHHHH", nullptr,
     [](C& c) { c.Disply_GameTypSel_Scroll_View_Panel(); }},
    {panel_name::kLevels, 4, "HHSSSSHHHHHHH", nullptr,
     [](C& c) { c.Disply_LvlSel_Scroll_View_Panel(c.SelectedLogosGmTyp); }},
    {panel_name::kQuiz, 6, "HHHSSSSHHHHHH", &C::FeedbackPanel,
     [](C& c) { c.Disply_LvlButtons_Scroll_View_Panel(c.SelectedLvlsSet); }},
    {panel_name::kSettings, 8, "SHHHHHHSHHHHH", nullptr, ToMainMenu},
    {panel_name::kSupportUs, 9, "SHHHHHHHSHHHH", nullptr, ToMainMenu},
    {panel_name::kOtherGames, 10, "SHHHHHHHHSHHH", nullptr, ToMainMenu},
    {panel_name::kResetLevels, 11, "SHHHHHHHHHSHH", &C::Reset_Confirmation_Panel, ToMainMenu},
    {panel_name::kGameInfo, 12, "SHHHHHHHHHHSH", nullptr, ToMainMenu},
    {panel_name::kExit, 13, "SHHHHHHHHHHHS", nullptr, ToMainMenu},
};

// The table names every screen of panel_name::kAll once, in its order.
constexpr bool NamesEveryScreen() {
  if (std::size(kScreens) != std::size(panel_name::kAll)) return false;
  for (std::size_t i = 0; i < std::size(kScreens); ++i)
    if (kScreens[i].name != panel_name::kAll[i]) return false;
  return true;
}
static_assert(NamesEveryScreen());

const Screen* ScreenNamed(std::string_view name) {
  for (const Screen& screen : kScreens)
    if (screen.name == name) return &screen;
  return nullptr;
}

}  // namespace

void C::SetUpInitPanelsPositions() {
  PanelWidth = app().canvas().x;
  for (const StripPanel& panel : kStrip)
    engine::set_position(this->*panel.object, {static_cast<float>(panel.place) * PanelWidth, 0, 0});
}

void C::on_layout() {
  SetUpInitPanelsPositions();
  engine::set_position(Display_Panels, PanelTarget());
  for (auto& [content, list] : Laid_Lists) LayOutList(content, list.holder, list.n, list.pitch);
  for (const char* content : {"Settings_Scroll_View_Container", "SupportUs_Scroll_View_Container"})
    ScrollToTop(scene().find_any(content));
  if (LogosGm_Common_Scrpt && SelectedLogosGmTyp >= 1) {
    LogosGm_Common_Scrpt->Read_NumOfLvlsInGm(SelectedLogosGmTyp);
    ShowSetsProgress();
  }
  Name_Row.Relayout([this](int k) {
    Obj slot = BrndNameLetsBkgndGmObj[static_cast<std::size_t>(k)];
    const engine::Object* laid = slot ? app().laid_out(*slot) : nullptr;
    return laid ? laid->position : engine::position_of(slot);
  });
  // The text card follows the row in this layout, and the text's height its width.
  if (engine::is_shown(LogoAnsPanel))
    Fit_InfoCard();
  else if (BrandInfoText)
    app().fit_scroll_text(*BrandInfoText);
}

engine::Vec3 C::PanelTarget() const {
  const Screen* screen = ScreenNamed(PrsntPanelName);
  if (!screen) return Panel_Target_Pos;
  return {-static_cast<float>(kStrip[screen->panel - 1].place) * PanelWidth, 0, 0};
}

void C::ControlDisplayPanels() {
  const Screen* screen = ScreenNamed(PrsntPanelName);
  if (!screen) return;
  const char* states = screen->states;
  if (screen->name == panel_name::kMainMenu) {
    if (FirstGmEntry) states = kMainMenuFirst;
    FirstGmEntry = false;
  }
  for (int k = 0; k < kStripPanels; ++k) {
    if (states[k] == 'S')
      engine::set_shown(this->*kStrip[k].object, true);
    else if (states[k] == 'H')
      engine::set_shown(this->*kStrip[k].object, false);
  }
}

void C::Disply_Main_Menu_Panel() {
  PrsntPanelName = panel_name::kMainMenu;
  if (!FirstGmEntry) Play_Tap_Sound();
  ControlDisplayPanels();

  int total = 0;
  if (auto* cat = LogosGm_Common_Scrpt) {
    for (int c = 1; c <= cat->Num_of_LogoGms; ++c) {
      cat->Read_NumOfLvlsInGm(c);
      total += cat->NumOfGmLevels;
    }
    engine::set_text(LogoGameName, cat->OvrAllLogoGmName);
  }
  engine::set_text(scene().find("StartGuessingLogos_Text"),
                   "Start Guessing " + std::to_string(total) + " Logos..");

  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
}

// Eases the strip from where it stands to endpos1. Never cancelled: a later slide started
// meanwhile runs alongside and, being started last, ends last and leaves the strip at its target.
// A change of layout ends it at once, the strip standing at the screen's place in the new one.
engine::Routine C::SlidePanels(engine::Vec3 endpos1, float seconds) {
  float slide_time = 0;
  engine::Vec3 startpos1 = engine::position_of(Display_Panels);
  const long layout = app().layout_changes();
  while (slide_time <= 1) {
    if (app().layout_changes() != layout) {
      engine::set_position(Display_Panels, PanelTarget());
      co_return;
    }
    slide_time += app().delta_time() / seconds;
    float s = engine::smoothstep01(slide_time);
    engine::set_position(Display_Panels, startpos1 + (endpos1 - startpos1) * s);
    co_await engine::next_frame();
  }
}

// Back walks the screens by the panel name; a prompt open on the screen is closed first.
void C::Go_Back() {
  const Screen* screen = ScreenNamed(PrsntPanelName);
  if (!screen) return;
  if (screen->prompt && engine::is_shown(this->*screen->prompt)) {
    Play_Tap_Sound();
    engine::set_shown(this->*screen->prompt, false);
    return;
  }
  screen->back(*this);
}

// A controller's Start: the main menu from any screen, closing a prompt open on it.
void C::Open_Menu() {
  if (PrsntPanelName == panel_name::kMainMenu) return;
  const Screen* screen = ScreenNamed(PrsntPanelName);
  if (screen && screen->prompt) engine::set_shown(this->*screen->prompt, false);
  Disply_Main_Menu_Panel();
}

// A quick horizontal stroke on the quiz screen steps to the neighbouring level, but only when
// the drag listener saw the same gesture end as a drag. The engine hands end-of-drag
// notifications out before the frame hooks run, so that flag is already set for this touch.
void C::Swipe_Detect() {
  const auto& touches = app().input().touches();
  if (touches.empty()) return;
  float now = app().time();
  for (const engine::Touch& t : touches) {
    switch (t.phase) {
      case engine::TouchPhase::Began:
        isSwipe = true;
        fingerStartTime = now;
        fingerStartPos = t.position;
        break;
      case engine::TouchPhase::Cancelled:
        isSwipe = false;
        if (Swipe_Panels) Swipe_Panels->DragDetected = false;
        break;
      case engine::TouchPhase::Ended: {
        float dx = t.position.x - fingerStartPos.x, dy = t.position.y - fingerStartPos.y;
        float gesture_time = now - fingerStartTime;
        bool dragged = Swipe_Panels && Swipe_Panels->DragDetected;
        if (isSwipe && gesture_time < maxSwipeTime && std::hypot(dx, dy) > minSwipeDist &&
            std::fabs(dx) > std::fabs(dy)) {
          if (dragged) {
            Swipe_Panels->DragDetected = false;
            if (dx > 0)
              Sel_PrevLvl();
            else if (dx < 0)
              Sel_NextLvl();
          }
        } else if (Swipe_Panels) {
          Swipe_Panels->DragDetected = false;
        }
        break;
      }
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        break;
    }
  }
}
