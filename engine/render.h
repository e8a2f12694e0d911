// Drawing the object tree with SDL: a window, or an offscreen canvas when headless.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fonts.h"
#include "geometry.h"
#include "object.h"
#include "services.h"

namespace engine {

class Scene;

// Where an object lands on screen: centre in canvas units, scale and rotation after every
// parent's placement, and the clip rectangle of its scroll views.
struct Placement {
  Vec2 centre;
  Vec2 scale{1, 1};
  float rotation = 0;  // degrees, counter-clockwise
  float clip_left = -1e9f, clip_right = 1e9f, clip_bottom = -1e9f, clip_top = 1e9f;
  bool contains(Vec2 p, Vec2 size) const;  // p in canvas units, inside the object and its clip
  bool operator==(const Placement&) const = default;
};

// Placement of a child given its parent's.
Placement place_child(const Placement& parent, const Object& child);

// The smallest window, in pixels: the canvas stays legible above it.
inline constexpr int kMinWindowWidth = 360;
inline constexpr int kMinWindowHeight = 576;

// A font file of the system by family and weight, found through fontconfig; empty when the
// system has no font of that family. The renderer's fallback when a font is not shipped.
std::string system_font(const char* family, bool bold);

class Renderer {
 public:
  // headless: offscreen canvas of width x height pixels. Otherwise a resizable window of that
  // size, at `at`'s corner when given, else centred.
  static std::unique_ptr<Renderer> create(bool headless, int width, int height,
                                          const std::string& title, const std::string& data_dir,
                                          const FontList& fonts, std::string& error,
                                          const WindowPlace* at = nullptr);
  virtual ~Renderer() = default;

  // Draws the frame. Only the screen rectangles whose objects changed since the last frame
  // are drawn again, clipped, in tree order; the rest of the last frame stays as it was. A
  // window, whose back buffer keeps nothing, is drawn whole when anything changed.
  virtual void draw(Scene* scene) = 0;
  // Shows the frame; does nothing when the frame drawn is the same as the last one shown.
  virtual void present() = 0;
  // Draws the whole of every frame, as a reference for what partial redraws must give.
  virtual void set_full_redraw(bool always) = 0;
  // Draws the whole of the next frame: the window's contents were lost.
  virtual void redraw_all() = 0;
  // Pixels drawn again by the last draw, for measurements (0: the frame stood still).
  virtual long redrawn_pixels() const = 0;
  virtual Picture read_pixels() = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void set_fullscreen(bool on) = 0;  // the window's desktop fullscreen, letterboxed
  // The window's place while it is a plain window (not full screen, maximised or minimised).
  virtual std::optional<WindowPlace> window_place() const { return std::nullopt; }
  virtual void resize(int width, int height) = 0;  // the window's, in pixels
  // Reads the window's size now, as the next draw would (after a resize).
  virtual void fit_window() = 0;
  // The colour the window shows beside the canvas, where its shape is not the canvas's.
  virtual void set_band_colour(Color c) = 0;
  virtual void set_icon(const std::string& png) = 0;
  virtual void forget(const Object* o) = 0;  // cached textures of an object that goes away
  virtual void forget_all() = 0;
  virtual void show_notice(std::string text, float seconds) = 0;
  virtual void tick(float dt) = 0;
  // Seconds until what is shown changes by itself (a notice ends); negative when nothing will.
  virtual float seconds_to_change() const = 0;
  // Makes a sprite's sheet ready to draw now, so that its first frame on screen costs no more.
  virtual void prepare(const Sprite& sprite) = 0;
  // The size of an object's text as drawn, in canvas units: wrapped at the object's width when
  // its label wraps. Zero for no text.
  virtual Vec2 text_size(Object& o) = 0;
  // Opens the fonts an object's text draws with at the present size, so that the first text
  // set in them does not wait for the files to be read and checked.
  virtual void open_fonts(const Object& o) = 0;
  // The lines an object's text is drawn in.
  virtual std::vector<std::string> text_lines(Object& o) = 0;

  // The canvas the layouts are written for, in its units; the program gives it.
  void set_canvas(Vec2 size);
  Vec2 canvas() const { return {canvas_w_, canvas_h_}; }
  // Canvas units (origin centre, y up) to window pixels (origin bottom-left, y up) and back.
  float canvas_scale() const { return scale_; }
  Vec2 canvas_to_pixels(Vec2 c) const;
  Vec2 pixels_to_canvas(Vec2 px) const;

 protected:
  float width_px_ = 1, height_px_ = 1, scale_ = 1;  // scale_: pixels per canvas unit
  float canvas_w_ = 1, canvas_h_ = 1;
};

}  // namespace engine

namespace engine {

// Visits every shown object in drawing order with its placement.
// The placement children start from: the object's own, clipped to it when it clips.
Placement children_base(const Object& o, const Placement& p);

template <class F>
void walk_shown(Object& o, const Placement& p, F&& visit) {
  if (!o.shown()) return;
  visit(o, p);
  Placement base = children_base(o, p);
  for (auto& c : o.children()) walk_shown(*c, place_child(base, *c), visit);
}

}  // namespace engine
