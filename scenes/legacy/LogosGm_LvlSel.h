// The controller of the older level-select scene "LogoGm_LvlSelScn": twenty levels of the
// chosen category a screen, solved, next and locked from the category's completed count, paged
// by arrows and swipes; an open level starts the older quiz scene.
#pragma once

#include <array>
#include <vector>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "catalogue/constants.h"
#include "engine/app.h"
#include "engine/scene.h"

class LogosGm_LvlSel {
 public:
  using Obj = engine::Object*;
  static constexpr int kSlots = 20;
  using SlotObjs = std::array<Obj, kSlots + 1>;  // 1-based

  explicit LogosGm_LvlSel(engine::ComponentContext& ctx) : ctx_(ctx) {}
  static void operations(engine::Operations<LogosGm_LvlSel>& ops);

  // Engine hooks
  void on_create();
  void on_start();
  void on_frame();

  // Button operations
  void Dsply_Lvls(int Scrn_Chng);
  void LoadLvl(int LvlNumTemp);
  void Show_MenuScn();  // the on-screen back control: back to the menu, as the back key
  void Init_Music_Control();
  void Play_Tap_Sound();
  void Play_TreeGrow_Sound();
  void Play_Failed_Sound();
  void Play_Cmpltd_Sound();

  ::LogosGm_Common_Scrpt* LogosGm_Common_Scrpt = nullptr;
  int SelectedLogosGmTyp = 0;
  int Num_of_Lvls_Cmpltd = 0;
  int NumOfGmLvlsInScrn = kSlots;
  int Screen_Num = 1;
  int MaxNumOfScrns = 1;
  float Scale_Objs = 0;  // flip-in of the slots, 0 to just above 1
  int GmObjToRot = 1;    // the slot that wobbles
  float Gui_But_Rot1 = 0;
  float Gui_But_Size_Rot1 = 0.5f;

  // The touch watched for a swipe.
  float fingerStartTime = 0;
  engine::Vec2 fingerStartPos;
  bool isSwipe = false;
  float minSwipeDist = 50;    // pixels
  float maxSwipeTime = 0.5f;  // seconds

  engine::SpriteList Logo_Qstn1_sprites, Logo_Ans1_sprites;
  // The screen whose pictures the two lists hold, with its levels solved then; 0 before the
  // first load.
  int LoadedScreen = 0, LoadedSolved = 0;
  std::vector<engine::SoundPlayer*> Sound_Source;

  SlotObjs LvlSelGmObjs{}, LvlQstnGmObjs{}, LvlUnlockGmObjs{}, LvlAnsGmObjs{}, LvlAnsGmObjs1{};
  Obj Lft_Button = nullptr, Rght_Button = nullptr;
  Obj Prsnt_Scrn_Num_Txt = nullptr, Max_Scrn_Num_Txt = nullptr;
  Obj LogoNames_Txt = nullptr, AudioFiles = nullptr;

 private:
  void Load_Sheets(int screen);
  void Check_Swipe();

  engine::ComponentContext ctx_;
};
