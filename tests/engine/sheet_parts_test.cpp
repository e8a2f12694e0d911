// Parts of a sheet decoded alone: the same pixels, in the same format, as the same rectangle
// cut from the whole picture; a part outside the picture or a damaged file refused with its
// reason; the loader's sprites of some frames of a sheet, and nothing else decoded.
#include <SDL.h>
#include <SDL_image.h>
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

// A picture of noise, so that no two pixels are alike by chance; with alpha, the alpha varies
// too (and the colour under a clear pixel is kept: the sheets are written so).
std::vector<std::uint8_t> Noise(int w, int h, bool alpha, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * (alpha ? 4 : 3)));
  for (auto& b : px) b = static_cast<std::uint8_t>(rng());
  return px;
}

std::string EncodeWebp(int w, int h, bool alpha, unsigned seed) {
  const std::vector<std::uint8_t> px = Noise(w, h, alpha, seed);
  return testing_webp::EncodeLossless(px.data(), w, h, w * (alpha ? 4 : 3), alpha);
}

std::string EncodePng(int w, int h, bool alpha, unsigned seed) {
  std::vector<std::uint8_t> px = Noise(w, h, alpha, seed);
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, alpha ? 32 : 24, w * (alpha ? 4 : 3),
                                         alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  std::string bytes;
  if (!s) return bytes;
  SDL_RWops* rw = SDL_RWFromFile((fs::temp_directory_path() / "logoquiz-part.png").c_str(), "wb");
  if (rw && IMG_SavePNG_RW(s, rw, 1) == 0) {
    std::ifstream in(fs::temp_directory_path() / "logoquiz-part.png", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  SDL_FreeSurface(s);
  fs::remove(fs::temp_directory_path() / "logoquiz-part.png");
  return bytes;
}

// Whether `part` holds exactly the pixels of `whole` at x, y, in the same pixel format.
::testing::AssertionResult SameAsCut(const SDL_Surface* whole, const SDL_Surface* part, int x,
                                     int y) {
  if (!whole || !part) return ::testing::AssertionFailure() << "no picture";
  if (part->format->format != whole->format->format)
    return ::testing::AssertionFailure()
           << SDL_GetPixelFormatName(part->format->format) << " instead of "
           << SDL_GetPixelFormatName(whole->format->format);
  const int bpp = whole->format->BytesPerPixel;
  for (int row = 0; row < part->h; ++row)
    if (std::memcmp(
            static_cast<const std::uint8_t*>(part->pixels) + row * part->pitch,
            static_cast<const std::uint8_t*>(whole->pixels) + (y + row) * whole->pitch + x * bpp,
            static_cast<std::size_t>(part->w * bpp)) != 0)
      return ::testing::AssertionFailure() << "row " << row << " differs";
  return ::testing::AssertionSuccess();
}

// The picture as SDL_image decodes it, in the format the game keeps: four bytes a pixel with
// alpha as it comes, anything else converted to ARGB8888.
SDL_Surface* Reference(const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* raw = IMG_Load_RW(rw, 1);
  if (!raw) return nullptr;
  if (SDL_ISPIXELFORMAT_ALPHA(raw->format->format) && raw->format->BytesPerPixel == 4) return raw;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return s;
}

struct Rect {
  int x, y, w, h;
};

// Every kind of sheet the game reads, and parts at its corners, at odd places, one pixel, the
// whole: each is the same rectangle of SDL_image's decode, and so is the game's whole decode.
TEST(PictureRegionTest, APartIsThatRectangleOfTheWholePicture) {
  constexpr int kW = 37, kH = 23;
  struct Kind {
    const char* name;
    std::string bytes;
  };
  const Kind kinds[] = {{"WebP with alpha", EncodeWebp(kW, kH, true, 1)},
                        {"opaque WebP", EncodeWebp(kW, kH, false, 2)},
                        {"PNG with alpha", EncodePng(kW, kH, true, 3)},
                        {"opaque PNG", EncodePng(kW, kH, false, 4)}};
  const Rect rects[] = {{0, 0, kW, kH},     {0, 0, 1, 1},   {kW - 1, kH - 1, 1, 1},
                        {3, 5, 7, 9},       {1, 1, 2, 2},   {0, kH - 1, kW, 1},
                        {kW - 3, 0, 3, kH}, {10, 4, 16, 16}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    ASSERT_FALSE(kind.bytes.empty());
    std::string why;
    SDL_Surface* whole = Reference(kind.bytes);
    ASSERT_NE(whole, nullptr) << IMG_GetError();
    SDL_Surface* game = engine::decode_picture(kind.bytes, &why);
    ASSERT_NE(game, nullptr) << why;
    EXPECT_TRUE(SameAsCut(whole, game, 0, 0));
    SDL_FreeSurface(game);
    for (const Rect& r : rects) {
      SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) +
                   "x" + std::to_string(r.h));
      SDL_Surface* part = engine::decode_picture_region(kind.bytes, r.x, r.y, r.w, r.h, &why);
      ASSERT_NE(part, nullptr) << why;
      EXPECT_EQ(part->w, r.w);
      EXPECT_EQ(part->h, r.h);
      EXPECT_TRUE(SameAsCut(whole, part, r.x, r.y));
      SDL_FreeSurface(part);
    }
    SDL_FreeSurface(whole);
  }
}

TEST(PictureRegionTest, APartOutsideThePictureOrADamagedPictureIsRefusedWithItsReason) {
  const std::string webp = EncodeWebp(20, 10, true, 5);
  struct Case {
    const char* what;
    std::string bytes;
    Rect r;
    const char* reason;
  };
  const Case cases[] = {
      {"past the right edge", webp, {15, 0, 6, 4}, "outside its 20 x 10 pixels"},
      {"past the bottom", webp, {0, 8, 4, 3}, "outside its 20 x 10 pixels"},
      {"before the top", webp, {0, -1, 4, 4}, "outside"},
      {"no pixels", webp, {2, 2, 0, 3}, "outside"},
      {"cut short", webp.substr(0, webp.size() / 2), {0, 0, 4, 4}, "damaged or cut short"},
      {"not a picture", std::string(64, 'x'), {0, 0, 1, 1}, "not a PNG or WebP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_EQ(engine::decode_picture_region(c.bytes, c.r.x, c.r.y, c.r.w, c.r.h, &why), nullptr);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

// A sheet of six frames of 12 x 10 in three columns, with its slicing file, in a folder of
// the test's own.
class SheetPartsTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    write_sheet("S", EncodeWebp(36, 20, true, 6), ".webp");
  }
  void write_sheet(const std::string& name, const std::string& picture, const char* ext) {
    std::ofstream(dir_ / (name + ext), std::ios::binary) << picture;
    std::ofstream json(dir_ / (name + ".json"));
    json << "{\"frames\": [";
    for (int i = 0; i < 6; ++i)
      json << (i ? "," : "") << "{\"name\": \"" << name << i << "\", \"rect\": [" << (i % 3) * 12
           << ", " << (i / 3) * 10 << ", 12, 10]}";
    json << "]}";
  }
  std::string sheet(const std::string& name) const { return (dir_ / name).string(); }
};

TEST_F(SheetPartsTest, OnlyTheFramesAskedForHaveTheirPicturesDecodedTogether) {
  engine::Resources& res = app_->resources();
  const engine::SpriteList whole = res.load_sheet(sheet("S"));
  ASSERT_EQ(whole.size(), 6u);
  const SDL_Surface* all = whole[0].sheet->decoded();
  ASSERT_NE(all, nullptr);

  const engine::SpriteList some = res.load_frames(sheet("S"), std::array{4, 2});
  ASSERT_EQ(some.size(), 6u) << "the list is the sheet's";
  for (int i = 0; i < 6; ++i) {
    const engine::Sprite& s = some[static_cast<std::size_t>(i)];
    EXPECT_EQ(s.name, "S" + std::to_string(i));
    EXPECT_EQ(static_cast<bool>(s), i == 2 || i == 4) << i;
  }
  // Frames 2 and 4 lie in columns 2 and 1 of rows 0 and 1: the part is their rectangle.
  const engine::SheetPixels& part = *some[2].sheet;
  EXPECT_EQ(some[4].sheet.get(), &part);
  EXPECT_TRUE(part.part);
  EXPECT_EQ(part.left, 12);
  EXPECT_EQ(part.top, 0);
  EXPECT_EQ(part.width, 24);
  EXPECT_EQ(part.height, 20);
  for (int i : {2, 4}) {
    const engine::Sprite& s = some[static_cast<std::size_t>(i)];
    const engine::Sprite& w = whole[static_cast<std::size_t>(i)];
    EXPECT_EQ(part.left + s.x, w.x);
    EXPECT_EQ(part.top + s.y, w.y);
    EXPECT_EQ(s.w, w.w);
    EXPECT_EQ(s.h, w.h);
  }
  EXPECT_TRUE(SameAsCut(all, part.decoded(), part.left, part.top));

  // Asked again, the same part is handed out; its pixels, once taken, are read again the same.
  EXPECT_EQ(res.load_frames(sheet("S"), std::array{2, 4})[2].sheet.get(), &part);
  SDL_Surface* first = some[2].sheet->take_pixels();
  SDL_Surface* again = some[2].sheet->take_pixels();
  EXPECT_TRUE(SameAsCut(all, again, part.left, part.top));
  SDL_FreeSurface(first);
  SDL_FreeSurface(again);
}

TEST_F(SheetPartsTest, APngSheetGivesTheSamePartsAsItsWholeDecode) {
  write_sheet("P", EncodePng(36, 20, false, 7), ".png");
  engine::Resources& res = app_->resources();
  const engine::SpriteList whole = res.load_sheet(sheet("P"));
  ASSERT_EQ(whole.size(), 6u);
  const engine::SpriteList last = res.load_frames(sheet("P"), std::array{5});
  ASSERT_TRUE(last[5]);
  EXPECT_EQ(last[5].sheet->left, 24);
  EXPECT_EQ(last[5].sheet->top, 10);
  EXPECT_TRUE(SameAsCut(whole[0].sheet->decoded(), last[5].sheet->decoded(), 24, 10));
}

TEST_F(SheetPartsTest, PartsReadAheadAreReadyAndAreTheOnesLoaded) {
  engine::Resources& res = app_->resources();
  EXPECT_FALSE(res.ready_frames(sheet("S"), std::array{1}));
  res.prefetch_frames(sheet("S"), std::array{1});
  for (int i = 0; i < 400 && !res.ready_frames(sheet("S"), std::array{1}); ++i) SDL_Delay(5);
  ASSERT_TRUE(res.ready_frames(sheet("S"), std::array{1}));
  EXPECT_FALSE(res.ready(sheet("S"))) << "the sheet itself is not decoded";
  const engine::SpriteList one = res.load_frames(sheet("S"), std::array{1});
  ASSERT_TRUE(one[1]);
  EXPECT_EQ(one[1].sheet->width, 12);
  EXPECT_EQ(one[1].sheet->height, 10);
}

// A damaged sheet leaves its pictures blank with one warning that names the file and the
// fault; a missing one gives no sprites.
TEST_F(SheetPartsTest, ADamagedOrMissingSheetLeavesItsPicturesBlank) {
  const std::string good = EncodeWebp(36, 20, true, 8);
  write_sheet("D", good.substr(0, good.size() * 2 / 3), ".webp");
  engine::Resources& res = app_->resources();
  testing::internal::CaptureStderr();
  const engine::SpriteList first = res.load_frames(sheet("D"), std::array{0});
  const engine::SpriteList second = res.load_frames(sheet("D"), std::array{1});
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(first.size(), 6u);
  EXPECT_FALSE(first[0]);
  EXPECT_FALSE(second[1]);
  EXPECT_NE(said.find("D.webp is left blank: it cannot be decoded"), std::string::npos) << said;
  EXPECT_EQ(said.find("left blank"), said.rfind("left blank")) << "said once: " << said;

  testing::internal::CaptureStderr();
  EXPECT_TRUE(res.load_frames(sheet("Missing"), std::array{0}).empty());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no sprites under"), std::string::npos);
}

}  // namespace

// A sheet of eight level-sized pictures (256 x 256) in two rows of four, with its slicing file.
class LooseSheetPartsTest : public testing_support::HeadlessTest {
 protected:
  static constexpr int kSide = 256;
  void SetUp() override {
    HeadlessTest::SetUp();
    const int w = 4 * kSide, h = 2 * kSide;
    // Four bytes a pixel once decoded, as the game's pictures with their clear corners.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
        p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y);
        p[2] = static_cast<std::uint8_t>((x / kSide) * 40 + (y / kSide) * 160);
        p[3] = static_cast<std::uint8_t>(x + y);
      }
    std::ofstream(dir_ / "L.webp", std::ios::binary)
        << testing_webp::EncodeLossless(px.data(), w, h, w * 4, true);
    std::ofstream json(dir_ / "L.json");
    json << "{\"frames\": [";
    for (int i = 0; i < 8; ++i)
      json << (i ? "," : "") << "{\"name\": \"L" << i << "\", \"rect\": [" << (i % 4) * kSide
           << ", " << (i / 4) * kSide << ", " << kSide << ", " << kSide << "]}";
    json << "]}";
  }
  std::string sheet() const { return (dir_ / "L").string(); }
  bool ready(int frame) { return app_->resources().ready_frames(sheet(), std::array{frame}); }
  void load_and_let_go(int frame) {
    ASSERT_TRUE(
        app_->resources().load_frames(sheet(), std::array{frame})[static_cast<std::size_t>(frame)]);
  }
};

// Pictures shown and let go (levels stepped past) stay only for a step or two back, while
// pictures read ahead and not shown yet stay until they are asked for, however many pictures
// are let go meanwhile.
TEST_F(LooseSheetPartsTest, PartsLetGoStayForAStepBackAndPartsReadAheadUntilAskedFor) {
  engine::Resources& res = app_->resources();
  for (int f = 0; f < 6; ++f) load_and_let_go(f);
  for (int f : {2, 3, 4, 5}) EXPECT_TRUE(ready(f)) << "a megabyte of the last let go: " << f;
  EXPECT_FALSE(ready(0)) << "let go longer ago";

  // One read ahead in the background, one readied for drawing on a screen still to come.
  res.prefetch_frames(sheet(), std::array{6});
  ASSERT_TRUE(res.load_frames(sheet(), std::array{7}, true)[7]);
  for (int i = 0; i < 400 && !ready(6); ++i) SDL_Delay(5);
  ASSERT_TRUE(ready(6) && ready(7));
  for (int f = 0; f < 6; ++f) load_and_let_go(f);
  EXPECT_TRUE(ready(6) && ready(7)) << "read ahead, not asked for yet";
  EXPECT_FALSE(ready(0));

  // Once asked for and let go, a part read ahead is one let go like the others.
  load_and_let_go(6);
  load_and_let_go(7);
  for (int f = 0; f < 6; ++f) load_and_let_go(f);
  EXPECT_FALSE(ready(6));
  EXPECT_FALSE(ready(7));
  EXPECT_TRUE(ready(5));
}

// Parts read ahead for a screen that will not come after all are let go at once; a part asked
// for since, or held by a sprite, stays.
TEST_F(LooseSheetPartsTest, PartsReadAheadForAScreenThatDoesNotComeAreLetGo) {
  engine::Resources& res = app_->resources();
  for (int f : {0, 1}) res.prefetch_frames(sheet(), std::array{f});
  for (int i = 0; i < 400 && !(ready(0) && ready(1)); ++i) SDL_Delay(5);
  ASSERT_TRUE(ready(0) && ready(1));
  const engine::SpriteList held = res.load_frames(sheet(), std::array{1});
  for (int f : {0, 1}) res.let_go_ahead(sheet(), std::array{f});
  EXPECT_FALSE(ready(0));
  EXPECT_TRUE(ready(1)) << "asked for and held";
  res.let_go_ahead(sheet(), std::array{5});  // nothing read ahead there: nothing happens
  EXPECT_TRUE(ready(1));
}
