// Screen objects: the tree a scene's layout builds, with the optional parts an object can carry.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"
#include "sprite.h"

namespace engine {

class Object;
struct Clip;

enum class Align { Left, Center, Right };
enum class Shape { Rect, Rounded, Circle };

struct Label {
  std::string text;
  std::string font = "sans";  // "sans" or "sans-bold"; glyphs missing from it come from fallbacks
  float size = 32;            // layout units
  Color color{255, 255, 255, 255};
  Align align = Align::Center;
  bool wrap = false;  // wrap at the object's width; otherwise one line, shrunk to fit
  float line_spacing = 1.25f;
};

struct Image {
  Color color{255, 255, 255, 255};  // fill colour, or tint of the sprite
  Sprite sprite;
  Shape shape = Shape::Rect;
  float radius = 0;         // corner radius of a rounded rectangle, layout units
  float outline = 0;        // above 0: only a band this wide inside the shape's edge is drawn
  bool keep_aspect = true;  // fit the sprite inside the object, keeping its proportions
};

// A button calls an operation of a scene component when a press is released inside it.
struct Button {
  std::string call;  // operation name, as written in the layout
  std::optional<int> arg;
  std::function<void()> invoke;  // bound when the layout is loaded
  bool pressed = false;          // drawn darker while held
  // Place in the focus ring: buttons go by this first (default 0), then in reading order.
  int focus_order = 0;
  // Whether it takes the keys' focus now: a scene clears it on a control that would do nothing.
  bool focusable = true;
};

// A sound player: one clip, optionally looping; plays are counted so tests can hear them.
struct SoundPlayer {
  std::shared_ptr<const Clip> clip;
  bool loop = false;
  bool play_on_create = false;
  bool muted = false;
  int channel = -1;       // mixer channel while playing
  int plays = 0;          // how often play() was called
  int audible_plays = 0;  // of those, how many were not muted
};

// A vertical scroll view: this object is the viewport, `content` the child that moves.
struct ScrollView {
  Object* content = nullptr;
  std::string content_name;
  // Optional children that show there is more: a bar whose thumb shows the part in view (its
  // layout height is the track), and a sign at the foot while more follows below.
  Object* bar = nullptr;
  Object* more = nullptr;
  std::string bar_name, more_name;
  float bar_track = 0, bar_top = 0;  // the bar's layout height and the top of its track
  float velocity = 0;                // layout units per second, for inertia
  bool dragging = false;
};

// A drag area tells its listener when a drag that began on it moves and when it ends.
struct DragArea {
  std::function<void()> on_drag;
  std::function<void()> on_end_drag;
  bool dragging = false;
};

class Object {
 public:
  explicit Object(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  std::string path() const;  // "Root/Parent/Name"

  bool shown() const { return shown_; }
  void set_shown(bool v) { shown_ = v; }
  bool shown_in_tree() const;  // shown, and every parent shown

  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* add_child(std::unique_ptr<Object> child);

  // Local placement: the centre relative to the parent's centre, y up, in layout units.
  Vec3 position;
  Vec2 size{100, 100};
  Vec2 scale{1, 1};
  float rotation = 0;    // degrees about the screen's normal, counter-clockwise
  float rotation_y = 0;  // degrees about the vertical axis (flip)
  bool clip_children = false;

  std::optional<Label> label;
  std::optional<Image> image;
  std::optional<Button> button;
  std::optional<Sprite> sprite_holder;
  std::vector<SoundPlayer> sounds;
  std::optional<ScrollView> scroll;
  std::optional<DragArea> drag;

 private:
  std::string name_;
  bool shown_ = true;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
};

// Null-safe helpers: game code keeps references that may be empty when a layout lacks an
// object, and every use of an empty reference does nothing.
void set_shown(Object* o, bool shown);
bool is_shown(const Object* o);  // shown in the tree; false for an empty reference
void set_text(Object* o, std::string_view text);
std::string_view text_of(const Object* o);
void set_color(Object* o, Color c);
Color color_of(const Object* o);
void set_sprite(Object* o, const Sprite& s);
void set_position(Object* o, Vec3 p);
Vec3 position_of(const Object* o);
void set_size(Object* o, Vec2 s);
void set_scale(Object* o, float s);
void set_rotation(Object* o, float degrees);
void set_rotation_y(Object* o, float degrees);

}  // namespace engine
