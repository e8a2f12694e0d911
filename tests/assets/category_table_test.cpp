// The category table is the one source of every category's facts: each place that still names
// categories (the catalogue's reads, the content files, the icons, the built sheets)
// must agree with it row for row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "catalogue/constants.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSource = LOGOQUIZ_SOURCE_DIR;
const fs::path kData = LOGOQUIZ_DATA_DIR;

json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

const json& Table() {
  static const json table = ReadJson(kSource / "catalogue" / "categories.json");
  return table;
}

TEST(CategoryTable, CatalogueReadsGiveEachRow) {
  ASSERT_TRUE(Table().is_array());
  LogosGm_Common_Scrpt catalogue;
  catalogue.Read_ShareTxtAndRateLink();
  ASSERT_EQ(catalogue.Num_of_LogoGms, static_cast<int>(Table().size()));
  for (int position = 1; position <= catalogue.Num_of_LogoGms; ++position) {
    const json& row = Table()[static_cast<size_t>(position - 1)];
    SCOPED_TRACE(row.dump());
    catalogue.Read_Game_Name(position);
    catalogue.Read_Game_LogosPicName(position);
    catalogue.Read_NumOfLvlsInGm(position);
    EXPECT_EQ(catalogue.LogoGmName, row.at("title").get<std::string>());
    EXPECT_EQ(catalogue.LogoGmLogosPicName, row.at("picture").get<std::string>());
    EXPECT_EQ(catalogue.DsplyNameForLvlSel, row.at("level_title").get<std::string>());
    EXPECT_EQ(catalogue.NumOfGmLevels, row.at("levels").get<int>());
    EXPECT_TRUE(
        fs::exists(kSource / "catalogue" / "data" / (row.at("file").get<std::string>() + ".json")));
  }
}

TEST(CategoryTable, IconFolderHoldsExactlyTheNamedIcons) {
  std::set<std::string> named, present;
  for (const json& row : Table()) named.insert(row.at("icon").get<std::string>());
  for (const auto& e : fs::directory_iterator(kSource / "assets" / "icons" / "categories"))
    present.insert(e.path().filename().string());
  EXPECT_EQ(named.size(), Table().size()) << "two rows name the same icon";
  EXPECT_EQ(present, named);
}

// The build's outputs: one icon per row in row order, and every row's logo sheets. A sheet is
// one picture or bands of one row of frames each, never both, and its bands hold every row of
// its slicing file.
TEST(CategoryTable, BuiltSheetsFollowTheTable) {
  const json icons = ReadJson(kData / "LogoGmsIcons.json");
  ASSERT_TRUE(icons.contains("frames"));
  ASSERT_EQ(icons["frames"].size(), Table().size());
  auto bands_of = [](const std::string& sheet) {
    int n = 0;
    while (fs::exists(kData / (sheet + ".band" + std::to_string(n) + ".webp"))) ++n;
    return n;
  };
  for (size_t i = 0; i < Table().size(); ++i) {
    const std::string pic = Table()[i].at("picture").get<std::string>();
    EXPECT_EQ(icons["frames"][i].at("name").get<std::string>(), pic) << i;
    const int levels = Table()[i].at("levels").get<int>();
    const int sheets = game::SheetCount(levels);
    for (int n = 1; n <= sheets; ++n) {
      for (const char* kind : {"LogoQstn", "LogoAns"}) {
        const std::string sheet = pic + kind + std::to_string(n);
        const int bands = bands_of(sheet);
        EXPECT_NE(fs::exists(kData / (sheet + ".webp")), bands > 0) << sheet;
        EXPECT_TRUE(fs::exists(kData / (sheet + "_Thumb.webp"))) << sheet;
        if (bands == 0) continue;
        int bottom = 0;
        const json slicing = ReadJson(kData / (sheet + ".json"));
        for (const json& f : slicing.at("frames"))
          bottom = std::max(bottom, f.at("rect")[1].get<int>() + f.at("rect")[3].get<int>());
        EXPECT_EQ(bands, (bottom + 255) / 256) << sheet;
      }
    }
    const std::string past = pic + "LogoQstn" + std::to_string(sheets + 1);
    EXPECT_FALSE(fs::exists(kData / (past + ".webp")) || bands_of(past) > 0)
        << pic << " has a sheet past its levels";
  }
}

// The object of `layout` named `name`, searched depth first; null when there is none.
const json* Named(const json& layout, const std::string& name) {
  std::vector<const json*> stack{&layout};
  while (!stack.empty()) {
    const json* j = stack.back();
    stack.pop_back();
    if (j->is_object() && j->value("name", "") == name) return j;
    if (j->is_structured())
      for (const json& child : *j) stack.push_back(&child);
  }
  return nullptr;
}

// The live quiz lists every category on its category grid and its reset panel.
TEST(CategoryTable, TheQuizLayoutHasAButtonForEveryRow) {
  const json layout = ReadJson(kSource / "scenes" / "quiz" / "LogoGm_AllGms.layout.json");
  for (const char* family : {"Open_Game_But_{i}", "Reset_GameLvls_But_{i}"}) {
    const json* buttons = Named(layout, family);
    ASSERT_NE(buttons, nullptr) << family;
    EXPECT_GE(buttons->at("repeat").at("to").get<int>(), static_cast<int>(Table().size()))
        << family;
  }
}

}  // namespace
