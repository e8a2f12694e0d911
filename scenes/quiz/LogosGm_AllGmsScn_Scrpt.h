// The controller of the live quiz scene "LogoGm_AllGms": every screen of the game is a panel on
// one sliding strip, and this one class drives them all. Its members are defined over several
// files by topic:
//   startup.cpp         defaults, creation and start hooks, binding objects by name
//   navigation.cpp      panel table, slides, main menu, back key, swipes
//   grids.cpp           category, level-set and level grids
//   question_panel.cpp  opening a level, letter slots, keyboard
//   answer_panel.cpp    checking the name, the answer panel, shake, replay, read more
//   level_stepping.cpp  next and previous level, the quiz-panel slide
//   help_feedback.cpp   help letters, solution, finished-level counter, feedback prompt
//   reset.cpp           the reset-progress panel
//   sound_themes.cpp    sound slots, sound and music switches, colour themes
//   side_panels.cpp     settings, support, other games, game information, exit
//   sharing.cpp         screenshot and text shares, rating
//   animations.cpp      pulse, rocking and the help bulb
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "catalogue/constants.h"
#include "engine/app.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "scenes/common/name_row.h"
#include "scenes/common/packs.h"
#include "scenes/quiz/Swipe_Panels.h"
#include "scenes/quiz/panel_names.h"

class LogosGm_AllGmsScn_Scrpt {
 public:
  using Obj = engine::Object*;

  explicit LogosGm_AllGmsScn_Scrpt(engine::ComponentContext& ctx);
  static void operations(engine::Operations<LogosGm_AllGmsScn_Scrpt>& ops);

  // Engine hooks
  void on_create();
  void on_start();
  void on_frame();
  // The window took another layout: places again what the code places by the layout's measures.
  void on_layout();

  // Start-up and binding
  void Load_GmObjs();
  // The icon sheets, taken when a screen first shows them: the category icons (asked for at
  // start, so decoded by then) and the other games' (decoded when their panel first opens: most
  // players never open it, and the sheet would be held undrawn all game).
  const engine::SpriteList& CategoryIcons();
  const engine::SpriteList& OtherGamesIcons();

  // Navigation
  void Disply_Main_Menu_Panel();
  // One step back, as the device's back key does; the ribbons' back buttons call it.
  void Go_Back();
  void Open_Menu();

  // Grids
  void Disply_GameTypSel_Scroll_View_Panel();
  void Disply_LvlSel_Scroll_View_Panel(int LogosGmTyp);
  void Disply_LvlButtons_Scroll_View_Panel(int GmLvlNum);
  void Dsply_TopRibbonText_LvlButtonsPanel();

  // Question panel and keyboard
  void Disply_ActGm_Panel(int SelLogoGmLvlTemp1);
  void Dsply_QstnPanel(int SelLogoGmLvlTemp);
  void Fill_PrefilledChars();
  void NameEnter(int EngLetNum);
  void DelLetter();
  void DeleteLogoNameLet(int LogoNmLetNum);
  void ScaleQstnPanelButtons();

  // Answer checking and answer panel
  void CheckGmAnswer();
  void Dsply_AnsPanel(int SelLogoGmLvlTemp);
  void Dsply_TopRibbonText_ActGmPanel();
  void Fit_InfoCard();
  void Fit_InfoCardBelow(engine::Object& card, Obj view, float row_foot);
  void Fit_StandInInfoCard(const std::string& panel, std::string_view name);
  void Dsply_LevelPlace(const std::string& panel, int level);
  void ScaleAnsPanelButtons();
  void ShakeTheQstnLogo();
  void ReplayTheLevel();
  void ReadMoreInfo();

  // Level stepping
  void Sel_NextLvl();
  void Sel_PrevLvl();
  void Show_NextLvl();
  void Show_PrevLvl();
  void SlideActGmPanels(engine::Vec3 endpos1, float seconds, int NextorPrvsLvl);

  // Help, solution and feedback
  void Show_HelpLetters();
  void RevealAnswer();
  void Count_CmpltdLvl();
  void Disply_Feedback_Panel();

  // Reset panel
  void Disply_ResetGameLevels_Panel();
  void Reset_CompltdGmLvls(int GmTypTemp);
  void Reset_Confirmation_CompltdGmLvls(int ResetConfirm);

  // Sound, music and colour themes
  void Play_Tap_Sound();
  void Play_TreeGrow_Sound();
  void Play_Failed_Sound();
  void Play_Cmpltd_Sound();
  void Init_Music_Control();
  void Sound_Control();
  void Music_Control();
  void Assign_ColorTheme(int ClrThmNum);

  // Side panels
  void Disply_Settings_Panel();
  void Disply_SupportUs_Panel();
  void Disply_OtherGames_Panel();
  void Open_OtherGames_PlayStore(int OthrGmNum);
  void Disply_GameInfo_Panel();
  void Disply_Exit_Panel();
  void Exit_Game();

  // Sharing and rating
  void ShareScreenshot();
  engine::Routine captureScreenshot();
  void Share_Game_NoScreenShot();
  void Rate_the_Game();

  // ---- References supplied by the scene -------------------------------------------------
  ::LogosGm_Common_Scrpt* LogosGm_Common_Scrpt = nullptr;
  ::Swipe_Panels* Swipe_Panels = nullptr;

  // ---- Constants and defaults ------------------------------------------------------------
  int32_t MaxNumOfLvlSetButtons = 20;
  int32_t MaxNumOfGmTypButtons = 20;
  int32_t MaxNumOfOthrGmButtons = 20;
  float TimeBtwScrnSlide = 0.3f;
  float PanelWidth = 800;  // the canvas's width: the strip's panels stand this far apart
  int Shakes_Running = 0;
  struct LaidList {
    Obj holder;
    int n, pitch;
  };
  std::map<Obj, LaidList> Laid_Lists;  // each list's content, as last laid out
  engine::Vec3 Shake_Home{0, 0, 0};    // the shaken backdrop's place
  engine::Vec3 Panel_Target_Pos{0, 0, 0};
  std::array<std::string, game::kLetterCount + 1> EngLetsTxt{};
  int32_t SelLogoGmLvl = 1;
  float Gui_But_Size1 = 1.0f;
  float Gui_But_Size_Step1 = 0.006f;
  float Gui_But_Rot1 = 3.0f;
  float Gui_But_Rot1_Step = -2.5f;
  engine::Vec2 fingerStartPos{0, 0};
  float minSwipeDist = 50;
  float maxSwipeTime = 0.5f;
  bool Blinking = true;
  // Light slots with dark letters stand out from every theme's ground; switches are a deep
  // green or grey under a white knob.
  engine::Color ClrQstnButtons{243, 244, 246, 255};
  engine::Color ClrPreFilledButtons{134, 239, 172, 255};  // these three set by the colour theme
  engine::Color ClrWrngAnsButtons{252, 165, 165, 255};
  engine::Color ClrCorrctAnsButtons{134, 239, 172, 255};
  // Given and solved slots are light green and a wrong name's light red, each far in hue from
  // the theme's ground; where the ground is of that hue, a light slot would read as a tint of it
  // and the state be missed: light gold on the green theme, light amber (wrong) on the red one
  // and pink (wrong) on the orange one.
  static constexpr engine::Color kGivenSlots{134, 239, 172, 255};
  static constexpr engine::Color kGivenSlotsOnGreen{253, 224, 71, 255};
  static constexpr engine::Color kWrongSlots{252, 165, 165, 255};
  static constexpr engine::Color kWrongSlotsOnRed{253, 230, 138, 255};
  static constexpr engine::Color kWrongSlotsOnOrange{249, 168, 212, 255};
  static constexpr int kRedTheme = 4, kOrangeTheme = 5, kGreenTheme = 6;
  engine::Color GreenClrForSlider{0, 128, 0, 255};
  engine::Color GreyClrForSlider{107, 114, 128, 255};

  // ---- State -----------------------------------------------------------------------------
  std::string PrsntPanelName;  // one of panel_name::kAll
  bool FirstGmEntry = false;
  bool isSwipe = false;
  float fingerStartTime = 0;
  int32_t SelectedLogosGmTyp = 0;
  int32_t SelectedLvlsSet = 0;
  std::string SelGmTypAndLvlSetNum_String;
  int32_t SpriteRefNumLvlSet = 0;
  int32_t NumOfButtonsInLvlSet = 0;
  // The full-size pictures of the quiz pages, indexed as the set's sheet: only the open level's
  // and its neighbours' hold pixels.
  engine::SpriteList Logo_Qstn1_sprites;
  engine::SpriteList Logo_Ans1_sprites;
  engine::SpriteList Logo_Qstn1_thumbs;  // the same at the level grid's size
  engine::SpriteList Logo_Ans1_thumbs;
  bool CorrectAns = false;
  int32_t Scale_Pic_and_Name = 0;
  bool LvlChngAllowed = false;
  int32_t GmTypCmpltdToReset = 0;
  int32_t HelpBlinkRate = 0;
  engine::SpriteList OtherGamesIcons_sprites;
  engine::SpriteList LogoGmTypIcons_sprites;
  std::vector<engine::SoundPlayer*> Sound_Source;
  engine::Sprite* LogoQstnSprite_Ref_Renderer = nullptr;
  engine::Sprite* LogoAnsSprite_Ref_Renderer = nullptr;
  engine::Sprite* LogoSprite_RefRenderer = nullptr;

  // ---- Object arrays (element 0 is never used) ------------------------------------------
  std::array<Obj, 21> OtherGmButtonsGmObj{};
  std::array<Obj, 21> LvlSets_But_GmObjs{};
  std::array<Obj, game::kLevelsPerSet + 1> Lvl_But_GmObjs{};
  std::array<Obj, game::kLevelsPerSet + 1> LvlQstnGmObjs{};
  std::array<Obj, game::kLevelsPerSet + 1> LvlAnsGmObjs{};
  std::array<Obj, game::kNameSlots + 1> BrndNameLetsBkgndGmObj{};
  std::array<Obj, game::kNameSlots + 1> BrndNameLetsGmObj{};
  std::array<Obj, game::kLetterCount + 2> KeyBoardButtonsdGmObj{};  // the letters, then delete
  std::array<Obj, 21> ResetConfirmTickGmObj{};
  std::array<Obj, 21> GmTypSelButtonsGmObj{};
  std::array<Obj, 21> ResetGmTypButtonsGmObj{};
  std::array<Obj, 8> ColorTheme_Bkgnd_GmObj{};
  std::array<Obj, 8> ColorTheme_Slider_GmObj{};

  // ---- Single objects, bound by the same name --------------------------------------------
  Obj AudioFiles = nullptr;
  // Group 2
  Obj LogoGameName = nullptr;
  Obj TopRibbName_LvlSel_Panel = nullptr;
  Obj TopRibbName_LvlButtons_Panel = nullptr;
  Obj GameTypSel_Scroll_View_Container = nullptr;
  Obj GameTypSel_ScrollView_ButtonsSet = nullptr;
  Obj LvlSel_Scroll_View_Container = nullptr;
  Obj LvlSel_ScrollView_ButtonsSet = nullptr;
  Obj LvlButtons_Scroll_View_Container = nullptr;
  Obj LvlButtons_ScrollView_ButtonsSet = nullptr;
  Obj ResetGmLvls_Scroll_View_Container = nullptr;
  Obj ResetGmLvls_ScrollView_ButtonsSet = nullptr;
  Obj Reset_Confirmation_Panel = nullptr;
  Obj OtherGames_Scroll_View_Container = nullptr;
  Obj OtherGames_ScrollView_ButtonsSet = nullptr;
  // Group 4
  Obj Display_Panels = nullptr;
  Obj Music_Slider = nullptr;
  Obj Sound_Slider = nullptr;
  Obj MusicSliderBkgnd = nullptr;
  Obj SoundSliderBkgnd = nullptr;
  Obj LogoQstnSprite_Ref = nullptr;
  Obj LogoAnsSprite_Ref = nullptr;
  Obj LogoQstnPanel = nullptr;
  Obj LogoAnsPanel = nullptr;
  Obj HelpBut_ActGmPanel = nullptr;
  Obj ReadMoreInfoBut_ActGmPanel = nullptr;
  Obj BrandInfoText = nullptr;
  Obj BrandName = nullptr;
  Obj AskFriend_ActGmPanel = nullptr;
  Obj ShareToFrnd_ActGmPanel = nullptr;
  Obj ReplayGame_ActGmPanel = nullptr;
  Obj SolutionBut_ActGmPanel = nullptr;
  Obj LogoQstn = nullptr;
  Obj LogoAns = nullptr;
  Obj LogoQstn2 = nullptr;
  Obj TopRibbName_ActGm_Panel = nullptr;
  Obj TopRibbLvlNum_ActGm_Panel = nullptr;
  Obj TopRibbName_ActGmLeft_Panel = nullptr;
  Obj TopRibbLvlNum_ActGmLeft_Panel = nullptr;
  Obj TopRibbName_ActGmRight_Panel = nullptr;
  Obj TopRibbLvlNum_ActGmRight_Panel = nullptr;
  // Group 6
  Obj LogoSprite_Ref = nullptr;
  Obj MainMenu_Panel1 = nullptr;
  Obj GameTypSel_Panel2 = nullptr;
  Obj LevelSel_Panel3 = nullptr;
  Obj LevelButtons_Panel4 = nullptr;
  Obj ActGmLeft_Panel5 = nullptr;
  Obj ActGm_Panel6 = nullptr;
  Obj ActGmRight_Panel7 = nullptr;
  Obj Settings_Panel8 = nullptr;
  Obj SupportUs_Panel9 = nullptr;
  Obj OtherGames_Panel10 = nullptr;
  Obj ResetGmLvls_Panel11 = nullptr;
  Obj GameInfo_Panel12 = nullptr;
  Obj Exit_Panel13 = nullptr;
  Obj FeedbackPanel = nullptr;
  Obj RateUs_in_FeedbackPanel = nullptr;
  Obj ShareUs_in_FeedbackPanel = nullptr;
  Obj RateTheGameButtonImg_GameInfoPanel = nullptr;
  Obj ShareTheGameButtonImg_GameInfoPanel = nullptr;
  Obj Exit_Yes_Image_ExitPanel = nullptr;
  Obj Exit_No_Image_ExitPanel = nullptr;
  Obj RateTheGameButtonImg_ExitPanel = nullptr;
  Obj Reset_Yes_Image_RstLvlsPanel = nullptr;
  Obj Reset_No_Image_RstLvlsPanel = nullptr;
  Obj RateTheGameButtonImg_SupUsPanel = nullptr;
  Obj ShareTheGameButtonImg_SupUsPanel = nullptr;
  Obj PlayTheGame = nullptr;
  Obj RateTheGameButton_Img_MainMenuPanel = nullptr;
  Obj ShareTheGameButton_Img_MainMenuPanel = nullptr;
  Obj SettingsButton_Img_MainMenuPanel = nullptr;
  Obj SupportUsButton_Img_MainMenuPanel = nullptr;
  Obj ResetGameLevelsButton_Img_MainMenuPanel = nullptr;
  Obj OtherGamesButton_Img_MainMenuPanel = nullptr;
  Obj GameInfoButton_Img_MainMenuPanel = nullptr;
  Obj ShareTheGameButtonImg_FdbkPanel = nullptr;
  Obj RateTheGameButtonImg_FdbkPanel = nullptr;
  Obj HelpBulbLightImg_ActGmPanel = nullptr;
  Obj SolutionBut_Image_ActGmPanel = nullptr;
  Obj AskFriend_Image_ActGmPanel = nullptr;
  Obj ReadMoreInfoButImg_ActGmPanel = nullptr;
  Obj ShareToFrndImg_ActGmPanel = nullptr;
  Obj ReplayGameImg_ActGmPanel = nullptr;

  // ---- The name row, and its state under the names the operations use -------------------
  NameRow Name_Row{
      BrandName,
      BrndNameLetsBkgndGmObj,
      BrndNameLetsGmObj,
      {&ClrQstnButtons, &ClrPreFilledButtons, &ClrWrngAnsButtons, &ClrCorrctAnsButtons}};
  int32_t& LengBrndName = Name_Row.length;
  std::vector<std::string>& BrndNmChars = Name_Row.answer;  // one character (UTF-8) per slot
  std::vector<std::string>& PreFilledChars = Name_Row.given;
  bool& LogoNameFilled = Name_Row.filled;

  // Every object name the controller binds at start-up, for the layout check.
  static std::vector<std::string> BoundNames();

  // The pictures of its sheet that a set's level grid shows, of one kind.
  std::vector<int> Set_Grid_Pictures(int set, game::Packs::Kind kind);

 private:
  // Navigation
  void SetUpInitPanelsPositions();
  void ControlDisplayPanels();
  // Where the strip stands to show the screen named by PrsntPanelName.
  engine::Vec3 PanelTarget() const;
  engine::Routine Read_Packs_After_First_Frame();
  engine::Routine SlidePanels(engine::Vec3 endpos1, float seconds);
  void Swipe_Detect();

  // Routines of the quiz screen
  engine::Routine QuizPanelSlide(engine::Vec3 endpos1, float seconds, int NextorPrvsLvl);
  // Dresses the neighbour panel a step slides in as the level it steps to.
  void Dress_Neighbour_Panel(const std::string& panel, int level);
  engine::Routine QstnPanelGrowIn();
  engine::Routine AnsPanelGrowIn();
  engine::Routine ShakeRoutine();

  // Switch knobs
  engine::Routine SlideSoundSlider(engine::Vec3 endpos1);
  engine::Routine SlideMusicSlider(engine::Vec3 endpos1);
  engine::Routine SlideClrThemeSlider(engine::Vec3 endpos1, int ClrThmNum, int OldClrThmNum);

  // Button animations (the last step of the frame hook)
  void Animate_Buttons();
  // The physical keyboard on the quiz screen
  void Keyboard_Input();

  // Grids, lists and sheets
  void LayOutList(Obj content, Obj holder, int n, int pitch);
  void ScrollToTop(Obj content);
  void ShowSetsProgress();
  void Prefetch_LvlSet_Sheets();
  engine::Routine Warm_LvlSet_Sheets(int GmTyp, std::vector<int> sets);
  engine::Routine Warm_Level_Sheets(int GmTyp, int set);
  void Load_Level_Pictures(int level, bool open);
  void Read_Ahead_Level_Pictures(int level);
  int Neighbour_Level(int level, int step) const;
  static engine::Sprite SpriteOf(const engine::SpriteList& sprites, int index);

  engine::App& app() { return ctx_.app; }
  engine::Prefs& prefs() { return ctx_.app.prefs(); }
  engine::Scene& scene() { return ctx_.scene; }

  engine::ComponentContext ctx_;
};
