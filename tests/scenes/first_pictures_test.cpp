// The pictures the game decodes from its very start are the first scene's.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "scenes/game.h"
#include "tests/engine/test_app.h"

namespace {

TEST(FirstPicturesTest, AreTheSheetsTheFirstSceneShows) {
  const auto dir = testing_support::temp_dir();
  engine::Options o = game::app_options();
  o.headless = true;
  o.store_path = (dir / "store.sqlite3").string();
  o.data_dir = LOGOQUIZ_DATA_DIR;
  const std::set<std::string> named(o.first_pictures.begin(), o.first_pictures.end());
  std::set<std::string> shown;
  {
    engine::App app(o);
    game::register_game(app);
    ASSERT_TRUE(app.load_first_scene());
    std::vector<const engine::Object*> stack{&app.scene()->root()};
    while (!stack.empty()) {
      const engine::Object* obj = stack.back();
      stack.pop_back();
      if (obj->image && obj->image->sprite.sheet) shown.insert(obj->image->sprite.sheet->path);
      for (const auto& c : obj->children()) stack.push_back(c.get());
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(named, shown);
}

}  // namespace
