// The category, level-set and level grids: which buttons stand where, their counts and
// labels, and the pictures of the chosen set.
#include <algorithm>
#include <string>
#include <vector>

#include "scenes/common/packs.h"
#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "store/keys.h"
#include "store/level_sets.h"

using C = LogosGm_AllGmsScn_Scrpt;

namespace {

constexpr int kListViewHeight = 1140;  // layout units of a scrolling list's visible area
constexpr int kListWidth = 800;

std::string Num(int v) {
  return std::to_string(v);
}

// Lets go of the pictures the hidden level grid and quiz screen still show, so that their
// sheets leave memory before another category's sheets are read.
void ReleaseLevelPictures(C& c, engine::Scene& scene) {
  c.Logo_Qstn1_sprites.clear();
  c.Logo_Ans1_sprites.clear();
  c.Logo_Qstn1_thumbs.clear();
  c.Logo_Ans1_thumbs.clear();
  for (auto* arr : {&c.LvlQstnGmObjs, &c.LvlAnsGmObjs})
    for (C::Obj o : *arr) engine::set_sprite(o, engine::Sprite{});
  for (C::Obj o : {c.LogoQstn, c.LogoAns, c.LogoQstn2}) engine::set_sprite(o, engine::Sprite{});
  // The pages that slide in during level steps.
  for (const char* panel : {"ActGmLeft_Panel5", "ActGmRight_Panel7"})
    for (const char* picture : {"_Logo", "_AnsQstn", "_AnsLogo"})
      engine::set_sprite(scene.find_any(std::string(panel) + picture), engine::Sprite{});
}

}  // namespace

engine::Sprite C::SpriteOf(const engine::SpriteList& sprites, int index) {
  // A missing or short sheet shows an empty picture rather than reading past its end.
  if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return {};
  return sprites[static_cast<std::size_t>(index)];
}

// The list layout rule: rows of the layout's columns, each `pitch` high; the content n x p
// high (at least the visible height), centred on the list's top by shifting the content down
// and the buttons up by the same amount. The layout's columns are the buttons that stand level
// with the first.
void C::LayOutList(Obj content, Obj holder, int n, int pitch) {
  if (!content || !holder) return;
  Laid_Lists[content] = {holder, n, pitch};
  int columns = 1;
  const auto& buttons = holder->children();
  while (static_cast<std::size_t>(columns) < buttons.size() &&
         buttons[static_cast<std::size_t>(columns)]->position.y == buttons[0]->position.y)
    ++columns;
  const engine::Object* view = content->parent();
  const int view_height = view ? static_cast<int>(view->size.y) : kListViewHeight;
  const int width = view ? static_cast<int>(view->size.x) : kListWidth;
  const int h = (n + columns - 1) / columns * pitch;
  const int d = h >= view_height ? (h - view_height) / 2 : 0;
  engine::set_size(content,
                   {static_cast<float>(width), static_cast<float>(std::max(h, view_height))});
  engine::set_position(content, {0, static_cast<float>(-d), 0});
  engine::set_position(holder, {0, static_cast<float>(d), 0});
}

void C::Disply_GameTypSel_Scroll_View_Panel() {
  auto& cat = *LogosGm_Common_Scrpt;
  PrsntPanelName = panel_name::kCategories;
  Play_Tap_Sound();
  ControlDisplayPanels();

  LayOutList(GameTypSel_Scroll_View_Container, GameTypSel_ScrollView_ButtonsSet, cat.Num_of_LogoGms,
             245);

  int total_solved = 0, total_levels = 0;
  for (int i = 1; i <= MaxNumOfGmTypButtons; ++i) {
    Obj button = GmTypSelButtonsGmObj[static_cast<std::size_t>(i)];
    if (i > cat.Num_of_LogoGms) {
      engine::set_shown(button, false);
      continue;
    }
    engine::set_shown(button, true);
    cat.Read_NumOfLvlsInGm(i);
    const int levels = cat.NumOfGmLevels;
    const int solved = store::SolvedInCategory(prefs(), i, levels);
    cat.Read_Game_Name(i);
    engine::set_text(scene().find("Open_Game_But_Text" + Num(i)), cat.LogoGmName);
    engine::set_text(scene().find("GmTypNumOfLogosCompl_Txt_" + Num(i)),
                     Num(solved) + "/" + Num(levels));
    total_solved += solved;
    total_levels += levels;
    engine::set_sprite(scene().find("Open_Game_But_Logo" + Num(i)),
                       SpriteOf(CategoryIcons(), cat.LogoIconsSpriteNum - 1));
  }
  // The header names the screen, as every screen's does: the game's name would not fit the
  // ribbon at the headers' size.
  engine::set_text(scene().find("TopRibbName_GameTypSel_Panel"),
                   "Categories (" + Num(total_solved) + "/" + Num(total_levels) + ")");

  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
}

// A set's progress bar filled to its share of solved levels, from the left, and the finished
// mark once every level of it is solved.
static void ShowSetProgress(engine::Scene& scene, int set, int solved, int size) {
  engine::Object* track = scene.find_any("LvlSel_Progress_" + std::to_string(set));
  engine::Object* fill = scene.find_any("LvlSel_Progress_Fill_" + std::to_string(set));
  if (track && fill && size > 0) {
    const float w = track->size.x * static_cast<float>(solved) / static_cast<float>(size);
    engine::set_size(fill, {w, track->size.y});
    engine::set_position(fill, {(w - track->size.x) / 2, 0, 0});
    engine::set_shown(fill, solved > 0);
  }
  engine::set_shown(scene.find_any("LvlSel_Done_" + std::to_string(set)),
                    size > 0 && solved >= size);
}

// Every set's progress bar of the chosen category.
void C::ShowSetsProgress() {
  const int levels = LogosGm_Common_Scrpt->NumOfGmLevels;
  const int sets = store::NumOfLevelSets(levels);
  for (int i = 1; i <= std::min(sets, MaxNumOfLvlSetButtons); ++i)
    ShowSetProgress(scene(), i, store::SolvedInSet(prefs(), SelectedLogosGmTyp, i),
                    store::LevelsInSet(levels, i));
}

void C::Disply_LvlSel_Scroll_View_Panel(int LogosGmTyp) {
  auto& cat = *LogosGm_Common_Scrpt;
  PrsntPanelName = panel_name::kLevelSets;
  Play_Tap_Sound();
  ControlDisplayPanels();
  if (LogosGmTyp != SelectedLogosGmTyp) ReleaseLevelPictures(*this, scene());

  SelectedLogosGmTyp = LogosGmTyp;
  cat.Read_NumOfLvlsInGm(LogosGmTyp);
  cat.Read_Game_LogosPicName(LogosGmTyp);
  const int levels = cat.NumOfGmLevels;
  const int sets = store::NumOfLevelSets(levels);

  LayOutList(LvlSel_Scroll_View_Container, LvlSel_ScrollView_ButtonsSet, sets, 212);

  int total_solved = 0;
  for (int i = 1; i <= MaxNumOfLvlSetButtons; ++i) {
    Obj button = LvlSets_But_GmObjs[static_cast<std::size_t>(i)];
    if (i > sets) {
      engine::set_shown(button, false);
      continue;
    }
    engine::set_shown(button, true);
    const int solved = store::SolvedInSet(prefs(), SelectedLogosGmTyp, i);
    total_solved += solved;
    const int size = store::LevelsInSet(levels, i);
    engine::set_text(scene().find("NumOfLogosCompl_Txt_" + Num(i)), Num(solved) + "/" + Num(size));
    engine::set_sprite(scene().find("LvlSetSel_But_Logo" + Num(i)),
                       SpriteOf(CategoryIcons(), cat.LogoIconsSpriteNum - 1));
  }
  ShowSetsProgress();
  engine::set_text(TopRibbName_LvlSel_Panel, std::string(cat.DsplyNameForLvlSel) + " (" +
                                                 Num(total_solved) + "/" + Num(levels) + ")");

  // The player picks a set while this grid is shown: read its sheets ahead meanwhile.
  Prefetch_LvlSet_Sheets();

  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
}

// The thumbnails a set's level grid shows, as pictures of its sheet: every level's question
// picture, and the answer pictures of the solved levels alone.
std::vector<int> C::Set_Grid_Pictures(int set, game::Packs::Kind kind) {
  const int levels = store::LevelsInSet(LogosGm_Common_Scrpt->NumOfGmLevels, set);
  const int32_t mask = prefs().get(store::LevelSetKey(SelectedLogosGmTyp, set));
  std::vector<int> pictures;
  for (int l = 1; l <= levels; ++l)
    if (kind == game::Packs::Kind::kQuestion || (mask & store::LevelBit(l)) != 0)
      pictures.push_back(game::FirstPictureOfSet(set) + l - 1);
  return pictures;
}

// Decodes the chosen category's level-grid thumbnails in the background: those of its first
// unfinished set, the set a player most likely opens, then of the next set. What stays in
// memory is the loader's to decide.
void C::Prefetch_LvlSet_Sheets() {
  constexpr int kSetsAhead = 2;
  auto& cat = *LogosGm_Common_Scrpt;
  const int levels = cat.NumOfGmLevels;
  const int sets = store::NumOfLevelSets(levels);
  int first = 1;
  for (int s = 1; s <= sets; ++s)
    if (store::SolvedInSet(prefs(), SelectedLogosGmTyp, s) < store::LevelsInSet(levels, s)) {
      first = s;
      break;
    }
  std::vector<int> ahead;
  for (int n = 0; n < std::min(sets, kSetsAhead); ++n) ahead.push_back((first - 1 + n) % sets + 1);
  app().start_routine(Warm_LvlSet_Sheets(SelectedLogosGmTyp, std::move(ahead)));
}

// While the set grid is shown, decodes the thumbnails of the sets read ahead, and readies each
// set's for drawing as soon as they are decoded, one set a frame, so that the level grid's
// first frame does not pay for it. A set button pressed down has its thumbnails decoded at
// once, if they were not read ahead: the finger's lift follows a tenth of a second or so
// later. Once the set grid is left, the thumbnails of the sets not opened are let go: the
// grid reads them ahead again when it shows again.
engine::Routine C::Warm_LvlSet_Sheets(int GmTyp, std::vector<int> sets) {
  auto& cat = *LogosGm_Common_Scrpt;
  const std::string pic(cat.LogoGmLogosPicName);
  const game::Packs& packs = game::LevelPacks();
  using Kind = game::Packs::Kind;
  struct Started {
    int set;
    Kind kind;
    std::vector<int> pictures;
  };
  std::vector<Started> started;
  auto start = [&](int set) {
    for (Kind kind : {Kind::kQuestion, Kind::kAnswer}) {
      std::vector<int> pictures = Set_Grid_Pictures(set, kind);
      if (pictures.empty()) continue;
      packs.PrefetchPictures(app().resources(), pic, kind, game::SheetOfSet(set), true, pictures);
      started.push_back({set, kind, std::move(pictures)});
    }
  };
  for (int set : sets) start(set);
  while (PrsntPanelName == panel_name::kLevelSets && SelectedLogosGmTyp == GmTyp) {
    for (int i = 1; i <= MaxNumOfLvlSetButtons; ++i) {
      Obj b = LvlSets_But_GmObjs[static_cast<std::size_t>(i)];
      if (!b || !b->button || !b->button->pressed) continue;
      if (std::find(sets.begin(), sets.end(), i) != sets.end()) continue;
      start(i);
      sets.push_back(i);
    }
    auto it = std::find_if(sets.begin(), sets.end(), [&](int set) {
      for (Kind kind : {Kind::kQuestion, Kind::kAnswer})
        if (!packs.PicturesReady(app().resources(), pic, kind, game::SheetOfSet(set), true,
                                 Set_Grid_Pictures(set, kind)))
          return false;
      return true;
    });
    if (it != sets.end()) {
      for (Kind kind : {Kind::kQuestion, Kind::kAnswer})
        app().prepare_sprites(packs.LoadPictures(app().resources(), pic, kind,
                                                 game::SheetOfSet(*it), true,
                                                 Set_Grid_Pictures(*it, kind), true));
      sets.erase(it);
    }
    co_await engine::next_frame();
  }
  // The set opened has been asked for, and stays.
  for (const Started& s : started)
    packs.LetGoPictures(app().resources(), pic, s.kind, game::SheetOfSet(s.set), true, s.pictures);
}

void C::Disply_LvlButtons_Scroll_View_Panel(int GmLvlNum) {
  auto& cat = *LogosGm_Common_Scrpt;
  SpriteRefNumLvlSet = 0;
  NumOfButtonsInLvlSet = 0;
  PrsntPanelName = panel_name::kLevels;
  Play_Tap_Sound();
  ControlDisplayPanels();

  SelectedLvlsSet = GmLvlNum;
  SelGmTypAndLvlSetNum_String = store::LevelSetKey(SelectedLogosGmTyp, GmLvlNum);
  const int32_t mask = prefs().get(SelGmTypAndLvlSetNum_String);

  const int sheet = game::SheetOfSet(GmLvlNum);
  SpriteRefNumLvlSet = game::FirstPictureOfSet(GmLvlNum);
  // The set's thumbnails alone, decoded together; answer pictures of solved levels only.
  const game::Packs& packs = game::LevelPacks();
  using Kind = game::Packs::Kind;
  Logo_Ans1_thumbs =
      mask != 0 ? packs.LoadPictures(app().resources(), cat.LogoGmLogosPicName, Kind::kAnswer,
                                     sheet, true, Set_Grid_Pictures(GmLvlNum, Kind::kAnswer))
                : engine::SpriteList{};
  Logo_Qstn1_thumbs = packs.LoadPictures(app().resources(), cat.LogoGmLogosPicName, Kind::kQuestion,
                                         sheet, true, Set_Grid_Pictures(GmLvlNum, Kind::kQuestion));
  // The full-size pictures are read when a level of the set opens.
  Logo_Qstn1_sprites.clear();
  Logo_Ans1_sprites.clear();

  // A set number outside the category shows no levels.
  NumOfButtonsInLvlSet = store::LevelsInSet(cat.NumOfGmLevels, GmLvlNum);
  const int buttons = NumOfButtonsInLvlSet;

  LayOutList(LvlButtons_Scroll_View_Container, LvlButtons_ScrollView_ButtonsSet, buttons, 165);

  for (int i = 1; i <= game::kLevelsPerSet; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    if (i > buttons) {
      engine::set_shown(Lvl_But_GmObjs[idx], false);
      continue;
    }
    engine::set_shown(Lvl_But_GmObjs[idx], true);
    const int sprite = i + SpriteRefNumLvlSet - 1;
    engine::set_sprite(LvlQstnGmObjs[idx], SpriteOf(Logo_Qstn1_thumbs, sprite));
    engine::set_sprite(LvlAnsGmObjs[idx], SpriteOf(Logo_Ans1_thumbs, sprite));
    // A solved level shows its answer picture alone: the question picture's masked name would
    // show through around the brand's name.
    const bool solved = (mask & store::LevelBit(i)) != 0;
    engine::set_shown(LvlQstnGmObjs[idx], !solved);
    engine::set_shown(LvlAnsGmObjs[idx], solved);
  }

  Dsply_TopRibbonText_LvlButtonsPanel();

  Panel_Target_Pos = PanelTarget();
  app().start_routine(SlidePanels(Panel_Target_Pos, TimeBtwScrnSlide));
  app().start_routine(Warm_Level_Sheets(SelectedLogosGmTyp, GmLvlNum));
}

// The level a step from `level` shows (`step` -1 or 1), going round the set.
int C::Neighbour_Level(int level, int step) const {
  const int n = NumOfButtonsInLvlSet;
  if (n <= 0) return level;
  return ((level - 1 + step) % n + n) % n + 1;
}

// The quiz pages' full-size pictures, question and answer, each decoded alone: `level`'s are
// added to those held. With `open`, `level` is the open level: the pictures of every level
// but it and its neighbours are let go, and the neighbours', which a step shows, are read
// ahead.
void C::Load_Level_Pictures(int level, bool open) {
  const std::string pic(LogosGm_Common_Scrpt->LogoGmLogosPicName);
  const int sheet = game::SheetOfSet(SelectedLvlsSet);
  const game::Packs& packs = game::LevelPacks();
  const int wanted = level + SpriteRefNumLvlSet - 1;
  const int before = Neighbour_Level(level, -1) + SpriteRefNumLvlSet - 1;
  const int after = Neighbour_Level(level, 1) + SpriteRefNumLvlSet - 1;
  for (auto [list, kind] : {std::pair{&Logo_Qstn1_sprites, game::Packs::Kind::kQuestion},
                            std::pair{&Logo_Ans1_sprites, game::Packs::Kind::kAnswer}}) {
    if (!SpriteOf(*list, wanted)) {
      const int picture[] = {wanted};
      engine::SpriteList loaded =
          packs.LoadPictures(app().resources(), pic, kind, sheet, false, picture);
      if (list->size() < loaded.size()) list->resize(loaded.size());
      if (static_cast<std::size_t>(wanted) < loaded.size())
        (*list)[static_cast<std::size_t>(wanted)] = loaded[static_cast<std::size_t>(wanted)];
    }
    if (!open) continue;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const int at = static_cast<int>(i);
      if (at != wanted && at != before && at != after)
        (*list)[i] = engine::Sprite{nullptr, 0, 0, 0, 0, (*list)[i].name};
    }
  }
  if (open) {
    Read_Ahead_Level_Pictures(Neighbour_Level(level, -1));
    Read_Ahead_Level_Pictures(Neighbour_Level(level, 1));
  }
}

// Starts decoding a level's full-size pictures in the background, unless they are held.
void C::Read_Ahead_Level_Pictures(int level) {
  const std::string pic(LogosGm_Common_Scrpt->LogoGmLogosPicName);
  const int sheet = game::SheetOfSet(SelectedLvlsSet);
  const int picture[] = {level + SpriteRefNumLvlSet - 1};
  for (auto [list, kind] : {std::pair{&Logo_Qstn1_sprites, game::Packs::Kind::kQuestion},
                            std::pair{&Logo_Ans1_sprites, game::Packs::Kind::kAnswer}})
    if (!SpriteOf(*list, picture[0]))
      game::LevelPacks().PrefetchPictures(app().resources(), pic, kind, sheet, false, picture);
}

// While the level grid is shown, a level button pressed down starts decoding the level's
// full-size pictures and its neighbours' in the background: the finger's lift, which opens
// the level, follows a little later.
engine::Routine C::Warm_Level_Sheets(int GmTyp, int set) {
  while (PrsntPanelName == panel_name::kLevels && SelectedLogosGmTyp == GmTyp &&
         SelectedLvlsSet == set && Logo_Qstn1_sprites.empty()) {
    for (int i = 1; i <= NumOfButtonsInLvlSet; ++i) {
      Obj b = Lvl_But_GmObjs[static_cast<std::size_t>(i)];
      if (b && b->button && b->button->pressed) {
        for (int step : {0, -1, 1}) Read_Ahead_Level_Pictures(Neighbour_Level(i, step));
        co_return;
      }
    }
    co_await engine::next_frame();
  }
}

void C::Dsply_TopRibbonText_LvlButtonsPanel() {
  const int solved = store::SolvedInMask(prefs().get(SelGmTypAndLvlSetNum_String));
  engine::set_text(TopRibbName_LvlButtons_Panel, LogosGm_Common_Scrpt->DsplyNameForLvlSel);
  engine::set_text(
      scene().find("TopRibbLvlNum_LvlButtons_Panel"),
      "Level " + Num(SelectedLvlsSet) + " (" + Num(solved) + "/" + Num(NumOfButtonsInLvlSet) + ")");
}
