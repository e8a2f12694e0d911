// Focus: the ring of buttons the keys move over, Confirm, and the highlight.
#include <algorithm>
#include <cmath>

#include "app.h"
#include "render.h"
#include "ui.h"

namespace engine {
namespace {

Object* scroll_view_of(const Object& o) {
  for (Object* x = o.parent(); x; x = x->parent())
    if (x->scroll) return x;
  return nullptr;
}

// Where an object lands on screen, after every parent's placement.
Placement placement_of(const Object& o) {
  std::vector<const Object*> chain;
  for (const Object* x = &o; x; x = x->parent()) chain.push_back(x);
  Placement p;
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) p = place_child(p, **it);
  return p;
}

// The highlight: a band round the control's own shape, a little apart from it, and a thin line
// round the band in a contrasting colour, so that one of the two stands out on any ground.
constexpr float kGap = 3, kBand = 6, kLine = 3;
// How far an arrow key scrolls a text, in canvas units.
constexpr float kKeyScroll = 60;

}  // namespace

// A button joins the ring when a tap could press it now; one in a scroll view also when it is
// scrolled out of sight but the view itself could be touched: the focus scrolls it in.
bool App::in_focus_ring(Object& o) {
  if (!o.button || !o.button->invoke || !o.button->focusable || !full_scale(o)) return false;
  Object* view = scroll_view_of(o);
  return view ? could_tap(*view) || could_tap(o) : could_tap(o);
}

std::vector<Object*> App::focus_ring() {
  std::vector<Object*> ring;
  if (!scene_) return ring;
  walk_shown(scene_->root(), Placement{}, [&](Object& o, const Placement&) {
    if (in_focus_ring(o)) ring.push_back(&o);
  });
  struct Place {
    Object* o;
    Vec2 c;
    float h;
  };
  std::vector<Place> places;
  for (Object* o : ring) {
    Placement p = placement_of(*o);
    places.push_back({o, p.centre, std::fabs(o->size.y * p.scale.y)});
  }
  // Rows from the top: a button starts a new row when its centre lies below the row's first by
  // more than half the smaller height; each row from the left.
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    if (a.o->button->focus_order != b.o->button->focus_order)
      return a.o->button->focus_order < b.o->button->focus_order;
    return a.c.y > b.c.y;
  });
  std::vector<int> row(places.size());
  for (std::size_t i = 0, first = 0; i < places.size(); ++i) {
    const bool same_group =
        i > 0 && places[i].o->button->focus_order == places[first].o->button->focus_order;
    if (!same_group ||
        places[first].c.y - places[i].c.y > std::min(places[first].h, places[i].h) / 2)
      first = i;
    row[i] = static_cast<int>(first);
  }
  std::vector<std::size_t> order(places.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (row[a] != row[b]) return row[a] < row[b];
    return places[a].c.x < places[b].c.x;
  });
  ring.clear();
  for (std::size_t i : order) ring.push_back(places[i].o);
  return ring;
}

Object* App::focus() const {
  return ui_->focus;
}

bool App::focus_shown() const {
  return ui_->focus_shown && ui_->focus;
}

void App::set_focus_colours(Color band, Color line) {
  ui_->highlight_outer = band;
  ui_->highlight_inner = line;
  if (Object* h = ui_->highlight) {
    h->children()[0]->image->color = line;
    h->children()[1]->image->color = band;
  }
}

bool App::take_action(Action a) {
  auto& list = input_.actions_;
  auto it =
      std::find_if(list.begin(), list.end(), [a](const ActionPress& p) { return p.action == a; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void App::set_focus(Object* button) {
  ui_->focus = button;
  ui_->focus_shown = button != nullptr;
  if (!button) return;
  // Scrolled into its view, with a little room.
  Object* view = scroll_view_of(*button);
  if (!view || !view->scroll->content) return;
  const float rel = screen_centre(*button).y - screen_centre(*view).y;
  const float room = std::max(0.0f, (view->size.y - button->size.y) / 2 - 2 * (kGap + kBand));
  float& y = view->scroll->content->position.y;
  if (rel > room) y -= rel - room;
  if (rel < -room) y += -room - rel;
  view->scroll->velocity = 0;
  clamp_scroll(*view);
}

void App::handle_focus() {
  std::vector<ActionPress> actions = input_.actions();
  const bool typing = std::any_of(actions.begin(), actions.end(), [](const ActionPress& a) {
    return a.action == Action::Letter || a.action == Action::Delete;
  });
  if (input_.pointer_used() || typing) {
    ui_->focus_shown = false;
    ui_->keys_mode = false;
    // Hidden by typing, the focus moves on from where it stood at the next move; hidden by the
    // pointer, the next key first shows where it is.
    ui_->hidden_by_typing = typing && !input_.pointer_used();
  }
  // A focus whose screen or prompt has gone is forgotten: the next one starts afresh.
  if (ui_->focus && (!ui_->focus->shown_in_tree() || !in_focus_ring(*ui_->focus))) {
    ui_->focus = nullptr;
    ui_->focus_shown = false;
  }
  // Playing by the keys, a new screen shows its focus at once on its first control, and
  // follows it while the screen comes in.
  if (ui_->keys_mode && (!ui_->focus || ui_->focus_placed)) {
    const std::vector<Object*> ring = focus_ring();
    if (!ring.empty() && ring.front() != ui_->focus) {
      set_focus(ring.front());
      ui_->focus_placed = true;
    }
  }
  for (const ActionPress& a : actions) {
    if (a.action == Action::Back || a.action == Action::Menu) ui_->keys_mode = true;
    if (a.action == Action::PageUp || a.action == Action::PageDown) {
      page(a.action == Action::PageDown ? -1 : 1);
      continue;
    }
    const bool move = a.action == Action::Next || a.action == Action::Previous ||
                      a.action == Action::Up || a.action == Action::Down ||
                      a.action == Action::Left || a.action == Action::Right;
    if (!move && a.action != Action::Confirm) continue;
    // Up and Down with no focus shown scroll a text that runs past its view.
    if (!ui_->focus_shown && (a.action == Action::Up || a.action == Action::Down)) {
      if (Object* text = scrolled_text()) {
        scroll_by(*text, a.action == Action::Down ? kKeyScroll : -kKeyScroll);
        continue;
      }
    }
    ui_->keys_mode = true;
    std::vector<Object*> ring = focus_ring();
    if (ring.empty()) continue;
    auto at = std::find(ring.begin(), ring.end(), ui_->focus);
    const bool moves_on = ui_->hidden_by_typing && at != ring.end() && a.action != Action::Confirm;
    ui_->hidden_by_typing = false;
    if (moves_on) ui_->focus_shown = true;
    if (!ui_->focus_shown || at == ring.end()) {
      // No focus shown: a move shows it where it stands on this screen, else on the screen's
      // first control, without moving it; Confirm presses that control at once.
      Object* shown = at == ring.end() ? ring.front() : *at;
      set_focus(shown);
      ui_->focus_placed = at == ring.end();
      if (a.action == Action::Confirm && shown->button->invoke) shown->button->invoke();
      continue;
    }
    ui_->focus_placed = false;
    if (a.action == Action::Confirm) {
      // Exactly what a tap's release does.
      if ((*at)->button->invoke) (*at)->button->invoke();
      continue;
    }
    if (a.action == Action::Next || a.action == Action::Previous) {
      const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(ring.size());
      std::ptrdiff_t i = at - ring.begin() + (a.action == Action::Next ? 1 : -1);
      set_focus(ring[static_cast<std::size_t>((i + n) % n)]);
      continue;
    }
    // The arrows: the nearest button that way, favouring one in line.
    const Vec2 from = screen_centre(**at);
    const Vec2 way = a.action == Action::Up     ? Vec2{0, 1}
                     : a.action == Action::Down ? Vec2{0, -1}
                     : a.action == Action::Left ? Vec2{-1, 0}
                                                : Vec2{1, 0};
    Object* best = nullptr;
    float best_cost = 0;
    for (Object* o : ring) {
      const Vec2 c = screen_centre(*o);
      const float dx = c.x - from.x, dy = c.y - from.y;
      const float ahead = dx * way.x + dy * way.y, aside = std::fabs(dx * way.y - dy * way.x);
      if (o == *at || ahead < 1) continue;
      const float cost = ahead + 2 * aside;
      if (!best || cost < best_cost) best = o, best_cost = cost;
    }
    if (best) set_focus(best);
  }
}

// A scroll view the keys scroll while no focus is shown: the first that could be touched whose
// content runs past it and holds no control (a text).
Object* App::scrolled_text() {
  for (Object* view : ui_->scroll_views) {
    Object* content = view->scroll->content;
    if (!content || content->size.y <= view->size.y + 0.5f || !could_tap(*view)) continue;
    bool controls = false;
    std::vector<const Object*> stack{content};
    while (!stack.empty() && !controls) {
      const Object* o = stack.back();
      stack.pop_back();
      controls = o->button.has_value();
      for (auto& c : o->children()) stack.push_back(c.get());
    }
    if (!controls) return view;
  }
  return nullptr;
}

// Page Up and Page Down: the list or text in view moves by a page, less a line kept in sight;
// a focus in that list goes to the control nearest the view's middle.
void App::page(int direction) {
  Object* view = ui_->focus_shown && ui_->focus ? scroll_view_of(*ui_->focus) : nullptr;
  if (!view)
    for (Object* v : ui_->scroll_views)
      if (v->scroll->content && v->scroll->content->size.y > v->size.y + 0.5f && could_tap(*v)) {
        view = v;
        break;
      }
  if (!view) return;
  ui_->keys_mode = true;
  scroll_by(*view,
            -static_cast<float>(direction) * std::max(view->size.y - kKeyScroll, kKeyScroll));
  if (!ui_->focus_shown || !ui_->focus || scroll_view_of(*ui_->focus) != view) return;
  const Vec2 middle = screen_centre(*view);
  Object* best = nullptr;
  float best_d = 0;
  for (Object* o : focus_ring()) {
    if (scroll_view_of(*o) != view || !could_tap(*o)) continue;
    const Vec2 c = screen_centre(*o);
    const float d = std::fabs(c.y - middle.y) + std::fabs(c.x - middle.x) / 4;
    if (!best || d < best_d) best = o, best_d = d;
  }
  if (best) {
    ui_->focus = best;
    ui_->focus_placed = false;
  }
}

void App::place_highlight() {
  Object* h = ui_->highlight;
  if (!h) return;
  Object* f = ui_->focus;
  const bool on = ui_->focus_shown && f && f->shown_in_tree() && full_scale(*f);
  if (!on) {
    h->set_shown(false);
    return;
  }
  const Placement p = placement_of(*f);
  const float w = std::fabs(f->size.x * p.scale.x), ht = std::fabs(f->size.y * p.scale.y);
  // The control's own corners: a circle's half its size, a rounded rectangle's radius.
  float radius = 0;
  if (f->image && f->image->shape == Shape::Circle)
    radius = std::min(w, ht) / 2;
  else if (f->image && f->image->shape == Shape::Rounded)
    radius = std::min({f->image->radius * std::fabs(p.scale.x), w / 2, ht / 2});
  h->set_shown(true);
  h->position = {p.centre.x, p.centre.y, 0};
  const float out = kGap + kBand + kLine;
  h->size = {w + 2 * out, ht + 2 * out};
  auto ring = [&](std::size_t i, float grow, float width) {
    Object& r = *h->children()[i];
    r.position = {0, 0, 0};
    r.size = {w + 2 * grow, ht + 2 * grow};
    r.image->shape = Shape::Rounded;
    r.image->radius = radius + grow;
    r.image->outline = width;
  };
  ring(0, out, kLine);
  ring(1, kGap + kBand, kBand);
}

void App::add_highlight(Object& root) {
  auto h = std::make_unique<Object>("FocusHighlight");
  h->set_shown(false);
  for (int i = 0; i < 2; ++i) {
    auto r = std::make_unique<Object>(i == 0 ? "FocusHighlight_Line" : "FocusHighlight_Band");
    r->image = Image{};
    r->image->color = i == 0 ? ui_->highlight_inner : ui_->highlight_outer;
    h->add_child(std::move(r));
  }
  ui_->highlight = root.add_child(std::move(h));
  ui_->focus = nullptr;
  ui_->focus_shown = false;
}

}  // namespace engine
