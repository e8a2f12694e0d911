// The name row's placement: words stay whole on their line unless longer than a line, every
// line is centred, and a one-line name stands as it always has. Checked over every name of the
// catalogue, on a few names line by line, and on the live quiz screen.
#include "scenes/common/name_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "engine/utf8.h"
#include "tests/scenes/quiz_play_fixture.h"

namespace {

constexpr int kColumns = 11, kLines = 3;

std::vector<std::string> Chars(std::string_view name) {
  const auto views = engine::utf8_chars(name);
  return {views.begin(), views.end()};
}

// The lines as the player sees them, "|" between lines, in lines of `columns` slots (by default
// as many as the name needs); a space where a line breaks is left out, as it is hidden.
std::string Lines(std::string_view name, int columns = 0) {
  const auto chars = Chars(name);
  if (columns == 0) columns = NameRowColumns(chars, kColumns, kLines);
  const auto places = PlaceNameSlots(chars, columns, kLines);
  std::vector<std::string> lines;
  for (size_t k = 0; k < chars.size(); ++k) {
    const NameSlotPlace& p = places[k];
    if (p.column >= p.line_slots) continue;
    lines.resize(std::max(lines.size(), static_cast<size_t>(p.line) + 1));
    lines[static_cast<size_t>(p.line)] += chars[k];
  }
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "|") + line;
  return out;
}

TEST(NameRowPlacement, NamesLineByLine) {
  struct Case {
    const char* name;
    const char* lines;
    int columns;  // slots a line takes
  };
  const Case cases[] = {
      {"BMW M", "BMW M", 11},
      {"ROLLS-ROYCE", "ROLLS-ROYCE", 11},       // a full line
      {"ASTON MARTIN", "ASTON|MARTIN", 11},     // a word moves down whole
      {"MERCEDES-BENZ", "MERCEDES-|BENZ", 11},  // too long: broken after its hyphen
      // A word longer than the layout's line widens the lines instead of breaking.
      {"FREIGHTLINER", "FREIGHTLINER", 12},
      {"AGUSTAWESTLAND", "AGUSTAWESTLAND", 14},
      {"SWISS INTERNATIONAL AIRLINES", "SWISS|INTERNATIONAL|AIRLINES", 13},
      {"INTERNATIONAL HARVESTER", "INTERNATIONAL|HARVESTER", 13},
      {"MINNEAPOLIS-MOLINE", "MINNEAPOLIS-|MOLINE", 12},  // the hyphen ends a line
      {"AÉROSPATIALE", "AÉROSPATIALE", 12},
      {"DE HAVILLAND CANADA", "DE|HAVILLAND|CANADA", 11},
      {"AB  CD", "AB  CD", 11},  // two spaces are two gaps
      // Words that need more than three lines of the layout's width take wider lines.
      {"AAAAAAAAA BBBBBBBBB CCCCCCCCC DD", "AAAAAAAAA|BBBBBBBBB|CCCCCCCCC DD", 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameRowColumns(Chars(c.name), kColumns, kLines), c.columns) << c.name;
    EXPECT_EQ(Lines(c.name), c.lines) << c.name;
  }
  // In lines too narrow for it, a word is cut at the line's end, and words that need more
  // lines than there are fill the lines in turn.
  EXPECT_EQ(Lines("FREIGHTLINER", 11), "FREIGHTLINE|R");
  EXPECT_EQ(Lines("AAAAAAAAA BBBBBBBBB CCCCCCCCC DD", 11), "AAAAAAAAA B|BBBBBBBB CC|CCCCCCC DD");
}

// Every name of the catalogue, in lines of the slots it needs: at most three lines, in reading
// order, columns 0 to n - 1 on a line of n, and each word on one line but where a hyphen ends a
// line; no line starts with a hyphen. A name of up to 11 characters stands on one line just
// as the layout places it, and no line is wider than 14 slots (the longest word).
TEST(NameRowPlacement, EveryCatalogueNameKeepsItsWords) {
  LogosGm_Common_Scrpt catalogue;
  catalogue.Read_ShareTxtAndRateLink();
  int widest = 0;
  for (int category = 1; category <= catalogue.Num_of_LogoGms; ++category) {
    catalogue.Read_NumOfLvlsInGm(category);
    for (int level = 1; level <= catalogue.NumOfGmLevels; ++level) {
      catalogue.Read_LogosGmInfo(category, level);
      const std::string name(catalogue.Gm_LogoNamesTxt);
      SCOPED_TRACE(name);
      const auto chars = Chars(name);
      ASSERT_LE(static_cast<int>(chars.size()), game::kNameSlots);
      const int columns = NameRowColumns(chars, kColumns, kLines);
      widest = std::max(widest, columns);
      ASSERT_LE(columns, 14);
      const auto places = PlaceNameSlots(chars, columns, kLines);
      int line = 0, column = -1;
      for (size_t k = 0; k < chars.size(); ++k) {
        const NameSlotPlace& p = places[k];
        ASSERT_LT(p.line, kLines);
        ASSERT_LE(p.line_slots, columns);
        if (chars[k] == " " && p.column >= p.line_slots) continue;  // hidden at a line break
        if (p.line != line) {
          ASSERT_EQ(p.line, line + 1) << "slot " << k + 1;
          ASSERT_EQ(column, places[k - 1].line_slots - 1) << "line " << line << " not full";
          ASSERT_NE(chars[k], "-") << "a line starts with a hyphen";
          if (k > 0 && chars[k] != " " && chars[k - 1] != " ") {
            EXPECT_EQ(chars[k - 1], "-") << "a word broken at slot " << k + 1;
          }
          line = p.line;
          column = -1;
        }
        ASSERT_EQ(p.column, column + 1) << "slot " << k + 1;
        column = p.column;
      }
      if (chars.size() <= static_cast<size_t>(kColumns)) {
        for (size_t k = 0; k < chars.size(); ++k)
          EXPECT_EQ(places[k],
                    (NameSlotPlace{0, static_cast<int>(k), static_cast<int>(chars.size())}));
      }
    }
  }
  EXPECT_EQ(widest, 14);
}

// On the quiz screen each line stands centred; a one-line name keeps the row's shift.
TEST_F(QuizPlayTest, NameRowLinesStandCentredOnTheQuizScreen) {
  struct Case {
    int set, level;
    const char* name;
    std::vector<std::vector<int>> lines;  // slot numbers of each line
  };
  const Case cases[] = {
      {1, 4, "MERCEDES-BENZ", {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13}}},
      {2, 20, "BMW M", {{1, 2, 3, 4, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_level(kCars, c.set, c.level);
    Quiz& q = quiz();
    ASSERT_EQ(std::string(q.LogosGm_Common_Scrpt->Gm_LogoNamesTxt), c.name);
    const float row = q.BrandName->position.x;
    EXPECT_NEAR(row, -35.6f * static_cast<float>(std::min(q.LengBrndName, 11) - 1), 1e-3);
    for (size_t line = 0; line < c.lines.size(); ++line) {
      const auto& slots = c.lines[line];
      const auto at = [&](int k) {
        return q.BrndNameLetsBkgndGmObj[static_cast<size_t>(k)]->position;
      };
      const float left = row + at(slots.front()).x, right = row + at(slots.back()).x;
      EXPECT_NEAR(left, -right, 1e-3) << "line " << line;
      EXPECT_NEAR(right - left, 71.2f * static_cast<float>(slots.size() - 1), 1e-3);
      for (int k : slots) EXPECT_NEAR(at(k).y, -78.0f * static_cast<float>(line), 1e-3) << k;
    }
  }
}

// A word longer than the layout's line: its slots stand on one line, the row smaller so that
// the line is no wider than the layout's line of 11, and the next name has the row's size back.
TEST_F(QuizPlayTest, ALongWordStandsOnOneSmallerLine) {
  constexpr int kTrucks = 3, kAerospace = 9;
  struct Case {
    int category, set, level;
    const char* name;
  };
  const float line11 = 71.2f * 10 + 64;
  for (const Case& c :
       {Case{kTrucks, 1, 11, "FREIGHTLINER"}, Case{kAerospace, 3, 17, "AGUSTAWESTLAND"}}) {
    SCOPED_TRACE(c.name);
    show_level(c.category, c.set, c.level);
    Quiz& q = quiz();
    ASSERT_EQ(std::string(q.LogosGm_Common_Scrpt->Gm_LogoNamesTxt), c.name);
    const auto x = [&](int k) {
      return app_->screen_centre(*q.BrndNameLetsBkgndGmObj[static_cast<size_t>(k)]).x;
    };
    const auto y = [&](int k) {
      return app_->screen_centre(*q.BrndNameLetsBkgndGmObj[static_cast<size_t>(k)]).y;
    };
    const float scale = q.BrandName->scale.x;
    EXPECT_LT(scale, 1);
    for (int k = 2; k <= q.LengBrndName; ++k) EXPECT_NEAR(y(k), y(1), 1e-3) << k;
    const float left = x(1) - 32 * scale, right = x(q.LengBrndName) + 32 * scale;
    EXPECT_NEAR(left, -right, 1e-2);
    EXPECT_LE(right - left, line11 + 1e-2);
    EXPECT_GT(right - left, line11 - 1);
    app_->inject_key("Escape");
    settle();
  }
  open_level(kCars, 1, 4);
  EXPECT_EQ(quiz().BrandName->scale.x, 1);
}

}  // namespace
