// RGBA pictures in memory: SVG rasterising, PNG reading and writing, compositing and scaling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Parses "#RRGGBB" or "#RRGGBBAA", the '#' optional; anything else gives opaque black.
Rgba parse_hex(std::string_view hex);
std::string to_hex(Rgba c);  // "#rrggbb"
// Relative luminance (0 dark .. 1 light) and the contrast ratio of two colours (1 .. 21).
double luminance(Rgba c);
double contrast(Rgba a, Rgba b);
Rgba mix(Rgba a, Rgba b, double t);  // a + (b - a) t, alpha included

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom.
struct Image {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> px;

  Image() = default;
  Image(int width, int height) : w(width), h(height), px(std::size_t(width) * height * 4, 0) {}
  std::uint8_t* at(int x, int y) { return px.data() + (std::size_t(y) * w + x) * 4; }
  const std::uint8_t* at(int x, int y) const { return px.data() + (std::size_t(y) * w + x) * 4; }
  bool empty() const { return w == 0 || h == 0; }
};

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// Rasterises an SVG document at exactly w x h pixels (the document is scaled to fit, centred).
// Throws std::runtime_error when the document cannot be parsed.
Image render_svg(std::string_view svg, int w, int h);
// Reads a PNG or SVG file; SVG files are rendered at w x h. Throws on failure.
Image load_picture(const std::string& path, int w, int h);
// Writes a PNG; the same pixels always give the same bytes. Throws on failure.
void save_png(const Image& img, const std::string& path);
// Writes a lossless WebP that decodes to exactly these pixels, those under full transparency
// included; effort 0 is the quickest to write, 9 the smallest. The same pixels and effort
// always give the same bytes. Throws on failure.
void save_webp(const Image& img, const std::string& path, int effort);

// Draws src over dst with its top-left corner at (x, y), clipped to dst.
void draw_over(Image& dst, const Image& src, int x, int y, double opacity = 1.0);
// Area-averaged resize (alpha-weighted, so transparent pixels do not darken edges).
Image resized(const Image& src, int w, int h);
// Scales src to fit inside w x h keeping its proportions, centred on a transparent canvas.
Image fitted(const Image& src, int w, int h);
// The smallest box holding every pixel with alpha above the threshold; empty when none.
Box opaque_bounds(const Image& img, int threshold = 8);
Image cropped(const Image& src, Box box);
// Keeps the coverage (alpha) of src and paints every pixel in one colour.
Image tinted(const Image& src, Rgba colour);

}  // namespace assetgen
