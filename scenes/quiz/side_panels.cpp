// The menu's side panels: settings, support, other games, game information and exit.
#include "scenes/common/packs.h"
#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"

using C = LogosGm_AllGmsScn_Scrpt;

// A scroll view's content with its top at the view's top.
void C::ScrollToTop(Obj content) {
  if (!content || !content->parent()) return;
  engine::set_position(content, {0, (content->parent()->size.y - content->size.y) / 2, 0});
}

void C::Disply_Settings_Panel() {
  PrsntPanelName = panel_name::kSettings;
  Play_Tap_Sound();
  ControlDisplayPanels();
  ScrollToTop(scene().find("Settings_Scroll_View_Container"));
  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
}

void C::Disply_SupportUs_Panel() {
  PrsntPanelName = panel_name::kSupportUs;
  Play_Tap_Sound();
  ControlDisplayPanels();
  ScrollToTop(scene().find("SupportUs_Scroll_View_Container"));
  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
}

// A description written as a list, "• one, • two", with each item on a line of its own.
static std::string ListOnLines(std::string_view text) {
  static constexpr std::string_view kBetween = ", \u2022 ";
  std::string lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(kBetween, start);
    lines += text.substr(start, end - start);
    if (end == std::string_view::npos) return lines;
    lines += "\n\u2022 ";
    start = end + kBetween.size();
  }
}

void C::Disply_OtherGames_Panel() {
  PrsntPanelName = panel_name::kOtherGames;
  Play_Tap_Sound();
  ControlDisplayPanels();

  auto* cat = LogosGm_Common_Scrpt;
  int n = cat ? cat->Num_of_OtherLogoGms : 0;
  LayOutList(OtherGames_Scroll_View_Container, OtherGames_ScrollView_ButtonsSet, n, 390);

  int last = std::min<int>(MaxNumOfOthrGmButtons, static_cast<int>(OtherGmButtonsGmObj.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    Obj entry = OtherGmButtonsGmObj[i];
    if (i > n) {
      engine::set_shown(entry, false);
      continue;
    }
    engine::set_shown(entry, true);
    cat->Read_OtherGames_Data(i);
    std::string k = std::to_string(i);
    engine::set_text(scene().find("Other_Game_Title_Text_" + k),
                     cat->Gm_LogosGm_OtherGamesTitleTxt);
    engine::set_text(scene().find("Other_Game_Description_Text_" + k),
                     ListOnLines(cat->Gm_LogosGm_OtherGamesDscrptnTxt));
    std::size_t icon = static_cast<std::size_t>(cat->OthrGmsLogoIconsSpriteNum - 1);
    if (LogoSprite_RefRenderer && icon < OtherGamesIcons().size()) {
      *LogoSprite_RefRenderer = OtherGamesIcons()[icon];
      engine::set_sprite(scene().find("Other_Game_Logo_" + k), *LogoSprite_RefRenderer);
    }
  }

  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
}

// Opens the store page of the game listed at position OthrGmNum. A position outside the list
// opens nothing (the catalogue would stop the app on it).
void C::Open_OtherGames_PlayStore(int OthrGmNum) {
  auto* cat = LogosGm_Common_Scrpt;
  if (!cat || OthrGmNum < 1 || OthrGmNum > cat->Num_of_OtherLogoGms) return;
  cat->Read_OtherGames_Data(OthrGmNum);
  app().system().open_url(cat->Gm_LogosGm_OtherGamesLink_PlayStore);
}

void C::Disply_GameInfo_Panel() {
  PrsntPanelName = panel_name::kGameInfo;
  Play_Tap_Sound();
  ControlDisplayPanels();
  // Which picture packs the game reads, under the game's information.
  engine::set_text(scene().find_any("GameInfo_Packs"), game::PacksInUseText(game::LevelPacks()));
  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
}

void C::Disply_Exit_Panel() {
  PrsntPanelName = panel_name::kExit;
  Play_Tap_Sound();
  ControlDisplayPanels();
  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
}

void C::Exit_Game() {
  Play_Tap_Sound();
  app().quit();
}
