// A font file that cannot be read gives way to another copy of the font, with a warning,
// instead of blanking every label of its weight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/font_list.h"
#include "test_app.h"

namespace {

namespace fs = std::filesystem;

// Light pixels of the frame: the labels' white text on black.
int lit_pixels(const engine::Picture& p) {
  int lit = 0;
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3) lit += p.rgb[i] > 128 ? 1 : 0;
  return lit;
}

// A bold label drawn with the given fonts over the data folder `dir`: the lit pixels of its
// frame (-1 when the scene does not load) and what was warned meanwhile.
struct Drawn {
  int lit = -1;
  std::string errors;
};
Drawn draw_bold_label(const fs::path& dir, const engine::FontList& fonts) {
  std::ofstream(dir / "Bold.json") << R"({"scene": "Bold", "root": {"name": "Root",
    "children": [{"name": "T", "size": [700, 200],
                  "label": {"text": "BOLD TEXT", "font": "sans-bold", "size": 80}}]}})";
  engine::Options o;
  o.fonts = fonts;
  o.headless = true;
  o.canvas = {800, 1280};  // the canvas the layout here is written for
  o.width = 400;
  o.height = 640;
  o.store_path = (dir / "store.sqlite3").string();
  o.data_dir = dir.string();
  Drawn drawn;
  testing::internal::CaptureStderr();
  {
    engine::App app(o);
    app.register_scene("Bold", (dir / "Bold.json").string());
    if (app.load_scene_now("Bold")) {
      app.step_frame();
      drawn.lit = lit_pixels(app.read_frame());
      app.step_frame();
    }
  }
  drawn.errors = testing::internal::GetCapturedStderr();
  return drawn;
}

TEST(Fonts, ADamagedFontFallsBackWithAWarning) {
  const fs::path dir = testing_support::temp_dir();
  fs::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts" / "NotoSans-Bold.ttf") << std::string(4000, '\x42');
  const Drawn drawn = draw_bold_label(dir, game::font_list());
  EXPECT_GT(drawn.lit, 500) << "the bold label is blank";
  const std::string& errors = drawn.errors;
  EXPECT_NE(errors.find("cannot read the font " + (dir / "fonts" / "NotoSans-Bold.ttf").string()),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("cannot read the font", errors.find("cannot read the font") + 1),
            std::string::npos)
      << "warned once: " << errors;
  fs::remove_all(dir);
}

// A font cut short opens and draws blanks: each font draws some of its own characters when it
// is first opened, and one that draws too few gives way like a damaged one. Cut at a table
// past the outlines, it still draws and is kept.
TEST(Fonts, AFontCutShortFallsBackWithAWarning) {
  std::ifstream in(std::string(LOGOQUIZ_DATA_DIR) + "/fonts/NotoSans-Bold.ttf", std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(font.size(), 100000u);
  struct Case {
    const char* what;
    std::size_t keep;
    bool warned;
  } cases[] = {
      {"cut in half", font.size() / 2, true},
      {"cut to a tenth", font.size() / 10, true},
      {"cut past its outlines", font.size() * 95 / 100, false},
      {"whole", font.size(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = testing_support::temp_dir();
    fs::create_directories(dir / "fonts");
    std::ofstream(dir / "fonts" / "NotoSans-Bold.ttf", std::ios::binary) << font.substr(0, c.keep);
    const Drawn drawn = draw_bold_label(dir, game::font_list());
    EXPECT_GT(drawn.lit, 500) << "the bold label is blank";
    const std::string warning =
        "cannot read the font " + (dir / "fonts" / "NotoSans-Bold.ttf").string();
    EXPECT_EQ(drawn.errors.find(warning) != std::string::npos, c.warned) << drawn.errors;
    if (c.warned) {
      EXPECT_NE(drawn.errors.find("of its own characters draw; it may be cut short"),
                std::string::npos)
          << drawn.errors;
    }
    fs::remove_all(dir);
  }
}

// The program's font list decides what a label draws with: a family the list lacks draws with
// the list's first family, and a list with no fonts draws no text, with a warning, but runs.
TEST(Fonts, TheProgramsListDecidesTheFonts) {
  const fs::path dir = testing_support::temp_dir();
  engine::FontList regular_only = game::font_list();
  std::erase_if(regular_only.families,
                [](const engine::FontFamily& f) { return f.name != "sans"; });
  engine::FontList unfindable{{}, {{"sans", {{"NoSuchFont.ttf", "No Such Family", false}}}}};
  struct Case {
    const char* what;
    engine::FontList fonts;
    bool drawn;
    const char* warning;
  } cases[] = {
      {"a family not in the list", regular_only, true, nullptr},
      {"no font found", unfindable, false, "no font found for the family \"sans\""},
      {"an empty list", {}, false, nullptr},
  };
  for (const Case& c : cases) {
    const Drawn drawn = draw_bold_label(dir, c.fonts);
    ASSERT_GE(drawn.lit, 0) << c.what << ": the scene did not load";
    EXPECT_EQ(drawn.lit > 500, c.drawn) << c.what << ": " << drawn.lit << " lit pixels";
    if (c.warning) {
      EXPECT_NE(drawn.errors.find(c.warning), std::string::npos) << c.what << ": " << drawn.errors;
    }
  }
  fs::remove_all(dir);
}

// A text far too large for any texture (thousands of long lines) is cut to at most 8192
// pixels a side and 16 million pixels in all, instead of asking for gigabytes.
TEST(Fonts, AHugeTextIsCutToATextureSize) {
  const fs::path dir = testing_support::temp_dir();
  std::string text;
  for (int i = 0; i < 3000; ++i) text += std::string(300, 'W') + "\\n";
  std::ofstream(dir / "Huge.json") << R"({"scene": "Huge", "root": {"name": "Root",
    "children": [{"name": "T", "size": [400, 300], "label": {"text": ")" +
                                          text + R"(", "size": 90}}]}})";
  engine::Options o;
  o.fonts = game::font_list();
  o.headless = true;
  o.width = 800;
  o.height = 1280;
  o.store_path = (dir / "store.sqlite3").string();
  o.data_dir = LOGOQUIZ_DATA_DIR;
  {
    engine::App app(o);
    app.register_scene("Huge", (dir / "Huge.json").string());
    ASSERT_TRUE(app.load_scene_now("Huge"));
    app.step_frame();
    const engine::Vec2 size = app.text_size(*app.scene()->find_any("T"));  // scale 1: pixels
    EXPECT_GT(size.x, 1000);
    EXPECT_LE(size.x, 8192);
    EXPECT_LE(size.x * size.y, 16.0f * 1024 * 1024);
  }
  fs::remove_all(dir);
}

}  // namespace
