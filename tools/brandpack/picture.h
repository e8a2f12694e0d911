// Making a level's question and answer pictures from its recipe.
#pragma once

#include <string>

#include "image.h"
#include "recipe.h"

namespace brandpack {

constexpr int kPicture = 256;  // a pack picture is kPicture x kPicture pixels
constexpr int kMargin = 8;     // transparent border around the logo
// A source's content is never enlarged more than this into the picture. The quiz draws a
// picture at up to 300 / 256 of its size, so on screen the content is enlarged at most 1.5 x.
constexpr double kMaxUpscale = 1.25;

struct Made {
  assetgen::Image image;
  double scale = 1;     // drawn size over the content's size in the source
  bool vector = false;  // the source was an SVG, drawn at its size
};

// Makes every background pixel connected to the picture's edge transparent, and unmixes the
// background from the anti-aliased pixels along it.
void clear_background(assetgen::Image& img, const Background& bg);
// Paints the shapes over the picture, in its own pixels.
void paint_shapes(assetgen::Image& img, const std::vector<Shape>& shapes);
// The picture, on a transparent kPicture square: source, background fix, tint, masks, crop,
// trimmed to its ink and fitted in, never enlarged more than kMaxUpscale. Throws when the
// source cannot be read or nothing is left to draw.
Made make_picture(const Recipe& recipe, const Picture& pic, const std::string& sources_dir);

}  // namespace brandpack
