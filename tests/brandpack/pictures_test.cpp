// The brand pack's pictures as built: every recipe made, none enlarged past the limit, and no
// question picture from which Tesseract reads the brand's name.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "picture.h"
#include "recipe.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Checks the built pictures through the build's report.json, first their scale, size and
// transparent corner, then what Tesseract reads in them. For a reading, a picture is resized, laid
// on an opaque ground by on_ground, saved and read by read_text, and name_in searches the result
// for the brand's name. The question tests pass when nothing is found, so a separate test on the
// answer pictures shows that the reader can find names at all.
const std::string kPictures = LOGOQUIZ_BRANDPACK_PICTURES_DIR;
constexpr int kThumbnail = 128;  // the level grid draws its thumbnails this size

// With no report this gives an empty list, and the first test then names each recipe as not made.
// A report that is not valid JSON throws.
json read_report() {
  std::ifstream in(kPictures + "/report.json");
  if (!in) return json::array();
  return json::parse(in);
}

TEST(BrandPackPictures, EveryRecipeIsMadeWithinTheUpscaleLimit) {
  const auto recipes =
      brandpack::load_recipes(std::string(LOGOQUIZ_SOURCE_DIR) + "/packs/brands/recipes");
  const json report = read_report();
  // Collected from the report and compared with the recipes afterwards, so a recipe the build
  // skipped is noticed as well as a bad picture.
  std::set<std::pair<std::string, int>> made;
  for (const json& e : report) {
    made.insert({e["category"].get<std::string>(), e["level"].get<int>()});
    for (const char* which : {"question", "answer"}) {
      const json& p = e[which];
      EXPECT_LE(p["scale"].get<double>(), brandpack::kMaxUpscale)
          << e["category"] << " " << e["level"] << " " << which << " from " << p["source"];
      const assetgen::Image img =
          assetgen::load_picture(kPictures + "/" + p["file"].get<std::string>(), 0, 0);
      EXPECT_EQ(img.w, brandpack::kPicture);
      EXPECT_EQ(img.h, brandpack::kPicture);
      EXPECT_EQ(img.at(0, 0)[3], 0) << p["file"] << ": the ground is transparent";
    }
  }
  for (const brandpack::Recipe& r : recipes) {
    EXPECT_TRUE(made.count({r.category, r.level})) << r.category << " " << r.level << " not made";
  }
}

// What Tesseract reads in a picture, upper case, or "" when it cannot run.
std::string read_text(const assetgen::Image& img, const fs::path& file) {
  // Tesseract reads from disk, so the picture is written first, replacing the previous one of that
  // name.
  assetgen::save_png(img, file.string());
  // One thread for each run, page mode 11 for scattered text, and the error stream dropped so that
  // messages do not mix with the reading.
  const std::string cmd =
      "OMP_THREAD_LIMIT=1 tesseract '" + file.string() + "' stdout --psm 11 2>/dev/null";
  // With pclose as the deleter, the pipe is closed and the command waited for on return. The
  // deleter is not called when popen gave null.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), int(buf.size()), pipe.get())) out += buf.data();
  // The cast matters because toupper is undefined for negative values, which bytes above 127 can
  // be where char is signed.
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> words(const std::string& s) {
  // The last element is the word being built. A run of separators adds only one new empty word, so
  // "LAND ~ ROVER" gives LAND and ROVER, and text without letters or digits gives an empty list.
  std::vector<std::string> out{""};
  for (char c : s) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out.back() += c;
    } else if (!out.back().empty()) {
      out.push_back("");
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// Where the reading gives the name away: a word of it (two letters or more), or four of its
// letters in a row. Empty when it does not.
std::string name_in(const std::string& read, const std::string& name) {
  // The comparison is exact. The reading arrives in upper case from read_text, so the name has to
  // be in upper case too.
  const std::vector<std::string> seen = words(read);
  for (const std::string& w : words(name)) {
    // Single letters are passed over, as a stray M in a reading would otherwise count against "BMW
    // M".
    if (w.size() >= 2 && std::find(seen.begin(), seen.end(), w) != seen.end()) return w;
  }
  // Joining the words catches a name the reader broke up: "AL FA" becomes ALFA. It also lets a run
  // cross a word border, so DROV is found in LANDROVER.
  std::string squashed, letters;
  for (const std::string& w : seen) squashed += w;
  for (const std::string& w : words(name)) letters += w;
  // Written as i + 4 <= size so that a name shorter than four letters skips the loop; size - 4
  // would wrap around. Such names are caught only as whole words, above.
  for (std::size_t i = 0; i + 4 <= letters.size(); ++i) {
    if (squashed.find(letters.substr(i, 4)) != std::string::npos) return letters.substr(i, 4);
  }
  return {};
}

TEST(BrandPackPictures, NameCheckCatchesWordsAndRunsOfLetters) {
  const struct {
    const char* read;
    const char* name;
    bool gives_away;
  } cases[] = {
      {"KIA\n", "KIA", true},
      {"K1A", "KIA", false},
      {"LAND ~ ROVER", "LAND ROVER", true},
      {"XXROVEYY", "LAND ROVER", true},
      {"DROV", "LAND ROVER", true},
      {"ALFA", "ALFA ROMEO", true},
      {"AL FA", "ALFA ROMEO", true},
      {"M", "BMW M", false},
      {"MG", "MG", true},
      {"ROV", "LAND ROVER", false},
      {"", "FIAT", false},
      {"FIA", "FIAT", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!name_in(c.read, c.name).empty(), c.gives_away) << c.read << " / " << c.name;
  }
}

// The picture over the ground it shows best on (dark for a light logo), as a player sees it.
assetgen::Image on_ground(const assetgen::Image& pic) {
  // The mean brightness is weighted by alpha, so the hidden colour of transparent pixels does not
  // count. A mean of 0.7 gives the dark ground 32, and 0.5 gives white. A fully transparent
  // picture has n = 0, skips the division and gets white.
  double sum = 0, n = 0;
  for (std::size_t i = 0; i < pic.px.size(); i += 4) {
    const double a = pic.px[i + 3] / 255.0;
    sum += a * assetgen::luminance({pic.px[i], pic.px[i + 1], pic.px[i + 2], 255});
    n += a;
  }
  const bool light = n > 0 && sum / n > 0.6;
  assetgen::Image out(pic.w, pic.h);
  const std::uint8_t g = light ? 32 : 255;
  for (std::size_t i = 0; i < out.px.size(); i += 4) {
    out.px[i] = out.px[i + 1] = out.px[i + 2] = g;
    out.px[i + 3] = 255;
  }
  assetgen::draw_over(out, pic, 0, 0);
  return out;
}

// Tells a missing reader from a picture without text, since read_text returns an empty string for
// both.
bool have_tesseract() {
  return std::system("tesseract --version >/dev/null 2>&1") == 0;
}

// The reader is alive: the answer pictures, which show the name, give it away.
TEST(BrandPackPictures, ReaderFindsTheNameOnAnswerPictures) {
  ASSERT_TRUE(have_tesseract()) << "tesseract is not installed (scripts/deps.sh installs it)";
  const fs::path scratch = fs::path(testing::TempDir()) / "brandpack-ocr-answers";
  fs::create_directories(scratch);
  int tried = 0;
  for (const json& e : read_report()) {
    // At most eight cropped pictures are read, and the first one that gives its name away ends the
    // test as passed.
    if (e["treatment"] != "crop" || tried == 8) continue;
    ++tried;
    const assetgen::Image a =
        assetgen::load_picture(kPictures + "/" + e["answer"]["file"].get<std::string>(), 0, 0);
    const std::string read =
        read_text(on_ground(assetgen::resized(a, 2 * a.w, 2 * a.h)), scratch / "a.png");
    if (!name_in(read, e["name"]).empty()) return;
  }
  ADD_FAILURE() << "no name read on " << tried << " answer pictures: is the reader working?";
}

class QuestionText : public testing::TestWithParam<std::string> {};

TEST_P(QuestionText, NoNameReadableAtTwiceItsSizeNorAsAThumbnail) {
  // Without the reader each reading would be empty and the checks below would pass, so the test
  // has to stop here.
  ASSERT_TRUE(have_tesseract()) << "tesseract is not installed (scripts/deps.sh installs it)";
  // Each category writes to its own folder, so categories tested side by side do not overwrite
  // each other's q.png.
  const fs::path scratch = fs::path(testing::TempDir()) / ("brandpack-ocr-" + GetParam());
  fs::create_directories(scratch);
  for (const json& e : read_report()) {
    if (e["category"] != GetParam()) continue;
    const std::string name = e["name"];
    const assetgen::Image q =
        assetgen::load_picture(kPictures + "/" + e["question"]["file"].get<std::string>(), 0, 0);
    const assetgen::Image big = assetgen::resized(q, 2 * q.w, 2 * q.h);
    // The thumbnail as the grid shows it, enlarged for the reader as a player leaning closer.
    const assetgen::Image thumb = assetgen::resized(assetgen::resized(q, kThumbnail, kThumbnail),
                                                    4 * kThumbnail, 4 * kThumbnail);
    // Both views go through the same ground, reader and name check. The thumbnail was first shrunk
    // to 128 pixels and then enlarged to 512, so detail lost in the shrinking stays lost.
    for (const auto& [view, img] : {std::pair{"twice its size", &big}, {"thumbnail", &thumb}}) {
      const std::string read = read_text(on_ground(*img), scratch / "q.png");
      const std::string hit = name_in(read, name);
      EXPECT_TRUE(hit.empty()) << GetParam() << " level " << e["level"] << " (" << name << "), "
                               << view << ": reads \"" << hit << "\" in \"" << read << "\"";
    }
  }
}

// Only the categories listed here are read, and each must match the report's category id exactly.
INSTANTIATE_TEST_SUITE_P(Categories, QuestionText,
                         testing::Values("cars", "motorcycles", "trucks", "tires", "autosuppliers",
                                         "oilandgas", "tractors", "airlines", "aerospace", "yachts",
                                         "boats", "bicycles"));

}  // namespace
