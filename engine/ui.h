// The user interface's state between frames: what each touch presses, scrolls or drags, the
// scroll views of the scene, and the focus of the keys.
#pragma once

#include <map>
#include <vector>

#include "geometry.h"
#include "object.h"

namespace engine {

// Grown in: a button's pulse of a few hundredths still counts as full size, a grow-in does not.
inline constexpr float kFullScale = 0.95f;
bool full_scale(const Object& o);  // the object and every parent at least at kFullScale

struct UiState {
  struct TouchState {
    Vec2 start_px;
    bool dragging = false;
    Object* press = nullptr;
    Object* scroll = nullptr;
    Object* drag = nullptr;
    float last_canvas_y = 0;
  };
  std::map<int, TouchState> touches;
  std::vector<Object*> scroll_views;
  Object* focus = nullptr;   // the button the keys press
  bool focus_shown = false;  // the highlight is up: a key was pressed since the pointer moved
  // The player moves over the controls with keys or a controller (not the pointer, not typing
  // letters): a new screen or prompt then shows its focus at once, on its first control.
  bool keys_mode = false;
  bool focus_placed = false;      // the focus stands where a new screen put it, not moved since
  bool hidden_by_typing = false;  // the focus was hidden by a letter typed, not by the pointer
  Object* highlight = nullptr;    // the focus highlight, the root's last child
  Color highlight_outer{20, 30, 60, 255}, highlight_inner{255, 255, 255, 255};
};

}  // namespace engine
