// A scene with a layout for each window shape: variants of a base layout, the choice by the
// window's shape, the switch on a resize that keeps what code set, and the bands beside.
#include <fstream>

#include "engine/layout.h"
#include "engine/script.h"
#include "test_app.h"
#include "tests/engine/layout_registry.h"

namespace {

// The base: a backdrop, a row of three buttons, a label, a scroll list and a template's use.
constexpr const char* kBase = R"({"scene": "S", "bands": "Back",
  "styles": {"tall": {"size": [800, 1280]}},
  "templates": {"pair": [{"name": "{$k}L", "pos": [-50, 0], "size": [90, 90]},
                         {"name": "{$k}R", "pos": [50, 0], "size": [90, 90]}]},
  "root": {"name": "Root", "size": [800, 1280], "components": ["Shapes"], "children": [
    {"name": "Back", "style": "tall", "image": {"color": "#204080"}},
    {"name": "Btn{i}", "pos": [-200, 400], "size": [180, 120], "button": "Open",
     "image": {"color": "#FFFFFF"}, "repeat": {"from": 1, "to": 3, "pitch": [200, 0]}},
    {"name": "Title", "pos": [0, 560], "size": [700, 80],
     "label": {"text": "Hello", "size": 40, "wrap": false}},
    {"name": "Moved", "pos": [0, 100], "size": [100, 100], "image": {"color": "#00FF00"}},
    {"name": "View", "pos": [0, -300], "size": [800, 400], "scroll": {"content": "List"},
     "children": [{"name": "List", "size": [800, 2000]}]},
    {"name": "Pairs", "template": "pair", "with": {"k": "Pair"}, "at": [0, -560]}
  ]}})";

// The wide variant: the same objects on a 1280 x 720 canvas.
constexpr const char* kWide = R"({"scene": "S", "base": "S.layout.json",
  "styles": {"tall": {"size": [1280, 720]}},
  "place": {
    "Root": {"size": [1280, 720]},
    "Btn{i}": {"pos": [-400, 200], "repeat": {"pitch": [0, -140]}},
    "Title": {"pos": [200, 300], "label": {"size": 30, "wrap": true}},
    "Moved": {"pos": [500, 150]},
    "View": {"pos": [300, -100], "size": [600, 300]},
    "{$k}R": {"pos": [60, 0]},
    "Pairs": {"at": [100, -300]}
  }})";

int g_layouts = 0;  // on_layout calls

struct Shapes {
  explicit Shapes(engine::ComponentContext&) {}
  void Open() {}
  void on_layout() { ++g_layouts; }
  static void operations(engine::Operations<Shapes>& ops) { ops.add("Open", &Shapes::Open); }
};

class LayoutShapesTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_layouts = 0;
    app_->components().add<Shapes>("Shapes");
  }
  // Writes the base and the variant (or the variant text given) and registers both.
  void write(const std::string& wide = kWide) {
    std::ofstream(file("S.layout.json")) << kBase;
    std::ofstream(file("S.wide.layout.json")) << wide;
    app_->register_scene("S", file("S.layout.json"));
    app_->register_scene_layout("S", file("S.wide.layout.json"), {1280, 720});
  }
  engine::Vec3 pos(const std::string& name) { return find(name)->position; }
  engine::Color pixel(int x, int y) {
    engine::Picture p = app_->read_frame();
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return {p.rgb[i], p.rgb[i + 1], p.rgb[i + 2], 255};
  }
};

TEST_F(LayoutShapesTest, AVariantMovesTheBasesObjectsAndKeepsTheRest) {
  write();
  engine::ComponentRegistry reg;
  reg.add<Shapes>("Shapes");
  engine::LoadedLayout l = engine::load_layout(file("S.wide.layout.json"), reg);
  ASSERT_TRUE(l) << l.errors.front();
  EXPECT_EQ(l.scene_name, "S");
  EXPECT_EQ(l.bands, "Back");
  auto at = [&](const char* n) { return engine::find_named(*l.root, n); };
  EXPECT_EQ(at("Root")->size, (engine::Vec2{1280, 720}));
  EXPECT_EQ(at("Back")->size, (engine::Vec2{1280, 720}));  // through its style
  EXPECT_EQ(at("Btn3")->position, (engine::Vec3{-400, 200 - 280, 0}));
  EXPECT_EQ(at("Btn3")->size, (engine::Vec2{180, 120}));
  ASSERT_TRUE(at("Btn2")->button);
  EXPECT_EQ(at("Btn2")->button->call, "Open");
  EXPECT_EQ(at("Title")->label->text, "Hello");
  EXPECT_EQ(at("Title")->label->size, 30);
  EXPECT_TRUE(at("Title")->label->wrap);
  EXPECT_EQ(at("PairR")->position, (engine::Vec3{160, -300, 0}));  // in the template and its use
  EXPECT_EQ(at("PairL")->position, (engine::Vec3{50, -300, 0}));
  EXPECT_EQ(at("Moved")->image->color, (engine::Color{0, 255, 0, 255}));
}

TEST_F(LayoutShapesTest, AVariantChangesOnlyWhereObjectsStandAndSaysWhatElse) {
  struct Case {
    const char* what;
    std::string place;  // the "place" object, or a whole file when it starts with "{\"scene"
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"an object the base lacks", R"({"Nothing": {"pos": [0, 0]}})", "no object \"Nothing\""},
      {"a text", R"({"Title": {"label": {"text": "Bye"}}})", "cannot change \"label.text\""},
      {"a colour", R"({"Moved": {"image": {"color": "#000000"}}})", "\"image.color\""},
      {"a button", R"({"Moved": {"button": "Open"}})", "cannot change \"button\""},
      {"where an object that is no template's use stands", R"({"Moved": {"at": [1, 1]}})",
       "cannot change \"at\""},
      {"children", R"({"Moved": {"children": []}})", "cannot change \"children\""},
      {"being shown", R"({"Moved": {"shown": false}})", "cannot change \"shown\""},
      {"a repeat where there is none", R"({"Moved": {"repeat": {"pitch": [1, 1]}}})",
       "does not repeat"},
      {"a repeat's count", R"({"Btn{i}": {"repeat": {"to": 9}}})", "\"repeat.to\""},
      {"a change that is no object", R"({"Moved": [1, 2]})", "must be an object"},
      {"another scene", R"({"scene": "T", "base": "S.layout.json"})", "its base \"S\""},
      {"a style the base lacks", R"({"scene": "S", "base": "S.layout.json",
          "styles": {"wide": {"size": [1, 1]}}})",
       "no style \"wide\""},
      {"a missing base", R"({"scene": "S", "base": "None.layout.json"})", "cannot be read"},
      {"a base elsewhere", R"({"scene": "S", "base": "../S.layout.json"})", "beside this one"},
      {"a base that is a variant", R"({"scene": "S", "base": "S.wide.layout.json"})",
       "a variant itself"},
      {"a tree of its own", R"({"scene": "S", "base": "S.layout.json", "root": {}})",
       "unknown property \"root\""},
  };
  std::ofstream(file("S.layout.json")) << kBase;
  engine::ComponentRegistry reg;
  reg.add<Shapes>("Shapes");
  for (const Case& c : cases) {
    const std::string text =
        std::string(c.place).rfind("{\"scene", 0) == 0
            ? c.place
            : R"({"scene": "S", "base": "S.layout.json", "place": )" + c.place + "}";
    std::ofstream(file("S.wide.layout.json")) << text;
    engine::LoadedLayout l = engine::load_layout(file("S.wide.layout.json"), reg);
    EXPECT_FALSE(l) << c.what;
    EXPECT_EQ(l.root, nullptr) << c.what;
    std::string all;
    for (auto& e : l.errors) all += e + "\n";
    EXPECT_NE(all.find(c.expected), std::string::npos) << c.what << ": " << all;
  }
  // Read from text, a variant has no file to find its base beside.
  EXPECT_FALSE(engine::parse_layout(kWide, "text", reg));
}

TEST_F(LayoutShapesTest, TheLayoutCheckComparesEachVariantWithItsScenesOwnLayout) {
  write();
  EXPECT_EQ(app_->validate_layouts(), "");
  // A variant of another file with other objects is refused by the check, and not taken.
  std::ofstream(file("Other.layout.json")) << R"({"scene": "S", "root": {"name": "Root",
      "components": ["Shapes"], "children": [{"name": "Lone"}]}})";
  std::ofstream(file("S.wide.layout.json")) << R"({"scene": "S", "base": "Other.layout.json"})";
  EXPECT_NE(app_->validate_layouts().find("not the same objects"), std::string::npos);
  ASSERT_TRUE(app_->load_scene_now("S"));
  app_->resize_window(1280, 720);
  frames(1);
  EXPECT_EQ(app_->canvas(), (engine::Vec2{800, 1280}));
  EXPECT_EQ(g_layouts, 0);
}

TEST_F(LayoutShapesTest, TheWindowsShapePicksTheLayoutAtLoadAndOnEveryResize) {
  write();
  struct Step {
    int w, h;
    engine::Vec2 canvas;
  };
  // Nearest shape wins: a square-ish 1000 x 800 is nearer 16:9 than 10:16.
  const std::vector<Step> steps = {
      {400, 640, {800, 1280}},  {1280, 720, {1280, 720}}, {1920, 1080, {1280, 720}},
      {1000, 800, {1280, 720}}, {700, 800, {800, 1280}},  {1024, 768, {1280, 720}},
  };
  ASSERT_TRUE(app_->load_scene_now("S"));
  EXPECT_EQ(app_->canvas(), (engine::Vec2{800, 1280}));
  for (const Step& s : steps) {
    app_->resize_window(s.w, s.h);
    frames(1);
    EXPECT_EQ(app_->canvas(), s.canvas) << s.w << "x" << s.h;
    EXPECT_EQ(app_->screen_width(), s.w);
  }
  // A scene loaded in a wide window starts in its wide layout.
  ASSERT_TRUE(app_->load_scene_now("S"));
  EXPECT_EQ(app_->canvas(), (engine::Vec2{1280, 720}));
  EXPECT_EQ(pos("Moved"), (engine::Vec3{500, 150, 0}));
}

TEST_F(LayoutShapesTest, ASwitchKeepsWhatCodeSetAndScrollPlacesAndCallsTheComponents) {
  write();
  ASSERT_TRUE(app_->load_scene_now("S"));
  frames(1);
  // Code moves one object, changes a text, hides a button and scrolls the list half way.
  find("Moved")->position = {5, 6, 0};
  engine::set_text(find("Title"), "Changed");
  engine::set_shown(find("Btn2"), false);
  find("List")->position.y = (400.0f - 2000) / 2 + 0.5f * (2000 - 400);
  const long before = app_->layout_changes();

  app_->resize_window(1280, 720);
  frames(1);
  EXPECT_EQ(app_->layout_changes(), before + 1);
  EXPECT_EQ(g_layouts, 1);
  EXPECT_EQ(pos("Moved"), (engine::Vec3{5, 6, 0}));  // the code's place, for it to place again
  EXPECT_EQ(pos("Btn1"), (engine::Vec3{-400, 200, 0}));
  EXPECT_EQ(find("View")->size, (engine::Vec2{600, 300}));
  EXPECT_EQ(engine::text_of(find("Title")), "Changed");
  EXPECT_EQ(find("Title")->label->size, 30);
  EXPECT_FALSE(find("Btn2")->shown());
  EXPECT_FLOAT_EQ(find("List")->position.y, (300.0f - 2000) / 2 + 0.5f * (2000 - 300));
  ASSERT_NE(app_->laid_out(*find("Moved")), nullptr);
  EXPECT_EQ(app_->laid_out(*find("Moved"))->position, (engine::Vec3{500, 150, 0}));

  // The same size again changes nothing; back to portrait restores the base's places.
  app_->resize_window(1280, 720);
  frames(1);
  EXPECT_EQ(g_layouts, 1);
  app_->resize_window(400, 640);
  frames(1);
  EXPECT_EQ(g_layouts, 2);
  EXPECT_EQ(app_->canvas(), (engine::Vec2{800, 1280}));
  EXPECT_EQ(pos("Btn3"), (engine::Vec3{200, 400, 0}));
  EXPECT_EQ(find("Title")->label->size, 40);
  EXPECT_FALSE(find("Title")->label->wrap);
  EXPECT_FLOAT_EQ(find("List")->position.y, (400.0f - 2000) / 2 + 0.5f * (2000 - 400));
}

TEST_F(LayoutShapesTest, BandsTakeTheNamedObjectsColourAndTapsLandExactly) {
  write();
  ASSERT_TRUE(app_->load_scene_now("S"));
  // 1440 x 720: the wide canvas at scale 1 with 80 px bands left and right.
  app_->resize_window(1440, 720);
  frames(1);
  EXPECT_EQ(pixel(10, 360), (engine::Color{0x20, 0x40, 0x80, 255}));
  EXPECT_EQ(pixel(1430, 10), (engine::Color{0x20, 0x40, 0x80, 255}));
  engine::set_color(find("Back"), {200, 10, 10, 255});
  frames(1);
  EXPECT_EQ(pixel(10, 360), (engine::Color{200, 10, 10, 255}));
  // Button 1 stands at (-400, 200): window pixel (720 - 400, 360 - 200).
  EXPECT_EQ(app_->hit_test(app_->pixels_to_canvas({320, 560})), find("Btn1"));
  EXPECT_EQ(engine::run_command(*app_, "tap_at -400 200"), "");
  EXPECT_EQ(app_->hit_test(app_->pixels_to_canvas({40, 360})), nullptr);  // in a band
  // Beyond the portrait canvas's reach, the wide one's objects are hit too.
  EXPECT_EQ(app_->hit_test(app_->screen_centre(*find("Moved"))), find("Moved"));
  EXPECT_NE(engine::run_command(*app_, "size 12x7"), "");
}

}  // namespace
