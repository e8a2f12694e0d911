// RGBA pictures in memory: SVG through SDL_image's rasteriser, PNG through SDL_image.
#include "image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/colour.h"

namespace assetgen {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

double linear(std::uint8_t v) {
  const double s = v / 255.0;
  return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

std::uint8_t clamp_byte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Copies any surface into an Image, converting to RGBA byte order.
Image from_surface(SDL_Surface* raw) {
  SurfacePtr s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  if (!s) throw std::runtime_error(std::string("cannot convert picture: ") + SDL_GetError());
  Image img(s->w, s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch;
    std::copy(row, row + std::size_t(s->w) * 4, img.at(0, y));
  }
  return img;
}

}  // namespace

Rgba parse_hex(std::string_view hex) {
  const std::optional<engine::Color> c = engine::parse_hex_color(hex);
  if (!c) return {};
  return {c->r, c->g, c->b, c->a};
}

std::string to_hex(Rgba c) {
  static const char* digits = "0123456789abcdef";
  std::string s = "#";
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    s += digits[v >> 4];
    s += digits[v & 15];
  }
  return s;
}

double luminance(Rgba c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(Rgba a, Rgba b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgba mix(Rgba a, Rgba b, double t) {
  auto m = [t](std::uint8_t x, std::uint8_t y) { return clamp_byte(x + (y - x) * t); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Image render_svg(std::string_view svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) throw std::runtime_error("cannot read SVG text");
  SurfacePtr s(IMG_LoadSizedSVG_RW(rw, w, h));
  SDL_RWclose(rw);
  if (!s) throw std::runtime_error(std::string("cannot parse SVG: ") + IMG_GetError());
  Image img = from_surface(s.get());
  if (img.w == w && img.h == h) return img;
  // The rasteriser keeps the document's proportions; centre what it drew.
  Image out(w, h);
  draw_over(out, img, (w - img.w) / 2, (h - img.h) / 2);
  return out;
}

Image load_picture(const std::string& path, int w, int h) {
  const bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
  if (svg) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) throw std::runtime_error("cannot open " + path);
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!s) throw std::runtime_error("cannot parse " + path + ": " + IMG_GetError());
    return from_surface(s.get());
  }
  SurfacePtr s(IMG_Load(path.c_str()));
  if (!s) throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
  return from_surface(s.get());
}

void save_png(const Image& img, const std::string& path) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.px.data()), img.w,
                                                  img.h, 32, img.w * 4, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw std::runtime_error(std::string("cannot wrap picture: ") + SDL_GetError());
  if (IMG_SavePNG(s.get(), path.c_str()) != 0) {
    throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
  }
}

void save_webp(const Image& img, const std::string& path, int effort) {
  WebPConfig config;
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, std::clamp(effort, 0, 9)))
    throw std::runtime_error("cannot set up the WebP encoder");
  config.exact = 1;  // keep the colour of transparent pixels: scaled drawing blends them in
  config.thread_level = 1;
  WebPPicture pic;
  if (!WebPPictureInit(&pic)) throw std::runtime_error("cannot set up the WebP encoder");
  pic.use_argb = 1;
  pic.width = img.w;
  pic.height = img.h;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  pic.writer = WebPMemoryWrite;
  pic.custom_ptr = &writer;
  const bool ok =
      WebPPictureImportRGBA(&pic, img.px.data(), img.w * 4) && WebPEncode(&config, &pic);
  const int error = pic.error_code;
  WebPPictureFree(&pic);
  std::string bytes(reinterpret_cast<const char*>(writer.mem), writer.size);
  WebPMemoryWriterClear(&writer);
  if (!ok)
    throw std::runtime_error("cannot encode " + path + " (WebP error " + std::to_string(error) +
                             ")");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void draw_over(Image& dst, const Image& src, int x, int y, double opacity) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst.w, x + src.w), y1 = std::min(dst.h, y + src.h);
  for (int yy = y0; yy < y1; ++yy) {
    for (int xx = x0; xx < x1; ++xx) {
      const std::uint8_t* s = src.at(xx - x, yy - y);
      if (s[3] == 0) continue;
      std::uint8_t* d = dst.at(xx, yy);
      // Opaque source or empty destination: the blend below gives the source itself.
      if (opacity == 1.0 && (s[3] == 255 || d[3] == 0)) {
        std::copy(s, s + 4, d);
        continue;
      }
      const double sa = s[3] / 255.0 * opacity;
      const double da = d[3] / 255.0;
      const double oa = sa + da * (1 - sa);
      if (oa <= 0) continue;
      for (int c = 0; c < 3; ++c) {
        d[c] = clamp_byte((s[c] * sa + d[c] * da * (1 - sa)) / oa);
      }
      d[3] = clamp_byte(oa * 255);
    }
  }
}

Image resized(const Image& src, int w, int h) {
  Image out(w, h);
  if (src.empty() || w <= 0 || h <= 0) return out;
  const double sx = double(src.w) / w, sy = double(src.h) / h;
  for (int y = 0; y < h; ++y) {
    const double fy0 = y * sy, fy1 = (y + 1) * sy;
    for (int x = 0; x < w; ++x) {
      const double fx0 = x * sx, fx1 = (x + 1) * sx;
      double acc[4] = {0, 0, 0, 0}, area = 0;
      for (int yy = int(fy0); yy < std::min(src.h, int(std::ceil(fy1))); ++yy) {
        const double wy = std::min(fy1, yy + 1.0) - std::max(fy0, double(yy));
        for (int xx = int(fx0); xx < std::min(src.w, int(std::ceil(fx1))); ++xx) {
          const double wx = std::min(fx1, xx + 1.0) - std::max(fx0, double(xx));
          const double wgt = wx * wy;
          const std::uint8_t* p = src.at(xx, yy);
          const double a = p[3] / 255.0 * wgt;
          acc[0] += p[0] * a;
          acc[1] += p[1] * a;
          acc[2] += p[2] * a;
          acc[3] += a;
          area += wgt;
        }
      }
      std::uint8_t* d = out.at(x, y);
      if (acc[3] > 0) {
        for (int c = 0; c < 3; ++c) d[c] = clamp_byte(acc[c] / acc[3]);
      }
      d[3] = area > 0 ? clamp_byte(acc[3] / area * 255) : 0;
    }
  }
  return out;
}

Image fitted(const Image& src, int w, int h) {
  Image out(w, h);
  if (src.empty()) return out;
  const double scale = std::min(double(w) / src.w, double(h) / src.h);
  const int nw = std::max(1, int(std::lround(src.w * scale)));
  const int nh = std::max(1, int(std::lround(src.h * scale)));
  draw_over(out, (nw == src.w && nh == src.h) ? src : resized(src, nw, nh), (w - nw) / 2,
            (h - nh) / 2);
  return out;
}

Box opaque_bounds(const Image& img, int threshold) {
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      if (img.at(x, y)[3] > threshold) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image cropped(const Image& src, Box box) {
  Image out(box.w, box.h);
  for (int y = 0; y < box.h; ++y) {
    for (int x = 0; x < box.w; ++x) {
      const int sx = box.x + x, sy = box.y + y;
      if (sx < 0 || sy < 0 || sx >= src.w || sy >= src.h) continue;
      std::copy(src.at(sx, sy), src.at(sx, sy) + 4, out.at(x, y));
    }
  }
  return out;
}

Image tinted(const Image& src, Rgba colour) {
  Image out = src;
  for (std::size_t i = 0; i < out.px.size(); i += 4) {
    out.px[i] = colour.r;
    out.px[i + 1] = colour.g;
    out.px[i + 2] = colour.b;
    out.px[i + 3] = std::uint8_t(out.px[i + 3] * colour.a / 255);
  }
  return out;
}

}  // namespace assetgen
