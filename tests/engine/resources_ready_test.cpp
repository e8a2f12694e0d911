// The resource loader's readiness check and readying sheets for drawing ahead of their first
// frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/test_app.h"

namespace {

using ResourcesReadyTest = testing_support::HeadlessTest;

bool ReadyWithin(engine::Resources& res, const std::string& path, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!res.ready(path)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST_F(ResourcesReadyTest, ReadyOnceDecodedWithoutWaiting) {
  engine::Resources& res = app_->resources();
  EXPECT_FALSE(res.ready("BoatsLogoQstn1")) << "never asked for";
  res.prefetch("BoatsLogoQstn1");
  ASSERT_TRUE(ReadyWithin(res, "BoatsLogoQstn1", std::chrono::seconds(10)));
  EXPECT_EQ(res.load_sprites("BoatsLogoQstn1").size(), 30u);

  // A missing sheet is ready too: loading it returns at once, empty.
  res.prefetch("NoSuchSheet");
  ASSERT_TRUE(ReadyWithin(res, "NoSuchSheet", std::chrono::seconds(10)));
  EXPECT_TRUE(res.load_sprites("NoSuchSheet").empty());
}

// A sheet decoded in the background wakes a loop that rests until the next event.
TEST_F(ResourcesReadyTest, ASheetDecodedInTheBackgroundWakesTheLoop) {
  frames(2);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  app_->resources().prefetch("BoatsLogoQstn2");
  EXPECT_EQ(SDL_WaitEventTimeout(nullptr, 10000), 1) << "an event ends the wait";
  EXPECT_TRUE(app_->resources().ready("BoatsLogoQstn2"));
}

TEST_F(ResourcesReadyTest, PreparedSheetsDrawAsBefore) {
  ASSERT_TRUE(load("P", R"({"scene": "P", "root": {"name": "Root", "size": [800, 1280],
      "children": [{"name": "Pic", "size": [400, 400], "image": {}}]}})"));
  engine::SpriteList sprites = app_->resources().load_sprites("BoatsLogoAns1");
  ASSERT_FALSE(sprites.empty());
  app_->prepare_sprites(sprites);
  app_->prepare_sprites({});                  // nothing to do
  app_->prepare_sprites({engine::Sprite{}});  // an empty sprite is skipped
  frames(1);
  const engine::Picture before = app_->read_frame();
  engine::set_sprite(find("Pic"), sprites[0]);
  frames(1);
  const engine::Picture after = app_->read_frame();
  EXPECT_NE(before.rgb, after.rgb) << "the prepared sheet draws";
}

}  // namespace
