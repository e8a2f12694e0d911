// The user interface: the frame's input handed to buttons, scroll views and drag areas.
#include "ui.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app.h"
#include "layout.h"
#include "render.h"

namespace engine {
namespace {
constexpr float kDragThresholdPx = 10;

}  // namespace

void App::gather_input() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT) {
      // The window's contents may be lost or stretched: the next frame is drawn whole.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        renderer_->redraw_all();
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        if (auto p = renderer_->window_place()) window_place_ = p;
    } else if (e.type == SDL_MOUSEWHEEL) {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      int ww = 0, wh = 0;
      if (SDL_Window* w = SDL_GetMouseFocus()) SDL_GetWindowSize(w, &ww, &wh);
      Vec2 px{ww > 0 ? static_cast<float>(mx * screen_width()) / static_cast<float>(ww)
                     : static_cast<float>(mx),
              static_cast<float>(screen_height()) -
                  (wh > 0 ? static_cast<float>(my * screen_height()) / static_cast<float>(wh)
                          : static_cast<float>(my))};
      wheel(pixels_to_canvas(px), e.wheel.preciseY);
    } else {
      input_layer_.handle(e, screen_width(), screen_height());
    }
  }
  input_layer_.next_frame(input_);
  // The engine's own actions; the rest are the scene's.
  for (const ActionPress& a : input_.actions()) {
    if (a.action == Action::Fullscreen)
      toggle_window_fullscreen();
    else if (a.action == Action::Quit)
      quit_ = true;
  }
}

Object* App::hit_test(Vec2 canvas) {
  Object* hit = nullptr;
  if (!scene_) return nullptr;
  // Nothing lies beyond the canvas: a touch in the letterbox bars lands on no object.
  if (std::fabs(canvas.x) > canvas_.x / 2 || std::fabs(canvas.y) > canvas_.y / 2) return nullptr;
  walk_shown(scene_->root(), Placement{}, [&](Object& o, const Placement& pl) {
    if (&o == ui_->highlight || o.parent() == ui_->highlight) return;  // drawn, never touched
    bool solid = o.button || o.drag || o.scroll || (o.image && o.image->color.a > 0);
    if (solid && pl.contains(canvas, o.size)) hit = &o;
  });
  return hit;
}

bool full_scale(const Object& o) {
  for (const Object* x = &o; x; x = x->parent())
    if (x->scale.x < kFullScale || x->scale.y < kFullScale) return false;
  return true;
}

bool App::could_tap(const Object& o) {
  if (!o.shown_in_tree() || !full_scale(o)) return false;
  for (const Object* x = hit_test(screen_centre(o)); x; x = x->parent())
    if (x == &o) return true;
  return false;
}

void App::dispatch_ui() {
  auto& touches = ui_->touches;
  float dt = delta_time_;
  for (const Touch& t : input_.touches()) {
    auto& st = touches[t.id];
    Vec2 c = pixels_to_canvas(t.position);
    switch (t.phase) {
      case TouchPhase::Began: {
        st = UiState::TouchState{};
        st.start_px = t.position;
        Object* hit = hit_test(c);
        for (Object* o = hit; o; o = o->parent()) {
          if (!st.press && o->button && o->button->invoke) st.press = o;
          if (!st.scroll && o->scroll) st.scroll = o;
          if (!st.drag && o->drag) st.drag = o;
        }
        if (st.press) st.press->button->pressed = true;
        if (st.scroll) st.scroll->scroll->velocity = 0;
        st.last_canvas_y = c.y;
        break;
      }
      case TouchPhase::Moved: {
        float dx = t.position.x - st.start_px.x, dy = t.position.y - st.start_px.y;
        if (!st.dragging && std::sqrt(dx * dx + dy * dy) > kDragThresholdPx &&
            (st.scroll || st.drag)) {
          st.dragging = true;
          if (st.press) st.press->button->pressed = false;
          st.press = nullptr;  // a drag is never also a click
          if (st.scroll) st.scroll->scroll->dragging = true;
        }
        if (st.dragging && st.scroll && st.scroll->scroll->content) {
          float d = c.y - st.last_canvas_y;
          st.scroll->scroll->content->position.y += d;
          st.scroll->scroll->velocity = dt > 0 ? d / dt : 0;
          clamp_scroll(*st.scroll);
        }
        if (st.dragging && st.drag && st.drag->drag->on_drag) st.drag->drag->on_drag();
        st.last_canvas_y = c.y;
        break;
      }
      case TouchPhase::Ended: {
        if (st.press) {
          st.press->button->pressed = false;
          Object* hit = hit_test(c);
          bool inside = false;
          for (Object* o = hit; o; o = o->parent())
            if (o == st.press) inside = true;
          if (inside && st.press->button->invoke && st.press->shown_in_tree())
            st.press->button->invoke();
        }
        if (st.scroll) st.scroll->scroll->dragging = false;
        if (st.dragging && st.drag && st.drag->drag->on_end_drag) st.drag->drag->on_end_drag();
        break;
      }
      case TouchPhase::Cancelled:
        if (st.press) st.press->button->pressed = false;
        if (st.scroll) st.scroll->scroll->dragging = false;
        break;
      case TouchPhase::Stationary:
        if (st.dragging && st.scroll) st.scroll->scroll->velocity = 0;
        break;
    }
  }
  // Ended touches are gone after this frame.
  for (const Touch& t : input_.touches())
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) touches.erase(t.id);

  // Inertia of released scroll views.
  for (Object* sv : ui_->scroll_views) {
    ScrollView& s = *sv->scroll;
    if (s.dragging || !s.content || std::fabs(s.velocity) < 1) continue;
    s.content->position.y += s.velocity * dt;
    s.velocity *= std::pow(0.135f, dt);
    clamp_scroll(*sv);
  }
  for (Object* sv : ui_->scroll_views) show_scroll_place(*sv);
}

// A view's bar and sign: the bar, when the content runs past the view, has a thumb as long as
// the part in view is of the whole and as far down as it is scrolled; the sign shows while more
// follows below.
void App::show_scroll_place(Object& view) {
  ScrollView& s = *view.scroll;
  if ((!s.bar && !s.more) || !s.content) return;
  const float hv = view.size.y, hc = s.content->size.y;
  const bool overflow = hc > hv + 0.5f;
  const float lo = (hv - hc) / 2, hi = (hc - hv) / 2;  // the content's top and foot in view
  const float y = s.content->position.y;
  if (s.bar) {
    s.bar->set_shown(overflow);
    if (overflow) {
      const float thumb = std::min(s.bar_track, std::max(s.bar_track * hv / hc, 24.0f));
      const float done = std::clamp((y - lo) / (hi - lo), 0.0f, 1.0f);
      s.bar->size.y = thumb;
      s.bar->position.y = s.bar_top - thumb / 2 - done * (s.bar_track - thumb);
    }
  }
  if (s.more) s.more->set_shown(overflow && y < hi - 0.5f);
}

void App::clamp_scroll(Object& view) {
  ScrollView& s = *view.scroll;
  if (!s.content) return;
  float hv = view.size.y, hc = s.content->size.y;
  float lo = (hv - hc) / 2, hi = (hc - hv) / 2;
  if (hc <= hv) lo = hi = (hv - hc) / 2;
  float& y = s.content->position.y;
  if (y < lo) y = lo, s.velocity = 0;
  if (y > hi) y = hi, s.velocity = 0;
}

void App::wheel(Vec2 c, float steps) {
  constexpr float kUnitsAStep = 80;
  for (Object* sv : ui_->scroll_views) {
    if (!sv->shown_in_tree() || !sv->scroll->content) continue;
    Placement pl;
    pl.centre = screen_centre(*sv);
    if (pl.contains(c, sv->size)) scroll_by(*sv, -steps * kUnitsAStep);
  }
}

void App::scroll_by(Object& view, float units) {
  if (!view.scroll || !view.scroll->content) return;
  view.scroll->content->position.y += units;
  view.scroll->velocity = 0;
  clamp_scroll(view);
}

void App::inject_touch(TouchPhase phase, Vec2 px, int id) {
  using R = InputLayer::Raw;
  input_layer_.push_touch(phase == TouchPhase::Began       ? R::Down
                          : phase == TouchPhase::Ended     ? R::Up
                          : phase == TouchPhase::Cancelled ? R::Cancel
                                                           : R::Move,
                          px, id);
}

bool App::inject_key(std::string_view key) {
  auto a = named_key_action(key);
  if (a) input_layer_.push_action(*a);
  return a.has_value();
}

bool App::inject_button(std::string_view button) {
  auto a = named_button_action(button);
  if (a) input_layer_.push_action(*a);
  return a.has_value();
}

}  // namespace engine
