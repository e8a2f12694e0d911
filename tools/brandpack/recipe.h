// The brand pack's recipes: for each level, which source picture it is made from and how its
// question picture hides the name (crop, background fix, shapes painted over the letters).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brandpack {

// A shape painted over a picture, in the source's pixels: a rectangle (with rounded corners
// when `radius` > 0), an ellipse in `box`, a ring (an ellipse's band `width` wide, inside its
// box: the lettering around a round badge), a polygon through `points`, or an SVG path `d`.
struct Shape {
  enum class Kind { Rect, Ellipse, Ring, Polygon, Path };
  Kind kind = Kind::Rect;
  std::array<double, 4> box{};  // x, y, w, h
  double radius = 0;
  double width = 0;            // a ring's band
  std::vector<double> points;  // x0, y0, x1, y1, ...
  std::string d;
  std::string fill = "#000000";  // "none" erases: the letters stood on the transparent ground
  // A shaded badge: the fill runs from `fill` at the line's start to `fill_to` at its end
  // (x0, y0, x1, y1), so a cover follows the badge's gloss. Empty for one flat colour.
  std::string fill_to;
  std::array<double, 4> along{};
};

// How one picture is made from a source: the file (relative to the sources folder), the part
// of it kept, and what is painted over it.
struct Picture {
  std::string source;
  std::optional<std::array<int, 4>> crop;  // x, y, w, h in the source's pixels
  std::vector<Shape> masks;
  std::string tint;  // paints every drawn pixel in this colour ("" keeps the source's colours)
  // Keeps one of the parts the ink falls into, split by empty rows ("rows") or columns
  // ("columns") at least `gap` pixels wide: the emblem above or beside its name. `part`
  // counts from 0; a negative one counts from the last.
  std::string split;
  int part = 0;
  int gap = 4;
  // Keeps this share of the ink's height from its top (a wordmark's upper part); 1 keeps all.
  double upper = 1;
};

// A background colour made transparent where it touches the picture's edge.
struct Background {
  std::string colour = "#ffffff";
  int tolerance = 32;  // the largest difference of a channel still counted as background
};

struct Recipe {
  std::string file;      // the recipe file it came from, for messages
  std::string category;  // a category's file name in the catalogue: "cars"
  int level = 0;         // counts from 1 in the catalogue's order
  std::string name;      // the brand's name, as the catalogue spells it
  std::string treatment;
  std::optional<Background> background;
  int svg_size = 512;  // the square an SVG source is rendered into, in pixels
  Picture answer;      // the whole logo
  Picture question;    // the logo with no letter of the name readable
};

// The treatments a recipe may name, each a way of hiding the name on the question picture.
const std::vector<std::string>& treatments();

// Reads one recipe file's text; throws std::runtime_error naming the file and the level at
// the first entry that is malformed.
std::vector<Recipe> parse_recipes(const std::string& text, const std::string& file);
// Reads every *.json in the folder, in name order; throws when none is there.
std::vector<Recipe> load_recipes(const std::string& dir);

// The levels of the catalogue: category file name -> names in level order, and the category's
// picture folder name.
struct Catalogue {
  std::map<std::string, std::vector<std::string>> names;
  std::map<std::string, std::string> picture;
};
Catalogue load_catalogue(const std::string& catalogue_dir);

// What is wrong with the recipes against the catalogue and the sources folder: unknown
// categories or levels, a name that is not the level's, a level made twice, a missing source
// file. Empty when all is well.
std::vector<std::string> check_recipes(const std::vector<Recipe>& recipes, const Catalogue& cat,
                                       const std::string& sources_dir);

}  // namespace brandpack
