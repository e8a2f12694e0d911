// Input of one frame: touches with phases (the mouse counts as a touch), and actions: what the
// keys of the keyboard and the buttons of a game controller ask for, through one table of
// bindings a device.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // window pixels, origin bottom-left, y up
};

enum class Action {
  Back,      // Escape, the phone's back key, a controller's B
  Confirm,   // Return, Space, a controller's A
  Next,      // Tab, the right shoulder button
  Previous,  // Shift+Tab, the left shoulder button
  Up,        // the arrows, a controller's D-pad or left stick
  Down,
  Left,
  Right,
  Letter,      // a letter key A..Z
  Delete,      // Backspace, Delete, a controller's X
  Menu,        // a controller's Start
  Fullscreen,  // F11, Alt+Enter
  Quit,        // the window closed, Ctrl+Q
  PageUp,      // Page Up: a page up a list, or a scene's own step back
  PageDown,    // Page Down
};

// Names as scripts write them: "Back", "Confirm", ...
std::string_view action_name(Action a);
std::optional<Action> action_named(std::string_view name);

struct ActionPress {
  Action action = Action::Confirm;
  char letter = 0;  // 'A'..'Z' for Action::Letter
  bool operator==(const ActionPress&) const = default;
};

// The action a key or a controller button is bound to, if any. A key is an SDL key code with
// SDL modifier flags; a button an SDL game-controller button.
std::optional<ActionPress> key_action(int keycode, unsigned modifiers);
std::optional<ActionPress> button_action(int button);
// A key by name, as scripts and tests give it: an SDL key name ("Escape", "Return", "Tab",
// "Up", "F11", "A") after any of "Shift+", "Ctrl+", "Alt+". Nothing for a name SDL lacks.
std::optional<ActionPress> named_key_action(std::string_view name);
// A controller button by SDL's name for it: "a", "b", "x", "start", "dpup", "leftshoulder"...
std::optional<ActionPress> named_button_action(std::string_view name);

class Input {
 public:
  const std::vector<Touch>& touches() const { return touches_; }
  // Every action of the frame in the order the player gave them; each press acts once.
  const std::vector<ActionPress>& actions() const { return actions_; }
  bool pressed(Action a) const;
  bool back_pressed() const { return pressed(Action::Back); }
  std::vector<char> letters() const;  // 'A'..'Z' typed this frame
  bool backspace_pressed() const { return pressed(Action::Delete); }
  // The pointer moved or touched this frame: a sign the player uses it rather than the keys.
  bool pointer_used() const { return pointer_used_; }

 private:
  std::vector<Touch> touches_;
  std::vector<ActionPress> actions_;
  bool pointer_used_ = false;
  friend class InputLayer;
  friend class App;
};

// Collects the platform's events and synthetic input between frames, and hands out one
// frame's Input at a time.
class InputLayer {
 public:
  enum class Raw { Down, Move, Up, Cancel };

  // One platform event, with the drawing size in pixels (mouse points are scaled to it).
  // Returns whether the event was input; window events and the wheel are the caller's.
  bool handle(const SDL_Event& e, int screen_width, int screen_height);
  void push_touch(Raw kind, Vec2 pixels, int id = 0);
  void push_action(ActionPress a) { actions_.push_back(a); }
  void forget_touches();  // a new scene: touches under way are dropped

  // The next frame's input: one phase per touch and frame, so a quick click is still a press
  // and then a release; later events of the touch wait for the next frame.
  void next_frame(Input& out);
  // Input waiting for a later frame, or a touch still down.
  bool busy() const { return !events_.empty() || !actions_.empty() || !live_.empty(); }

 private:
  struct RawEvent {
    Raw kind;
    int id;
    Vec2 px;
  };
  std::vector<RawEvent> events_;
  std::vector<ActionPress> actions_;
  std::map<int, Vec2> live_;  // touches down, by id: the last position
  bool mouse_down_ = false;
  bool pointer_used_ = false;
  // The left stick's direction held now, so that tilting it acts once until it returns.
  int stick_x_ = 0, stick_y_ = 0;
};

}  // namespace engine
