// Drawing texts: a wrapped text keeps its size however little room its box has, a bullet
// never ends a line, and a scroll view's text content takes the height of its text.
#include <string>

#include "test_app.h"

namespace {

class TextTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(load("T", R"({"scene": "T", "root": {"name": "Root", "children": [
      {"name": "Short", "pos": [0, 300], "size": [300, 60],
       "label": {"text": "one two three four five six seven eight nine ten eleven twelve",
                 "size": 32, "color": "#FFFFFFFF", "wrap": true}},
      {"name": "Bullets", "pos": [0, 0], "size": [300, 200],
       "label": {"text": "• alpha beta, • gamma delta, • epsilon zeta eta", "size": 32,
                 "wrap": true}},
      {"name": "View", "pos": [0, -400], "size": [300, 100],
       "scroll": {"content": "Long", "bar": "Bar", "more": "More"},
       "children": [{"name": "Long", "size": [300, 100],
                     "label": {"text": "one two three four five six seven eight nine ten",
                               "size": 32, "wrap": true}},
                    {"name": "More", "pos": [0, -40], "size": [300, 20], "image": {}},
                    {"name": "Bar", "pos": [145, 0], "size": [6, 100], "image": {}}]}
    ]}})"));
    frames(1);
  }

  // Rows of the frame with white ink between canvas heights top and bottom.
  int InkRows(float top, float bottom) {
    const engine::Picture p = app_->read_frame();
    int rows = 0;
    const int y0 = p.height - static_cast<int>(app_->canvas_to_pixels({0, top}).y);
    const int y1 = p.height - static_cast<int>(app_->canvas_to_pixels({0, bottom}).y);
    for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y) {
      bool ink = false;
      for (int x = 0; x < p.width && !ink; ++x)
        ink = p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3] > 128;
      rows += ink;
    }
    return rows;
  }
};

TEST_F(TextTest, WrappedTextInATooShortBoxKeepsItsSize) {
  engine::Object& o = *find("Short");
  const engine::Vec2 size = app_->text_size(o);
  ASSERT_GT(size.y, 2 * o.size.y) << "the text takes several lines";
  // The ink spreads over the text's own height, beyond the 60-unit box.
  const float k = app_->canvas_to_pixels({0, 1}).y - app_->canvas_to_pixels({0, 0}).y;
  EXPECT_GT(InkRows(300 + size.y / 2, 300 - size.y / 2), static_cast<int>(o.size.y * k * 1.5f));
}

TEST_F(TextTest, ABulletStaysWithTheWordAfterIt) {
  const auto lines = app_->text_lines(*find("Bullets"));
  ASSERT_GT(lines.size(), 2u);
  for (std::string line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_FALSE(line.size() >= 3 && line.compare(line.size() - 3, 3, "\u2022") == 0)
        << "\"" << line << "\"";
  }
}

TEST_F(TextTest, ScrollTextTakesItsTextsHeightAndShowsItsTop) {
  engine::Object& text = *find("Long");
  engine::Object& view = *find("View");
  text.position.y = 37;
  app_->fit_scroll_text(text);
  const float h = app_->text_size(text).y;
  ASSERT_GT(h, view.size.y);
  EXPECT_FLOAT_EQ(text.size.y, h);
  EXPECT_FLOAT_EQ(text.position.y + text.size.y / 2, view.size.y / 2);

  engine::set_text(&text, "short");
  app_->fit_scroll_text(text);
  EXPECT_FLOAT_EQ(text.size.y, view.size.y) << "never shorter than its view";
  EXPECT_FLOAT_EQ(text.position.y, 0);
}

// A text longer than its view shows that it scrolls: a bar whose thumb is the part in view,
// as far down the track as the text is scrolled, and a sign at the foot while more follows.
// With no focus shown the up and down keys scroll it; a text that fits shows neither.
TEST_F(TextTest, AScrollingTextShowsItsBarAndWhetherMoreFollows) {
  engine::Object& text = *find("Long");
  engine::set_text(&text, std::string(text.label->text) + " " + text.label->text);
  engine::Object& bar = *find("Bar");
  engine::Object& more = *find("More");
  app_->fit_scroll_text(text);
  frames(1);
  const float h = text.size.y;
  ASSERT_GT(h, 200);
  EXPECT_TRUE(bar.shown());
  EXPECT_TRUE(more.shown());
  EXPECT_NEAR(bar.size.y, 100 * 100 / h, 0.01f);
  EXPECT_NEAR(bar.position.y + bar.size.y / 2, 50, 0.01f) << "the thumb at the top";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(app_->inject_key("Down"));
    frames(1);
  }
  EXPECT_NEAR(text.position.y, (100 - h) / 2 + 180, 0.01f);
  EXPECT_TRUE(more.shown());
  app_->wheel(app_->screen_centre(*find("View")), -50);  // to the foot
  frames(1);
  EXPECT_FLOAT_EQ(text.position.y, (h - 100) / 2);
  EXPECT_FALSE(more.shown());
  EXPECT_NEAR(bar.position.y - bar.size.y / 2, -50, 0.01f) << "the thumb at the foot";

  engine::set_text(&text, "short");
  app_->fit_scroll_text(text);
  frames(1);
  EXPECT_FALSE(bar.shown());
  EXPECT_FALSE(more.shown());
}

}  // namespace
