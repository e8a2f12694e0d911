// The asset tool on a small fixture: the game's own pictures are cards and emblems, the pack's
// are a maker's own pictures and marks (marks with compact path data draw right), short
// catalogue files get placeholders, and the output is the same bytes every time.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/test_app.h"
#include "pictures.h"
#include "scenes/common/packs.h"

namespace {

namespace fs = std::filesystem;
using assets_test::count_near;
using assets_test::Loader;
using assets_test::picture;
using assets_test::Pixel;

const std::string kData = LOGOQUIZ_DATA_DIR;
const std::string kTool = kData + "/../tools/assetgen/assetgen";
const std::string kCategories = std::string(LOGOQUIZ_SOURCE_DIR) + "/catalogue/categories.json";

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void write_png(const fs::path& path, int size, Pixel c) {
  fs::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Assetgen : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::temp_dir();
    // Trucks: a brand with a mark, one with both of the maker's pictures, one with only the
    // maker's answer picture, one whose facts do not fit, and three with clue cards.
    write(dir / "catalogue/trucks.json", R"([
      {"name": "RINGCO", "link": "NA", "info": "A ring."},
      {"name": "OWNLOGO", "link": "NA", "info": "Licensed."},
      {"name": "HALF OWN", "link": "NA", "info": "Half licensed."},
      {"name": "PLAIN", "link": "NA", "info": "Nothing."},
      {"name": "CARDCO", "link": "NA", "info": "Facts."},
      {"name": "TRUCK 19", "link": "NA", "info": "A digit in the name."},
      {"name": "OLDCO", "link": "NA", "info": "Gone."}
    ])");
    // Facts in level order. PLAIN's names a product that trucks do not have: it keeps an emblem.
    write(dir / "facts/trucks.json", R"([
      {"name": "RINGCO", "country": "se", "colours": ["#2B8A3E"], "product": "truck",
       "founded": 1927, "defunct": null},
      {"name": "OWNLOGO", "country": "se", "colours": ["#2B8A3E"], "product": "truck",
       "founded": 1927, "defunct": null},
      {"name": "HALF OWN", "country": "se", "colours": ["#2B8A3E"], "product": "truck",
       "founded": 1927, "defunct": null},
      {"name": "PLAIN", "country": "se", "colours": ["#2B8A3E"], "product": "spaceship",
       "founded": 1927, "defunct": null},
      {"name": "CARDCO", "country": "se", "colours": ["#2B8A3E", "#FFFFFF"], "product": "truck",
       "founded": 1927, "defunct": null},
      {"name": "TRUCK 19", "country": "se", "colours": ["#2B8A3E"], "product": "truck",
       "founded": 1927, "defunct": null},
      {"name": "OLDCO", "country": "se", "colours": ["#2B8A3E"], "product": "truck",
       "founded": 1850, "defunct": 1960}
    ])");
    // A silhouette (a bar) and a flag (blue with a yellow stripe) for the cards.
    write(dir / "assets/cards/silhouettes.json", R"({"products": {"trucks": {"truck": "t:bar"}},
      "icons": {"t:bar": {"width": 24, "height": 24,
                          "body": "<path d=\"M2 8h20v8H2z\" fill=\"#000000\"/>"}}})");
    write(dir / "assets/cards/flags/se.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 480">)"
          R"(<path fill="#0000c8" d="M0 0h640v480H0z"/><path fill="#ffd700" d="M0 200h640v80H0z"/>)"
          R"(</svg>)");
    // An arch (a half disc on a square) written the compact way: the arc's flags run into the
    // next number ("0 0120 0"), and relative lines follow it. Its square stands for letters
    // that the question picture must hide.
    write(dir / "pack/marks/simple-icons-subset.json", R"({"package": "simple-icons",
      "version": "0", "license": "CC0-1.0", "icons": [{"slug": "ringco", "title": "Ringco",
      "hex": "123456", "path": "M2 12a10 10 0 0120 0v10h-20z",
      "source": "https://example.org", "license": "CC0-1.0", "mask": [[2, 14, 20, 8]]}]})");
    write(dir / "pack/marks/matches.json", R"({"wordmarks": [], "entries": [
      {"category": "Trucks", "level": 1, "name": "RINGCO", "slug": "ringco"}]})");
    write(dir / "assets/NOTICE", "fixture\n");
    write(dir / "pack/marks/NOTICE", "the marks' notice\n");
    write(dir / "pack/NOTICE", "the pack's notice\n");
    write_png(dir / "pictures/Trucks/2.png", 300, {200, 0, 0, 255});
    write_png(dir / "pictures/Trucks/2-question.png", 300, {0, 0, 200, 255});
    write(dir / "pictures/Trucks/3.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
          R"(<rect width="10" height="10" fill="#00c800"/></svg>)");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The tool on the fixture, with the pack into <out>/data/packs/brands unless `with_pack` is
  // false.
  int run(const std::string& out, bool with_pack = true) {
    const std::string pack =
        with_pack ? " --pack-out '" + (dir / out / "data/packs/brands").string() +
                        "' --pack-marks '" + (dir / "pack/marks").string() + "' --pack-pictures '" +
                        (dir / "pictures").string() + "' --pack-notice '" +
                        (dir / "pack/NOTICE").string() + "' --pack-version 3.2"
                  : std::string();
    const std::string cmd =
        "'" + kTool + "' --assets '" + (dir / "assets").string() + "' --catalogue '" +
        (dir / "catalogue").string() + "' --categories '" + kCategories + "' --out '" +
        (dir / out / "data").string() + "' --contact '" + (dir / out / "contact").string() +
        "' --font-regular '" + kData + "/fonts/NotoSans-Regular.ttf' --font-bold '" + kData +
        "/fonts/NotoSans-Bold.ttf' --category Trucks" + pack + " > '" +
        (dir / out / "log.txt").string() + "' 2>&1";
    fs::create_directories(dir / out);
    return std::system(cmd.c_str());
  }

  fs::path dir;
};

// The fixture's trucks as the pack reader checks their names.
const std::vector<game::PackCategory>& fixture_trucks() {
  static const std::vector<game::PackCategory> trucks = {
      {"Trucks", 24, {"RINGCO", "OWNLOGO", "HALF OWN", "PLAIN", "CARDCO", "TRUCK 19", "OLDCO"}}};
  return trucks;
}

nlohmann::json report(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// The pack as the game reads it: the levels it covers show its pictures.
TEST_F(Assetgen, MakersPicturesAndMarksLandInThePackCardsInTheGame) {
  ASSERT_EQ(run("a"), 0) << read(dir / "a/log.txt");
  Loader loader((dir / "a/data").string());
  // The fixture's trucks, whose names the pack checks; the game's own trucks have other names,
  // so that a game of another catalogue keeps its own pictures.
  std::vector<std::string> problems;
  const std::vector<game::PackCategory> trucks = {
      {"Trucks", 24, {"RINGCO", "OWNLOGO", "HALF OWN", "PLAIN", "CARDCO", "TRUCK 19", "OLDCO"}}};
  EXPECT_TRUE(game::Packs::Read({(dir / "a/data/packs").string()}, game::GameCategories(), problems)
                  .InUse()
                  .empty());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("3 levels were made for other brands"), std::string::npos);
  EXPECT_NE(problems[1].find("covers no level"), std::string::npos);
  problems.clear();
  const game::Packs pack = game::Packs::Read({(dir / "a/data/packs").string()}, trucks, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(pack.InUse().size(), 1u);
  EXPECT_EQ(pack.InUse()[0].name, "Brand logos");
  EXPECT_EQ(pack.InUse()[0].version, "3.2");
  EXPECT_EQ(pack.InUse()[0].levels, 3);
  for (int level : {1, 2, 3}) EXPECT_NE(pack.Find("Trucks", level), nullptr) << level;
  EXPECT_EQ(pack.Find("Trucks", 4), nullptr);
  // Its notice: the one given, then the marks'.
  EXPECT_EQ(read(dir / "a/data/packs/brands/NOTICE"), "the pack's notice\n\n\nthe marks' notice\n");
  EXPECT_EQ(read(dir / "a/data/NOTICE").find("marks"), std::string::npos);

  const auto q =
      pack.LoadSheet(loader.resources(), "Trucks", game::Packs::Kind::kQuestion, 1, false);
  const auto a = pack.LoadSheet(loader.resources(), "Trucks", game::Packs::Kind::kAnswer, 1, false);
  // The category's 24 levels; those the file lacks are placeholders.
  ASSERT_EQ(q.size(), 24u);
  ASSERT_EQ(a.size(), 24u);
  EXPECT_EQ(a[0].name, "level 1");
  EXPECT_EQ(q[23].name, "level 24");
  EXPECT_NE(read(dir / "a/log.txt").find("warning"), std::string::npos);
  // The pack's thumbnails are its pictures at the grid's size.
  const auto thumbs =
      pack.LoadSheet(loader.resources(), "Trucks", game::Packs::Kind::kAnswer, 1, true);
  ASSERT_EQ(thumbs.size(), 24u);
  EXPECT_EQ(thumbs[1].w, 128);
  EXPECT_EQ(count_near(picture(thumbs[1]), {200, 0, 0, 255}, 0), 128 * 128);

  // The mark draws the arch above the name (set in the mark's colour): as wide as it is tall,
  // filled in the middle, with round shoulders.
  const auto arch = picture(a[0]);
  int x0 = arch.w, x1 = -1, y0 = arch.h, y1 = -1;
  for (int y = 0; y < arch.h * 65 / 100; ++y) {
    for (int x = 0; x < arch.w; ++x) {
      const Pixel& p = arch.at(x, y);
      if (p.a > 200 && p.r == 0x12 && p.g == 0x34 && p.b == 0x56) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  }
  ASSERT_GT(x1, x0);
  EXPECT_GT(y1 - y0, 100);
  EXPECT_NEAR(x1 - x0, y1 - y0, 4);
  EXPECT_EQ(arch.at((x0 + x1) / 2, (y0 + y1) / 2), (Pixel{0x12, 0x34, 0x56, 255}));
  EXPECT_EQ(arch.at(x0 + 4, y0 + 4).a, 0);
  // On the question picture the square is hidden and the half disc stays.
  const auto arch_q = picture(q[0]);
  const Pixel ink{0x12, 0x34, 0x56, 255};
  EXPECT_EQ(arch_q.at((x0 + x1) / 2, (y0 + y1) / 2 - 20), ink);
  EXPECT_NE(arch_q.at((x0 + x1) / 2, y1 - 10), ink);
  EXPECT_NE(arch_q.at(x0 + 3, y1 - 3), ink);

  // Both of the maker's pictures replace the generated ones, scaled to the picture size.
  const auto own_a = picture(a[1]), own_q = picture(q[1]);
  EXPECT_EQ(own_a.w, 256);
  EXPECT_EQ(count_near(own_a, {200, 0, 0, 255}, 0), 256 * 256);
  EXPECT_EQ(count_near(own_q, {0, 0, 200, 255}, 0), 256 * 256);

  // Only an answer picture: it shows once solved; the question stays a generated one that
  // hides the name.
  const auto half_a = picture(a[2]), half_q = picture(q[2]);
  EXPECT_EQ(count_near(half_a, {0, 200, 0, 255}, 0), 256 * 256);
  EXPECT_EQ(count_near(half_q, {0, 200, 0, 255}, 0), 0);
  EXPECT_GT(count_near(half_q, {224, 228, 235, 255}, 2), 200);

  // The game's own sheets show none of them: a card, like any level with facts.
  const auto own = loader.sheet("TrucksLogoAns1");
  ASSERT_EQ(own.size(), 24u);
  EXPECT_EQ(count_near(picture(own[1]), {200, 0, 0, 255}, 0), 0);
  EXPECT_EQ(count_near(picture(own[0]), {0x12, 0x34, 0x56, 255}, 0), 0);

  EXPECT_TRUE(fs::exists(dir / "a/contact/Trucks.png"));
}

// The pill under a question picture tells nothing of the name: RINGCO (six letters), HALF OWN
// (two words), PLAIN (five), TRUCK 19 (a word and a number) and a placeholder's "LEVEL 12" all
// get the same pixels below the art, on the game's pictures and on the pack's mark.
TEST_F(Assetgen, TheNamePillIsTheSameForEveryName) {
  ASSERT_EQ(run("a"), 0) << read(dir / "a/log.txt");
  Loader loader((dir / "a/data").string());
  const auto own = loader.sheet("TrucksLogoQstn1");
  ASSERT_EQ(own.size(), 24u);
  std::vector<std::string> problems;
  const game::Packs pack =
      game::Packs::Read({(dir / "a/data/packs").string()}, fixture_trucks(), problems);
  const auto packed =
      pack.LoadSheet(loader.resources(), "Trucks", game::Packs::Kind::kQuestion, 1, false);
  ASSERT_EQ(packed.size(), 24u);
  // Below the art's box, which ends at row 168.
  auto band = [](const assets_test::Picture& p) {
    std::vector<std::uint8_t> out;
    for (int y = 170; y < p.h; ++y) {
      for (int x = 0; x < p.w; ++x) {
        const Pixel& c = p.at(x, y);
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
      }
    }
    return out;
  };
  const auto first = band(picture(own[0]));
  EXPECT_GT(count_near(picture(own[0]), {224, 228, 235, 255}, 2), 2000);
  struct Case {
    const char* what;
    assets_test::Picture picture;
  };
  const Case cases[] = {
      {"HALF OWN", picture(own[2])},         {"PLAIN", picture(own[3])},
      {"TRUCK 19", picture(own[5])},         {"LEVEL 12", picture(own[11])},
      {"RINGCO's mark", picture(packed[0])}, {"HALF OWN, the pack's", picture(packed[2])},
  };
  for (const Case& c : cases) EXPECT_TRUE(band(c.picture) == first) << c.what;
}

// The letters that a mark sets are covered with a plain patch of what lies around them, with
// no "?" or any other mark on it: letters under the symbol (the arch's square) are cleared to
// the ground, letters cut out of the symbol (a hole in a disc) are filled in the mark's colour.
TEST_F(Assetgen, LettersInAMarkAreCoveredWithWhatSurroundsThem) {
  struct Case {
    const char* what;
    const char* path;
    const char* box;
    bool filled;  // in the mark's colour, else cleared
  };
  const Case cases[] = {
      {"letters under the symbol", "M2 12a10 10 0 0120 0v10h-20z", "[2, 14, 20, 8]", false},
      {"letters cut out of it", "M2 12a10 10 0 1 0 20 0a10 10 0 1 0-20 0zM8 10h8v4H8z",
       "[7, 9, 10, 6]", true},
  };
  const Pixel ink{0x12, 0x34, 0x56, 255};
  for (const Case& c : cases) {
    write(dir / "pack/marks/simple-icons-subset.json",
          std::string(R"({"package": "simple-icons", "version": "0", "license": "CC0-1.0",
            "icons": [{"slug": "ringco", "title": "Ringco", "hex": "123456", "path": ")") +
              c.path + R"(", "source": "https://example.org", "license": "CC0-1.0", "mask": [)" +
              c.box + "]}]}");
    ASSERT_EQ(run(c.what), 0) << read(dir / c.what / "log.txt");
    Loader loader((dir / c.what / "data").string());
    std::vector<std::string> problems;
    const game::Packs pack =
        game::Packs::Read({(dir / c.what / "data/packs").string()}, fixture_trucks(), problems);
    const auto q =
        pack.LoadSheet(loader.resources(), "Trucks", game::Packs::Kind::kQuestion, 1, false);
    const auto a =
        pack.LoadSheet(loader.resources(), "Trucks", game::Packs::Kind::kAnswer, 1, false);
    ASSERT_FALSE(q.empty()) << c.what;
    const auto question = picture(q[0]), answer = picture(a[0]);
    // Above the name, the question differs from the answer only by the patch, all of one kind.
    int changed = 0, other = 0;
    for (int y = 0; y < 168; ++y) {
      for (int x = 0; x < question.w; ++x) {
        const Pixel &p = question.at(x, y), &was = answer.at(x, y);
        if (p == was) continue;
        ++changed;
        other += c.filled ? !(p == ink) : p.a != 0;
      }
    }
    EXPECT_GT(changed, 500) << c.what;
    EXPECT_EQ(other, 0) << c.what;
  }
}

// A stroke that runs through a letters' box stays: a thin ring whose edge the box takes looks
// on the question as it does in the same mark drawn without the letters.
TEST_F(Assetgen, StrokesThroughALettersBoxStay) {
  const std::string ring =
      "M2 12a10 10 0 1 0 20 0a10 10 0 1 0-20 0zM3 12a9 9 0 1 1 18 0a9 9 0 1 1-18 0z";
  auto pictures = [&](const std::string& out, const std::string& path, const std::string& mask) {
    write(dir / "pack/marks/simple-icons-subset.json",
          R"({"package": "simple-icons", "version": "0", "license": "CC0-1.0",
            "icons": [{"slug": "ringco", "title": "Ringco", "hex": "123456", "path": ")" +
              path + R"(", "source": "https://example.org", "license": "CC0-1.0")" + mask + "}]}");
    EXPECT_EQ(run(out), 0) << read(dir / out / "log.txt");
    Loader loader((dir / out / "data").string());
    std::vector<std::string> problems;
    const game::Packs pack =
        game::Packs::Read({(dir / out / "data/packs").string()}, fixture_trucks(), problems);
    const auto q =
        pack.LoadSheet(loader.resources(), "Trucks", game::Packs::Kind::kQuestion, 1, false);
    const auto a =
        pack.LoadSheet(loader.resources(), "Trucks", game::Packs::Kind::kAnswer, 1, false);
    return std::pair{picture(q.at(0)), picture(a.at(0))};
  };
  // A square of "letters" inside the ring, in a box whose corner takes a piece of the ring.
  const auto [question, answer] =
      pictures("letters", ring + "M6 7h2v2H6z", R"(, "mask": [[4, 5, 5, 5]])");
  const auto bare = pictures("bare", ring, "").second;
  int hidden = 0, off = 0;
  for (int y = 0; y < 168; ++y) {
    for (int x = 0; x < question.w; ++x) {
      hidden += !(question.at(x, y) == answer.at(x, y));
      off += std::abs(question.at(x, y).a - bare.at(x, y).a) > 40;
    }
  }
  EXPECT_GT(hidden, 100);  // the square is gone
  EXPECT_LT(off, 20);      // and the ring is whole, but for a few soft edge pixels
}

// Without a pack the tool writes none, and no picture of the game is a mark or a maker's own.
TEST_F(Assetgen, WithoutThePackTheGameIsCardsAndEmblems) {
  ASSERT_EQ(run("a", false), 0) << read(dir / "a/log.txt");
  EXPECT_FALSE(fs::exists(dir / "a/data/packs"));
  const auto r = report(dir / "a/contact/Trucks.json");
  ASSERT_TRUE(r.is_array());
  ASSERT_EQ(r.size(), 24u);
  for (const auto& e : r) {
    const std::string source = e.at("source");
    EXPECT_TRUE(source.starts_with("card:") || source.starts_with("emblem:") ||
                source == "placeholder")
        << e;
    EXPECT_FALSE(e.contains("pack_source")) << e;
  }
}

// Clue cards: the brand's colour, its country's flag and the founding year, but no year that
// shares a digit with the name; a defunct brand's card is printed in sepia with its end year.
TEST_F(Assetgen, CardsShowTheFactsAndNoDigitOfTheName) {
  ASSERT_EQ(run("a"), 0) << read(dir / "a/log.txt");
  const auto r = report(dir / "a/contact/Trucks.json");
  ASSERT_TRUE(r.is_array());
  ASSERT_EQ(r.size(), 24u);
  struct Case {
    int level;
    const char* source;  // how the game's own picture's source begins
    std::vector<std::string> text;
    const char* pack_source = nullptr;  // and the pack's, where it covers the level
    std::vector<std::string> pack_text = {};
  };
  const Case cases[] = {
      {1, "card:", {"1927"}, "mark:", {}},
      {2, "card:", {"1927"}, "file", {}},
      {3, "card:", {"1927"}, "file+generated", {"1927"}},
      {4, "emblem:", {}},
      {5, "card:", {"1927"}},
      {6, "card:", {}},
      {7, "card:", {"1850", "1960"}},
  };
  for (const Case& c : cases) {
    const auto& e = r[std::size_t(c.level - 1)];
    EXPECT_EQ(e.at("source").get<std::string>().rfind(c.source, 0), 0u)
        << "level " << c.level << ": " << e.at("source");
    EXPECT_EQ(e.at("question_text").get<std::vector<std::string>>(), c.text) << "level " << c.level;
    ASSERT_EQ(e.contains("pack_source"), c.pack_source != nullptr) << "level " << c.level;
    if (!c.pack_source) continue;
    EXPECT_EQ(e.at("pack_source").get<std::string>().rfind(c.pack_source, 0), 0u)
        << "level " << c.level << ": " << e.at("pack_source");
    EXPECT_EQ(e.at("pack_question_text").get<std::vector<std::string>>(), c.pack_text)
        << "level " << c.level;
  }
  const std::string log = read(dir / "a/log.txt");
  EXPECT_NE(log.find("entry 4 product \"spaceship\""), std::string::npos) << log;

  Loader loader((dir / "a/data").string());
  const auto q = loader.sheet("TrucksLogoQstn1");
  ASSERT_EQ(q.size(), 24u);
  const Pixel green{0x2B, 0x8A, 0x3E, 255}, blue{0, 0, 200, 255}, yellow{255, 215, 0, 255};
  const auto card = picture(q[4]);
  EXPECT_GT(count_near(card, green, 6), 4000);
  EXPECT_GT(count_near(card, blue, 6), 400);
  EXPECT_GT(count_near(card, yellow, 6), 100);
  // The defunct brand's card keeps no saturated colour: green and blue are gone.
  const auto old = picture(q[6]);
  EXPECT_EQ(count_near(old, green, 20), 0);
  EXPECT_EQ(count_near(old, blue, 40), 0);
}

// A facts file that is missing or is not JSON costs the cards, with a warning, and nothing else.
TEST_F(Assetgen, AMissingOrBrokenFactsFileKeepsEmblems) {
  for (const char* content : {"", "[{\"name\": "}) {
    if (*content) {
      write(dir / "facts/trucks.json", content);
    } else {
      fs::remove(dir / "facts/trucks.json");
    }
    ASSERT_EQ(run("a"), 0) << read(dir / "a/log.txt");
    const std::string log = read(dir / "a/log.txt");
    EXPECT_NE(log.find(*content ? "not a JSON array of facts" : "no facts file"), std::string::npos)
        << log;
    const auto r = report(dir / "a/contact/Trucks.json");
    ASSERT_TRUE(r.is_array());
    EXPECT_EQ(r[4].at("source").get<std::string>().rfind("emblem:", 0), 0u) << r[4];
  }
}

TEST_F(Assetgen, TheSameInputsGiveTheSameBytes) {
  ASSERT_EQ(run("a"), 0) << read(dir / "a/log.txt");
  ASSERT_EQ(run("b"), 0) << read(dir / "b/log.txt");
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir / "a")) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), dir / "a");
    EXPECT_EQ(read(e.path()), read(dir / "b" / rel)) << rel;
    ++files;
  }
  EXPECT_GE(files, 5);
}

TEST_F(Assetgen, AnUnknownCategoryIsRefused) {
  const std::string cmd = "'" + kTool + "' --assets '" + (dir / "assets").string() +
                          "' --catalogue '" + (dir / "catalogue").string() + "' --categories '" +
                          kCategories + "' --out '" + (dir / "x").string() + "' --contact '" +
                          (dir / "y").string() + "' --font-regular '" + kData +
                          "/fonts/NotoSans-Regular.ttf' " + "--font-bold '" + kData +
                          "/fonts/NotoSans-Bold.ttf' --category Lorries" + " > /dev/null 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
