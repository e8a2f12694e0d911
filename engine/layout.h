// Layout files: a scene's object tree as JSON, checked when it loads.
//
// A file holds {"scene": name, "styles": {...}, "root": object}. An object writes only what
// differs from the defaults:
//   "name", "style" (a style name or a list), "shown", "pos" [x, y(, z)], "size" [w, h],
//   "scale" (number or [sx, sy]), "rot", "rot_y", "clip",
//   "image" {"color", "sprite", "shape": "rect|rounded|circle", "radius", "keep_aspect"},
//   "label" {"text", "font", "size", "color", "align": "left|center|right", "wrap",
//            "line_spacing"},
//   "button" {"call", "arg"} or "button": "Operation",
//   "sounds" (number of sound players), "scroll" {"content": child name}, "drag_area": true,
//   "components" [type names], "children" [objects],
//   "repeat" {"from", "to"} or {"values": [...]}, with "pitch" [dx, dy], "columns",
//            "row_pitch" [dx, dy]: the object stands once per value, "{i}" in any text
//            becoming the value and "{n}" its ordinal from 1.
// Colours are "#RRGGBB" or "#RRGGBBAA".
// "bands" beside "root" names the object whose colour fills the window beside the canvas.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "object.h"
#include "scene.h"

namespace engine {

struct ComponentAttachment {
  Object* object;
  std::string type;
};

struct LoadedLayout {
  std::string scene_name;
  std::unique_ptr<Object> root;
  std::vector<ComponentAttachment> components;  // in tree order
  std::vector<std::string> errors;              // "file: path: what"; empty when it loaded
  std::string bands;  // the object whose colour fills the window beside the canvas, if any
  explicit operator bool() const { return errors.empty() && root; }
};

// Reads and checks a layout. Button operations and component types are checked against
// the registry. Sprites are not loaded here: image "sprite" stays as the sprite's name.
// A file may instead be a variant of a layout beside it, for another shape of window:
//   {"scene", "base": file name, "styles": {name: changes}, "place": {object name: changes}}
// Its changes move, size and reflow the base's objects ("pos", "size", "rot", "clip", "at" of
// a template's use, which a "name" beside its "template" lets a variant find, "label" size, wrap,
// align and line spacing, "image" shape and radius, "repeat" pitch, columns and row pitch); the
// objects, their names and the rest are the base's.
LoadedLayout load_layout(const std::string& file, const ComponentRegistry& registry);
LoadedLayout parse_layout(const std::string& text, const std::string& file_label,
                          const ComponentRegistry& registry);

// The object of that name in a tree, or null.
const Object* find_named(const Object& root, std::string_view name);

}  // namespace engine
