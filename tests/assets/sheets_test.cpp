// The built logo and icon sheets, loaded through the engine's loader and checked against the
// catalogue: counts, order, sizes, and question pictures that hide what the answers show.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "pictures.h"
#include "scenes/common/packs.h"

namespace {

using assets_test::count_near;
using assets_test::Loader;
using assets_test::picture;
using assets_test::Picture;
using assets_test::sprite_row;

constexpr int kPicture = 256;    // every logo picture is square, this many pixels a side
constexpr int kThumbnail = 128;  // and its thumbnail, for the level grid
constexpr int kPerSheet = 60;

// Levels whose mark sets the name beside a symbol: their question pictures hide it in the mark
// as well. Marks come from simple-icons and from Iconify sets, for the brand pack.
std::set<std::pair<std::string, int>> levels_with_masked_marks() {
  std::set<std::pair<std::string, int>> out;
  const std::string dir = std::string(LOGOQUIZ_SOURCE_DIR) + "/packs/brands/marks/";
  for (const auto& [subset_file, matches_file] :
       {std::pair{"simple-icons-subset.json", "matches.json"},
        std::pair{"iconify-subset.json", "iconify-matches.json"}}) {
    std::ifstream sin(dir + subset_file), min(dir + matches_file);
    const auto subset = nlohmann::json::parse(sin, nullptr, false);
    const auto matches = nlohmann::json::parse(min, nullptr, false);
    if (subset.is_discarded() || matches.is_discarded()) continue;
    std::set<std::string> masked;
    for (const auto& icon : subset.at("icons")) {
      if (icon.contains("mask")) masked.insert(icon.at("slug").get<std::string>());
    }
    for (const auto& e : matches.at("entries")) {
      if (masked.count(e.at("slug").get<std::string>())) {
        out.insert({e.at("category").get<std::string>(), e.at("level").get<int>()});
      }
    }
  }
  return out;
}

class Sheets : public ::testing::Test {
 protected:
  Loader loader{LOGOQUIZ_DATA_DIR};
  LogosGm_Common_Scrpt cat;
};

// Thumbnail sheets follow the same order and naming at their own size.
TEST_F(Sheets, EveryCategoryHasItsSheetsInLevelOrder) {
  cat.Read_ShareTxtAndRateLink();
  int total = 0;
  for (int c = 1; c <= cat.Num_of_LogoGms; ++c) {
    cat.Read_Game_LogosPicName(c);
    cat.Read_NumOfLvlsInGm(c);
    const std::string pic(cat.LogoGmLogosPicName);
    const int levels = cat.NumOfGmLevels;
    const int sheets = (levels + kPerSheet - 1) / kPerSheet;
    for (int n = 1; n <= sheets + 1; ++n) {
      for (const char* kind : {"LogoQstn", "LogoAns", "LogoQstn|_Thumb", "LogoAns|_Thumb"}) {
        const std::string k(kind);
        const bool thumbnail = k.find('|') != std::string::npos;
        const int cell = thumbnail ? kThumbnail : kPicture;
        const std::string path = pic + k.substr(0, k.find('|')) + std::to_string(n) +
                                 (thumbnail ? k.substr(k.find('|') + 1) : "");
        const auto sprites = loader.sheet(path);
        const int expected = n > sheets ? 0 : std::min(kPerSheet, levels - kPerSheet * (n - 1));
        ASSERT_EQ(int(sprites.size()), expected) << path;
        if (expected > 0) {
          // Rows of ten pictures and no more: the decoded sheet is what a level grid costs.
          const engine::SheetPixels& sheet = *sprites[0].sheet;
          EXPECT_EQ(sheet.width, cell * std::min(expected, 10)) << path;
          EXPECT_EQ(sheet.height, cell * ((expected + 9) / 10)) << path;
        }
        for (int i = 0; i < expected; ++i) {
          const int level = kPerSheet * (n - 1) + i + 1;
          EXPECT_EQ(sprites[std::size_t(i)].name, "level " + std::to_string(level))
              << path << " #" << i;
          EXPECT_EQ(sprites[std::size_t(i)].w, cell) << path << " #" << i;
          EXPECT_EQ(sprites[std::size_t(i)].h, cell) << path << " #" << i;
        }
        if (k == "LogoAns") total += expected;
      }
    }
  }
  EXPECT_EQ(total, 862);
}

// Level 61 of Cars is picture 0 of sheet 2; level 220 picture 39 of sheet 4.
TEST_F(Sheets, LevelsLandAtTheirSheetPositions) {
  struct Case {
    int level, sheet, index;
  };
  for (Case k : {Case{1, 1, 0}, Case{60, 1, 59}, Case{61, 2, 0}, Case{220, 4, 39}}) {
    const auto sprites = loader.sheet("CarsLogoAns" + std::to_string(k.sheet));
    ASSERT_GT(int(sprites.size()), k.index);
    EXPECT_EQ(sprites[std::size_t(k.index)].name, "level " + std::to_string(k.level));
  }
}

// The data installed beside the pictures names no brand: a player who opens a slicing file
// finds level numbers, not answers. Names of three letters or more are looked for as JSON
// strings in every JSON file of the data folder.
TEST_F(Sheets, NoDataFileBesideThePicturesNamesABrand) {
  std::vector<std::string> quoted;
  cat.Read_ShareTxtAndRateLink();
  for (int c = 1; c <= cat.Num_of_LogoGms; ++c) {
    cat.Read_NumOfLvlsInGm(c);
    for (int level = 1; level <= cat.NumOfGmLevels; ++level) {
      cat.Read_LogosGmInfo(c, level);
      const std::string name(cat.Gm_LogoNamesTxt);
      if (name.size() >= 3) quoted.push_back('"' + name + '"');
    }
  }
  ASSERT_GT(quoted.size(), 800u);
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(LOGOQUIZ_DATA_DIR)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& q : quoted) {
      EXPECT_EQ(text.find(q), std::string::npos) << e.path().filename() << " names " << q;
    }
    ++files;
  }
  EXPECT_GE(files, 2 * 12);
}

// What the build's report says a level's pack picture is ("mark:bmw", "file"), "" for none.
std::string pack_source(const std::string& pic, int level) {
  std::ifstream in(std::string(LOGOQUIZ_DATA_DIR) + "/../contact/" + pic + ".json");
  const auto report = nlohmann::json::parse(in, nullptr, false);
  if (!report.is_array() || level < 1 || level > int(report.size())) return {};
  return report[std::size_t(level - 1)].value("pack_source", "");
}

// The question picture is the answer picture with the name masked: the same above the name
// (unless the mark itself sets the name), different where the name is, with the mask there:
// the game's own pictures, and the brand pack's where the build makes it.
TEST_F(Sheets, QuestionPicturesMaskTheNameOfEveryLevel) {
  const assets_test::Pixel mask{224, 228, 235, 255};
  const int name_top = kPicture * 6 / 10;
  const auto masked_marks = levels_with_masked_marks();
  if (LOGOQUIZ_BRAND_PACK) {
    ASSERT_FALSE(masked_marks.empty());
  }
  const game::Packs pack = assets_test::built_packs();
  cat.Read_ShareTxtAndRateLink();
  int pack_levels = 0;
  for (int c = 1; c <= cat.Num_of_LogoGms; ++c) {
    cat.Read_Game_LogosPicName(c);
    cat.Read_NumOfLvlsInGm(c);
    const std::string pic(cat.LogoGmLogosPicName);
    for (int n = 1; n <= (cat.NumOfGmLevels + kPerSheet - 1) / kPerSheet; ++n)
      for (bool with_pack : {false, true}) {
        const auto q = with_pack ? pack.LoadSheet(loader.resources(), pic,
                                                  game::Packs::Kind::kQuestion, n, false)
                                 : loader.sheet(pic + "LogoQstn" + std::to_string(n));
        const auto a = with_pack ? pack.LoadSheet(loader.resources(), pic,
                                                  game::Packs::Kind::kAnswer, n, false)
                                 : loader.sheet(pic + "LogoAns" + std::to_string(n));
        ASSERT_EQ(q.size(), a.size());
        for (std::size_t i = 0; i < q.size(); ++i) {
          const int level = kPerSheet * (n - 1) + int(i) + 1;
          // Every level of the game's own sheets, and the levels the pack covers.
          if (with_pack && !pack.Find(pic, level)) continue;
          pack_levels += with_pack;
          const std::string source = with_pack ? pack_source(pic, level) : "";
          int first_diff_row = -1;
          for (int y = 0; y < q[i].h && first_diff_row < 0; ++y) {
            if (std::memcmp(sprite_row(q[i], y), sprite_row(a[i], y), std::size_t(q[i].w) * 4)) {
              first_diff_row = y;
            }
          }
          // A ready picture of its own (an emblem without text may be its own question): its
          // recipe's checks cover it.
          if (source.rfind("file", 0) == 0) continue;
          ASSERT_GE(first_diff_row, 0) << pic << " level " << level << ": question = answer";
          if (with_pack && masked_marks.count({pic, level})) {
            EXPECT_LT(first_diff_row, name_top) << pic << " level " << level << ": mark unmasked";
          } else {
            EXPECT_GE(first_diff_row, name_top) << pic << " level " << level;
          }
          EXPECT_GT(count_near(picture(q[i]), mask, 2), 200)
              << pic << " level " << level << ": no mask";
        }
      }
  }
  EXPECT_EQ(pack_levels > 0, LOGOQUIZ_BRAND_PACK != 0);
}

// Neighbouring levels never look the same, and no two pictures of a sheet are twins.
TEST_F(Sheets, NoTwoPicturesOfASheetAreAlike) {
  for (const char* path : {"CarsLogoQstn1", "TrucksLogoQstn1", "BoatsLogoQstn1",
                           "BicyclesLogoQstn2", "AirlinesLogoQstn1"}) {
    const auto sprites = loader.sheet(path);
    ASSERT_FALSE(sprites.empty()) << path;
    std::set<std::vector<std::uint8_t>> seen;
    for (const auto& s : sprites) {
      // The upper part only: masks of equal-length names look the same by design.
      const Picture p = picture(s);
      std::vector<std::uint8_t> top;
      for (int y = 0; y < p.h * 6 / 10; ++y) {
        for (int x = 0; x < p.w; ++x) {
          const auto& px = p.at(x, y);
          top.insert(top.end(), {px.r, px.g, px.b, px.a});
        }
      }
      EXPECT_TRUE(seen.insert(top).second) << path << ": " << s.name << " has a twin";
    }
  }
}

TEST_F(Sheets, CategoryIconsFollowTheCategoryRows) {
  const auto icons = loader.sheet("LogoGmsIcons");
  cat.Read_ShareTxtAndRateLink();
  ASSERT_EQ(int(icons.size()), cat.Num_of_LogoGms);
  for (int c = 1; c <= cat.Num_of_LogoGms; ++c) {
    cat.Read_NumOfLvlsInGm(c);
    cat.Read_Game_LogosPicName(c);
    EXPECT_EQ(icons[std::size_t(cat.LogoIconsSpriteNum - 1)].name, cat.LogoGmLogosPicName);
  }
}

TEST_F(Sheets, OtherGameIconsFollowTheOtherGamesRows) {
  const auto icons = loader.sheet("OtherGamesIcons");
  ASSERT_EQ(icons.size(), 7u);
  cat.Read_ShareTxtAndRateLink();
  for (int i = 1; i <= cat.Num_of_OtherLogoGms; ++i) {
    cat.Read_OtherGames_Data(i);
    EXPECT_EQ(icons[std::size_t(cat.OthrGmsLogoIconsSpriteNum - 1)].name,
              cat.Gm_LogosGm_OtherGamesTitleTxt)
        << "position " << i;
  }
}

TEST_F(Sheets, IconsOfASheetAreDistinctAndDrawn) {
  for (const char* path : {"LogoGmsIcons", "OtherGamesIcons"}) {
    std::set<std::vector<std::uint8_t>> seen;
    for (const auto& s : loader.sheet(path)) {
      const Picture p = picture(s);
      std::vector<std::uint8_t> bytes;
      int opaque = 0;
      for (const auto& px : p.px) {
        bytes.insert(bytes.end(), {px.r, px.g, px.b, px.a});
        opaque += px.a > 200;
      }
      EXPECT_GT(opaque, p.w * p.h / 2) << path << ": " << s.name;
      EXPECT_TRUE(seen.insert(bytes).second) << path << ": " << s.name << " has a twin";
    }
  }
}

}  // namespace
