// Sheets stored as bands of rows: a part decodes from the bands that hold its rows and equals
// the same rectangle of the whole sheet; a missing or damaged band leaves the pictures in it
// blank with a warning, and the rest of the sheet shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/media.h"
#include "engine/resources.h"
#include "tests/engine/test_app.h"
#include "tests/engine/webp_fixture.h"

namespace {

namespace fs = std::filesystem;

// The fixture's sheet: three rows of three frames of 8 x 10, so three bands of 10 rows.
constexpr int kW = 24, kH = 30, kFrameW = 8, kBand = 10;

// RGBA noise, so that no two pixels are alike by chance; the middle band is opaque, so its
// file is a WebP without alpha and decodes to another pixel format than the others.
std::vector<std::uint8_t> SheetPixels(unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> px(std::size_t{kW} * kH * 4);
  for (auto& b : px) b = static_cast<std::uint8_t>(rng());
  for (int y = kBand; y < 2 * kBand; ++y)
    for (int x = 0; x < kW; ++x) px[(std::size_t(y) * kW + x) * 4 + 3] = 255;
  return px;
}

// Rows [top, top + rows) of the pixels, their first `width` columns, as a lossless WebP.
std::string EncodeRows(const std::vector<std::uint8_t>& px, int top, int rows, int width = kW) {
  return testing_webp::EncodeLossless(px.data() + std::size_t(top) * kW * 4, width, rows, kW * 4,
                                      true);
}

// The surface's pixels at x, y, w, h as RGBA bytes, whatever its format.
std::vector<std::uint8_t> Rgba(const SDL_Surface* s, int x, int y, int w, int h) {
  std::vector<std::uint8_t> out;
  if (!s) return out;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(s), SDL_PIXELFORMAT_RGBA32, 0);
  if (!c) return out;
  for (int row = y; row < y + h; ++row) {
    const auto* p = static_cast<const std::uint8_t*>(c->pixels) + row * c->pitch + x * 4;
    out.insert(out.end(), p, p + w * 4);
  }
  SDL_FreeSurface(c);
  return out;
}

class SheetBandsTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    px_ = SheetPixels(11);
    write("Whole.webp", EncodeRows(px_, 0, kH));
    write_slicing("Whole");
    for (int b = 0; b < 3; ++b) write(band(b), EncodeRows(px_, b * kBand, kBand));
    write_slicing("Banded");
  }
  static std::string band(int b) { return "Banded.band" + std::to_string(b) + ".webp"; }
  void write(const std::string& name, const std::string& bytes) const {
    ASSERT_FALSE(bytes.empty());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  void write_slicing(const std::string& name) const {
    std::ofstream json(dir_ / (name + ".json"));
    json << "{\"frames\": [";
    for (int i = 0; i < 9; ++i)
      json << (i ? "," : "") << "{\"name\": \"f" << i << "\", \"rect\": [" << (i % 3) * kFrameW
           << ", " << (i / 3) * kBand << ", " << kFrameW << ", " << kBand << "]}";
    json << "]}";
  }
  std::string sheet(const std::string& name) const { return (dir_ / name).string(); }
  // The frame's pixels in a sprite list, or nothing when it has none.
  static std::vector<std::uint8_t> FramePixels(const engine::SpriteList& list, int i) {
    const engine::Sprite& s = list[std::size_t(i)];
    if (!s) return {};
    return Rgba(s.sheet->decoded(), s.x, s.y, s.w, s.h);
  }
  // The frame's pixels cut from the fixture's own.
  std::vector<std::uint8_t> Expected(int i) const {
    std::vector<std::uint8_t> out;
    const int x = (i % 3) * kFrameW, y = (i / 3) * kBand;
    for (int row = y; row < y + kBand; ++row) {
      const auto* p = px_.data() + (std::size_t(row) * kW + x) * 4;
      out.insert(out.end(), p, p + kFrameW * 4);
    }
    return out;
  }
  std::vector<std::uint8_t> px_;
};

// Parts inside one band (the first, the middle, the last), across two bands and all three, at
// odd places, and the whole sheet: each equals that rectangle of the sheet written whole.
TEST_F(SheetBandsTest, APartFromBandsIsThatRectangleOfTheWholeSheet) {
  std::string why;
  const auto whole = engine::read_sheet_picture(sheet("Whole"), &why);
  const auto banded = engine::read_sheet_picture(sheet("Banded"), &why);
  ASSERT_TRUE(whole && banded) << why;
  EXPECT_FALSE(whole->banded);
  EXPECT_TRUE(banded->banded);
  EXPECT_EQ(banded->width, kW);
  EXPECT_EQ(banded->height, kH);
  int w = 0, h = 0;
  EXPECT_TRUE(engine::sheet_size(sheet("Banded"), &w, &h));
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  SDL_Surface* reference = engine::decode_sheet_region(*whole, 0, 0, kW, kH, &why);
  ASSERT_NE(reference, nullptr) << why;
  struct Case {
    const char* what;
    int x, y, w, h;
  } const cases[] = {
      {"first band", 0, 0, 8, 10},          {"middle band", 8, 10, 8, 10},
      {"last band", 16, 20, 8, 10},         {"odd place in a band", 3, 21, 5, 7},
      {"across two bands", 5, 7, 9, 6},     {"across the last two", 0, 10, kW, 20},
      {"all three", 1, 9, 3, 12},           {"the whole sheet", 0, 0, kW, kH},
      {"last row alone", 0, kH - 1, kW, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* part = engine::decode_sheet_region(*banded, c.x, c.y, c.w, c.h, &why);
    ASSERT_NE(part, nullptr) << why;
    EXPECT_EQ(part->w, c.w);
    EXPECT_EQ(part->h, c.h);
    EXPECT_EQ(Rgba(part, 0, 0, c.w, c.h), Rgba(reference, c.x, c.y, c.w, c.h));
    SDL_FreeSurface(part);
  }
  SDL_FreeSurface(reference);
  EXPECT_EQ(engine::decode_sheet_region(*banded, 0, 25, 4, 6, &why), nullptr);
  EXPECT_NE(why.find("outside its 24 x 30 pixels"), std::string::npos) << why;
}

// The loader reads a banded sheet as it reads a whole one: some frames, the whole sheet put
// together, and a part's pixels read again once taken.
TEST_F(SheetBandsTest, TheLoaderGivesABandedSheetsFramesAsTheWholeSheets) {
  engine::Resources& res = app_->resources();
  const std::vector<std::array<int, 2>> asks = {{0, 0}, {4, 4}, {8, 8}, {1, 4}, {2, 7}};
  for (const auto& ask : asks) {
    SCOPED_TRACE(std::to_string(ask[0]) + "," + std::to_string(ask[1]));
    const engine::SpriteList some = res.load_frames(sheet("Banded"), ask);
    ASSERT_EQ(some.size(), 9u);
    for (int i : ask) EXPECT_EQ(FramePixels(some, i), Expected(i)) << i;
  }
  const engine::SpriteList all = res.load_sheet(sheet("Banded"));
  ASSERT_EQ(all.size(), 9u);
  EXPECT_EQ(all[0].sheet->width, kW);
  EXPECT_EQ(all[0].sheet->height, kH);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(FramePixels(all, i), Expected(i)) << i;

  const engine::SpriteList two = res.load_frames(sheet("Banded"), std::array{3, 6});
  ASSERT_TRUE(two[3] && two[6]);
  const engine::SheetPixels& part = *two[3].sheet;
  SDL_Surface* first = two[3].sheet->take_pixels();
  SDL_Surface* again = two[3].sheet->take_pixels();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Rgba(again, 0, 0, part.width, part.height), Rgba(first, 0, 0, part.width, part.height));
  SDL_FreeSurface(first);
  SDL_FreeSurface(again);
}

// A band missing, damaged, cut short or of another width: its pictures are blank with a
// warning that names it, the other bands' pictures show, and nothing is fatal.
TEST_F(SheetBandsTest, AMissingOrDamagedBandLeavesItsPicturesBlankWithAWarning) {
  const std::string middle = EncodeRows(px_, kBand, kBand);
  struct Case {
    const char* what;
    int band;
    std::string bytes;  // empty: the band is removed
    std::vector<int> blank;
    const char* said;
  } const cases[] = {
      {"last band missing", 2, "", {6, 7, 8}, "below row 20 are left blank"},
      {"middle band missing", 1, "", {3, 4, 5, 6, 7, 8}, ".band1.webp is missing"},
      {"middle band cut short",
       1,
       middle.substr(0, middle.size() / 2),
       {3, 4, 5},
       ".band1.webp cannot be used: it cannot be decoded"},
      {"middle band not a picture", 1, std::string(64, 'x'), {3, 4, 5}, "not a PNG or WebP"},
      {"middle band too narrow",
       1,
       EncodeRows(px_, kBand, kBand, 20),
       {3, 4, 5},
       "it is 20 pixels wide, the sheet 24"},
      {"first band damaged",
       0,
       std::string(40, 'y'),
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       "its first band"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case on a copy of the sheet of its own, as the loader keeps what it read.
    const std::string name = "Case" + std::to_string(&c - cases);
    for (int b = 0; b < 3; ++b)
      fs::copy_file(dir_ / band(b), dir_ / (name + ".band" + std::to_string(b) + ".webp"));
    fs::copy_file(dir_ / "Banded.json", dir_ / (name + ".json"));
    const fs::path target = dir_ / (name + ".band" + std::to_string(c.band) + ".webp");
    if (c.bytes.empty())
      fs::remove(target);
    else
      std::ofstream(target, std::ios::binary | std::ios::trunc) << c.bytes;

    engine::Resources& res = app_->resources();
    testing::internal::CaptureStderr();
    std::vector<engine::SpriteList> lists;
    for (int i = 0; i < 9; ++i) lists.push_back(res.load_frames(sheet(name), std::array{i}));
    // The whole sheet asked for as well: blank or cut short, never a crash.
    res.load_sheet(sheet(name));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    for (int i = 0; i < 9; ++i) {
      const bool blank = std::find(c.blank.begin(), c.blank.end(), i) != c.blank.end();
      if (c.blank.size() == 9) {
        EXPECT_TRUE(lists[std::size_t(i)].empty() || !lists[std::size_t(i)][std::size_t(i)]);
        continue;
      }
      ASSERT_EQ(lists[std::size_t(i)].size(), 9u);
      EXPECT_EQ(FramePixels(lists[std::size_t(i)], i),
                blank ? std::vector<std::uint8_t>{} : Expected(i))
          << i;
    }
  }
}

// Picture packs made elsewhere ship whole sheets: without bands, X.webp or X.png is read.
TEST_F(SheetBandsTest, ASheetWithoutBandsStillLoads) {
  engine::Resources& res = app_->resources();
  const engine::SpriteList some = res.load_frames(sheet("Whole"), std::array{5});
  ASSERT_EQ(some.size(), 9u);
  EXPECT_EQ(FramePixels(some, 5), Expected(5));
  std::string why;
  const auto read = engine::read_sheet_picture(sheet("Whole"), &why);
  ASSERT_TRUE(read) << why;
  EXPECT_FALSE(read->banded);
  EXPECT_EQ(read->bands.size(), 1u);
}

}  // namespace
