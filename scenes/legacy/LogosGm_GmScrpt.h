// The controller of the older quiz scene "LogoGm_Levels": one level of the chosen category at a
// time, on a question panel (masked logo, letter slots, keyboard, help, solution) or an answer
// panel (full logo, name, info text, read-more, share, replay), swapped at once. Progress is the
// category's completed count. Its members are defined by topic:
//   quiz_startup.cpp  start-up, binding, sound slots and the frame hook
//   quiz_panels.cpp   question and answer panels, stepping, help letters and the solution
//   quiz_typing.cpp   typing, deleting and checking the name
//   quiz_sharing.cpp  sharing, rating, read-more and the feedback counter
#pragma once

#include <array>
#include <string>
#include <vector>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "catalogue/constants.h"
#include "engine/app.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "scenes/common/name_row.h"

class LogosGm_GmScrpt {
 public:
  using Obj = engine::Object*;
  // Enough letter slots for the longest name.
  static constexpr int kNumOfSlots = game::kNameSlots;
  using SlotObjs = NameRow::Slots;  // 1-based

  // Slot colours.
  static constexpr engine::Color kClrQstnSlot{255, 235, 150, 255};
  static constexpr engine::Color kClrPreFilledSlot{255, 160, 50, 255};
  static constexpr engine::Color kClrWrngAnsSlot{255, 70, 70, 255};
  static constexpr engine::Color kClrAnsSlot{120, 255, 120, 255};

  // Levels below this one may be revealed without being solved first.
  static constexpr int kFirstLvlWithoutSolution = 15;

  explicit LogosGm_GmScrpt(engine::ComponentContext& ctx);
  static void operations(engine::Operations<LogosGm_GmScrpt>& ops);

  // Engine hooks
  void on_start();
  void on_frame();

  // Typing and checking
  void NameEnter(int EngLetNum);
  void DelLetter();
  void DeleteLogoNameLet(int LogoNmLetNum);
  void CheckGmAnswer();
  void Fill_PrefilledChars();

  // Panels and stepping
  void Dsply_QstnPanel(int n);
  void Dsply_AnsPanel(int n);
  void Show_LevelNum();
  void Show_HelpLetters();
  void Sel_NextLvl_frm_Qstn();
  void Sel_NextLvl();
  void Sel_PrevLvl();
  void ReloadGame();
  void Show_LvlSelScn();

  // Sharing, rating and the feedback counter
  void ReadMoreInfo();
  void ShareScreenshot();
  engine::Routine captureScreenshot();
  void Rate_the_Game();
  void Share_Game_withFrnds();
  void Close_FeedbackPanels();
  void Show_FeedbackPanels();

  // Sound
  void Init_Music_Control();
  void Play_Tap_Sound();
  void Play_TreeGrow_Sound();
  void Play_Failed_Sound();
  void Play_Cmpltd_Sound();
  void Play_Shoot_Sound();

  ::LogosGm_Common_Scrpt* LogosGm_Common_Scrpt = nullptr;
  int SelLogoGmLvl = 1;
  int SelectedLogosGmTyp = 1;
  int Num_of_Lvls_Cmpltd = 1;
  int SpriteNum = 1;
  int LoadedLevel = 0;  // the level whose pictures the two lists hold; 0 before the first load
  engine::SpriteList Logo_Qstn1_sprites, Logo_Ans1_sprites;
  std::array<std::string, game::kLetterCount + 1> EngLetsTxt;

  SlotObjs BrndNameLetsBkgndGmObj{}, BrndNameLetsGmObj{};
  bool CorrectAns = false;
  bool HelpUsed = false;

  float Gui_But_Size1 = 1;
  float Gui_But_Size_Step1 = 0.0075f;
  std::vector<engine::SoundPlayer*> Sound_Source;

  // Screen objects, found by name at start.
  Obj LogoQstnPanel = nullptr, LogoAnsPanel = nullptr;
  Obj LogoQstn = nullptr, LogoAns = nullptr, LogoQstn2 = nullptr;
  Obj BrandName = nullptr, BrandInfoText = nullptr, PrsntLogoNum = nullptr, LogosGm_Txt = nullptr;
  Obj Help1But = nullptr, SolutionBut = nullptr, AskFriend = nullptr;
  Obj PrevLvlSel1But = nullptr, NextLvlSel1But = nullptr;
  Obj ReadMoreInfoBut = nullptr, ShareToFrnd = nullptr, ReplayGame = nullptr;
  Obj PrevLvlSel2But = nullptr, NextLvlSel2But = nullptr;
  Obj ShareTofrndsBut = nullptr, GiveFeedback = nullptr, AudioFiles = nullptr;

  // The name row, and its state under the names the operations use.
  NameRow Name_Row{BrandName,
                   BrndNameLetsBkgndGmObj,
                   BrndNameLetsGmObj,
                   {&kClrQstnSlot, &kClrPreFilledSlot, &kClrWrngAnsSlot, &kClrAnsSlot}};
  int32_t& LengBrndName = Name_Row.length;
  std::vector<std::string>& BrndNmChars = Name_Row.answer;    // per slot; a gap holds "{"
  std::vector<std::string>& PreFilledChars = Name_Row.given;  // per slot: " " typed, else given
  bool& LogoNameFilled = Name_Row.filled;

 private:
  bool Is_Solved(int n) const { return n <= Num_of_Lvls_Cmpltd; }
  void Load_Sheets(int n);

  engine::ComponentContext ctx_;
};
