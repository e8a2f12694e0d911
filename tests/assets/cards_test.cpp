// The question pictures as a player meets them: no two of a category look alike, and none
// shows text of the brand's name. Also the perceptual hash that tells "alike" on small fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "pictures.h"
#include "tools/assetgen/phash.h"

namespace {

using assets_test::Loader;
using assets_test::picture;
using assets_test::Picture;
using assets_test::Pixel;

constexpr int kPerSheet = 60;
const std::string kContact = std::string(LOGOQUIZ_DATA_DIR) + "/../contact";

std::uint64_t hash_of(const Picture& p) {
  std::vector<double> grey(p.px.size());
  for (std::size_t i = 0; i < grey.size(); ++i) {
    const Pixel& q = p.px[i];
    grey[i] = assetgen::grey_over_white(q.r, q.g, q.b, q.a);
  }
  return assetgen::perceptual_hash(grey, p.w, p.h);
}

// A picture the size of a logo picture: a card with a disc and a bar on it above a name's mask.
Picture fixture(Pixel ground, Pixel ink, int disc_x, int bar_y, int shift = 0) {
  constexpr int kSide = 256;
  const Pixel mask{224, 228, 235, 255};
  Picture p{kSide, kSide, std::vector<Pixel>(kSide * kSide, Pixel{0, 0, 0, 0})};
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const int sx = x - shift, sy = y - shift;
      Pixel c{0, 0, 0, 0};
      if (sx >= 28 && sx < 228 && sy >= 12 && sy < 168) c = ground;
      if ((sx - disc_x) * (sx - disc_x) + (sy - 80) * (sy - 80) < 40 * 40) c = ink;
      if (sx >= 60 && sx < 196 && sy >= bar_y && sy < bar_y + 14) c = ink;
      if (x >= 70 && x < 186 && y >= 190 && y < 226) c = mask;
      p.px[std::size_t(y) * p.w + x] = c;
    }
  }
  return p;
}

// The threshold is set so that pictures that differ only in colour, by a shift of a pixel or in
// a small detail count as alike, and a picture of another arrangement does not.
TEST(PerceptualHash, TellsLookalikesFromOtherArrangements) {
  const Pixel red{200, 30, 40, 255}, white{255, 255, 255, 255}, navy{20, 30, 90, 255};
  const std::uint64_t base = hash_of(fixture(red, white, 90, 140));
  struct Case {
    const char* what;
    Picture picture;
    bool alike;
  };
  const Case cases[] = {
      {"the same in other colours", fixture(navy, white, 90, 140), true},
      {"shifted by a pixel", fixture(red, white, 90, 140, 1), true},
      {"the bar four pixels lower", fixture(red, white, 90, 144), true},
      {"the disc on the other side", fixture(red, white, 166, 140), false},
      {"light shapes and dark ones swapped", fixture(white, red, 90, 140), false},
  };
  for (const Case& c : cases) {
    const int d = assetgen::hash_distance(base, hash_of(c.picture));
    if (c.alike) {
      EXPECT_LT(d, assetgen::kMinHashDistance) << c.what;
    } else {
      EXPECT_GE(d, assetgen::kMinHashDistance) << c.what;
    }
  }
}

// The index of hashes gives what a search through all of them gives, up to its cap: for hashes
// that crowd near one another as a category's cards do, and for a neighbour at every distance
// around the cap, its bits spread over the parts or all in one.
TEST(NearestHashes, FindsWhatASearchThroughAllFinds) {
  using assetgen::hash_distance;
  using assetgen::NearestHashes;
  std::mt19937_64 random(7);
  // `h` with `bits` of its bits flipped, picked at random.
  const auto flipped = [&](std::uint64_t h, int bits) {
    std::vector<int> at(64);
    std::iota(at.begin(), at.end(), 0);
    std::shuffle(at.begin(), at.end(), random);
    for (int b = 0; b < bits; ++b) h ^= std::uint64_t(1) << at[std::size_t(b)];
    return h;
  };
  NearestHashes index;
  std::vector<std::uint64_t> all;
  const std::uint64_t centre = random();
  for (std::size_t id = 0; id < 3000; ++id) {
    const std::uint64_t h = id % 2 ? random() : flipped(centre, 6 + int(random() % 20));
    index.add(h, id);
    all.push_back(h);
  }
  const auto searched = [&](std::uint64_t q, std::size_t skip) {
    int best = NearestHashes::kCap;
    for (std::size_t id = 0; id < all.size(); ++id)
      if (id != skip) best = std::min(best, hash_distance(q, all[id]));
    return best;
  };
  for (int trial = 0; trial < 400; ++trial) {
    const std::uint64_t q = trial % 2 ? random() : flipped(centre, int(random() % 30));
    EXPECT_EQ(index.nearest(q), searched(q, std::size_t(-1))) << "trial " << trial;
  }
  // A lone neighbour at each distance, its bits in the lowest part (all in one) or spread.
  for (int d = 0; d <= NearestHashes::kCap + 2; ++d) {
    NearestHashes one;
    const std::uint64_t base = 0x5a5a5a5a5a5a5a5a;
    one.add(base ^ ((std::uint64_t(1) << d) - 1), 0);
    std::uint64_t spread = base;
    for (int b = 0; b < d; ++b) spread ^= std::uint64_t(1) << ((b * 11 + b / 6) % 64);
    one.add(spread, 1);
    const int want = std::min(d, NearestHashes::kCap);
    EXPECT_EQ(one.nearest(base), want) << d << " bits";
    EXPECT_EQ(one.nearest(base, 0), std::min(hash_distance(base, spread), NearestHashes::kCap))
        << d << " bits, the first left out";
  }
}

// A hash under the id left out is not its own nearest; one under another id is.
TEST(NearestHashes, LeavesOutTheIdAsked) {
  assetgen::NearestHashes index;
  index.add(0xF0F0F0F0F0F0F0F0, 4);
  index.add(0xF0F0F0F0F0F0F0F3, 9);
  EXPECT_EQ(index.nearest(0xF0F0F0F0F0F0F0F0), 0);
  EXPECT_EQ(index.nearest(0xF0F0F0F0F0F0F0F0, 4), 2);
  EXPECT_EQ(index.nearest(0xF0F0F0F0F0F0F0F0, 9), 0);
  EXPECT_EQ(assetgen::NearestHashes().nearest(0), assetgen::NearestHashes::kCap);
}

class QuestionPictures : public ::testing::Test {
 protected:
  Loader loader{LOGOQUIZ_DATA_DIR};
  LogosGm_Common_Scrpt cat;
};

// Every pair of question pictures of a category is at least the threshold apart, as a player
// meets them: the game's own pictures alone, and with the brand pack built beside them (its
// picture where it covers a level, the game's elsewhere).
TEST_F(QuestionPictures, NoTwoOfACategoryLookAlike) {
  const game::Packs pack = assets_test::built_packs();
  cat.Read_ShareTxtAndRateLink();
  for (int c = 1; c <= cat.Num_of_LogoGms; ++c) {
    cat.Read_Game_LogosPicName(c);
    cat.Read_NumOfLvlsInGm(c);
    const std::string pic(cat.LogoGmLogosPicName);
    for (const bool with_pack : {false, true}) {
      std::vector<std::uint64_t> hashes;
      for (int n = 1; n <= (cat.NumOfGmLevels + kPerSheet - 1) / kPerSheet; ++n) {
        const auto sheet = with_pack ? pack.LoadSheet(loader.resources(), pic,
                                                      game::Packs::Kind::kQuestion, n, false)
                                     : loader.sheet(pic + "LogoQstn" + std::to_string(n));
        for (const auto& s : sheet) hashes.push_back(hash_of(picture(s)));
      }
      ASSERT_EQ(int(hashes.size()), cat.NumOfGmLevels) << pic;
      for (std::size_t i = 0; i < hashes.size(); ++i) {
        for (std::size_t j = i + 1; j < hashes.size(); ++j) {
          EXPECT_GE(assetgen::hash_distance(hashes[i], hashes[j]), assetgen::kMinHashDistance)
              << pic << (with_pack ? " with the pack" : "") << " levels " << i + 1 << " and "
              << j + 1 << " look alike";
        }
      }
    }
  }
}

// The tool reports every text it sets on a question picture's art, the game's and the pack's:
// only years, and never a year with a digit of the name; no letter at all.
TEST_F(QuestionPictures, ShowNoTextOfTheName) {
  cat.Read_ShareTxtAndRateLink();
  for (int c = 1; c <= cat.Num_of_LogoGms; ++c) {
    cat.Read_Game_LogosPicName(c);
    cat.Read_NumOfLvlsInGm(c);
    const std::string pic(cat.LogoGmLogosPicName);
    std::ifstream in(kContact + "/" + pic + ".json");
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_array()) << pic;
    ASSERT_EQ(int(report.size()), cat.NumOfGmLevels) << pic;
    for (int level = 1; level <= cat.NumOfGmLevels; ++level) {
      cat.Read_LogosGmInfo(c, level);
      const std::string name(cat.Gm_LogoNamesTxt);
      const auto& entry = report[std::size_t(level - 1)];
      ASSERT_EQ(entry.at("name").get<std::string>(), name) << pic << " level " << level;
      auto texts = entry.at("question_text");
      for (const auto& t : entry.value("pack_question_text", nlohmann::json::array()))
        texts.push_back(t);
      for (const auto& t : texts) {
        const std::string text = t.get<std::string>();
        EXPECT_TRUE(
            !text.empty() &&
            std::all_of(text.begin(), text.end(),
                        [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
            << pic << " level " << level << " shows \"" << text << "\"";
        for (char ch : text) {
          EXPECT_EQ(name.find(ch), std::string::npos)
              << pic << " level " << level << " shows the name's digit " << ch;
        }
      }
    }
  }
}

// The vendored card art covers the facts: every country has its flag and every product its
// silhouette (a new country in the facts needs tools/card_art_subset.mjs run again).
TEST(CardArt, CoversEveryCountryAndProductOfTheFacts) {
  const std::filesystem::path root(LOGOQUIZ_SOURCE_DIR);
  std::ifstream sin(root / "assets/cards/silhouettes.json");
  const auto silhouettes = nlohmann::json::parse(sin, nullptr, false);
  ASSERT_TRUE(silhouettes.is_object());
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(root / "catalogue/facts")) {
    if (f.path().extension() != ".json") continue;
    ++files;
    const std::string category = f.path().stem().string();
    std::ifstream in(f.path());
    const auto facts = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(facts.is_array()) << f.path();
    const auto& words = silhouettes.at("products").at(category);
    for (const auto& e : facts) {
      const std::string country = e.value("country", ""), product = e.value("product", "");
      EXPECT_TRUE(std::filesystem::exists(root / "assets/cards/flags" / (country + ".svg")))
          << category << ": no flag for " << country;
      EXPECT_TRUE(words.contains(product)) << category << ": no silhouette for " << product;
    }
  }
  std::ifstream table(root / "catalogue/categories.json");
  EXPECT_EQ(files, int(nlohmann::json::parse(table, nullptr, false).size()));
}

}  // namespace
