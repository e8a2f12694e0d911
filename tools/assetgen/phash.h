// A perceptual hash of a picture, to tell pictures that look alike: the signs of the lowest
// frequencies of a discrete cosine transform of the picture in grey, reduced to 32 x 32.
// Pictures that differ only in hue, by a shift of a few pixels or in small details get hashes
// a few bits apart; pictures of another layout differ in many.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

// Two question pictures of a category whose hashes differ in fewer bits than this look alike.
// (Hashes of two pictures differ in an even number of bits: a coefficient that rises above the
// median pushes another below it.)
constexpr int kMinHashDistance = 8;

// `grey` holds w x h values from 0 (black) to 255 (white), rows top to bottom; transparent
// pixels count as the white of the screen behind them.
inline std::uint64_t perceptual_hash(const std::vector<double>& grey, int w, int h) {
  constexpr int kSide = 32, kLow = 8;
  std::array<double, kSide * kSide> small{};
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int x0 = x * w / kSide, x1 = std::max(x0 + 1, (x + 1) * w / kSide);
      const int y0 = y * h / kSide, y1 = std::max(y0 + 1, (y + 1) * h / kSide);
      double sum = 0;
      for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) sum += grey[std::size_t(yy) * w + xx];
      }
      small[std::size_t(y * kSide + x)] = sum / ((x1 - x0) * (y1 - y0));
    }
  }
  const double pi = std::acos(-1.0);
  std::array<double, kLow * kSide> cosines{};
  for (int u = 0; u < kLow; ++u) {
    for (int x = 0; x < kSide; ++x) {
      cosines[std::size_t(u * kSide + x)] = std::cos((2 * x + 1) * u * pi / (2 * kSide));
    }
  }
  std::array<double, kLow * kLow> dct{};
  for (int v = 0; v < kLow; ++v) {
    for (int u = 0; u < kLow; ++u) {
      double sum = 0;
      for (int y = 0; y < kSide; ++y) {
        double row = 0;
        for (int x = 0; x < kSide; ++x) {
          row += small[std::size_t(y * kSide + x)] * cosines[std::size_t(u * kSide + x)];
        }
        sum += row * cosines[std::size_t(v * kSide + y)];
      }
      dct[std::size_t(v * kLow + u)] = sum;
    }
  }
  // The mean (the first coefficient) says only how light the picture is: left out of the median.
  std::vector<double> rest(dct.begin() + 1, dct.end());
  std::nth_element(rest.begin(), rest.begin() + long(rest.size() / 2), rest.end());
  const double median = rest[rest.size() / 2];
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < dct.size(); ++i) {
    if (dct[i] > median) bits |= std::uint64_t(1) << i;
  }
  return bits;
}

inline int hash_distance(std::uint64_t a, std::uint64_t b) {
  return std::popcount(a ^ b);
}

// Hashes kept so that the nearest of them is found among a few near candidates instead of all:
// the 64 bits are cut into six parts, and each part's value leads to the hashes that share it or
// differ from it in one bit. Two hashes fewer than kCap bits apart are that close in one part at
// least, since six parts two bits apart or more add up to kCap.
class NearestHashes {
  static constexpr int kParts = 6;

 public:
  static constexpr int kCap = 2 * kParts;

  NearestHashes() {
    for (int p = 0; p < kParts; ++p) tables_[std::size_t(p)].resize(std::size_t(1) << width(p));
  }
  // Adds a hash under an id that a search can leave out.
  void add(std::uint64_t hash, std::size_t id) {
    const auto at = std::uint32_t(hashes_.size());
    hashes_.push_back(hash);
    ids_.push_back(id);
    for (int p = 0; p < kParts; ++p) tables_[std::size_t(p)][part(hash, p)].push_back(at);
  }
  // The distance to the nearest hash added, but those of id `skip`, or kCap when none is nearer.
  int nearest(std::uint64_t hash, std::size_t skip = std::size_t(-1)) const {
    int best = kCap;
    for (int p = 0; p < kParts; ++p) {
      const std::uint32_t own = part(hash, p);
      const auto& table = tables_[std::size_t(p)];
      for (int flip = -1; flip < width(p); ++flip) {
        const std::uint32_t key = flip < 0 ? own : own ^ (std::uint32_t(1) << flip);
        for (std::uint32_t at : table[key]) {
          if (ids_[at] != skip) best = std::min(best, hash_distance(hash, hashes_[at]));
        }
      }
    }
    return best;
  }

 private:
  // Parts of 11, 11, 11, 11, 10 and 10 bits.
  static constexpr int width(int p) { return p < 4 ? 11 : 10; }
  static constexpr int offset(int p) { return p < 4 ? 11 * p : 44 + 10 * (p - 4); }
  static std::uint32_t part(std::uint64_t hash, int p) {
    return std::uint32_t(hash >> offset(p)) & ((std::uint32_t(1) << width(p)) - 1);
  }

  std::vector<std::uint64_t> hashes_;
  std::vector<std::size_t> ids_;
  std::array<std::vector<std::vector<std::uint32_t>>, kParts> tables_;
};

// The grey of straight RGBA pixels over white.
inline double grey_over_white(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
  return 255.0 + (luma - 255.0) * a / 255.0;
}

}  // namespace assetgen
