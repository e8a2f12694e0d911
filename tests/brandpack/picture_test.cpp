// Making pack pictures: the background fix, splitting off the name, masks and the upscale limit.
#include "picture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using assetgen::Image;

namespace {

void fill(Image& img, int x0, int y0, int x1, int y1, assetgen::Rgba c) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::uint8_t* p = img.at(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
}

const assetgen::Rgba kWhite{255, 255, 255, 255}, kRed{200, 20, 20, 255};

// A source picture written to a scratch folder, and a recipe that uses it.
struct Fixture {
  // A folder of each test's own: the tests run side by side.
  fs::path dir =
      fs::path(testing::TempDir()) /
      ("brandpack-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  brandpack::Recipe recipe;
  explicit Fixture(const Image& img) {
    fs::create_directories(dir / "c");
    assetgen::save_png(img, (dir / "c" / "a.png").string());
    recipe.answer.source = recipe.question.source = "c/a.png";
  }
  brandpack::Made make(const brandpack::Picture& pic) {
    return brandpack::make_picture(recipe, pic, dir.string());
  }
};

TEST(BrandPackPicture, BackgroundGoesOnlyWhereItTouchesTheEdge) {
  // White ground, a red ring, white inside the ring.
  Image img(40, 40);
  fill(img, 0, 0, 40, 40, kWhite);
  fill(img, 10, 10, 30, 30, kRed);
  fill(img, 15, 15, 25, 25, kWhite);
  brandpack::clear_background(img, {});
  EXPECT_EQ(img.at(2, 2)[3], 0);
  EXPECT_EQ(img.at(20, 20)[3], 255) << "the white inside the badge stays";
  EXPECT_EQ(img.at(12, 12)[3], 255);
  EXPECT_EQ(img.at(12, 12)[0], 200);
}

TEST(BrandPackPicture, BackgroundIsTakenOutOfTheSoftEdge) {
  Image img(20, 20);
  fill(img, 0, 0, 20, 20, kWhite);
  fill(img, 5, 5, 15, 15, {0, 0, 0, 255});
  fill(img, 4, 5, 5, 15, {128, 128, 128, 255});  // half black, half white
  brandpack::clear_background(img, {"#ffffff", 20});
  const std::uint8_t* p = img.at(4, 8);
  EXPECT_NEAR(p[3], 127, 2);
  EXPECT_LE(p[0], 2) << "the edge keeps the logo's colour, not a grey fringe";
}

TEST(BrandPackPicture, SplitKeepsTheChosenPartOfTheInk) {
  // An emblem (red) above a name (black), 6 empty rows between them.
  Image img(60, 60);
  fill(img, 20, 0, 40, 30, kRed);
  fill(img, 5, 36, 55, 46, {0, 0, 0, 255});
  Fixture f(img);
  struct Case {
    int part;
    std::uint8_t red;
  } cases[] = {{0, 200}, {1, 0}, {-1, 0}, {-2, 200}};
  for (const Case& c : cases) {
    brandpack::Picture pic = f.recipe.question;
    pic.split = "rows";
    pic.part = c.part;
    const brandpack::Made m = f.make(pic);
    EXPECT_EQ(m.image.at(128, 128)[0], c.red) << "part " << c.part;
    EXPECT_EQ(m.image.at(128, 128)[3], 255) << "part " << c.part;
  }
  brandpack::Picture none = f.recipe.question;
  none.split = "rows";
  none.part = 2;
  EXPECT_THROW(f.make(none), std::runtime_error);
}

TEST(BrandPackPicture, UpperKeepsTheTopOfTheInk) {
  Image img(100, 40);
  fill(img, 0, 0, 100, 20, kRed);
  fill(img, 0, 20, 100, 40, {0, 0, 0, 255});
  Fixture f(img);
  brandpack::Picture pic = f.recipe.question;
  pic.upper = 0.5;
  const brandpack::Made m = f.make(pic);
  for (int y = 0; y < brandpack::kPicture; ++y) {
    const std::uint8_t* p = m.image.at(128, y);
    if (p[3] == 255) {
      EXPECT_EQ(p[0], 200) << "row " << y;
    }
  }
}

TEST(BrandPackPicture, MasksPaintInTheSourcesPixelsBeforeTheCrop) {
  Image img(100, 100);
  fill(img, 0, 0, 100, 100, kRed);
  Fixture f(img);
  brandpack::Picture pic = f.recipe.question;
  brandpack::Shape s;
  s.box = {0, 0, 50, 100};
  s.fill = "#0000ff";
  pic.masks = {s};
  pic.crop = std::array<int, 4>{40, 0, 20, 100};
  const brandpack::Made m = f.make(pic);
  // 20 x 100 drawn at the limit, 1.25x: 25 x 125, centred; its left half blue, its right half
  // red.
  EXPECT_EQ(m.image.at(128 - 8, 128)[2], 255);
  EXPECT_EQ(m.image.at(128 + 8, 128)[0], 200);
  pic.crop = std::array<int, 4>{90, 0, 20, 100};
  EXPECT_THROW(f.make(pic), std::runtime_error) << "a crop outside the picture";
}

TEST(BrandPackPicture, AShadedMaskRunsBetweenItsColoursAlongItsLine) {
  // A glossy badge: the cover goes from black to white between x = 40 and x = 60, and keeps
  // its end colours beyond them.
  Image img(100, 100);
  fill(img, 0, 0, 100, 100, kRed);
  brandpack::Shape s;
  s.box = {0, 0, 100, 50};
  s.fill = "#000000";
  s.fill_to = "#ffffff";
  s.along = {40, 0, 60, 0};
  brandpack::paint_shapes(img, {s});
  EXPECT_EQ(img.at(10, 20)[0], 0);
  EXPECT_EQ(img.at(10, 20)[1], 0);
  EXPECT_NEAR(img.at(50, 20)[1], 128, 16);
  EXPECT_EQ(img.at(90, 20)[1], 255);
  EXPECT_GT(img.at(55, 20)[1], img.at(45, 20)[1]);
  EXPECT_EQ(img.at(50, 70)[0], 200) << "below the mask the badge is untouched";
  EXPECT_EQ(img.at(50, 70)[1], 20);
}

TEST(BrandPackPicture, SmallSourcesAreNeverEnlargedMoreThanTheLimit) {
  struct Case {
    int w, h;
    double scale;
  } cases[] = {{20, 10, brandpack::kMaxUpscale},
               {480, 240, 0.5},
               {160, 160, brandpack::kMaxUpscale},
               {240, 120, 1.0}};
  for (const Case& c : cases) {
    Image img(c.w, c.h);
    fill(img, 0, 0, c.w, c.h, kRed);
    Fixture f(img);
    const brandpack::Made m = f.make(f.recipe.answer);
    EXPECT_NEAR(m.scale, c.scale, 1e-9) << c.w << " x " << c.h;
    EXPECT_LE(m.scale, brandpack::kMaxUpscale);
    EXPECT_EQ(m.image.w, brandpack::kPicture);
    const assetgen::Box ink = assetgen::opaque_bounds(m.image);
    EXPECT_LE(ink.w, int(c.w * brandpack::kMaxUpscale)) << c.w << " x " << c.h;
  }
}

}  // namespace
