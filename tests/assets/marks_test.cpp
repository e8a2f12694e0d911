// The vendored brand-mark subset and the record of which level uses which mark.
#include "marks.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "catalogue/LogosGm_Common_Scrpt.h"

namespace {

// The marks are the brand pack's sources, apart from the free game.
const std::string kMarks = std::string(LOGOQUIZ_SOURCE_DIR) + "/packs/brands/marks/";

nlohmann::json read_json(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// How much of a mark's letters its covered boxes leave showing, and how much of the mark they
// leave: both drawn by the asset tool's rasteriser at 10 pixels a unit.
struct Cover {
  int letters = 0, letters_shown = 0;  // inked pixels of the letters' outlines
  int ink = 0, ink_shown = 0;          // inked pixels of the whole mark
  double shown() const { return ink ? double(ink_shown) / ink : 0; }
};

constexpr int kScale = 10;

// Alpha of an SVG document drawn at `size` pixels square, rows top to bottom.
std::vector<std::uint8_t> alpha_of_svg(const std::string& svg, int size) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, size, size);
  SDL_RWclose(rw);
  if (!drawn) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  std::vector<std::uint8_t> out;
  if (!s) return out;
  if (s->w == size && s->h == size) {
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch;
      for (int x = 0; x < s->w; ++x) out.push_back(row[4 * x + 3]);
    }
  }
  SDL_FreeSurface(s);
  return out;
}

// Alpha of a one-path SVG document of `units` square, drawn at kScale pixels a unit.
std::vector<std::uint8_t> alpha_of(const std::string& d, int units) {
  const std::string u = std::to_string(units), px = std::to_string(units * kScale);
  return alpha_of_svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px + "\" height=\"" +
                          px + "\" viewBox=\"0 0 " + u + ' ' + u + "\"><path fill=\"#000\" d=\"" +
                          d + "\"/></svg>",
                      units * kScale);
}

// From the letters' and the whole mark's alpha, drawn at kScale pixels a unit of a view box
// `units` square.
Cover cover(const std::vector<std::uint8_t>& l, const std::vector<std::uint8_t>& m,
            const std::vector<assetgen::Mark::Box24>& boxes, int units) {
  const int n = units * kScale;
  Cover c;
  if (l.size() != std::size_t(n) * n || m.size() != l.size()) return c;
  auto covered = [&](int x, int y) {
    for (const auto& b : boxes) {
      if (x + 0.5 >= b.x * kScale && x + 0.5 <= (b.x + b.w) * kScale && y + 0.5 >= b.y * kScale &&
          y + 0.5 <= (b.y + b.h) * kScale) {
        return true;
      }
    }
    return false;
  };
  constexpr std::uint8_t kInked = 48;  // softer edge pixels are lost under the box's own edge
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const std::size_t i = std::size_t(y) * n + x;
      const bool hidden = covered(x, y);
      if (l[i] >= kInked) ++c.letters, c.letters_shown += !hidden;
      if (m[i] >= kInked) ++c.ink, c.ink_shown += !hidden;
    }
  }
  return c;
}

// A simple-icons mark: its letters and itself as path data in the 24-unit square.
Cover cover(const std::string& letters, const std::string& mark,
            const std::vector<assetgen::Mark::Box24>& boxes) {
  return cover(alpha_of(letters, 24), alpha_of(assetgen::spaced_path(mark), 24), boxes, 24);
}

std::vector<assetgen::Mark::Box24> boxes_of(const nlohmann::json& icon) {
  std::vector<assetgen::Mark::Box24> out;
  for (const auto& b : icon.value("mask", nlohmann::json::array())) {
    out.push_back({b.at(0), b.at(1), b.at(2), b.at(3)});
  }
  return out;
}

// A question picture must still show the symbol: its boxes leave at least this much of the ink.
constexpr double kSymbolShown = 0.10;

class Marks : public ::testing::Test {
 protected:
  void SetUp() override {
    // A source tree of the free game alone (a distribution's) has no brand pack to check.
    if (!std::filesystem::exists(kMarks)) GTEST_SKIP() << "no brand pack sources in " << kMarks;
    subset = read_json(kMarks + "simple-icons-subset.json");
    matches = read_json(kMarks + "matches.json");
    ASSERT_TRUE(subset.is_object());
    ASSERT_TRUE(matches.is_object());
    iconify = read_json(kMarks + "iconify-subset.json");
    iconify_matches = read_json(kMarks + "iconify-matches.json");
    ASSERT_TRUE(iconify.is_object());
    ASSERT_TRUE(iconify_matches.is_object());
    for (const auto& icon : subset.at("icons")) slugs.insert(icon.at("slug").get<std::string>());
    for (const auto& w : matches.at("wordmarks")) wordmarks.insert(w.get<std::string>());
    cat.Read_ShareTxtAndRateLink();
    for (int c = 1; c <= cat.Num_of_LogoGms; ++c) {
      cat.Read_Game_LogosPicName(c);
      rows[std::string(cat.LogoGmLogosPicName)] = c;
    }
  }
  // The catalogue's name of a level, or "" when there is no such level.
  std::string name_of(const std::string& pic, int level) {
    auto it = rows.find(pic);
    if (it == rows.end()) return {};
    cat.Read_NumOfLvlsInGm(it->second);
    if (level < 1 || level > cat.NumOfGmLevels) return {};
    cat.Read_LogosGmInfo(it->second, level);
    return std::string(cat.Gm_LogoNamesTxt);
  }

  nlohmann::json subset, matches, iconify, iconify_matches;
  std::set<std::string> slugs, wordmarks;
  std::map<std::string, int> rows;
  LogosGm_Common_Scrpt cat;
};

TEST_F(Marks, TheSubsetIsWellFormedAndFreeToShip) {
  EXPECT_EQ(subset.at("package"), "simple-icons");
  EXPECT_EQ(subset.at("version"), matches.at("version"));
  EXPECT_EQ(subset.at("license"), "CC0-1.0");
  const std::set<std::string> allowed = {"CC0-1.0",    "Unlicense",    "CC-BY-2.5",
                                         "CC-BY-3.0",  "CC-BY-4.0",    "MIT",
                                         "Apache-2.0", "BSD-2-Clause", "BSD-3-Clause"};
  const std::regex slug("[a-z0-9_]+"), hex("[0-9A-F]{6}");
  // Path data: a moveto, then only commands and numbers (checked without a regex, which
  // recurses once a character and would overflow the stack on a long path).
  auto path_ok = [](const std::string& d) {
    return !d.empty() && (d[0] == 'M' || d[0] == 'm') &&
           d.find_first_not_of("-+0123456789.,eE \tMmZzLlHhVvCcSsQqTtAa") == std::string::npos;
  };
  std::string previous;
  ASSERT_FALSE(subset.at("icons").empty());
  for (const auto& icon : subset.at("icons")) {
    const std::string s = icon.at("slug");
    EXPECT_TRUE(std::regex_match(s, slug)) << s;
    EXPECT_LT(previous, s) << "icons are sorted by slug, once each";
    previous = s;
    EXPECT_FALSE(icon.at("title").get<std::string>().empty()) << s;
    EXPECT_TRUE(std::regex_match(icon.at("hex").get<std::string>(), hex)) << s;
    EXPECT_TRUE(path_ok(icon.at("path").get<std::string>())) << s;
    EXPECT_EQ(icon.at("source").get<std::string>().rfind("https://", 0), 0u) << s;
    // A licence is recorded only where upstream records one for the icon itself.
    if (icon.contains("license")) {
      EXPECT_TRUE(allowed.count(icon.at("license").get<std::string>())) << s;
    }
    EXPECT_FALSE(wordmarks.count(s)) << s << " spells its brand's name";
    for (const auto& box : icon.value("mask", nlohmann::json::array())) {
      ASSERT_EQ(box.size(), 4u) << s;
      const double x = box[0], y = box[1], w = box[2], h = box[3];
      EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= 24 && y + h <= 24) << s;
    }
  }
}

// Both sources' records: every match names its level as the catalogue has it and a shipped
// mark, a level takes at most one mark, and a subset ships only marks that a level uses.
TEST_F(Marks, EveryMatchNamesItsLevelAndAShippedMark) {
  std::set<std::pair<std::string, int>> levels;
  std::set<std::pair<std::string, std::string>> pictures;  // category, mark: one level each
  for (const auto* source : {&matches, &iconify_matches}) {
    const auto& icons = source == &matches ? subset : iconify;
    std::set<std::string> shipped, used;
    for (const auto& icon : icons.at("icons")) shipped.insert(icon.at("slug").get<std::string>());
    for (const auto& e : source->at("entries")) {
      const std::string pic = e.at("category"), slug = e.at("slug");
      const int level = e.at("level");
      EXPECT_EQ(e.at("name").get<std::string>(), name_of(pic, level)) << pic << " " << level;
      EXPECT_TRUE(shipped.count(slug)) << slug << " is not in its subset";
      EXPECT_FALSE(wordmarks.count(slug)) << slug;
      EXPECT_TRUE(levels.insert({pic, level}).second) << pic << " " << level << " twice";
      EXPECT_TRUE(pictures.insert({pic, slug}).second) << pic << ": two levels show " << slug;
      used.insert(slug);
    }
    EXPECT_EQ(used, shipped) << "a subset holds only marks that a level uses";
  }
  // A match left out may be another icon's level, never the icon that the level uses.
  for (const auto* source : {&matches, &iconify_matches}) {
    const auto id = [](const nlohmann::json& e) {
      return e.contains("icon") ? e.at("icon").get<std::string>() : e.at("slug").get<std::string>();
    };
    std::map<std::pair<std::string, int>, std::string> used;
    for (const auto& e : source->at("entries")) {
      used[{e.at("category").get<std::string>(), e.at("level").get<int>()}] = id(e);
    }
    for (const auto& e : source->at("not_used")) {
      const std::string pic = e.at("category");
      const int level = e.at("level");
      EXPECT_EQ(e.at("name").get<std::string>(), name_of(pic, level)) << pic << " " << level;
      EXPECT_FALSE(e.at("reason").get<std::string>().empty());
      const auto it = used.find({pic, level});
      EXPECT_TRUE(it == used.end() || it->second != id(e))
          << pic << " " << level << " " << id(e) << " both used and left out";
    }
  }
}

// The Iconify sets shipped from: licences that allow shipping, the icons drawn by the asset
// tool's rasteriser (line drawings included: a stroke it cannot draw leaves an empty picture),
// and a notice that names each set and, for share-alike sets, every sheet that carries one.
TEST_F(Marks, IconifyMarksAreFreeToShipDrawnAndCredited) {
  const std::set<std::string> allowed = {"CC0-1.0", "MIT", "Apache-2.0", "CC-BY-4.0",
                                         "CC-BY-SA-4.0"};
  std::map<std::string, std::string> licence;  // by set prefix
  for (const auto& set : iconify.at("sets")) {
    licence[set.at("prefix")] = set.at("license");
    EXPECT_TRUE(allowed.count(set.at("license").get<std::string>())) << set.at("prefix");
  }
  assetgen::Marks marks;
  std::string warning;
  marks.load(kMarks + "iconify-subset.json", kMarks + "iconify-matches.json", warning);
  EXPECT_EQ(warning, "");
  ASSERT_FALSE(iconify.at("icons").empty());
  std::string previous;
  for (const auto& icon : iconify.at("icons")) {
    const std::string s = icon.at("slug");
    EXPECT_LT(previous, s) << "icons are sorted by slug, once each";
    previous = s;
    EXPECT_TRUE(licence.count(icon.at("set"))) << s << ": its set is not listed";
    EXPECT_EQ(icon.value("body", "").find("currentColor"), std::string::npos) << s;
  }
  for (const auto& e : iconify_matches.at("entries")) {
    const std::string slug = e.at("slug");
    const assetgen::Mark* m = marks.for_level(e.at("category"), e.at("level"), e.at("name"));
    ASSERT_NE(m, nullptr) << slug;
    ASSERT_EQ(m->view_w, m->view_h) << slug;
    // Drawn in the brand's colour, with nothing left in the set's black.
    const std::string coloured = assetgen::mark_svg(*m, "123456");
    EXPECT_NE(coloured.find("\"#123456\""), std::string::npos) << slug;
    EXPECT_EQ(coloured.find("\"#000\""), std::string::npos) << slug;
    const auto alpha = alpha_of_svg(assetgen::mark_svg(*m, "000000"), 240);
    ASSERT_FALSE(alpha.empty()) << slug << " does not parse";
    std::size_t inked = 0;
    for (auto a : alpha) inked += a >= 128;
    EXPECT_GT(double(inked) / double(alpha.size()), 0.01) << slug << " draws (almost) nothing";
  }

  std::ifstream in(kMarks + "NOTICE-iconify");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& set : iconify.at("sets")) {
    EXPECT_NE(text.find(set.at("package").get<std::string>() + " version " +
                        set.at("version").get<std::string>()),
              std::string::npos);
    EXPECT_NE(text.find(set.at("license_title").get<std::string>()), std::string::npos);
  }
  for (const auto& e : iconify_matches.at("entries")) {
    const std::string prefix =
        e.at("slug").get<std::string>().substr(0, e.at("slug").get<std::string>().find('-'));
    if (licence[prefix] != "CC-BY-SA-4.0") continue;
    const std::string n = std::to_string((e.at("level").get<int>() - 1) / 60 + 1);
    for (const char* kind : {"Question", "Answer"}) {
      const std::string sheet = e.at("category").get<std::string>() + kind + n;
      EXPECT_NE(text.find(sheet), std::string::npos) << sheet << " carries " << e.at("slug");
    }
  }
  EXPECT_NE(text.find("trademarks of their"), std::string::npos);
}

TEST_F(Marks, TheNoticeCarriesTheVersionAndTheDisclaimer) {
  std::ifstream in(kMarks + "NOTICE");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("version " + subset.at("version").get<std::string>()), std::string::npos);
  EXPECT_NE(text.find("# Disclaimer"), std::string::npos);
  EXPECT_NE(text.find("Trademarks"), std::string::npos);
}

// The check itself, on BMW: the boxes it once had let the tops of the "M" show, its letters'
// own boxes hide them all, and a box over the whole roundel hides the symbol too.
TEST_F(Marks, TheLetterCheckSeesLettersShowingAndSymbolsHidden) {
  const nlohmann::json* bmw = nullptr;
  for (const auto& icon : subset.at("icons")) {
    if (icon.at("slug") == "bmw") bmw = &icon;
  }
  ASSERT_NE(bmw, nullptr);
  const std::string letters = bmw->at("letters"), path = bmw->at("path");
  struct Case {
    const char* what;
    std::vector<assetgen::Mark::Box24> boxes;
    bool letters_show, symbol_shows;
  };
  const Case cases[] = {
      {"old boxes",
       {{3.2, 3.6, 4.0, 4.8}, {9.4, 2.0, 5.2, 3.6}, {16.8, 3.6, 4.0, 4.8}},
       true,
       true},
      {"shipped boxes", boxes_of(*bmw), false, true},
      {"all of it", {{0, 0, 24, 24}}, false, false},
  };
  for (const Case& k : cases) {
    const Cover c = cover(letters, path, k.boxes);
    ASSERT_GT(c.letters, 0) << k.what;
    EXPECT_EQ(c.letters_shown > 0, k.letters_show) << k.what << ": " << c.letters_shown;
    EXPECT_EQ(c.shown() >= kSymbolShown, k.symbol_shows) << k.what << ": " << c.shown();
  }
}

// Every mark that sets letters records their outlines and the boxes its question picture
// covers: the boxes hide every letter and leave the symbol.
TEST_F(Marks, CoveredBoxesHoldEveryLetterAndLeaveTheSymbol) {
  int checked = 0;
  for (const auto& icon : subset.at("icons")) {
    const std::string s = icon.at("slug");
    ASSERT_EQ(icon.contains("mask"), icon.contains("letters")) << s;
    if (!icon.contains("letters")) continue;
    const Cover c = cover(icon.at("letters"), icon.at("path"), boxes_of(icon));
    EXPECT_GT(c.letters, 0) << s << ": the letters draw nothing";
    EXPECT_EQ(c.letters_shown, 0) << s << ": letter pixels outside the covered boxes";
    EXPECT_GE(c.shown(), kSymbolShown) << s << ": the boxes hide the symbol too";
    ++checked;
  }
  // The Iconify marks' letters are SVG elements (line drawings: strokes, not fills).
  assetgen::Marks marks;
  std::string warning;
  marks.load(kMarks + "iconify-subset.json", kMarks + "iconify-matches.json", warning);
  for (const auto& e : iconify_matches.at("entries")) {
    const assetgen::Mark* m = marks.for_level(e.at("category"), e.at("level"), e.at("name"));
    ASSERT_NE(m, nullptr) << e.at("slug");
    const nlohmann::json* icon = nullptr;
    for (const auto& i : iconify.at("icons")) {
      if (i.at("slug") == m->slug) icon = &i;
    }
    ASSERT_NE(icon, nullptr);
    const std::string s = m->slug;
    ASSERT_EQ(icon->contains("mask"), icon->contains("letters_body")) << s;
    if (!icon->contains("letters_body")) continue;
    ASSERT_EQ(m->view_w, m->view_h) << s;
    const int units = m->view_w;
    const std::string u = std::to_string(units), px = std::to_string(units * kScale);
    const auto letters =
        alpha_of_svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px + "\" height=\"" +
                         px + "\" viewBox=\"0 0 " + u + ' ' + u + "\">" +
                         icon->at("letters_body").get<std::string>() + "</svg>",
                     units * kScale);
    const auto whole = alpha_of_svg(assetgen::mark_svg(*m, "000000"), units * kScale);
    std::vector<assetgen::Mark::Box24> boxes(m->mask.begin(), m->mask.end());
    const Cover c = cover(letters, whole, boxes, units);
    EXPECT_GT(c.letters, 0) << s << ": the letters draw nothing";
    EXPECT_EQ(c.letters_shown, 0) << s << ": letter pixels outside the covered boxes";
    EXPECT_GE(c.shown(), kSymbolShown) << s << ": the boxes hide the symbol too";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
