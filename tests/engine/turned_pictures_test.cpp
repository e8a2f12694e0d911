// Pictures drawn turned, mirrored or at another size are made once for each way they are drawn
// and kept: a picture drawn from what was kept matches the same picture drawn afresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "tests/engine/test_app.h"

namespace {

constexpr const char* kLayout = R"({"scene": "P", "root": {"name": "Root", "size": [800, 1280],
    "children": [{"name": "Pic", "size": [300, 260], "image": {}}]}})";

struct Pose {
  float degrees;
  engine::Vec2 size;  // a negative width mirrors
};

class TurnedPicturesTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(load("P", kLayout));
    sprites_ = app_->resources().load_sprites("BoatsLogoAns1");
    ASSERT_GT(sprites_.size(), 3u);
    engine::set_sprite(find("Pic"), sprites_[3]);
  }

  static engine::Picture draw(engine::App& app, const Pose& pose) {
    engine::Object* pic = app.scene()->find_any("Pic");
    engine::set_rotation(pic, pose.degrees);
    engine::set_size(pic, pose.size);
    app.step_frame();
    return app.read_frame();
  }

  // The pose drawn by a game that has drawn nothing else since its first frame.
  engine::Picture afresh(const Pose& pose) {
    engine::App other(app_->options());
    other.register_scene("P", (dir_ / "P.layout.json").string());
    EXPECT_TRUE(other.load_scene_now("P"));
    engine::set_sprite(other.scene()->find_any("Pic"), sprites_[3]);
    other.step_frame();
    return draw(other, pose);
  }

  engine::SpriteList sprites_;
};

// More poses than a picture keeps at once, drawn twice round in one game: each frame matches the
// pose drawn afresh, whether it was kept, made again after giving way, or made for the first time.
TEST_F(TurnedPicturesTest, KeptPosesDrawAsFreshOnes) {
  const std::vector<Pose> poses = {
      {3, {300, 260}},   {1.5f, {300, 260}}, {0, {300, 260}},   {-1.5f, {300, 260}},
      {-3, {300, 260}},  {45, {300, 260}},   {0, {294, 255}},   {0, {-300, 260}},
      {10, {-300, 260}}, {3, {294, 255}},    {-90, {300, 260}}, {170, {180, 200}},
  };
  std::vector<engine::Picture> expected;
  for (const Pose& pose : poses) expected.push_back(afresh(pose));
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < poses.size(); ++i) {
      const engine::Picture got = draw(*app_, poses[i]);
      ASSERT_FALSE(got.rgb.empty());
      EXPECT_EQ(got.rgb, expected[i].rgb)
          << "round " << round << ", " << poses[i].degrees << " degrees, " << poses[i].size.x
          << " x " << poses[i].size.y;
    }
}

}  // namespace
