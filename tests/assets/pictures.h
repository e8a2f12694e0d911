// Reading built pictures in tests: sheets through the engine's loader, pixels of one sprite.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/services.h"
#include "scenes/common/packs.h"

namespace assets_test {

// A loader over a data folder, with no sound device.
class Loader {
 public:
  explicit Loader(const std::string& root)
      : audio_(engine::make_null_audio()), resources_(root, *audio_) {}
  engine::SpriteList sheet(const std::string& path) { return resources_.load_sprites(path); }
  engine::Resources& resources() { return resources_; }

 private:
  std::unique_ptr<engine::Audio> audio_;
  engine::Resources resources_;
};

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

// The pixels of one sprite, rows top to bottom.
struct Picture {
  int w = 0, h = 0;
  std::vector<Pixel> px;
  const Pixel& at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

inline Picture picture(const engine::Sprite& s) {
  Picture p;
  if (!s.sheet || !s.sheet->decoded()) return p;
  const SDL_Surface* surf = s.sheet->decoded();
  p.w = s.w;
  p.h = s.h;
  p.px.resize(std::size_t(s.w) * s.h);
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surf->pixels) + std::size_t(s.y + y) * surf->pitch);
    for (int x = 0; x < s.w; ++x) {
      Pixel& o = p.px[std::size_t(y) * s.w + x];
      const std::uint32_t v = row[s.x + x];
      if (surf->format->format == SDL_PIXELFORMAT_ARGB8888) {
        o = {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), std::uint8_t(v >> 24)};
      } else {
        SDL_GetRGBA(v, surf->format, &o.r, &o.g, &o.b, &o.a);
      }
    }
  }
  return p;
}

// Row y of a sprite as the loader keeps it (32-bit pixels), for fast comparisons.
inline const std::uint32_t* sprite_row(const engine::Sprite& s, int y) {
  const SDL_Surface* surf = s.sheet->decoded();
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surf->pixels) +
                                                std::size_t(s.y + y) * surf->pitch) +
         s.x;
}

// How many pixels of a picture are opaque and close to a colour.
inline int count_near(const Picture& p, Pixel c, int tolerance = 24) {
  int n = 0;
  for (const Pixel& q : p.px) {
    if (q.a > 200 && std::abs(q.r - c.r) <= tolerance && std::abs(q.g - c.g) <= tolerance &&
        std::abs(q.b - c.b) <= tolerance) {
      ++n;
    }
  }
  return n;
}

// The picture packs the build made beside the data (none when it leaves the brand pack out).
inline game::Packs built_packs() {
  std::vector<std::string> problems;
  game::Packs packs = game::Packs::Read({std::string(LOGOQUIZ_DATA_DIR) + "/packs"},
                                        game::GameCategories(), problems);
  for (const std::string& p : problems) ADD_FAILURE() << p;
  return packs;
}

}  // namespace assets_test
