// The brand pack's recipes: what the reader refuses, and that the shipped recipes name real
// levels and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "image.h"
#include "recipe.h"

namespace fs = std::filesystem;
using brandpack::Recipe;

namespace {

// Tests the recipe reader and checker on made-up input, then holds the shipped pack to the same
// rules. A malformed entry makes parse_recipes throw, while check_recipes takes recipes that are
// already parsed and returns a list of mismatches with the catalogue and the source folder. The
// tests on the shipped pack report each mismatch as a separate failure and carry on, so one run
// shows them together.
const std::string kPack = std::string(LOGOQUIZ_SOURCE_DIR) + "/packs/brands";

// The fixed part is valid and ends in a comma, so the fields passed in must begin with a key and
// must not be empty.
std::string one_level(const std::string& fields) {
  return R"({"levels": [{"category": "cars", "level": 1, "name": "TOYOTA", )" + fields + "}]}";
}

TEST(BrandPackRecipes, ReaderRefusesMalformedEntriesNamingThem) {
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  // Ends in a comma because another field follows it in each use.
  const std::string src = R"("source": "c/a.png", )";
  // Each phrase is a fragment that ties the refusal to one rule. The entries that test the name
  // and the level are written out in full because one_level supplies good ones. The level 0 entry
  // also lacks a treatment and a source, so the level has to be reported ahead of those. A ring 5
  // wide in a 10 x 10 box has no hole left, as 2 x 5 = 10, and a shade from (2,2) to (2,2) has no
  // direction to run in.
  const Case cases[] = {
      {"not JSON", "{\"levels\": [", "not JSON"},
      {"no list", R"({"level": []})", "\"levels\" list"},
      {"no name", R"({"levels": [{"category": "cars", "level": 1, "treatment": "emblem"}]})",
       "brand's name"},
      {"level 0", R"({"levels": [{"category": "cars", "level": 0, "name": "X"}]})", "level from 1"},
      {"unknown treatment", one_level(src + R"("treatment": "blur")"), "unknown treatment"},
      {"no source", one_level(R"("treatment": "emblem")"), "no source"},
      {"source outside", one_level(R"("source": "../x.png", "treatment": "emblem")"),
       "not a file inside"},
      {"absolute source", one_level(R"("source": "/x.png", "treatment": "emblem")"),
       "not a file inside"},
      {"not a picture", one_level(R"("source": "c/a.gif", "treatment": "emblem")"),
       "neither PNG nor SVG"},
      {"empty crop", one_level(src + R"("treatment": "crop", "question": {"crop": [0, 0, 0, 5]})"),
       "crop is empty"},
      {"short crop", one_level(src + R"("treatment": "crop", "question": {"crop": [0, 0, 5]})"),
       "4 numbers"},
      {"mask without fill",
       one_level(
           src +
           R"("treatment": "cover", "question": {"masks": [{"shape": "rect", "box": [0,0,4,4]}]})"),
       "no fill"},
      {"bad colour",
       one_level(
           src +
           R"("treatment": "cover", "question": {"masks": [{"shape": "rect", "box": [0,0,4,4], "fill": "red"}]})"),
       "not a colour"},
      {"unknown shape",
       one_level(
           src +
           R"("treatment": "cover", "question": {"masks": [{"shape": "star", "fill": "#ffffff"}]})"),
       "unknown mask shape"},
      {"two-point polygon",
       one_level(
           src +
           R"("treatment": "cover", "question": {"masks": [{"shape": "polygon", "points": [0,0,4,4], "fill": "#ffffff"}]})"),
       "three or more points"},
      {"ring too wide",
       one_level(
           src +
           R"("treatment": "cover", "question": {"masks": [{"shape": "ring", "box": [0,0,10,10], "width": 5, "fill": "#ffffff"}]})"),
       "ring's width"},
      {"path with markup",
       one_level(
           src +
           R"("treatment": "cover", "question": {"masks": [{"shape": "path", "d": "M0 0\"/><script", "fill": "#ffffff"}]})"),
       "plain \"d\""},
      {"masked answer",
       one_level(
           src +
           R"("treatment": "cover", "answer": {"masks": [{"shape": "rect", "box": [0,0,4,4], "fill": "#ffffff"}]})"),
       "belong to the question"},
      {"shaded erase",
       one_level(
           src +
           R"("treatment": "cover", "question": {"masks": [{"shape": "rect", "box": [0,0,4,4], "fill": "none", "fill_to": "#ffffff", "along": [0,0,4,0]}]})"),
       "erases"},
      {"shade with no line",
       one_level(
           src +
           R"("treatment": "cover", "question": {"masks": [{"shape": "rect", "box": [0,0,4,4], "fill": "#000000", "fill_to": "#ffffff"}]})"),
       "both fill_to and along"},
      {"shade along a point",
       one_level(
           src +
           R"("treatment": "cover", "question": {"masks": [{"shape": "rect", "box": [0,0,4,4], "fill": "#000000", "fill_to": "#ffffff", "along": [2,2,2,2]}]})"),
       "no length"},
      {"bad split", one_level(src + R"("treatment": "crop", "question": {"split": "diagonal"})"),
       "split is"},
      {"upper of nothing", one_level(src + R"("treatment": "wordmark", "question": {"upper": 0})"),
       "upper is"},
      {"tolerance", one_level(src + R"("treatment": "emblem", "background": {"tolerance": 300})"),
       "tolerance"},
  };
  for (const Case& c : cases) {
    try {
      brandpack::parse_recipes(c.text, "test.json");
      // Reached only when the reader did not throw. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::runtime_error& e) {
      const std::string msg = e.what();
      // The message must carry the file name given to the parser as well as the reason, so that a
      // bad entry can be found among several recipe files.
      EXPECT_NE(msg.find("test.json"), std::string::npos) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.says), std::string::npos) << c.what << ": " << msg;
    }
  }
}

TEST(BrandPackRecipes, QuestionTakesTheLevelsSourceUnlessItNamesItsOwn) {
  // The level's source and tint serve both pictures unless the question overrides them. Here the
  // question replaces the source and inherits the tint.
  const auto r = brandpack::parse_recipes(
      one_level(R"("source": "c/banner.png", "treatment": "two-sources", "tint": "#102030",
                   "question": {"source": "c/tail.svg", "crop": [1, 2, 3, 4]})"),
      "t.json");
  // Stops the test before r[0] is used on an empty list.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].answer.source, "c/banner.png");
  // The crop is optional, and one set on the question must not spread to the answer.
  EXPECT_FALSE(r[0].answer.crop);
  EXPECT_EQ(r[0].question.source, "c/tail.svg");
  EXPECT_EQ(r[0].question.tint, "#102030");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(*r[0].question.crop, (std::array<int, 4>{1, 2, 3, 4}));
}

TEST(BrandPackRecipes, CheckFindsLevelsAndFilesThatAreNotThere) {
  const fs::path dir = fs::path(testing::TempDir()) / "brandpack-check";
  fs::create_directories(dir / "c");
  // The content is no real PNG, which is enough because the check is expected only to find the
  // file, not to decode it. The temporary stream closes at the end of this statement, so the file
  // is complete before the checks run.
  std::ofstream(dir / "c" / "a.png") << "x";
  brandpack::Catalogue cat;
  // Names stand in level order counting from 1, so TOYOTA is level 1, FORD is level 2, and level 3
  // is past the end.
  cat.names["cars"] = {"TOYOTA", "FORD"};
  cat.picture["cars"] = "Cars";
  auto recipe = [](std::string category, int level, std::string name, std::string source) {
    Recipe r;
    r.file = "t.json";
    r.category = std::move(category);
    r.level = level;
    r.name = std::move(name);
    // Both pictures share one source, so a missing file must be reported once and not once for
    // each picture.
    r.answer.source = r.question.source = std::move(source);
    return r;
  };
  // A correct recipe gives no problems, which shows that each problem below comes from what that
  // case changed.
  EXPECT_TRUE(
      brandpack::check_recipes({recipe("cars", 2, "FORD", "c/a.png")}, cat, dir.string()).empty());
  const struct {
    Recipe r;
    const char* says;
  } cases[] = {
      {recipe("boats", 1, "X", "c/a.png"), "no such category"},
      {recipe("cars", 3, "X", "c/a.png"), "has 2 levels"},
      {recipe("cars", 1, "FORD", "c/a.png"), "the level is TOYOTA"},
      {recipe("cars", 1, "TOYOTA", "c/b.png"), "no source file c/b.png"},
  };
  for (const auto& c : cases) {
    const auto problems = brandpack::check_recipes({c.r}, cat, dir.string());
    // Exactly one problem is expected, and the assertion also guards the access to problems[0].
    ASSERT_EQ(problems.size(), 1u) << c.says;
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
  }
  // The two recipes are valid on their own. Only the repeated category and level is at fault, and
  // the pair gives a single message.
  const auto twice = brandpack::check_recipes(
      {recipe("cars", 1, "TOYOTA", "c/a.png"), recipe("cars", 1, "TOYOTA", "c/a.png")}, cat,
      dir.string());
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_NE(twice[0].find("made twice"), std::string::npos);
}

// Every recipe file of the pack, whoever wrote it.
TEST(BrandPackRecipes, ShippedRecipesNameRealLevelsAndFiles) {
  const auto recipes = brandpack::load_recipes(kPack + "/recipes");
  const auto cat = brandpack::load_catalogue(std::string(LOGOQUIZ_SOURCE_DIR) + "/catalogue");
  for (const std::string& p : brandpack::check_recipes(recipes, cat, kPack + "/sources")) {
    ADD_FAILURE() << p;
  }
}

// The pack keeps copies of only the pictures it ships, small enough to keep the sources light.
TEST(BrandPackRecipes, EverySourcePictureIsUsedAndSmall) {
  // Question and answer sources go into one set, so a file used by either picture counts as used.
  std::set<std::string> used;
  for (const Recipe& r : brandpack::load_recipes(kPack + "/recipes")) {
    used.insert(r.answer.source);
    used.insert(r.question.source);
  }
  const fs::path sources = kPack + "/sources";
  for (const auto& e : fs::recursive_directory_iterator(sources)) {
    if (!e.is_regular_file()) continue;
    // The path is made relative, with forward slashes, to take the same form as the sources
    // written in the recipes.
    const std::string rel = fs::relative(e.path(), sources).generic_string();
    const std::string ext = e.path().extension().string();
    // Other kinds of file may lie beside the pictures without a recipe naming them.
    if (ext != ".png" && ext != ".svg") continue;
    EXPECT_TRUE(used.count(rel)) << rel << " is in the sources but no recipe uses it";
    // Only PNGs have a fixed pixel size to limit. The longer side decides: 512 x 300 passes and
    // 513 x 10 does not.
    if (ext == ".png") {
      const assetgen::Image img = assetgen::load_picture(e.path().string(), 0, 0);
      EXPECT_LE(std::max(img.w, img.h), 512) << rel;
    }
  }
}

}  // namespace

namespace {

// Every picture made from the car collections is in the pack's notice, with its level, name
// and files, and the notice lists none that no recipe makes.
TEST(BrandPackRecipes, CarCollectionPicturesAreInTheNotice) {
  std::ifstream in(kPack + "/NOTICE");
  ASSERT_TRUE(in) << "no NOTICE in the pack";
  std::map<std::string, std::string> listed;  // "Cars 14 JEEP" -> the files named
  // Only lines whose files begin with one of the two car collections match, so headings and other
  // collections' entries are ignored. Two or more spaces end the name, which lets it contain
  // single spaces.
  static const std::regex line(
      R"(^ +(\w+) +(\d+) +(.+?) {2,}((?:car-logos-dataset|car-makes-icons) .*)$)");
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_match(text, m, line)) {
      // The name is part of the key, so a line with the wrong name fails twice: the recipe is not
      // found in the notice, and the line has no recipe.
      listed[m[1].str() + " " + m[2].str() + " " + m[3].str()] = m[4].str();
    }
  }
  const auto cat = brandpack::load_catalogue(std::string(LOGOQUIZ_SOURCE_DIR) + "/catalogue");
  std::set<std::string> made;
  for (const Recipe& r : brandpack::load_recipes(kPack + "/recipes")) {
    // A category the catalogue does not know makes at() throw, which ends the test as failed.
    const std::string key =
        cat.picture.at(r.category) + " " + std::to_string(r.level) + " " + r.name;
    // The set drops the duplicate when question and answer use the same file, so a missing entry
    // is reported once.
    for (const std::string& s : std::set<std::string>{r.answer.source, r.question.source}) {
      const std::string collection = s.substr(0, s.find('/'));
      if (collection != "car-logos-dataset" && collection != "car-makes-icons") continue;
      made.insert(key);
      const auto it = listed.find(key);
      if (it == listed.end()) {
        ADD_FAILURE() << key << " is not in the notice";
      } else {
        // Looks for the path after the collection's name, starting with its slash: for
        // "car-logos-dataset/jeep.png" that is "/jeep.png". The slash keeps a longer file name
        // that merely ends the same way from matching.
        EXPECT_NE(it->second.find(s.substr(s.find('/'))), std::string::npos)
            << key << ": the notice does not name " << s;
      }
    }
  }
  // Runs after all recipes are gathered, since a line counts as left over only when none of them
  // made its key.
  for (const auto& [key, files] : listed) {
    EXPECT_TRUE(made.count(key)) << key << " is in the notice but no recipe makes it";
  }
}

}  // namespace
