// The category, level-set and level grids: buttons, places, counts, labels and sheets.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/scenes/quiz_play_fixture.h"

namespace {

using QuizGridsTest = QuizPlayTest;

TEST_F(QuizGridsTest, CategoryGridListsTwelveCategoriesAndTheirTotals) {
  tap("PlayTheGame");
  settle();
  Quiz& q = quiz();
  EXPECT_EQ(q.PrsntPanelName, "GamesTypSelPanel");
  EXPECT_FLOAT_EQ(q.Display_Panels->position.x, -800);
  EXPECT_EQ(text("TopRibbName_GameTypSel_Panel"), "Categories (0/862)");
  // 12 x 245 = 2940 units: the content is shifted down by 900 and the buttons up by 900.
  EXPECT_EQ(q.GameTypSel_Scroll_View_Container->size, (engine::Vec2{800, 2940}));
  EXPECT_FLOAT_EQ(q.GameTypSel_Scroll_View_Container->position.y, -900);
  EXPECT_FLOAT_EQ(q.GameTypSel_ScrollView_ButtonsSet->position.y, 900);
  EXPECT_FLOAT_EQ(q.GmTypSelButtonsGmObj[1]->position.y, 440);
  EXPECT_FLOAT_EQ(q.GmTypSelButtonsGmObj[12]->position.y, -2200);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(q.GmTypSelButtonsGmObj[i]->shown(), i <= 12) << i;
  EXPECT_EQ(text("Open_Game_But_Text1"), "Car Brands");
  EXPECT_EQ(text("GmTypNumOfLogosCompl_Txt_1"), "0/220");
  EXPECT_EQ(text("Open_Game_But_Text11"), "Boat Brands");
  EXPECT_EQ(text("GmTypNumOfLogosCompl_Txt_11"), "0/30");
  EXPECT_TRUE(static_cast<bool>(obj("Open_Game_But_Logo1")->image->sprite));
}

// Each set's bar fills to its share of solved levels from the left; a finished set is marked.
TEST_F(QuizGridsTest, SetGridShowsEachSetsProgressAndTheFinishedOnes) {
  struct Case {
    int set;
    int32_t mask;
    float share;
    bool finished;
  };
  const Case cases[] = {{1, 0, 0, false},
                        {2, store::LevelBit(7), 1.0f / 30, false},
                        {3, store::SolvedMask(15), 0.5f, false},
                        {4, store::kFullSetMask, 1, true},
                        {8, store::SolvedMask(10), 1, true},  // the last set holds 10 levels
                        {7, store::SolvedMask(29), 29.0f / 30, false}};
  for (const Case& c : cases) prefs().set(store::LevelSetKey(kCars, c.set), c.mask);
  quiz().Disply_LvlSel_Scroll_View_Panel(kCars);
  settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    const std::string n = std::to_string(c.set);
    engine::Object* track = app_->scene()->find_any("LvlSel_Progress_" + n);
    engine::Object* fill = app_->scene()->find_any("LvlSel_Progress_Fill_" + n);
    ASSERT_TRUE(track && fill);
    EXPECT_EQ(fill->shown(), c.share > 0);
    if (c.share > 0) {
      EXPECT_NEAR(fill->size.x, track->size.x * c.share, 0.01f);
      EXPECT_NEAR(fill->position.x - fill->size.x / 2, -track->size.x / 2, 0.01f)
          << "from the left";
    }
    EXPECT_EQ(app_->scene()->find_any("LvlSel_Done_" + n)->shown(), c.finished);
  }
}

TEST_F(QuizGridsTest, CarsShowEightSetsTheLastOfTen) {
  prefs().set(store::LevelSetKey(kCars, 8), store::SolvedMask(3));
  prefs().set(store::LevelSetKey(kCars, 1), store::LevelBit(7));
  tap("PlayTheGame");
  settle();
  tap("Open_Game_But_1");
  settle();
  Quiz& q = quiz();
  EXPECT_EQ(q.PrsntPanelName, "LvlSelPanel");
  EXPECT_EQ(q.SelectedLogosGmTyp, kCars);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(q.LvlSets_But_GmObjs[i]->shown(), i <= 8) << i;
  EXPECT_EQ(text("NumOfLogosCompl_Txt_1"), "1/30");
  EXPECT_EQ(text("NumOfLogosCompl_Txt_7"), "0/30");
  EXPECT_EQ(text("NumOfLogosCompl_Txt_8"), "3/10");
  EXPECT_EQ(text("TopRibbName_LvlSel_Panel"), "Car Brands (4/220)");
  // 8 x 212 = 1696: shifted by 278.
  EXPECT_EQ(q.LvlSel_Scroll_View_Container->size, (engine::Vec2{800, 1696}));
  EXPECT_FLOAT_EQ(q.LvlSel_ScrollView_ButtonsSet->position.y, 278);
  EXPECT_FLOAT_EQ(q.LvlSets_But_GmObjs[1]->position.y, 455);
  EXPECT_FLOAT_EQ(q.Display_Panels->position.x, -1600);

  q.Disply_LvlButtons_Scroll_View_Panel(8);
  settle();
  EXPECT_EQ(q.NumOfButtonsInLvlSet, 10);
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(q.Lvl_But_GmObjs[i]->shown(), i <= 10) << i;
  // Four rows of 165 fit the visible 1140 units: no shift.
  EXPECT_EQ(q.LvlButtons_Scroll_View_Container->size, (engine::Vec2{800, 1140}));
  EXPECT_FLOAT_EQ(q.LvlButtons_Scroll_View_Container->position.y, 0);
  EXPECT_EQ(text("TopRibbName_LvlButtons_Panel"), "Car Brands");
  EXPECT_EQ(text("TopRibbLvlNum_LvlButtons_Panel"), "Level 8 (3/10)");
  // A solved level shows its answer picture alone, an unsolved one its question picture.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(q.LvlAnsGmObjs[i]->shown(), i <= 3) << i;
    EXPECT_EQ(q.LvlQstnGmObjs[i]->shown(), i > 3) << i;
  }
  EXPECT_FLOAT_EQ(q.Display_Panels->position.x, -2400);
}

TEST_F(QuizGridsTest, FullSetOfThirtyHasTenRowsShifted) {
  open_set(kCars, 1);
  Quiz& q = quiz();
  EXPECT_EQ(q.NumOfButtonsInLvlSet, 30);
  EXPECT_EQ(q.LvlButtons_Scroll_View_Container->size, (engine::Vec2{800, 1650}));
  EXPECT_FLOAT_EQ(q.LvlButtons_Scroll_View_Container->position.y, -255);
  EXPECT_FLOAT_EQ(q.LvlButtons_ScrollView_ButtonsSet->position.y, 255);
  EXPECT_EQ(text("TopRibbLvlNum_LvlButtons_Panel"), "Level 1 (0/30)");
  for (int i = 1; i <= 30; ++i) {
    EXPECT_TRUE(q.LvlQstnGmObjs[i]->shown());
    EXPECT_FALSE(q.LvlAnsGmObjs[i]->shown()) << "only masked logos on a fresh set";
  }
}

TEST_F(QuizGridsTest, BoatsHaveOneSetOfThirty) {
  quiz().Disply_LvlSel_Scroll_View_Panel(kBoats);
  settle();
  Quiz& q = quiz();
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(q.LvlSets_But_GmObjs[i]->shown(), i == 1) << i;
  EXPECT_EQ(text("NumOfLogosCompl_Txt_1"), "0/30");
  EXPECT_EQ(text("TopRibbName_LvlSel_Panel"), "Boat Brands (0/30)");
  // One set: 212 units, no shift.
  EXPECT_EQ(q.LvlSel_Scroll_View_Container->size, (engine::Vec2{800, 1140}));
  EXPECT_FLOAT_EQ(q.LvlSel_ScrollView_ButtonsSet->position.y, 0);
}

// While a set grid is shown, the level-grid thumbnails of its first unfinished set and of the
// set after it are decoded ahead. Answer thumbnails are decoded for solved levels only, as only
// those show them; the full-size pictures of a level and its neighbours wait until its button is
// pressed down. No sheet is decoded whole. Leaving the set grid lets go of the sets not opened.
TEST_F(QuizGridsTest, SetGridReadsItsThumbnailsAhead) {
  using Kind = game::Packs::Kind;
  auto grid_ready = [&](int set) {
    Quiz& q = quiz();
    for (Kind kind : {Kind::kQuestion, Kind::kAnswer})
      if (!game::LevelPacks().PicturesReady(
              app_->resources(), q.LogosGm_Common_Scrpt->LogoGmLogosPicName, kind,
              game::SheetOfSet(set), true, q.Set_Grid_Pictures(set, kind)))
        return false;
    return true;
  };
  auto soon = [&](const std::function<bool()>& ready) {
    for (int i = 0; i < 600; ++i) {
      if (ready()) return true;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  prefs().set(store::LevelSetKey(kCars, 1), store::kFullSetMask);
  prefs().set(store::LevelSetKey(kCars, 2), store::kFullSetMask);
  prefs().set(store::LevelSetKey(kCars, 4), static_cast<int32_t>(store::LevelBit(3)));
  quiz().Disply_LvlSel_Scroll_View_Panel(kCars);
  // Sets 1 and 2 are done: set 3 first, then set 4, whose one solved level's answer shows.
  EXPECT_TRUE(soon([&] { return grid_ready(3) && grid_ready(4); }));
  EXPECT_EQ(quiz().Set_Grid_Pictures(4, Kind::kAnswer), std::vector<int>{32});
  frames(30);
  EXPECT_FALSE(grid_ready(5));
  for (const char* sheet : {"CarsLogoQstn2_Thumb", "CarsLogoAns2_Thumb", "CarsLogoQstn2"})
    EXPECT_FALSE(app_->resources().ready(sheet)) << sheet;

  quiz().Disply_LvlSel_Scroll_View_Panel(2);  // motorcycles
  EXPECT_TRUE(soon([&] { return grid_ready(1) && grid_ready(2); }));
  quiz().Disply_LvlSel_Scroll_View_Panel(kCars);
  EXPECT_TRUE(soon([&] { return grid_ready(3) && grid_ready(4); }));

  quiz().Disply_LvlButtons_Scroll_View_Panel(5);
  settle();
  // The set grid left, the thumbnails read ahead for sets not opened are let go.
  EXPECT_FALSE(grid_ready(3));
  EXPECT_FALSE(grid_ready(4));
  auto pictures_ready = [&] {
    for (const char* sheet : {"CarsLogoQstn3", "CarsLogoAns3"})
      for (int picture : {2, 3, 4})  // levels 3 to 5 of set 5, the sheet's first
        if (!app_->resources().ready_frames(sheet, std::array{picture})) return false;
    return true;
  };
  EXPECT_FALSE(pictures_ready());
  quiz().Lvl_But_GmObjs[4]->button->pressed = true;
  EXPECT_TRUE(soon(pictures_ready));
  EXPECT_FALSE(app_->resources().ready("CarsLogoQstn3"));
  quiz().Lvl_But_GmObjs[4]->button->pressed = false;

  // Set 7 lies beyond: its thumbnails are decoded as soon as its button is pressed down.
  prefs().set(store::LevelSetKey(kCars, 7), static_cast<int32_t>(store::LevelBit(1)));
  quiz().Disply_LvlSel_Scroll_View_Panel(kCars);
  settle();
  EXPECT_FALSE(grid_ready(7));
  quiz().LvlSets_But_GmObjs[7]->button->pressed = true;
  EXPECT_TRUE(soon([&] { return grid_ready(7); }));
}

// Two sets share a sheet: odd sets take its first 30 pictures, even sets the next 30. The grid
// shows the thumbnails; the level opened shows the full-size picture of the same level.
TEST_F(QuizGridsTest, SetsPickTheirSheetAndOffset) {
  struct Case {
    int set;
    const char* sheet;
    int offset;
    std::size_t pictures;  // the last sheet holds sets 7 and 8: 30 + 10
  };
  for (const Case& c : {Case{1, "CarsLogoQstn1", 0, 60}, Case{2, "CarsLogoQstn1", 30, 60},
                        Case{3, "CarsLogoQstn2", 0, 60}, Case{8, "CarsLogoQstn4", 30, 40}}) {
    SCOPED_TRACE(c.set);
    // Level 2 solved: the grid shows its answer picture, so it reads the answer thumbnails.
    prefs().set(store::LevelSetKey(kCars, c.set), static_cast<int32_t>(store::LevelBit(2)));
    open_set(kCars, c.set);
    Quiz& q = quiz();
    EXPECT_EQ(q.SpriteRefNumLvlSet, c.offset);
    ASSERT_EQ(q.Logo_Qstn1_thumbs.size(), c.pictures);
    ASSERT_EQ(q.Logo_Ans1_thumbs.size(), c.pictures);
    const auto& first = q.Logo_Qstn1_thumbs[static_cast<std::size_t>(c.offset)];
    ASSERT_TRUE(first);
    EXPECT_EQ(first.sheet->path, std::string(c.sheet) + "_Thumb");
    // The set's thumbnails alone are decoded, not the other set's of the sheet.
    EXPECT_TRUE(first.sheet->part);
    EXPECT_FALSE(q.Logo_Qstn1_thumbs[static_cast<std::size_t>(30 - c.offset)]);
    EXPECT_TRUE(q.Logo_Qstn1_sprites.empty()) << "no full-size picture for the grid";
    const auto& shown = q.LvlQstnGmObjs[1]->image->sprite;
    const auto& expected = q.Logo_Qstn1_thumbs[static_cast<std::size_t>(c.offset)];
    EXPECT_EQ(shown.sheet, expected.sheet);
    EXPECT_EQ(shown.name, expected.name);
    EXPECT_EQ(shown.w, 128);  // drawn 1:1 in the grid's 128-unit cell
    EXPECT_EQ(q.LvlAnsGmObjs[2]->image->sprite.name,
              q.Logo_Ans1_thumbs[static_cast<std::size_t>(c.offset) + 1].name);
    EXPECT_TRUE(q.LvlAnsGmObjs[2]->shown());
    tap("Lvl_But_1");
    settle();
    EXPECT_EQ(q.LogoQstn->image->sprite.sheet->path, c.sheet);
    EXPECT_EQ(q.LogoQstn->image->sprite.name, shown.name);
    EXPECT_EQ(q.LogoQstn->image->sprite.w, 256);
    ASSERT_EQ(q.Logo_Ans1_sprites.size(), c.pictures);
  }
}

TEST_F(QuizGridsTest, AnotherCategoryLetsGoOfTheLastCategorysPictures) {
  open_level(kCars, 1, 2);
  Quiz& q = quiz();
  q.Sel_NextLvl();  // dresses the incoming page with a car picture too
  settle();
  std::weak_ptr<engine::SheetPixels> cars = q.LvlQstnGmObjs[1]->image->sprite.sheet;
  ASSERT_FALSE(cars.expired());
  q.Disply_GameTypSel_Scroll_View_Panel();
  q.Disply_LvlSel_Scroll_View_Panel(kBoats);
  settle();
  for (const auto* o : {q.LvlQstnGmObjs[1], q.LvlAnsGmObjs[1], q.LogoQstn,
                        app_->scene()->find_any("ActGmRight_Panel7_Logo")})
    EXPECT_FALSE(o->image->sprite) << o->name();
  EXPECT_TRUE(q.Logo_Qstn1_sprites.empty());
  // Choosing the same category again keeps its pictures.
  open_set(kBoats, 1);
  q.Disply_GameTypSel_Scroll_View_Panel();
  q.Disply_LvlSel_Scroll_View_Panel(kBoats);
  EXPECT_TRUE(q.LvlQstnGmObjs[1]->image->sprite);
}

// Stored values no play could write: set bits 0 and 31, a negative value, keys of sets the
// category does not have. None of them adds to a count.
class QuizGridsBadStoreTest : public QuizPlayTest {
  void seed_store() override {
    prefs().set(store::LevelSetKey(kCars, 1), INT32_MIN | 1);         // bits 31 and 0 only
    prefs().set(store::LevelSetKey(kCars, 9), store::kFullSetMask);   // cars have 8 sets
    prefs().set(store::LevelSetKey(kBoats, 2), store::kFullSetMask);  // boats have 1 set
    prefs().set(store::LevelSetKey(kCars, 2), -4);  // negative: bits 2 to 31, so 29 levels
  }
};

TEST_F(QuizGridsBadStoreTest, CountsOnlyLevelBitsOfRealSets) {
  quiz().Disply_GameTypSel_Scroll_View_Panel();
  settle();
  EXPECT_EQ(text("GmTypNumOfLogosCompl_Txt_1"), "29/220");
  EXPECT_EQ(text("GmTypNumOfLogosCompl_Txt_11"), "0/30");
  EXPECT_EQ(text("TopRibbName_GameTypSel_Panel"), "Categories (29/862)");
  quiz().Disply_LvlSel_Scroll_View_Panel(kCars);
  settle();
  EXPECT_EQ(text("NumOfLogosCompl_Txt_1"), "0/30");
  EXPECT_EQ(text("NumOfLogosCompl_Txt_2"), "29/30");
  quiz().Disply_LvlButtons_Scroll_View_Panel(1);
  settle();
  EXPECT_EQ(text("TopRibbLvlNum_LvlButtons_Panel"), "Level 1 (0/30)");
  for (int i = 1; i <= 30; ++i) EXPECT_FALSE(quiz().LvlAnsGmObjs[i]->shown()) << i;
  quiz().Disply_LvlSel_Scroll_View_Panel(kBoats);
  settle();
  EXPECT_EQ(text("NumOfLogosCompl_Txt_1"), "0/30");
  EXPECT_EQ(text("TopRibbName_LvlSel_Panel"), "Boat Brands (0/30)");
}

// A data folder whose cars sheets are damaged: the first answer sheet is missing and the
// first question sheet holds only 40 pictures. No pack covers them.
class QuizGridsShortSheetTest : public QuizPlayTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    data_ = testing_support::temp_dir();
    for (const auto& e : fs::directory_iterator(LOGOQUIZ_DATA_DIR)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("CarsLogoAns1.", 0) == 0 || name.rfind("CarsLogoAns1_Thumb.", 0) == 0 ||
          name == "CarsLogoQstn1.json" || name == "CarsLogoQstn1_Thumb.json" || name == "packs")
        continue;
      fs::create_symlink(e.path(), data_ / name);
    }
    // Sheets are 10 pictures to a row, of 256 pixels, or 128 in a thumbnail sheet.
    for (int cell : {256, 128}) {
      std::ofstream out(data_ / (cell == 256 ? "CarsLogoQstn1.json" : "CarsLogoQstn1_Thumb.json"));
      out << "{\"frames\": [";
      for (int k = 0; k < 40; ++k)
        out << (k ? "," : "") << "{\"rect\": [" << (k % 10) * cell << ", " << (k / 10) * cell
            << ", " << cell << ", " << cell << "]}";
      out << "]}";
    }
    QuizPlayTest::SetUp();
  }
  void TearDown() override {
    QuizPlayTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }
  std::filesystem::path data_;
};

TEST_F(QuizGridsShortSheetTest, MissingPicturesShowEmpty) {
  // Re-open the app over the damaged data folder.
  engine::Options o = app_->options();
  o.data_dir = data_.string();
  app_.reset();
  app_ = std::make_unique<engine::App>(o);
  game::register_game(*app_);
  ASSERT_TRUE(app_->load_scene_now("LogoGm_AllGms"));
  frames(30);

  open_set(kCars, 2);
  Quiz& q = quiz();
  ASSERT_EQ(q.Logo_Qstn1_thumbs.size(), 40u);
  EXPECT_TRUE(q.Logo_Ans1_thumbs.empty());
  EXPECT_TRUE(static_cast<bool>(q.LvlQstnGmObjs[10]->image->sprite));   // picture 39
  EXPECT_FALSE(static_cast<bool>(q.LvlQstnGmObjs[11]->image->sprite));  // picture 40
  EXPECT_FALSE(static_cast<bool>(q.LvlAnsGmObjs[1]->image->sprite));
  for (int i = 1; i <= 30; ++i) EXPECT_TRUE(q.Lvl_But_GmObjs[i]->shown());

  // The quiz screen on a level without pictures still plays.
  q.Disply_ActGm_Panel(20);
  settle();
  EXPECT_FALSE(static_cast<bool>(q.LogoQstn->image->sprite));
  q.RevealAnswer();
  settle();
  EXPECT_FALSE(static_cast<bool>(q.LogoAns->image->sprite));
  EXPECT_TRUE(store::IsLevelSolved(prefs(), kCars, 2, 20));
}

}  // namespace
