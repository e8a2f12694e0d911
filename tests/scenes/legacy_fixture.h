// The older menu, level-select and quiz scenes started headless over a temporary SQLite store,
// with helpers to seed the store, step frames, tap, swipe and read what is on screen.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/app.h"
#include "scenes/common/packs.h"
#include "scenes/game.h"
#include "scenes/legacy/LogosGm_GmScrpt.h"
#include "scenes/legacy/LogosGm_LvlSel.h"
#include "scenes/legacy/LogosGm_MainScn_Scrpt.h"
#include "store/keys.h"
#include "tests/engine/test_app.h"

class LegacyTest : public testing_support::HeadlessTest {
 protected:
  using Menu = LogosGm_MainScn_Scrpt;
  using LvlSel = LogosGm_LvlSel;
  using Quiz = LogosGm_GmScrpt;

  void SetUp() override {
    HeadlessTest::SetUp();
    register_game();
  }
  // The game over its own sheets, whichever packs the build made: the packs' pictures on these
  // scenes are checked on their own.
  void register_game() {
    game::register_game(*app_);
    game::UseLevelPacks(game::Packs{});
  }

  engine::Prefs& prefs() { return app_->prefs(); }
  void seed(std::initializer_list<std::pair<std::string, int>> values) {
    for (auto& [k, v] : values) prefs().set(k, v);
  }

  // Loads a scene and runs its first frame (the start hook and one frame hook).
  void start(const std::string& scene) {
    ASSERT_TRUE(app_->load_scene_now(scene));
    frames(1);
  }
  // The quiz scene on level `level` of category `category`, with `completed` levels solved.
  void start_quiz(int category, int level, int completed) {
    seed({{std::string(store::kSelectedCategoryKey), category},
          {std::string(store::kSelectedLevelKey), level}});
    if (completed >= 0) prefs().set(completed_key(category), completed);
    start("LogoGm_Levels");
  }
  // Quits and opens the app again over the same store file, or over a fresh one.
  void reopen(const std::string& fresh_store = "") {
    engine::Options o = app_->options();
    if (!fresh_store.empty()) o.store_path = file(fresh_store);
    app_.reset();
    app_ = std::make_unique<engine::App>(o);
    register_game();
  }

  std::string scene_name() { return app_->scene() ? app_->scene()->name() : ""; }
  template <class T>
  T& ctl() {
    return *app_->scene()->component<T>();
  }
  bool shown(const std::string& name) {
    engine::Object* o = find(name);
    return o && o->shown_in_tree();
  }
  std::string text(const std::string& name) { return std::string(engine::text_of(find(name))); }

  void back_key() {
    app_->inject_key("Escape");
    frames(1);
  }
  // A stroke between two canvas points, released `n` frames after the press.
  void swipe(engine::Vec2 from, engine::Vec2 to, int n) {
    engine::Vec2 a = app_->canvas_to_pixels(from), b = app_->canvas_to_pixels(to);
    app_->inject_touch(engine::TouchPhase::Began, a);
    frames(1);
    for (int i = 1; i < n; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(n);
      app_->inject_touch(engine::TouchPhase::Moved, {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u});
      frames(1);
    }
    app_->inject_touch(engine::TouchPhase::Moved, b);
    app_->inject_touch(engine::TouchPhase::Ended, b);
    frames(1);
  }

  // Plays of one sound slot, and of those the ones heard.
  template <class T>
  int plays(int slot) {
    return ctl<T>().Sound_Source.at(static_cast<std::size_t>(slot))->plays;
  }

  // The completed-count key of a category position.
  static std::string completed_key(int category) {
    LogosGm_Common_Scrpt cat;
    cat.Read_Game_LogosPicName(category);
    return store::LegacyCompletedKey(cat.LogoGmLogosPicName);
  }
  // A brand's name in the catalogue.
  static std::string brand(int category, int level) {
    LogosGm_Common_Scrpt cat;
    cat.Read_LogosGmInfo(category, level);
    return std::string(cat.Gm_LogoNamesTxt);
  }
  // "<sheet>#<picture>" of the sprite an image shows, or "" when it shows none; the sprite may
  // be cut from a part of its sheet or from the whole.
  std::string picture(const std::string& name) {
    engine::Object* o = find(name);
    if (!o || !o->image || !o->image->sprite) return "";
    const engine::Sprite& s = o->image->sprite;
    engine::SpriteList list = app_->resources().load_sprites(s.sheet->path);
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].x == s.sheet->left + s.x && list[i].y == s.sheet->top + s.y)
        return s.sheet->path + "#" + std::to_string(i);
    return s.sheet->path + "#?";
  }
};
