// The pack's notice names every picture made from the airline collection: the level it shows,
// the collection's files it was made from, and no level that no recipe makes any more.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "recipe.h"

using brandpack::Recipe;

namespace {

// Compares a pack's notice with its recipes in both directions, joined on a key of picture name
// and level such as "Airlines 15". The comparing is done by notice_problems, which returns
// messages instead of asserting, so one test can feed it small made-up notices and check the exact
// list. The other test runs it on the shipped recipes, catalogue and NOTICE, and turns each
// message into a failure of its own.
const std::string kPack = std::string(LOGOQUIZ_SOURCE_DIR) + "/packs/brands";
const std::string kCollection = "airline-logos/";

// A file that cannot be opened reads as empty text, so the pictures it should list are then
// reported as missing.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Searching backwards from position 0 can only match at the very start, so this is a prefix test.
// One of the two pictures coming from the collection is enough.
bool from_collection(const Recipe& r) {
  return r.question.source.rfind(kCollection, 0) == 0 || r.answer.source.rfind(kCollection, 0) == 0;
}

// The airline's code a traced tail or a banner is named by: "airline-logos/tails/SWR.svg" -> "SWR".
std::string code_of(const std::string& source) {
  // For "airline-logos/tails/SWR.svg" the last slash is at 19 and the last dot at 23, so this
  // takes 23 - 19 - 1 = 3 characters from position 20.
  const std::size_t slash = source.find_last_of('/'), dot = source.find_last_of('.');
  return source.substr(slash + 1, dot - slash - 1);
}

// What is missing from the notice or left over in it, for the recipes made from the airline
// collection. A notice line reads "  <Category> <level>  <NAME>  <folder>/<CODE>.png, ...".
std::vector<std::string> notice_problems(const std::vector<Recipe>& recipes,
                                         const brandpack::Catalogue& cat,
                                         const std::string& notice) {
  // The name ends only where two or more spaces lead into the folder, so a name with single spaces
  // inside stays whole. Headings and other collections' lines do not match, and both passes below
  // skip them.
  static const std::regex line(R"(^ +(\w+) +(\d+) +(.+?) {2,}(\w+_(?:logos|banners)/\S+.*)$)");
  std::vector<std::string> problems;
  std::istringstream in(notice);
  std::string text;
  std::vector<std::string> kept;
  while (std::getline(in, text)) kept.push_back(text);
  std::set<std::string> made;
  for (const Recipe& r : recipes) {
    if (!from_collection(r)) continue;
    const auto pic = cat.picture.find(r.category);
    // A category the catalogue lacks stands under its own id, so a key can still be formed and
    // reported.
    const std::string picture = pic == cat.picture.end() ? r.category : pic->second;
    const std::string level = picture + " " + std::to_string(r.level);
    made.insert(level);
    bool found = false;
    // The search goes on after a match, so if a level is listed twice both lines are checked.
    for (const std::string& l : kept) {
      std::smatch m;
      if (!std::regex_match(l, m, line) || m[1].str() + " " + m[2].str() != level) continue;
      found = true;
      if (m[3].str() != r.name) problems.push_back(level + " is listed as " + m[3].str());
      // A source from another collection is skipped. The slash before the code and ".png" after it
      // make the whole file name match, and a traced .svg is looked up as the .png it is listed
      // by.
      for (const std::string& s : {r.question.source, r.answer.source}) {
        if (s.rfind(kCollection, 0) == 0 &&
            m[4].str().find("/" + code_of(s) + ".png") == std::string::npos) {
          problems.push_back(level + " does not name the file of " + s);
        }
      }
    }
    if (!found) problems.push_back(level + " is not in the notice");
  }
  // This pass needs the complete set of made levels, so it cannot be merged into the loop above.
  for (const std::string& l : kept) {
    std::smatch m;
    if (std::regex_match(l, m, line) && !made.count(m[1].str() + " " + m[2].str())) {
      problems.push_back(m[1].str() + " " + m[2].str() +
                         " is in the notice but no recipe makes it");
    }
  }
  return problems;
}

Recipe airline(int level, const std::string& name, const std::string& code) {
  Recipe r;
  r.category = "airlines";
  r.level = level;
  r.name = name;
  r.question.source = kCollection + "tails/" + code + ".svg";
  r.answer.source = kCollection + "banners/" + code + ".png";
  return r;
}

TEST(BrandPackNotice, FindsPicturesMissingWrongOrLeftOver) {
  brandpack::Catalogue cat;
  cat.picture["airlines"] = "Airlines";
  const std::vector<Recipe> recipes{airline(15, "SWISS", "SWR"), airline(35, "FINNAIR", "FIN")};
  const std::string swiss =
      "  Airlines  15  SWISS    flightaware_logos/SWR.png, radarbox_banners/SWR.png\n";
  const std::string finnair =
      "  Airlines  35  FINNAIR  flightaware_logos/FIN.png, radarbox_banners/FIN.png\n";
  struct Case {
    const char* what;
    std::string notice;
    std::vector<std::string> problems;
  };
  // Whole lists are compared, so the order counts: the question's file is reported before the
  // answer's. The wrong-name line lists a single file and still gives one problem, because both
  // sources reduce to FIN.
  const Case cases[] = {
      {"all listed", "Airlines\n" + swiss + finnair, {}},
      {"one missing", swiss, {"Airlines 35 is not in the notice"}},
      {"wrong name",
       swiss + "  Airlines  35  FINLAND  flightaware_logos/FIN.png\n",
       {"Airlines 35 is listed as FINLAND"}},
      {"another airline's file",
       swiss + "  Airlines  35  FINNAIR  flightaware_logos/SAS.png\n",
       {"Airlines 35 does not name the file of airline-logos/tails/FIN.svg",
        "Airlines 35 does not name the file of airline-logos/banners/FIN.png"}},
      {"left over",
       swiss + finnair + "  Airlines  40  TWA  flightaware_logos/TWA.png\n",
       {"Airlines 40 is in the notice but no recipe makes it"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notice_problems(recipes, cat, c.notice), c.problems) << c.what;
  }
}

TEST(BrandPackNotice, EveryAirlineCollectionPictureIsListedWithItsCommit) {
  const auto recipes = brandpack::load_recipes(kPack + "/recipes");
  const auto cat = brandpack::load_catalogue(std::string(LOGOQUIZ_SOURCE_DIR) + "/catalogue");
  const std::string notice = read_text(kPack + "/NOTICE");
  for (const std::string& p : notice_problems(recipes, cat, notice)) ADD_FAILURE() << p;
  bool any = false;
  for (const Recipe& r : recipes) any = any || from_collection(r);
  // The collection's origin and the trademark sentence are required only while some recipe still
  // uses the collection.
  if (any) {
    EXPECT_NE(
        notice.find("airline-logos, https://github.com/Jxck-S/airline-logos, commit 4f7615140127"),
        std::string::npos);
    EXPECT_NE(notice.find("trademarks of their owners"), std::string::npos);
  }
}

}  // namespace
