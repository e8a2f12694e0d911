// Platform events into touches and actions, and the bindings of keys and controller buttons.
#include "input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace engine {
namespace {

constexpr std::array<std::string_view, 15> kActionNames = {
    "Back",   "Confirm", "Next", "Previous",   "Up",   "Down",   "Left",    "Right",
    "Letter", "Delete",  "Menu", "Fullscreen", "Quit", "PageUp", "PageDown"};

// The keyboard. A binding with modifiers needs them held; one without takes a key pressed with
// no Ctrl, Alt or GUI (Shift is free: a capital is still the letter). The first match binds.
struct KeyBinding {
  SDL_Keycode key;
  Uint16 modifiers;
  Action action;
};
constexpr KeyBinding kKeyboard[] = {
    {SDLK_F11, 0, Action::Fullscreen},
    {SDLK_RETURN, KMOD_ALT, Action::Fullscreen},
    {SDLK_KP_ENTER, KMOD_ALT, Action::Fullscreen},
    {SDLK_q, KMOD_CTRL, Action::Quit},
    {SDLK_ESCAPE, 0, Action::Back},
    {SDLK_AC_BACK, 0, Action::Back},
    {SDLK_RETURN, 0, Action::Confirm},
    {SDLK_KP_ENTER, 0, Action::Confirm},
    {SDLK_SPACE, 0, Action::Confirm},
    {SDLK_TAB, KMOD_SHIFT, Action::Previous},
    {SDLK_TAB, 0, Action::Next},
    {SDLK_PAGEUP, 0, Action::PageUp},
    {SDLK_PAGEDOWN, 0, Action::PageDown},
    {SDLK_UP, 0, Action::Up},
    {SDLK_DOWN, 0, Action::Down},
    {SDLK_LEFT, 0, Action::Left},
    {SDLK_RIGHT, 0, Action::Right},
    {SDLK_BACKSPACE, 0, Action::Delete},
    {SDLK_DELETE, 0, Action::Delete},
};

// Game controllers, by SDL's standard button layout.
struct ButtonBinding {
  SDL_GameControllerButton button;
  Action action;
};
constexpr ButtonBinding kController[] = {
    {SDL_CONTROLLER_BUTTON_A, Action::Confirm},
    {SDL_CONTROLLER_BUTTON_B, Action::Back},
    {SDL_CONTROLLER_BUTTON_BACK, Action::Back},
    {SDL_CONTROLLER_BUTTON_X, Action::Delete},
    {SDL_CONTROLLER_BUTTON_START, Action::Menu},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Action::Previous},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Action::Next},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Action::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Action::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::Right},
};

// The left stick counts as tilted past this, and as back in the middle below the second.
constexpr int kStickOn = 16000, kStickOff = 8000;

}  // namespace

std::string_view action_name(Action a) {
  return kActionNames[static_cast<std::size_t>(a)];
}

std::optional<Action> action_named(std::string_view name) {
  for (std::size_t i = 0; i < kActionNames.size(); ++i)
    if (kActionNames[i] == name) return static_cast<Action>(i);
  return std::nullopt;
}

std::optional<ActionPress> key_action(int keycode, unsigned modifiers) {
  const unsigned chord = modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_SHIFT);
  for (const KeyBinding& b : kKeyboard) {
    if (b.key != keycode) continue;
    if (b.modifiers ? (chord & b.modifiers) == 0 : (chord & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
      continue;
    // Shift+Tab is bound; plain Tab must not take it.
    if (!b.modifiers && (chord & KMOD_SHIFT) && keycode == SDLK_TAB) continue;
    return ActionPress{b.action};
  }
  if (keycode >= SDLK_a && keycode <= SDLK_z && !(chord & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
    return ActionPress{Action::Letter, static_cast<char>('A' + (keycode - SDLK_a))};
  return std::nullopt;
}

std::optional<ActionPress> button_action(int button) {
  for (const ButtonBinding& b : kController)
    if (b.button == button) return ActionPress{b.action};
  return std::nullopt;
}

std::optional<ActionPress> named_key_action(std::string_view name) {
  unsigned mods = 0;
  for (;;) {
    auto plus = name.find('+');
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    std::string_view m = name.substr(0, plus);
    if (m == "Shift")
      mods |= KMOD_LSHIFT;
    else if (m == "Ctrl")
      mods |= KMOD_LCTRL;
    else if (m == "Alt")
      mods |= KMOD_LALT;
    else
      return std::nullopt;
    name.remove_prefix(plus + 1);
  }
  if (name.empty()) return std::nullopt;
  SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  if (key == SDLK_UNKNOWN) return std::nullopt;
  return key_action(key, mods);
}

std::optional<ActionPress> named_button_action(std::string_view name) {
  SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
  if (b == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
  return button_action(b);
}

bool Input::pressed(Action a) const {
  return std::any_of(actions_.begin(), actions_.end(),
                     [a](const ActionPress& p) { return p.action == a; });
}

std::vector<char> Input::letters() const {
  std::vector<char> out;
  for (const ActionPress& p : actions_)
    if (p.action == Action::Letter) out.push_back(p.letter);
  return out;
}

bool InputLayer::handle(const SDL_Event& e, int screen_width, int screen_height) {
  auto px_from_window = [&](int x, int y) {
    // Window points to drawing pixels (they differ on high-density displays), y up.
    int ww = 0, wh = 0;
    SDL_Window* w = SDL_GetMouseFocus();
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(screen_width) / static_cast<float>(ww) : 1;
    float sy = wh > 0 ? static_cast<float>(screen_height) / static_cast<float>(wh) : 1;
    return Vec2{static_cast<float>(x) * sx,
                static_cast<float>(screen_height) - static_cast<float>(y) * sy};
  };
  switch (e.type) {
    case SDL_QUIT:
      actions_.push_back({Action::Quit});
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        push_touch(Raw::Down, px_from_window(e.button.x, e.button.y));
        mouse_down_ = true;
      }
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      if (mouse_down_)
        push_touch(Raw::Move, px_from_window(e.motion.x, e.motion.y));
      else
        pointer_used_ = true;
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouse_down_) {
        push_touch(Raw::Up, px_from_window(e.button.x, e.button.y));
        mouse_down_ = false;
      }
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 px{e.tfinger.x * static_cast<float>(screen_width),
              (1 - e.tfinger.y) * static_cast<float>(screen_height)};
      int id = static_cast<int>(e.tfinger.fingerId % 1000) + 1;
      push_touch(e.type == SDL_FINGERDOWN ? Raw::Down
                 : e.type == SDL_FINGERUP ? Raw::Up
                                          : Raw::Move,
                 px, id);
      return true;
    }
    case SDL_KEYDOWN:
      if (e.key.repeat) return true;
      if (auto a = key_action(e.key.keysym.sym, e.key.keysym.mod)) actions_.push_back(*a);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // Opened for its events while it is plugged in.
      SDL_GameControllerOpen(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which))
        SDL_GameControllerClose(c);
      stick_x_ = stick_y_ = 0;
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (auto a = button_action(e.cbutton.button)) actions_.push_back(*a);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return true;
      const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
      int& held = x ? stick_x_ : stick_y_;
      const int v = e.caxis.value;
      if (held != 0 && std::abs(v) < kStickOff) held = 0;
      if (held == 0 && std::abs(v) > kStickOn) {
        held = v > 0 ? 1 : -1;
        // SDL's stick y grows downwards.
        actions_.push_back({x ? (held > 0 ? Action::Right : Action::Left)
                              : (held > 0 ? Action::Down : Action::Up)});
      }
      return true;
    }
    default:
      return false;
  }
}

void InputLayer::push_touch(Raw kind, Vec2 pixels, int id) {
  events_.push_back({kind, id, pixels});
}

void InputLayer::forget_touches() {
  live_.clear();
}

void InputLayer::next_frame(Input& out) {
  out.touches_.clear();
  out.actions_ = std::move(actions_);
  actions_.clear();
  out.pointer_used_ = pointer_used_ || !events_.empty();
  pointer_used_ = false;

  std::map<int, TouchPhase> phase;
  std::vector<RawEvent> later;
  for (const RawEvent& ev : events_) {
    auto it = phase.find(ev.id);
    bool decided = it != phase.end() && it->second != TouchPhase::Moved;
    if (decided || (it != phase.end() && ev.kind == Raw::Down)) {
      later.push_back(ev);
      continue;
    }
    switch (ev.kind) {
      case Raw::Down:
        live_[ev.id] = ev.px;
        phase[ev.id] = TouchPhase::Began;
        break;
      case Raw::Move:
        live_[ev.id] = ev.px;
        phase[ev.id] = TouchPhase::Moved;
        break;
      case Raw::Up:
        live_[ev.id] = ev.px;
        phase[ev.id] = TouchPhase::Ended;
        break;
      case Raw::Cancel:
        live_.try_emplace(ev.id, ev.px);
        phase[ev.id] = TouchPhase::Cancelled;
        break;
    }
  }
  events_ = std::move(later);
  for (auto& [id, px] : live_) {
    auto it = phase.find(id);
    out.touches_.push_back(Touch{id, it == phase.end() ? TouchPhase::Stationary : it->second, px});
  }
  // Ended touches are gone after this frame.
  std::erase_if(live_, [&](const auto& kv) {
    auto it = phase.find(kv.first);
    return it != phase.end() &&
           (it->second == TouchPhase::Ended || it->second == TouchPhase::Cancelled);
  });
}

}  // namespace engine
