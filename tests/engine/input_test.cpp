// Touch phases, the back key, buttons, scroll views and drag areas.
#include <string>
#include <vector>

#include "engine/script.h"
#include "test_app.h"

namespace {

using engine::TouchPhase;

std::vector<std::string> g_events;

struct Watcher {
  explicit Watcher(engine::ComponentContext& c) : ctx(c) {}
  void on_frame() {
    for (auto& t : ctx.app.input().touches()) phases.push_back(t.phase);
    if (ctx.app.input().back_pressed()) g_events.push_back("back");
    for (char c : ctx.app.input().letters()) g_events.push_back(std::string("letter ") + c);
    g_events.push_back("frame");
  }
  void Press() { g_events.push_back("press"); }
  void Pick(int i) { g_events.push_back("pick " + std::to_string(i)); }
  void OnDrag() { dragged = true; }
  void OnEndDrag() { g_events.push_back("end drag"); }
  static void operations(engine::Operations<Watcher>& ops) {
    ops.add("Press", &Watcher::Press);
    ops.add("Pick", &Watcher::Pick);
    ops.add("OnDrag", &Watcher::OnDrag);
    ops.add("OnEndDrag", &Watcher::OnEndDrag);
  }
  engine::ComponentContext ctx;
  std::vector<TouchPhase> phases;
  bool dragged = false;
};

class InputTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_events.clear();
    app_->components().add<Watcher>("Watcher");
    ASSERT_TRUE(load("I", R"({"scene": "I", "root": {"name": "Root", "size": [800, 1280],
      "children": [
        {"name": "Swipe", "size": [800, 400], "pos": [0, 400], "drag_area": true,
         "components": ["Watcher"], "image": {"color": "#00000000"},
         "children": [{"name": "Key", "size": [100, 100], "button": "Press",
                       "image": {"color": "#FFFFFF"}}]},
        {"name": "View", "size": [800, 400], "pos": [0, -300], "scroll": {"content": "List"},
         "children": [{"name": "List", "size": [800, 1000], "pos": [0, -300], "children": [
           {"name": "Item{i}", "repeat": {"from": 1, "to": 5, "pitch": [0, -200]},
            "pos": [0, 400], "size": [600, 150], "button": {"call": "Pick", "arg": "{i}"},
            "image": {"color": "#3366FF"}}]}]},
        {"name": "Cover", "size": [200, 200], "pos": [300, 400], "image": {"color": "#222222"},
         "children": [{"name": "Under", "size": [10, 10]}]}
      ]}})"));
  }
  Watcher& watcher() { return *app_->scene()->component<Watcher>(); }
  engine::Vec2 px(float x, float y) { return app_->canvas_to_pixels({x, y}); }
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesOnePerFrame) {
  app_->inject_touch(TouchPhase::Began, px(0, 0));
  frames(1);
  frames(1);
  app_->inject_touch(TouchPhase::Moved, px(0, 30));
  frames(1);
  app_->inject_touch(TouchPhase::Ended, px(0, 30));
  frames(2);
  std::vector<TouchPhase> want{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                               TouchPhase::Ended};
  EXPECT_EQ(watcher().phases, want);
}

TEST_F(InputTest, AClickWithinOneFrameIsStillAPressThenARelease) {
  app_->inject_touch(TouchPhase::Began, px(0, 0));
  app_->inject_touch(TouchPhase::Ended, px(0, 0));
  frames(3);
  std::vector<TouchPhase> want{TouchPhase::Began, TouchPhase::Ended};
  EXPECT_EQ(watcher().phases, want);
}

TEST_F(InputTest, TheBackKeyAndLettersActOncePerPress) {
  app_->inject_key("Escape");
  app_->inject_key("Q");
  frames(2);
  std::vector<std::string> want{"back", "letter Q", "frame", "frame"};
  EXPECT_EQ(g_events, want);
}

TEST_F(InputTest, AButtonFiresOnReleaseInsideOnly) {
  tap("Key");
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "press"), 1);
  g_events.clear();
  app_->inject_touch(TouchPhase::Began, app_->canvas_to_pixels(app_->screen_centre(*find("Key"))));
  frames(1);
  EXPECT_TRUE(find("Key")->button->pressed);
  app_->inject_touch(TouchPhase::Ended, px(-300, -100));  // let go outside, with no drag
  frames(1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "press"), 0);
  EXPECT_FALSE(find("Key")->button->pressed);
}

TEST_F(InputTest, NothingBeyondTheCanvasCanBeTouched) {
  // A button moved off the canvas, as panels beside the screen are, takes no touch at its
  // centre, and a touch in the letterbox bars lands on nothing.
  find("Key")->position = {0, 500};  // its parent sits at y 400: the centre is at 900
  tap("Key");
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "press"), 0);
  EXPECT_EQ(app_->hit_test({0, 700}), nullptr);
  EXPECT_EQ(app_->hit_test({450, 0}), nullptr);
  EXPECT_NE(app_->hit_test({0, 400}), nullptr);
}

TEST_F(InputTest, AnImageOverAButtonTakesTheTouch) {
  tap("Under");  // "Cover" has no button: nothing fires
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "press"), 0);
}

TEST_F(InputTest, ScrollViewsScrollOnDragAndClampWithoutClicking) {
  auto* list = find("List");
  float top = list->position.y;  // content top-aligned in the view
  app_->inject_touch(TouchPhase::Began, px(0, -300));
  frames(1);
  for (int i = 1; i <= 10; ++i) {
    app_->inject_touch(TouchPhase::Moved, px(0, -300 + 20.0f * static_cast<float>(i)));
    frames(1);
  }
  app_->inject_touch(TouchPhase::Ended, px(0, -100));
  frames(1);
  EXPECT_NEAR(list->position.y, top + 200, 1);
  for (auto& e : g_events) EXPECT_EQ(e.rfind("pick", 0), std::string::npos) << e;
  frames(120);  // inertia runs out against the far end
  EXPECT_LE(list->position.y, (1000.0f - 400.0f) / 2 + 0.01f);
  tap("Item5");  // the last item has scrolled into the view
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "pick 5"), g_events.end());
}

// The wheel keeps the limits a drag keeps: rolled far past either end, the list stops with its
// last (or first) item in the view; a wheel beside the view scrolls nothing.
TEST_F(InputTest, TheWheelScrollsWithinTheEndsOfTheList) {
  auto* list = find("List");
  const float top = list->position.y, bottom = (1000.0f - 400.0f) / 2;
  app_->wheel({0, 400}, -5);
  EXPECT_EQ(list->position.y, top);
  for (auto [steps, want] : {std::pair{-25.0f, bottom}, {25.0f, top}, {-1.0f, top + 80}}) {
    ASSERT_EQ(engine::run_command(*app_, "wheel 0 -300 " + std::to_string(steps)), "");
    EXPECT_FLOAT_EQ(list->position.y, want) << steps;
  }
  app_->wheel({0, -300}, -25);
  tap("Item5");
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "pick 5"), g_events.end());
  EXPECT_EQ(engine::run_command(*app_, "wheel 0 -300"), "wheel needs X Y STEPS");
}

TEST_F(InputTest, EndOfDragArrivesBeforeTheFrameHooksOfTheSameFrame) {
  app_->inject_touch(TouchPhase::Began, px(-200, 400));
  frames(1);
  app_->inject_touch(TouchPhase::Moved, px(-100, 400));
  frames(1);
  g_events.clear();
  app_->inject_touch(TouchPhase::Ended, px(0, 400));
  frames(1);
  EXPECT_TRUE(watcher().dragged);
  std::vector<std::string> want{"end drag", "frame"};
  EXPECT_EQ(g_events, want);
}

TEST_F(InputTest, ADragStartedOnAButtonIsNotAClick) {
  auto key = app_->canvas_to_pixels(app_->screen_centre(*find("Key")));
  app_->inject_touch(TouchPhase::Began, key);
  frames(1);
  app_->inject_touch(TouchPhase::Moved, {key.x + 40, key.y});
  frames(1);
  app_->inject_touch(TouchPhase::Ended, key);
  frames(1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "press"), 0);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "end drag"), 1);
}

}  // namespace
