// The sheets' lossless WebP: what the asset tool writes, the game's reader decodes to exactly
// the pixels the tool made, at every effort, and the same pixels always give the same file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/media.h"
#include "image.h"

namespace {

namespace fs = std::filesystem;

// Flat colours with soft edges, as the sheets have, and what shows the faults: transparent
// pixels whose colour is not black (a scaled copy blends it in), every alpha level, and noise
// that no predictor guesses.
assetgen::Image sample(int w, int h) {
  assetgen::Image img(w, h);
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.at(x, y);
      seed = seed * 1664525u + 1013904223u;
      const bool inside = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < w * h / 8;
      p[0] = inside ? 200 : static_cast<std::uint8_t>(x * 7);
      p[1] = inside ? 30 : static_cast<std::uint8_t>(seed >> 24);
      p[2] = static_cast<std::uint8_t>(y * 3);
      p[3] = inside ? 255 : static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : (x * 13 + y) % 256);
    }
  return img;
}

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The picture as the game decodes it, four bytes a pixel in the tool's order (R, G, B, A).
std::vector<std::uint8_t> decoded(const std::string& bytes, int* w, int* h) {
  std::string error;
  SDL_Surface* s = engine::decode_picture(bytes, &error);
  EXPECT_NE(s, nullptr) << error;
  if (!s) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  std::vector<std::uint8_t> out;
  *w = rgba->w;
  *h = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    out.insert(out.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return out;
}

class WebpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("logoquiz-webp-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WebpTest, TheGameDecodesExactlyThePixelsTheToolWrote) {
  struct Case {
    int w, h, effort;
  };
  for (const Case& c :
       {Case{256, 256, 6}, Case{257, 3, 9}, Case{1, 1, 0}, Case{130, 70, 9}, Case{64, 64, 0}}) {
    const assetgen::Image img = sample(c.w, c.h);
    const fs::path file = dir_ / "s.webp";
    assetgen::save_webp(img, file.string(), c.effort);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = decoded(read_bytes(file), &w, &h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_TRUE(px == img.px) << c.w << " x " << c.h << " at effort " << c.effort;
  }
}

TEST_F(WebpTest, AnOpaquePictureStaysOpaqueAndTheSamePixelsGiveTheSameFile) {
  assetgen::Image img = sample(96, 40);
  for (std::size_t i = 3; i < img.px.size(); i += 4) img.px[i] = 255;
  assetgen::save_webp(img, (dir_ / "a.webp").string(), 9);
  assetgen::save_webp(img, (dir_ / "b.webp").string(), 9);
  const std::string a = read_bytes(dir_ / "a.webp");
  EXPECT_EQ(a, read_bytes(dir_ / "b.webp"));
  int w = 0, h = 0;
  EXPECT_TRUE(decoded(a, &w, &h) == img.px);
}

TEST_F(WebpTest, AFileThatCannotBeWrittenIsAnError) {
  EXPECT_THROW(assetgen::save_webp(sample(4, 4), (dir_ / "no" / "such" / "x.webp").string(), 6),
               std::runtime_error);
}

}  // namespace
