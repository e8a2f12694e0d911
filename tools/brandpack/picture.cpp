// Pack pictures: a source picture cleaned, masked, cropped and fitted on a transparent square.
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace brandpack {

using assetgen::Box;
using assetgen::Image;

namespace {

std::string num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// One shape as an SVG element, with its fill attribute.
std::string shape_element(const Shape& s, const std::string& fill) {
  switch (s.kind) {
    case Shape::Kind::Rect:
      return "<rect x=\"" + num(s.box[0]) + "\" y=\"" + num(s.box[1]) + "\" width=\"" +
             num(s.box[2]) + "\" height=\"" + num(s.box[3]) + "\" rx=\"" + num(s.radius) + "\"" +
             fill + "/>";
    case Shape::Kind::Ellipse:
      return "<ellipse cx=\"" + num(s.box[0] + s.box[2] / 2) + "\" cy=\"" +
             num(s.box[1] + s.box[3] / 2) + "\" rx=\"" + num(s.box[2] / 2) + "\" ry=\"" +
             num(s.box[3] / 2) + "\"" + fill + "/>";
    case Shape::Kind::Ring: {
      // Two ellipses as one path, the inner one cut out.
      const double cx = s.box[0] + s.box[2] / 2, cy = s.box[1] + s.box[3] / 2;
      std::string d;
      for (const double inset : {0.0, s.width}) {
        const double rx = s.box[2] / 2 - inset, ry = s.box[3] / 2 - inset;
        d += "M" + num(cx - rx) + "," + num(cy) + " a" + num(rx) + "," + num(ry) + " 0 1,0 " +
             num(2 * rx) + ",0 a" + num(rx) + "," + num(ry) + " 0 1,0 " + num(-2 * rx) + ",0 ";
      }
      return "<path fill-rule=\"evenodd\" d=\"" + d + "\"" + fill + "/>";
    }
    case Shape::Kind::Polygon: {
      std::string pts;
      for (std::size_t i = 0; i < s.points.size(); i += 2) {
        pts += num(s.points[i]) + "," + num(s.points[i + 1]) + " ";
      }
      return "<polygon points=\"" + pts + "\"" + fill + "/>";
    }
    case Shape::Kind::Path:
      return "<path d=\"" + s.d + "\"" + fill + "/>";
  }
  return {};
}

// A shape as SVG, in one colour or shaded along its line (the gradient in `defs`).
std::string shape_svg(const Shape& s) {
  std::string defs;
  std::string fill = " fill=\"" + s.fill + "\"";
  if (!s.fill_to.empty()) {
    defs = "<defs><linearGradient id=\"shade\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
           num(s.along[0]) + "\" y1=\"" + num(s.along[1]) + "\" x2=\"" + num(s.along[2]) +
           "\" y2=\"" + num(s.along[3]) + "\"><stop offset=\"0\" stop-color=\"" + s.fill +
           "\"/><stop offset=\"1\" stop-color=\"" + s.fill_to + "\"/></linearGradient></defs>";
    fill = " fill=\"url(#shade)\"";
  }
  return defs + shape_element(s, fill);
}

// The parts of the ink along one axis, split where at least `gap` lines in a row are empty.
std::vector<std::pair<int, int>> ink_parts(const Image& img, bool rows, int gap) {
  const int n = rows ? img.h : img.w, m = rows ? img.w : img.h;
  std::vector<std::pair<int, int>> parts;
  int start = -1, empty = 0;
  for (int i = 0; i < n; ++i) {
    bool ink = false;
    for (int j = 0; j < m && !ink; ++j) ink = (rows ? img.at(j, i) : img.at(i, j))[3] > 8;
    if (ink) {
      if (start < 0) {
        start = i;
      } else if (empty >= gap) {
        parts.push_back({start, i - empty});
        start = i;
      }
      empty = 0;
    } else if (start >= 0) {
      ++empty;
    }
  }
  if (start >= 0) parts.push_back({start, n - empty});
  return parts;
}

}  // namespace

void clear_background(Image& img, const Background& bg) {
  const assetgen::Rgba c = assetgen::parse_hex(bg.colour);
  const int key[3] = {c.r, c.g, c.b};
  auto near = [&](const std::uint8_t* p) {
    if (p[3] == 0) return true;
    for (int k = 0; k < 3; ++k) {
      if (std::abs(p[k] - key[k]) > bg.tolerance) return false;
    }
    return true;
  };
  // Flood from every edge pixel over background-coloured pixels.
  std::vector<std::uint8_t> mark(std::size_t(img.w) * img.h, 0);
  std::vector<int> todo;
  auto push = [&](int x, int y) {
    const std::size_t i = std::size_t(y) * img.w + x;
    if (mark[i] || !near(img.at(x, y))) return;
    mark[i] = 1;
    todo.push_back(int(i));
  };
  for (int x = 0; x < img.w; ++x) push(x, 0), push(x, img.h - 1);
  for (int y = 0; y < img.h; ++y) push(0, y), push(img.w - 1, y);
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    const int x = i % img.w, y = i / img.w;
    if (x > 0) push(x - 1, y);
    if (x + 1 < img.w) push(x + 1, y);
    if (y > 0) push(x, y - 1);
    if (y + 1 < img.h) push(x, y + 1);
  }
  // The ring of pixels beside the background holds a mix of it and the logo: take the
  // background out of them (as much of it as each channel allows).
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      if (mark[std::size_t(y) * img.w + x]) continue;
      bool edge = false;
      for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < img.w && ny < img.h && mark[std::size_t(ny) * img.w + nx])
          edge = true;
      }
      if (!edge) continue;
      std::uint8_t* p = img.at(x, y);
      double a = 0;
      for (int k = 0; k < 3; ++k) {
        const double room = p[k] >= key[k] ? 255.0 - key[k] : double(key[k]);
        if (room > 0) a = std::max(a, std::abs(p[k] - key[k]) / room);
      }
      if (a <= 0) {
        p[3] = 0;
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        p[k] = std::uint8_t(std::clamp(std::lround((p[k] - key[k] * (1 - a)) / a), 0L, 255L));
      }
      p[3] = std::uint8_t(std::lround(p[3] * a));
    }
  }
  for (std::size_t i = 0; i < mark.size(); ++i) {
    if (mark[i]) img.px[i * 4 + 3] = 0;
  }
}

void paint_shapes(Image& img, const std::vector<Shape>& shapes) {
  // Each shape in its turn: one that paints "none" erases what is under it.
  for (const Shape& s : shapes) {
    const bool erase = s.fill == "none";
    Shape drawn = s;
    if (erase) drawn.fill = "#000000";
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                            std::to_string(img.w) + "\" height=\"" + std::to_string(img.h) +
                            "\" viewBox=\"0 0 " + std::to_string(img.w) + " " +
                            std::to_string(img.h) + "\">" + shape_svg(drawn) + "</svg>";
    const Image layer = assetgen::render_svg(svg, img.w, img.h);
    if (!erase) {
      assetgen::draw_over(img, layer, 0, 0);
      continue;
    }
    for (std::size_t i = 3; i < img.px.size(); i += 4) {
      img.px[i] = std::uint8_t(img.px[i] * (255 - layer.px[i]) / 255);
    }
  }
}

Made make_picture(const Recipe& recipe, const Picture& pic, const std::string& sources_dir) {
  const std::string path = (std::filesystem::path(sources_dir) / pic.source).string();
  Made out;
  out.vector = std::filesystem::path(pic.source).extension() == ".svg";
  Image img = assetgen::load_picture(path, recipe.svg_size, recipe.svg_size);
  if (recipe.background && !out.vector) clear_background(img, *recipe.background);
  if (!pic.tint.empty()) img = assetgen::tinted(img, assetgen::parse_hex(pic.tint));
  paint_shapes(img, pic.masks);
  if (pic.crop) {
    const auto& c = *pic.crop;
    if (c[0] < 0 || c[1] < 0 || c[0] + c[2] > img.w || c[1] + c[3] > img.h) {
      throw std::runtime_error(pic.source + ": crop reaches outside the picture (" +
                               std::to_string(img.w) + " x " + std::to_string(img.h) + ")");
    }
    img = assetgen::cropped(img, {c[0], c[1], c[2], c[3]});
  }
  Box ink = assetgen::opaque_bounds(img);
  if (ink.w == 0) throw std::runtime_error(pic.source + ": nothing left to draw");
  img = assetgen::cropped(img, ink);
  if (!pic.split.empty()) {
    const bool rows = pic.split == "rows";
    const auto parts = ink_parts(img, rows, pic.gap);
    const int k = pic.part < 0 ? int(parts.size()) + pic.part : pic.part;
    if (k < 0 || k >= int(parts.size())) {
      throw std::runtime_error(pic.source + ": no part " + std::to_string(pic.part) + " of " +
                               std::to_string(parts.size()) + " split by " + pic.split);
    }
    const auto [a, b] = parts[std::size_t(k)];
    img = rows ? assetgen::cropped(img, {0, a, img.w, b - a})
               : assetgen::cropped(img, {a, 0, b - a, img.h});
  }
  if (pic.upper < 1) {
    img = assetgen::cropped(img, {0, 0, img.w, std::max(1, int(std::lround(img.h * pic.upper)))});
  }
  ink = assetgen::opaque_bounds(img);
  if (ink.w == 0) throw std::runtime_error(pic.source + ": nothing left to draw");
  img = assetgen::cropped(img, ink);
  const int room = kPicture - 2 * kMargin;
  double scale = std::min(double(room) / img.w, double(room) / img.h);
  // A rendered SVG is pixels too: a small part of one wants a larger svg_size, not enlarging.
  scale = std::min(scale, kMaxUpscale);
  // Rounded down, so the limit holds for the pixels drawn too.
  const int w = std::max(1, int(std::floor(img.w * scale + 1e-9)));
  const int h = std::max(1, int(std::floor(img.h * scale + 1e-9)));
  out.scale = std::max(double(w) / img.w, double(h) / img.h);
  out.image = Image(kPicture, kPicture);
  assetgen::draw_over(out.image, (w == img.w && h == img.h) ? img : assetgen::resized(img, w, h),
                      (kPicture - w) / 2, (kPicture - h) / 2);
  return out;
}

}  // namespace brandpack
