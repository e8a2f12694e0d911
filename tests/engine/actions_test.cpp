// Actions: the keyboard's and the game controllers' bindings, as SDL events and as scripts
// give them.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/script.h"
#include "test_app.h"

namespace {

using engine::Action;
using engine::ActionPress;

std::vector<ActionPress> g_actions;

struct Recorder {
  explicit Recorder(engine::ComponentContext& c) : ctx(c) {}
  void on_frame() {
    for (const ActionPress& a : ctx.app.input().actions()) g_actions.push_back(a);
  }
  static void operations(engine::Operations<Recorder>&) {}
  engine::ComponentContext ctx;
};

class ActionsTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_actions.clear();
    app_->components().add<Recorder>("Recorder");
    ASSERT_TRUE(
        load("A", R"({"scene": "A", "root": {"name": "Root", "components": ["Recorder"]}})"));
    frames(1);
    g_actions.clear();
  }
  static void push_key(SDL_Keycode key, Uint16 mods, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mods;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }
  static void push_button(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(b);
    SDL_PushEvent(&e);
  }
  static void push_axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    SDL_PushEvent(&e);
  }
  std::vector<ActionPress> next_frame_actions() {
    g_actions.clear();
    frames(1);
    return g_actions;
  }
};

TEST_F(ActionsTest, KeysActThroughTheKeyboardsBindings) {
  struct Case {
    SDL_Keycode key;
    Uint16 mods;
    std::vector<ActionPress> want;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, 0, {{Action::Back}}},
      {SDLK_AC_BACK, 0, {{Action::Back}}},
      {SDLK_RETURN, 0, {{Action::Confirm}}},
      {SDLK_SPACE, 0, {{Action::Confirm}}},
      {SDLK_TAB, 0, {{Action::Next}}},
      {SDLK_TAB, KMOD_LSHIFT, {{Action::Previous}}},
      {SDLK_PAGEDOWN, 0, {{Action::PageDown}}},
      {SDLK_PAGEUP, 0, {{Action::PageUp}}},
      {SDLK_UP, 0, {{Action::Up}}},
      {SDLK_LEFT, 0, {{Action::Left}}},
      {SDLK_BACKSPACE, 0, {{Action::Delete}}},
      {SDLK_k, 0, {{Action::Letter, 'K'}}},
      {SDLK_k, KMOD_RSHIFT, {{Action::Letter, 'K'}}},  // a capital is still the letter
      {SDLK_k, KMOD_LCTRL, {}},                        // a shortcut of the desktop's
      {SDLK_RETURN, KMOD_LALT, {{Action::Fullscreen}}},
      {SDLK_F11, 0, {{Action::Fullscreen}}},
      {SDLK_F5, 0, {}},
  };
  for (const Case& c : cases) {
    push_key(c.key, c.mods);
    EXPECT_EQ(next_frame_actions(), c.want) << SDL_GetKeyName(c.key) << " mods " << c.mods;
  }
  push_key(SDLK_a, 0, /*repeat=*/true);
  EXPECT_TRUE(next_frame_actions().empty()) << "a held key acts once";
}

TEST_F(ActionsTest, TheEngineTakesFullscreenAndQuitItself) {
  push_key(SDLK_RETURN, KMOD_RALT);
  frames(1);
  EXPECT_TRUE(app_->window_fullscreen());
  push_key(SDLK_q, KMOD_LCTRL);
  frames(1);
  EXPECT_TRUE(app_->quitting());
}

TEST_F(ActionsTest, ControllerButtonsAndTheStickAct) {
  struct Case {
    SDL_GameControllerButton button;
    Action want;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Action::Confirm},
      {SDL_CONTROLLER_BUTTON_B, Action::Back},
      {SDL_CONTROLLER_BUTTON_START, Action::Menu},
      {SDL_CONTROLLER_BUTTON_X, Action::Delete},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Action::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::Right},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Action::Next},
  };
  for (const Case& c : cases) {
    push_button(c.button);
    EXPECT_EQ(next_frame_actions(), std::vector<ActionPress>{{c.want}})
        << SDL_GameControllerGetStringForButton(c.button);
  }
  // Tilting the stick acts once until it comes back to the middle; SDL's y grows downwards.
  push_axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  push_axis(SDL_CONTROLLER_AXIS_LEFTX, 32000);
  push_axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // still tilted: past the middle band
  EXPECT_EQ(next_frame_actions(), std::vector<ActionPress>{{Action::Right}});
  push_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  push_axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
  push_axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);
  push_axis(SDL_CONTROLLER_AXIS_RIGHTY, 30000);  // the other stick does nothing
  EXPECT_EQ(next_frame_actions(), (std::vector<ActionPress>{{Action::Left}, {Action::Up}}));
}

TEST_F(ActionsTest, ScriptsSendKeysButtonsAndActionsAlike) {
  struct Case {
    const char* line;
    std::vector<ActionPress> want;
  };
  const Case cases[] = {
      {"key Escape", {{Action::Back}}},
      {"key Shift+Tab", {{Action::Previous}}},
      {"key Return", {{Action::Confirm}}},
      {"key Q", {{Action::Letter, 'Q'}}},
      {"button b", {{Action::Back}}},
      {"button dpup", {{Action::Up}}},
      {"action Confirm", {{Action::Confirm}}},
      {"action Letter Z", {{Action::Letter, 'Z'}}},
      {"type KIA", {{Action::Letter, 'K'}, {Action::Letter, 'I'}, {Action::Letter, 'A'}}},
  };
  for (const Case& c : cases) {
    g_actions.clear();
    EXPECT_EQ(engine::run_command(*app_, c.line), "") << c.line;
    EXPECT_EQ(g_actions, c.want) << c.line;
  }
  for (const char* bad : {"key", "key Nonsense", "key Hyper+A", "key F5", "button z", "action",
                          "action Jump", "action Letter", "action Letter a", "action Confirm now"})
    EXPECT_NE(engine::run_command(*app_, bad), "") << bad;
}

}  // namespace
