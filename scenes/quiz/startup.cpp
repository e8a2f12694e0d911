// Start-up: defaults, the creation and start hooks, and binding screen objects by name.
#include <algorithm>

#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "store/keys.h"
#include "store/migration.h"

using C = LogosGm_AllGmsScn_Scrpt;

namespace {

// The clips of the six sound slots, in slot order.
constexpr const char* kSoundClips[] = {
    "Sounds/Tk_Wimbler_Bkgnd_Music",  "Sounds/Tk_Wimbler_TapSound",
    "Sounds/TkWimbler_TreeGrowSound", "Sounds/TkWimbler_FailSound",
    "Sounds/TkWimbler_CmpltdSound",   "Sounds/Tk_Wimbler_ShootSound",
};

using Single = engine::Object* C::*;
struct Named {
  const char* name;
  Single field;
};

constexpr Named kGroup2[] = {
    {"LogoGameName", &C::LogoGameName},
    {"TopRibbName_LvlSel_Panel", &C::TopRibbName_LvlSel_Panel},
    {"TopRibbName_LvlButtons_Panel", &C::TopRibbName_LvlButtons_Panel},
    {"GameTypSel_Scroll_View_Container", &C::GameTypSel_Scroll_View_Container},
    {"GameTypSel_ScrollView_ButtonsSet", &C::GameTypSel_ScrollView_ButtonsSet},
    {"LvlSel_Scroll_View_Container", &C::LvlSel_Scroll_View_Container},
    {"LvlSel_ScrollView_ButtonsSet", &C::LvlSel_ScrollView_ButtonsSet},
    {"LvlButtons_Scroll_View_Container", &C::LvlButtons_Scroll_View_Container},
    {"LvlButtons_ScrollView_ButtonsSet", &C::LvlButtons_ScrollView_ButtonsSet},
    {"ResetGmLvls_Scroll_View_Container", &C::ResetGmLvls_Scroll_View_Container},
    {"ResetGmLvls_ScrollView_ButtonsSet", &C::ResetGmLvls_ScrollView_ButtonsSet},
    {"Reset_Confirmation_Panel", &C::Reset_Confirmation_Panel},
    {"OtherGames_Scroll_View_Container", &C::OtherGames_Scroll_View_Container},
    {"OtherGames_ScrollView_ButtonsSet", &C::OtherGames_ScrollView_ButtonsSet},
};

// Group 4 after the two sprite-holder objects.
constexpr Named kGroup4Head[] = {
    {"Display_Panels", &C::Display_Panels},     {"Music_Slider", &C::Music_Slider},
    {"Sound_Slider", &C::Sound_Slider},         {"MusicSliderBkgnd", &C::MusicSliderBkgnd},
    {"SoundSliderBkgnd", &C::SoundSliderBkgnd},
};
constexpr Named kGroup4Tail[] = {
    {"LogoQstnPanel", &C::LogoQstnPanel},
    {"LogoAnsPanel", &C::LogoAnsPanel},
    {"HelpBut_ActGmPanel", &C::HelpBut_ActGmPanel},
    {"ReadMoreInfoBut_ActGmPanel", &C::ReadMoreInfoBut_ActGmPanel},
    {"BrandInfoText", &C::BrandInfoText},
    {"BrandName", &C::BrandName},
    {"AskFriend_ActGmPanel", &C::AskFriend_ActGmPanel},
    {"ShareToFrnd_ActGmPanel", &C::ShareToFrnd_ActGmPanel},
    {"ReplayGame_ActGmPanel", &C::ReplayGame_ActGmPanel},
    {"SolutionBut_ActGmPanel", &C::SolutionBut_ActGmPanel},
    {"LogoQstn", &C::LogoQstn},
    {"LogoAns", &C::LogoAns},
    {"LogoQstn2", &C::LogoQstn2},
    {"TopRibbName_ActGm_Panel", &C::TopRibbName_ActGm_Panel},
    {"TopRibbLvlNum_ActGm_Panel", &C::TopRibbLvlNum_ActGm_Panel},
    {"TopRibbName_ActGmLeft_Panel", &C::TopRibbName_ActGmLeft_Panel},
    {"TopRibbLvlNum_ActGmLeft_Panel", &C::TopRibbLvlNum_ActGmLeft_Panel},
    {"TopRibbName_ActGmRight_Panel", &C::TopRibbName_ActGmRight_Panel},
    {"TopRibbLvlNum_ActGmRight_Panel", &C::TopRibbLvlNum_ActGmRight_Panel},
};

// Group 6 after "LogoSprite_Ref".
constexpr Named kGroup6[] = {
    {"MainMenu_Panel1", &C::MainMenu_Panel1},
    {"GameTypSel_Panel2", &C::GameTypSel_Panel2},
    {"LevelSel_Panel3", &C::LevelSel_Panel3},
    {"LevelButtons_Panel4", &C::LevelButtons_Panel4},
    {"ActGmLeft_Panel5", &C::ActGmLeft_Panel5},
    {"ActGm_Panel6", &C::ActGm_Panel6},
    {"ActGmRight_Panel7", &C::ActGmRight_Panel7},
    {"Settings_Panel8", &C::Settings_Panel8},
    {"SupportUs_Panel9", &C::SupportUs_Panel9},
    {"OtherGames_Panel10", &C::OtherGames_Panel10},
    {"ResetGmLvls_Panel11", &C::ResetGmLvls_Panel11},
    {"GameInfo_Panel12", &C::GameInfo_Panel12},
    {"Exit_Panel13", &C::Exit_Panel13},
    {"FeedbackPanel", &C::FeedbackPanel},
    {"RateUs_in_FeedbackPanel", &C::RateUs_in_FeedbackPanel},
    {"ShareUs_in_FeedbackPanel", &C::ShareUs_in_FeedbackPanel},
    {"RateTheGameButtonImg_GameInfoPanel", &C::RateTheGameButtonImg_GameInfoPanel},
    {"ShareTheGameButtonImg_GameInfoPanel", &C::ShareTheGameButtonImg_GameInfoPanel},
    {"Exit_Yes_Image_ExitPanel", &C::Exit_Yes_Image_ExitPanel},
    {"Exit_No_Image_ExitPanel", &C::Exit_No_Image_ExitPanel},
    {"RateTheGameButtonImg_ExitPanel", &C::RateTheGameButtonImg_ExitPanel},
    {"Reset_Yes_Image_RstLvlsPanel", &C::Reset_Yes_Image_RstLvlsPanel},
    {"Reset_No_Image_RstLvlsPanel", &C::Reset_No_Image_RstLvlsPanel},
    {"RateTheGameButtonImg_SupUsPanel", &C::RateTheGameButtonImg_SupUsPanel},
    {"ShareTheGameButtonImg_SupUsPanel", &C::ShareTheGameButtonImg_SupUsPanel},
    {"PlayTheGame", &C::PlayTheGame},
    {"RateTheGameButton_Img_MainMenuPanel", &C::RateTheGameButton_Img_MainMenuPanel},
    {"ShareTheGameButton_Img_MainMenuPanel", &C::ShareTheGameButton_Img_MainMenuPanel},
    {"SettingsButton_Img_MainMenuPanel", &C::SettingsButton_Img_MainMenuPanel},
    {"SupportUsButton_Img_MainMenuPanel", &C::SupportUsButton_Img_MainMenuPanel},
    {"ResetGameLevelsButton_Img_MainMenuPanel", &C::ResetGameLevelsButton_Img_MainMenuPanel},
    {"OtherGamesButton_Img_MainMenuPanel", &C::OtherGamesButton_Img_MainMenuPanel},
    {"GameInfoButton_Img_MainMenuPanel", &C::GameInfoButton_Img_MainMenuPanel},
    {"ShareTheGameButtonImg_FdbkPanel", &C::ShareTheGameButtonImg_FdbkPanel},
    {"RateTheGameButtonImg_FdbkPanel", &C::RateTheGameButtonImg_FdbkPanel},
    {"HelpBulbLightImg_ActGmPanel", &C::HelpBulbLightImg_ActGmPanel},
    {"SolutionBut_Image_ActGmPanel", &C::SolutionBut_Image_ActGmPanel},
    {"AskFriend_Image_ActGmPanel", &C::AskFriend_Image_ActGmPanel},
    {"ReadMoreInfoButImg_ActGmPanel", &C::ReadMoreInfoButImg_ActGmPanel},
    {"ShareToFrndImg_ActGmPanel", &C::ShareToFrndImg_ActGmPanel},
    {"ReplayGameImg_ActGmPanel", &C::ReplayGameImg_ActGmPanel},
};

std::string numbered(const char* pattern, int i) {
  return pattern + std::to_string(i);
}

// The last index a family may bind: its count, but never past the end of its array.
template <std::size_t N>
int last_index(const std::array<engine::Object*, N>&, int count) {
  return std::clamp(count, 0, static_cast<int>(N) - 1);
}

}  // namespace

C::LogosGm_AllGmsScn_Scrpt(engine::ComponentContext& ctx) : ctx_(ctx) {
  EngLetsTxt = game::LetterTexts();
}

// The operations the layout's buttons may call.
void C::operations(engine::Operations<C>& ops) {
  ops.add("Disply_Main_Menu_Panel", &C::Disply_Main_Menu_Panel);
  ops.add("Go_Back", &C::Go_Back);
  ops.add("Disply_GameTypSel_Scroll_View_Panel", &C::Disply_GameTypSel_Scroll_View_Panel);
  ops.add("Dsply_TopRibbonText_LvlButtonsPanel", &C::Dsply_TopRibbonText_LvlButtonsPanel);
  ops.add("Fill_PrefilledChars", &C::Fill_PrefilledChars);
  ops.add("DelLetter", &C::DelLetter);
  ops.add("ScaleQstnPanelButtons", &C::ScaleQstnPanelButtons);
  ops.add("CheckGmAnswer", &C::CheckGmAnswer);
  ops.add("Dsply_TopRibbonText_ActGmPanel", &C::Dsply_TopRibbonText_ActGmPanel);
  ops.add("ScaleAnsPanelButtons", &C::ScaleAnsPanelButtons);
  ops.add("ShakeTheQstnLogo", &C::ShakeTheQstnLogo);
  ops.add("ReplayTheLevel", &C::ReplayTheLevel);
  ops.add("ReadMoreInfo", &C::ReadMoreInfo);
  ops.add("Sel_NextLvl", &C::Sel_NextLvl);
  ops.add("Sel_PrevLvl", &C::Sel_PrevLvl);
  ops.add("Show_NextLvl", &C::Show_NextLvl);
  ops.add("Show_PrevLvl", &C::Show_PrevLvl);
  ops.add("Show_HelpLetters", &C::Show_HelpLetters);
  ops.add("RevealAnswer", &C::RevealAnswer);
  ops.add("Count_CmpltdLvl", &C::Count_CmpltdLvl);
  ops.add("Disply_Feedback_Panel", &C::Disply_Feedback_Panel);
  ops.add("Disply_ResetGameLevels_Panel", &C::Disply_ResetGameLevels_Panel);
  ops.add("Play_Tap_Sound", &C::Play_Tap_Sound);
  ops.add("Play_TreeGrow_Sound", &C::Play_TreeGrow_Sound);
  ops.add("Play_Failed_Sound", &C::Play_Failed_Sound);
  ops.add("Play_Cmpltd_Sound", &C::Play_Cmpltd_Sound);
  ops.add("Init_Music_Control", &C::Init_Music_Control);
  ops.add("Sound_Control", &C::Sound_Control);
  ops.add("Music_Control", &C::Music_Control);
  ops.add("Disply_Settings_Panel", &C::Disply_Settings_Panel);
  ops.add("Disply_SupportUs_Panel", &C::Disply_SupportUs_Panel);
  ops.add("Disply_OtherGames_Panel", &C::Disply_OtherGames_Panel);
  ops.add("Disply_GameInfo_Panel", &C::Disply_GameInfo_Panel);
  ops.add("Disply_Exit_Panel", &C::Disply_Exit_Panel);
  ops.add("Exit_Game", &C::Exit_Game);
  ops.add("ShareScreenshot", &C::ShareScreenshot);
  ops.add("Share_Game_NoScreenShot", &C::Share_Game_NoScreenShot);
  ops.add("Rate_the_Game", &C::Rate_the_Game);
  ops.add("Disply_LvlSel_Scroll_View_Panel", &C::Disply_LvlSel_Scroll_View_Panel);
  ops.add("Disply_LvlButtons_Scroll_View_Panel", &C::Disply_LvlButtons_Scroll_View_Panel);
  ops.add("Disply_ActGm_Panel", &C::Disply_ActGm_Panel);
  ops.add("Dsply_QstnPanel", &C::Dsply_QstnPanel);
  ops.add("NameEnter", &C::NameEnter);
  ops.add("DeleteLogoNameLet", &C::DeleteLogoNameLet);
  ops.add("Dsply_AnsPanel", &C::Dsply_AnsPanel);
  ops.add("Reset_CompltdGmLvls", &C::Reset_CompltdGmLvls);
  ops.add("Reset_Confirmation_CompltdGmLvls", &C::Reset_Confirmation_CompltdGmLvls);
  ops.add("Assign_ColorTheme", &C::Assign_ColorTheme);
  ops.add("Open_OtherGames_PlayStore", &C::Open_OtherGames_PlayStore);
}

void C::on_create() {
  app().set_fullscreen(false);
}

void C::on_start() {
  app().set_target_frame_rate(60);

  LogosGm_Common_Scrpt = scene().component<::LogosGm_Common_Scrpt>();
  Swipe_Panels = scene().component<::Swipe_Panels>();
  if (auto* cat = LogosGm_Common_Scrpt) {
    cat->Read_ShareTxtAndRateLink();
    cat->Read_OvrAll_Game_Name();
    cat->Read_TriesToShowFeedback();
    cat->Read_GmNameForUsage();
  }

  Load_GmObjs();

  Init_Music_Control();
  Assign_ColorTheme(prefs().get(store::kColorThemeKey));

  if (prefs().get(store::kMigrationDoneKey) != 1 && LogosGm_Common_Scrpt)
    MakeOldGm_Compatible_to_NewGm(prefs(), *LogosGm_Common_Scrpt);

  SetUpInitPanelsPositions();
  FirstGmEntry = true;
  Disply_Main_Menu_Panel();
  app().start_routine(Read_Packs_After_First_Frame());
}

// The category icons decode and the picture packs are read once the menu is on screen, well
// before a set can be chosen: the menu shows nothing of them, and its first frame does not
// share the processor with them.
engine::Routine C::Read_Packs_After_First_Frame() {
  co_await engine::next_frame();
  app().resources().prefetch("LogoGmsIcons");
  game::LevelPacks();
}

void C::on_frame() {
  if (PrsntPanelName == panel_name::kQuiz && !engine::is_shown(FeedbackPanel)) {
    Swipe_Detect();
    // Page Up and Page Down step to the neighbouring level, as a swipe does; so do the left and
    // right arrows while no focus is shown (the player types on the keyboard), else they move
    // the focus over the on-screen keys.
    const bool arrows_step = !app().focus_shown();
    if (app().take_action(engine::Action::PageUp) ||
        (arrows_step && app().take_action(engine::Action::Left)))
      Sel_PrevLvl();
    if (app().take_action(engine::Action::PageDown) ||
        (arrows_step && app().take_action(engine::Action::Right)))
      Sel_NextLvl();
  }
  if (app().input().back_pressed()) Go_Back();
  if (app().input().pressed(engine::Action::Menu)) Open_Menu();
  Keyboard_Input();
  Animate_Buttons();
}

void C::Load_GmObjs() {
  engine::Scene& s = scene();
  auto bind = [&](const Named* list, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) this->*(list[k].field) = s.find(list[k].name);
  };
  auto holder = [](engine::Object* o) -> engine::Sprite* {
    if (!o) return nullptr;
    o->sprite_holder = engine::Sprite{};
    return &*o->sprite_holder;
  };

  // Group 1: the six sound slots.
  AudioFiles = s.find("AudioFiles");
  Sound_Source.clear();
  if (AudioFiles) {
    for (std::size_t k = 0; k < AudioFiles->sounds.size() && k < std::size(kSoundClips); ++k) {
      engine::SoundPlayer& p = AudioFiles->sounds[k];
      p.clip = app().resources().load_clip(kSoundClips[k]);
      Sound_Source.push_back(&p);
    }
    if (!Sound_Source.empty()) {
      engine::SoundPlayer& music = *Sound_Source[0];
      music.play_on_create = true;
      music.loop = true;
      app().audio().play(music);
    }
  }

  bind(kGroup2, std::size(kGroup2));

  // Group 3
  for (int i = 1; i <= last_index(OtherGmButtonsGmObj, MaxNumOfOthrGmButtons); ++i)
    OtherGmButtonsGmObj[i] = s.find(numbered("Other_Game_But_", i));
  for (int i = 1; i <= last_index(LvlSets_But_GmObjs, MaxNumOfLvlSetButtons); ++i)
    LvlSets_But_GmObjs[i] = s.find(numbered("LvlSel_But_", i));
  for (int i = 1; i <= game::kLevelsPerSet; ++i)
    Lvl_But_GmObjs[i] = s.find(numbered("Lvl_But_", i));
  for (int i = 1; i <= game::kLevelsPerSet; ++i) {
    LvlQstnGmObjs[i] = s.find(numbered("LvlQstn", i));
    LvlAnsGmObjs[i] = s.find(numbered("LvlAns", i));
  }

  // Group 4
  bind(kGroup4Head, std::size(kGroup4Head));
  LogoQstnSprite_Ref = s.find("LogoQstnSprite_Ref");
  LogoQstnSprite_Ref_Renderer = holder(LogoQstnSprite_Ref);
  LogoAnsSprite_Ref = s.find("LogoAnsSprite_Ref");
  LogoAnsSprite_Ref_Renderer = holder(LogoAnsSprite_Ref);
  bind(kGroup4Tail, std::size(kGroup4Tail));

  // Group 5: answer slots start empty and hidden, reset ticks hidden.
  for (int i = 1; i <= game::kNameSlots; ++i) {
    BrndNameLetsBkgndGmObj[i] = s.find(numbered("Let", i));
    BrndNameLetsGmObj[i] = s.find(numbered("Let_", i));
    engine::set_text(BrndNameLetsGmObj[i], "");
    engine::set_shown(BrndNameLetsBkgndGmObj[i], false);
  }
  Name_Row.Capture();
  Name_Row.CentreQuestionLines(true);
  for (int i = 1; i <= game::kLetterCount; ++i)
    KeyBoardButtonsdGmObj[i] = s.find("Let_" + EngLetsTxt[i]);
  KeyBoardButtonsdGmObj[game::kLetterCount + 1] = s.find("Let_Del");
  for (int i = 1; i <= last_index(GmTypSelButtonsGmObj, MaxNumOfGmTypButtons); ++i) {
    ResetConfirmTickGmObj[i] = s.find(numbered("ResetConfirmTick_", i));
    engine::set_shown(ResetConfirmTickGmObj[i], false);
    GmTypSelButtonsGmObj[i] = s.find(numbered("Open_Game_But_", i));
    ResetGmTypButtonsGmObj[i] = s.find(numbered("Reset_GameLvls_But_", i));
  }

  // Group 6
  LogoSprite_Ref = s.find("LogoSprite_Ref");
  LogoSprite_RefRenderer = holder(LogoSprite_Ref);
  bind(kGroup6, std::size(kGroup6));

  // Group 7
  for (int i = 1; i <= 7; ++i) {
    ColorTheme_Bkgnd_GmObj[i] = s.find(numbered("ColorTheme_Bkgnd_", i));
    ColorTheme_Slider_GmObj[i] = s.find(numbered("ColorTheme_Slider_", i));
  }
}

namespace {
// A sheet's sprites, loaded into `held` on the first call.
const engine::SpriteList& LoadedOnce(engine::Resources& resources, engine::SpriteList& held,
                                     const char* sheet) {
  if (held.empty()) held = resources.load_sheet(sheet);
  return held;
}
}  // namespace

const engine::SpriteList& C::CategoryIcons() {
  return LoadedOnce(app().resources(), LogoGmTypIcons_sprites, "LogoGmsIcons");
}
const engine::SpriteList& C::OtherGamesIcons() {
  return LoadedOnce(app().resources(), OtherGamesIcons_sprites, "OtherGamesIcons");
}

std::vector<std::string> C::BoundNames() {
  // The family counts are the constructor's defaults (20 each).
  constexpr int kOtherGames = 20, kLevelSets = 20, kCategories = 20;
  std::vector<std::string> out{"AudioFiles"};
  auto add = [&](const Named* list, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) out.emplace_back(list[k].name);
  };
  add(kGroup2, std::size(kGroup2));
  for (int i = 1; i <= kOtherGames; ++i) out.push_back(numbered("Other_Game_But_", i));
  for (int i = 1; i <= kLevelSets; ++i) out.push_back(numbered("LvlSel_But_", i));
  for (int i = 1; i <= game::kLevelsPerSet; ++i) out.push_back(numbered("Lvl_But_", i));
  for (int i = 1; i <= game::kLevelsPerSet; ++i) {
    out.push_back(numbered("LvlQstn", i));
    out.push_back(numbered("LvlAns", i));
  }
  add(kGroup4Head, std::size(kGroup4Head));
  out.emplace_back("LogoQstnSprite_Ref");
  out.emplace_back("LogoAnsSprite_Ref");
  add(kGroup4Tail, std::size(kGroup4Tail));
  for (int i = 1; i <= game::kNameSlots; ++i) {
    out.push_back(numbered("Let", i));
    out.push_back(numbered("Let_", i));
  }
  for (char c : game::kAlphabet) out.push_back(std::string("Let_") + c);
  out.emplace_back("Let_Del");
  for (int i = 1; i <= kCategories; ++i) {
    out.push_back(numbered("ResetConfirmTick_", i));
    out.push_back(numbered("Open_Game_But_", i));
    out.push_back(numbered("Reset_GameLvls_But_", i));
  }
  out.emplace_back("LogoSprite_Ref");
  add(kGroup6, std::size(kGroup6));
  for (int i = 1; i <= 7; ++i) {
    out.push_back(numbered("ColorTheme_Bkgnd_", i));
    out.push_back(numbered("ColorTheme_Slider_", i));
  }
  return out;
}
