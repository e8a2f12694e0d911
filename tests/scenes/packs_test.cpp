// Picture packs: what a pack folder gives the game, what a faulty one is refused for, and the
// pack's pictures on the quiz screens.
#include "scenes/common/packs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services.h"
#include "tests/engine/test_app.h"
#include "tests/scenes/legacy_fixture.h"
#include "tests/scenes/quiz_play_fixture.h"

namespace fs = std::filesystem;

namespace {

// Two categories; Cars level 7 is "SEVEN", the other levels' names are not checked.
const game::PackCategory kCategories[] = {{"Cars", 220, {"", "", "", "", "", "", "SEVEN"}},
                                          {"Boats", 30, {}}};

// Level 7 of the cars with its name check.
std::string Checked(const std::string& name) {
  return R"({"category": "Cars", "level": 7, "question": {"sheet": "SQ", "frame": 0},
             "answer": {"sheet": "SA", "frame": 0}, "name_check": ")" +
         game::NameCheck(name) + "\"}";
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A picture of w x h in one colour.
void WritePicture(const fs::path& file, int w, int h) {
  fs::create_directories(file.parent_path());
  engine::Picture p{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 3, 200)};
  ASSERT_TRUE(engine::write_png(file.string(), p));
}

// A sheet of `count` pictures of `cell` pixels in a row, with its slicing file, and its
// thumbnails at half the size.
void WriteSheet(const fs::path& base, int count, int cell = 256) {
  for (auto [suffix, size] : {std::pair{"", cell}, std::pair{"_Thumb", cell / 2}}) {
    const std::string b = base.string() + suffix;
    WritePicture(b + ".png", size * count, size);
    std::string frames;
    for (int k = 0; k < count; ++k)
      frames += (k ? "," : "") + std::string("{\"rect\": [") + std::to_string(k * size) + ", 0, " +
                std::to_string(size) + ", " + std::to_string(size) + "]}";
    Write(b + ".json", "{\"frames\": [" + frames + "]}");
  }
}

std::string Level(const std::string& category, int level, const std::string& sheet, int frame) {
  return "{\"category\": \"" + category + "\", \"level\": " + std::to_string(level) +
         ", \"question\": {\"sheet\": \"" + sheet + "Q\", \"frame\": " + std::to_string(frame) +
         "}, \"answer\": {\"sheet\": \"" + sheet + "A\", \"frame\": " + std::to_string(frame) +
         "}}";
}

std::string PackJson(const std::string& name, const std::vector<std::string>& levels) {
  std::string list;
  for (const auto& l : levels) list += (list.empty() ? "" : ", ") + l;
  return "{\"name\": \"" + name + "\", \"version\": \"2.1\", \"notice\": \"made for a test\", " +
         "\"levels\": [" + list + "]}";
}

class PacksTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::temp_dir(); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A pack with sheets "<sheet>Q" and "<sheet>A" of `count` pictures each.
  fs::path MakePack(const std::string& folder, const std::string& name,
                    const std::vector<std::string>& levels, const std::string& sheet = "S",
                    int count = 3, const std::string& root = "data") {
    const fs::path p = dir_ / root / folder;
    WriteSheet(p / (sheet + "Q"), count);
    WriteSheet(p / (sheet + "A"), count);
    Write(p / "pack.json", PackJson(name, levels));
    return p;
  }
  game::Packs Read(std::vector<std::string> folders = {}) {
    if (folders.empty()) folders = {(dir_ / "data").string()};
    problems_.clear();
    return game::Packs::Read(folders, kCategories, problems_);
  }
  std::string Problems() const {
    std::string all;
    for (const auto& p : problems_) all += p + "\n";
    return all;
  }
  fs::path dir_;
  std::vector<std::string> problems_;
};

TEST_F(PacksTest, AGoodPackCoversItsLevelsAndNamesItself) {
  const fs::path p =
      MakePack("brands", "Brand logos", {Level("Cars", 61, "S", 2), Level("Boats", 1, "S", 0)});
  const game::Packs packs = Read();
  EXPECT_TRUE(problems_.empty()) << Problems();
  const game::PackLevel* car = packs.Find("Cars", 61);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->question.sheet, (p / "SQ").string());
  EXPECT_EQ(car->answer.sheet, (p / "SA").string());
  EXPECT_EQ(car->question.frame, 2);
  EXPECT_NE(packs.Find("Boats", 1), nullptr);
  EXPECT_EQ(packs.Find("Cars", 60), nullptr);
  EXPECT_EQ(packs.Find("Boats", 61), nullptr);
  ASSERT_EQ(packs.InUse().size(), 1u);
  EXPECT_EQ(packs.InUse()[0].name, "Brand logos");
  EXPECT_EQ(packs.InUse()[0].version, "2.1");
  EXPECT_EQ(packs.InUse()[0].levels, 2);
  EXPECT_EQ(game::PacksInUseText(packs), "Picture packs: Brand logos 2.1 (2 levels).");
  EXPECT_EQ(game::PacksInUseText(game::Packs{}),
            "No picture pack: every level shows the game's own picture.");
}

// Each fault leaves out its level (the rest of the pack stays) or the whole pack, and says why.
TEST_F(PacksTest, AFaultLeavesOutItsLevelOrItsPackAndSaysWhy) {
  struct Case {
    const char* what;
    std::string level;                           // an entry beside a good one (Cars 1)
    std::function<void(const fs::path&)> spoil;  // done to the pack folder after it is made
    const char* said;
    bool whole_pack = false;
  };
  const std::vector<Case> cases = {
      {"unknown category", Level("Planes", 3, "S", 0), {}, "no category has the picture name"},
      {"level 0", Level("Cars", 0, "S", 0), {}, "has no level 0"},
      {"level past the last", Level("Boats", 31, "S", 0), {}, "has no level 31"},
      {"level not a number", R"({"category": "Cars", "level": "7"})", {}, "needs a"},
      {"no answer",
       R"({"category": "Cars", "level": 7, "question": {"sheet": "SQ", "frame": 0}})",
       {},
       "has no answer picture"},
      {"frame past the sheet", Level("Cars", 7, "S", 3), {}, "has no frame 3"},
      {"negative frame", Level("Cars", 7, "S", -1), {}, "has no frame -1"},
      {"sheet out of the folder",
       R"({"category": "Cars", "level": 7, "question": {"sheet": "../SQ", "frame": 0},
           "answer": {"sheet": "SA", "frame": 0}})",
       {},
       "plain file name"},
      {"missing sheet",
       Level("Cars", 7, "T", 0),
       {},
       "T"
       "Q.png is missing"},
      {"picture too large", Level("Cars", 7, "Big", 0),
       [](const fs::path& p) { WriteSheet(p / "BigQ", 1, 300), WriteSheet(p / "BigA", 1); },
       "too large (300 x 300"},
      {"sheet too large", Level("Cars", 7, "Huge", 0),
       [](const fs::path& p) {
         WriteSheet(p / "HugeA", 1);
         WritePicture(p / "HugeQ.png", 5000, 8);
         Write(p / "HugeQ.json", R"({"frames": [{"rect": [0, 0, 8, 8]}]})");
       },
       "more than 4096"},
      {"broken slicing file", Level("Cars", 7, "Cut", 0),
       [](const fs::path& p) {
         WriteSheet(p / "CutQ", 1), WriteSheet(p / "CutA", 1);
         Write(p / "CutA.json", "{\"frames\": [");
       },
       "slicing file is broken"},
      {"no thumbnails", Level("Cars", 7, "Thin", 0),
       [](const fs::path& p) {
         WriteSheet(p / "ThinQ", 1), WriteSheet(p / "ThinA", 1);
         fs::remove(p / "ThinA_Thumb.png");
       },
       "its thumbnails"},
      {"not a picture", Level("Cars", 7, "Text", 0),
       [](const fs::path& p) {
         WriteSheet(p / "TextQ", 1), WriteSheet(p / "TextA", 1);
         Write(p / "TextQ.png", "not a picture at all, but long enough to have a header");
       },
       "unreadable"},
      {"broken pack.json", "",
       [](const fs::path& p) { Write(p / "pack.json", "{\"levels\": [1,"); }, "pack.json is broken",
       true},
      {"no levels list", "", [](const fs::path& p) { Write(p / "pack.json", "[]"); },
       "needs a \"levels\" list", true},
      {"no pack.json", "", [](const fs::path& p) { fs::remove(p / "pack.json"); },
       "has no pack.json", true},
      {"made for another brand",
       Checked("SEVENTH"),
       {},
       "1 level was made for another brand (Cars 7)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ / "data");
    std::vector<std::string> levels{Level("Cars", 1, "S", 0)};
    if (!c.level.empty()) levels.push_back(c.level);
    const fs::path p = MakePack("p", "P", levels);
    if (c.spoil) c.spoil(p);
    const game::Packs packs = Read();
    ASSERT_EQ(problems_.size(), 1u) << Problems();
    EXPECT_NE(problems_[0].find(c.said), std::string::npos) << problems_[0];
    EXPECT_EQ(problems_[0].rfind("picture pack p: ", 0), 0u) << problems_[0];
    EXPECT_EQ(packs.Find("Cars", 7), nullptr);
    EXPECT_EQ(packs.Find("Cars", 1) == nullptr, c.whole_pack);
    EXPECT_EQ(packs.InUse().size(), c.whole_pack ? 0u : 1u);
  }
}

TEST_F(PacksTest, ALevelWhoseNameChecksIsKept) {
  MakePack("p", "P", {Checked("SEVEN")});
  const game::Packs packs = Read();
  EXPECT_TRUE(problems_.empty()) << Problems();
  EXPECT_NE(packs.Find("Cars", 7), nullptr);
  EXPECT_NE(game::NameCheck("SEVEN"), game::NameCheck("SEVENTH"));
  EXPECT_EQ(game::NameCheck("SEVEN").size(), 16u);
}

TEST_F(PacksTest, AScreenfulOfFaultsIsSaid) {
  std::vector<std::string> levels{Level("Cars", 1, "S", 0)};
  for (int l = 2; l <= 101; ++l) levels.push_back(Level("Planes", l, "S", 0));
  MakePack("p", "P", levels);
  const game::Packs packs = Read();
  ASSERT_EQ(problems_.size(), 21u);
  EXPECT_EQ(problems_.back(), "picture pack p: 80 more faults");
  EXPECT_NE(packs.Find("Cars", 1), nullptr);
}

TEST_F(PacksTest, ABadSheetIsNamedOnceForAllItsLevels) {
  std::vector<std::string> levels;
  for (int l = 1; l <= 20; ++l) levels.push_back(Level("Cars", l, l <= 10 ? "S" : "Gone", 0));
  MakePack("p", "P", levels, "S", 1);
  const game::Packs packs = Read();
  ASSERT_EQ(problems_.size(), 1u) << Problems();
  EXPECT_NE(problems_[0].find("GoneQ"), std::string::npos);
  EXPECT_EQ(packs.InUse().at(0).levels, 10);
}

TEST_F(PacksTest, LaterPacksWinAndThePlayersCopyReplacesTheGamesOwn) {
  MakePack("a-first", "First", {Level("Cars", 1, "S", 0), Level("Cars", 2, "S", 1)});
  MakePack("b-second", "Second", {Level("Cars", 2, "S", 0)});
  MakePack("c-shadowed", "Shadowed", {Level("Cars", 3, "S", 0)});
  // The player's folder holds a newer copy of one pack and a pack of its own.
  const fs::path newer =
      MakePack("a-first", "First, newer", {Level("Cars", 1, "S", 2)}, "S", 3, "home");
  MakePack("z-last", "Last", {Level("Cars", 3, "S", 0)}, "S", 3, "home");
  const game::Packs packs = Read({(dir_ / "data").string(), (dir_ / "home").string()});
  EXPECT_TRUE(problems_.empty()) << Problems();
  ASSERT_NE(packs.Find("Cars", 1), nullptr);
  EXPECT_EQ(packs.Find("Cars", 1)->question.sheet, (newer / "SQ").string());
  EXPECT_EQ(packs.Find("Cars", 2)->pack, "b-second");
  EXPECT_EQ(packs.Find("Cars", 3)->pack, "z-last");
  // Every level of the shadowed pack went to a later one: it is not in use.
  std::vector<std::string> names;
  for (const auto& p : packs.InUse()) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"First, newer", "Second", "Last"}));
  EXPECT_EQ(
      game::PacksInUseText(packs),
      "Picture packs: First, newer 2.1 (1 level),\nSecond 2.1 (1 level),\nLast 2.1 (1 level).");
  // A missing folder is no fault.
  Read({(dir_ / "nowhere").string()});
  EXPECT_TRUE(problems_.empty());
}

// The game's packs are read when first asked for, and once; packs set before then take the
// place of the read, which never happens.
TEST_F(PacksTest, TheGamesPacksAreReadOnceWhenFirstAskedFor) {
  MakePack("brands", "Brands", {Level("Cars", 1, "S", 0)});
  int reads = 0;
  const auto read = [&] {
    ++reads;
    return Read();
  };
  game::ReadLevelPacksWhenAsked(read);
  EXPECT_EQ(reads, 0);
  EXPECT_NE(game::LevelPacks().Find("Cars", 1), nullptr);
  EXPECT_NE(game::LevelPacks().Find("Cars", 1), nullptr);
  EXPECT_EQ(reads, 1);
  game::ReadLevelPacksWhenAsked(read);
  game::UseLevelPacks(game::Packs{});
  EXPECT_EQ(game::LevelPacks().Find("Cars", 1), nullptr);
  EXPECT_EQ(reads, 1);
}

// The live game reads them once its menu's first frame is drawn: not before (the start does
// not wait for them), and not as late as the first tap on a set.
TEST_F(QuizPlayTest, ThePacksAreReadRightAfterTheMenusFirstFrame) {
  int reads = 0;
  game::ReadLevelPacksWhenAsked([&] {
    ++reads;
    return game::Packs{};
  });
  ASSERT_TRUE(app_->load_scene_now("LogoGm_AllGms"));
  frames(1);
  EXPECT_EQ(reads, 0);
  frames(1);
  EXPECT_EQ(reads, 1);
  frames(10);
  EXPECT_EQ(reads, 1);
}

// A sheet pair of the game's own and a pack over two of its levels, read through the loader.
class PackSheetsTest : public PacksTest {
 protected:
  void SetUp() override {
    PacksTest::SetUp();
    for (const char* kind : {"LogoQstn", "LogoAns"}) {
      WriteSheet(dir_ / "game" / (std::string("Cars") + kind + "2"), 5);
    }
    pack_ = MakePack("brands", "Brands", {Level("Cars", 62, "S", 1), Level("Cars", 65, "S", 0)});
  }
  fs::path pack_;
  std::unique_ptr<engine::Audio> audio_ = engine::make_null_audio();
};

TEST_F(PackSheetsTest, TheSheetsLevelsTakeThePacksPicturesAndThumbnails) {
  engine::Resources resources((dir_ / "game").string(), *audio_);
  const game::Packs packs = Read();
  for (bool thumbs : {false, true}) {
    SCOPED_TRACE(thumbs ? "thumbnails" : "pictures");
    const std::string suffix = thumbs ? "_Thumb" : "";
    for (auto kind : {game::Packs::Kind::kQuestion, game::Packs::Kind::kAnswer}) {
      const bool q = kind == game::Packs::Kind::kQuestion;
      const auto sprites = packs.LoadSheet(resources, "Cars", kind, 2, thumbs);
      ASSERT_EQ(sprites.size(), 5u);
      const std::string game_sheet =
          std::string("Cars") + (q ? "LogoQstn" : "LogoAns") + "2" + suffix;
      const std::string pack_sheet = (pack_ / (q ? "SQ" : "SA")).string() + suffix;
      for (std::size_t i : {0u, 2u, 3u}) EXPECT_EQ(sprites[i].sheet->path, game_sheet) << i;
      EXPECT_EQ(sprites[1].sheet->path, pack_sheet);
      EXPECT_EQ(sprites[1].x, thumbs ? 128 : 256);  // frame 1
      EXPECT_EQ(sprites[4].sheet->path, pack_sheet);
      EXPECT_EQ(sprites[4].x, 0);
      EXPECT_EQ(sprites[4].w, thumbs ? 128 : 256);
    }
  }
  // Another sheet of the category, and a category the pack does not cover, are the game's.
  EXPECT_TRUE(packs.LoadSheet(resources, "Boats", game::Packs::Kind::kQuestion, 1, false).empty());
}

TEST_F(PackSheetsTest, APackSheetThatNoLongerDecodesLeavesTheGamesPictures) {
  engine::Resources resources((dir_ / "game").string(), *audio_);
  const game::Packs packs = Read();
  // Damaged after the pack was read: the header still reads, the picture does not.
  std::string png;
  {
    std::ifstream in(pack_ / "SQ.png", std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  png.resize(40);
  Write(pack_ / "SQ.png", png);
  const auto sprites = packs.LoadSheet(resources, "Cars", game::Packs::Kind::kQuestion, 2, false);
  ASSERT_EQ(sprites.size(), 5u);
  for (const auto& s : sprites) EXPECT_EQ(s.sheet->path, "CarsLogoQstn2");
  // Where the game has no sheet at all, a pack's pictures still show.
  fs::remove(dir_ / "game" / "CarsLogoAns2.png");
  const auto answers = packs.LoadSheet(resources, "Cars", game::Packs::Kind::kAnswer, 2, false);
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_FALSE(static_cast<bool>(answers[0]));
  EXPECT_EQ(answers[4].sheet->path, (pack_ / "SA").string());
}

// The live quiz with a pack over the first two cars: grid, quiz screen, answer and Game Info.
class QuizPackTest : public QuizPlayTest {
 protected:
  void SetUp() override {
    QuizPlayTest::SetUp();
    dir_ = testing_support::temp_dir();
    const fs::path p = dir_ / "packs" / "brands";
    WriteSheet(p / "SQ", 2), WriteSheet(p / "SA", 2);
    Write(p / "pack.json",
          PackJson("Brand logos", {Level("Cars", 1, "S", 1), Level("Cars", 2, "S", 0)}));
    std::vector<std::string> problems;
    game::UseLevelPacks(
        game::Packs::Read({(dir_ / "packs").string()}, game::GameCategories(), problems));
    ASSERT_TRUE(problems.empty());
    pack_ = p.string();
  }
  void TearDown() override {
    game::UseLevelPacks(game::Packs{});
    QuizPlayTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::string SheetOf(engine::Object* o) {
    return o && o->image && o->image->sprite ? o->image->sprite.sheet->path : "";
  }
  fs::path dir_;
  std::string pack_;
};

TEST_F(QuizPackTest, APacksPictureShowsEverywhereItsLevelShows) {
  open_set(kCars, 1);
  Quiz& q = quiz();
  EXPECT_EQ(SheetOf(q.LvlQstnGmObjs[1]), pack_ + "/SQ_Thumb");
  EXPECT_EQ(SheetOf(q.LvlQstnGmObjs[3]), "CarsLogoQstn1_Thumb");
  tap("Lvl_But_1");
  settle();
  EXPECT_EQ(SheetOf(q.LogoQstn), pack_ + "/SQ");
  // The pack's second picture, decoded alone.
  EXPECT_EQ(q.LogoQstn->image->sprite.sheet->left + q.LogoQstn->image->sprite.x, 256);
  q.RevealAnswer();
  settle();
  EXPECT_EQ(SheetOf(q.LogoAns), pack_ + "/SA");
  // The solved level's thumbnail on the grid is the pack's answer, another's the game's.
  store::MarkLevelSolved(prefs(), kCars, 1, 3);
  open_set(kCars, 1);
  EXPECT_EQ(SheetOf(q.LvlAnsGmObjs[1]), pack_ + "/SA_Thumb");
  EXPECT_EQ(SheetOf(q.LvlAnsGmObjs[3]), "CarsLogoAns1_Thumb");

  q.Disply_GameInfo_Panel();
  settle();
  EXPECT_EQ(text("GameInfo_Packs"), "Picture packs: Brand logos 2.1 (2 levels).");
}

// The older quiz scene shows the pack's pictures too.
class LegacyPackTest : public LegacyTest {
 protected:
  void TearDown() override {
    game::UseLevelPacks(game::Packs{});
    LegacyTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_ = testing_support::temp_dir();
};

TEST_F(LegacyPackTest, TheOlderQuizShowsThePacksPictures) {
  const fs::path p = dir_ / "packs" / "brands";
  WriteSheet(p / "SQ", 1), WriteSheet(p / "SA", 1);
  Write(p / "pack.json", PackJson("Brand logos", {Level("Cars", 61, "S", 0)}));
  std::vector<std::string> problems;
  game::UseLevelPacks(
      game::Packs::Read({(dir_ / "packs").string()}, game::GameCategories(), problems));
  start_quiz(1, 61, 61);  // cars, level 61 solved
  EXPECT_EQ(picture("LogoAns"), (p / "SA").string() + "#0");
  EXPECT_EQ(picture("LogoQstn2"), (p / "SQ").string() + "#0");
  tap("NextLvlSel2But");  // level 62, the game's own
  EXPECT_EQ(picture("LogoQstn"), "CarsLogoQstn2#1");
}

}  // namespace
