// Drawing with SDL_Renderer: shapes as anti-aliased triangle meshes, sprites as textures,
// labels laid out with SDL_ttf over a chain of fallback fonts.
//
// [SECTION] Placement
// [SECTION] Fonts and text layout
// [SECTION] The SDL renderer
#include "render.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "media.h"
#include "resources.h"
#include "scene.h"
#include "text_libraries.h"
#include "utf8.h"

namespace engine {

// [SECTION] Placement

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

Placement place_child(const Placement& parent, const Object& child) {
  Placement p = parent;
  float lx = child.position.x * parent.scale.x;
  float ly = child.position.y * parent.scale.y;
  float a = parent.rotation * kPi / 180;
  float c = std::cos(a), s = std::sin(a);
  p.centre = {parent.centre.x + lx * c - ly * s, parent.centre.y + lx * s + ly * c};
  p.scale = {parent.scale.x * child.scale.x, parent.scale.y * child.scale.y};
  if (child.rotation_y != 0) p.scale.x *= std::cos(child.rotation_y * kPi / 180);
  p.rotation = parent.rotation + child.rotation;
  return p;
}

Placement children_base(const Object& o, const Placement& p) {
  Placement base = p;
  if (o.clip_children) {
    float hw = std::fabs(o.size.x * p.scale.x) / 2, hh = std::fabs(o.size.y * p.scale.y) / 2;
    base.clip_left = std::max(base.clip_left, p.centre.x - hw);
    base.clip_right = std::min(base.clip_right, p.centre.x + hw);
    base.clip_bottom = std::max(base.clip_bottom, p.centre.y - hh);
    base.clip_top = std::min(base.clip_top, p.centre.y + hh);
  }
  return base;
}

bool Placement::contains(Vec2 q, Vec2 size) const {
  if (q.x < clip_left || q.x > clip_right || q.y < clip_bottom || q.y > clip_top) return false;
  float a = -rotation * kPi / 180;
  float dx = q.x - centre.x, dy = q.y - centre.y;
  float rx = dx * std::cos(a) - dy * std::sin(a);
  float ry = dx * std::sin(a) + dy * std::cos(a);
  float hw = std::fabs(size.x * scale.x) / 2, hh = std::fabs(size.y * scale.y) / 2;
  return std::fabs(rx) <= hw && std::fabs(ry) <= hh;
}

void Renderer::set_canvas(Vec2 size) {
  canvas_w_ = std::max(size.x, 1.0f);
  canvas_h_ = std::max(size.y, 1.0f);
  scale_ = std::min(width_px_ / canvas_w_, height_px_ / canvas_h_);
  redraw_all();
}

Vec2 Renderer::canvas_to_pixels(Vec2 c) const {
  return {width_px_ / 2 + c.x * scale_, height_px_ / 2 + c.y * scale_};
}

Vec2 Renderer::pixels_to_canvas(Vec2 px) const {
  return {(px.x - width_px_ / 2) / scale_, (px.y - height_px_ / 2) / scale_};
}

// [SECTION] Fonts and text layout

// A font of the system by family and weight, as fontconfig finds it; empty when the system
// has no font of that family (fontconfig would otherwise offer a stand-in).
std::string system_font(const char* family, bool bold) {
  // A configuration of its own, let go of at once: this runs only for a font not shipped.
  std::string why;
  const Fontconfig* fc = fontconfig(&why);
  if (!fc) {
    static const bool told = (warn("cannot look among the system's fonts: " + why), true);
    (void)told;
    return {};
  }
  FcConfig* config = fc->InitLoadConfigAndFonts();
  if (!config) return {};
  FcPattern* pattern = fc->PatternCreate();
  fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  fc->PatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc->ConfigSubstitute(config, pattern, FcMatchPattern);
  fc->DefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc->FontMatch(config, pattern, &result);
  fc->PatternDestroy(pattern);
  std::string file;
  FcChar8* found_family = nullptr;
  FcChar8* found_file = nullptr;
  if (match && fc->PatternGetString(match, FC_FAMILY, 0, &found_family) == FcResultMatch &&
      fc->StrCmpIgnoreCase(found_family, reinterpret_cast<const FcChar8*>(family)) == 0 &&
      fc->PatternGetString(match, FC_FILE, 0, &found_file) == FcResultMatch)
    file = reinterpret_cast<const char*>(found_file);
  if (match) fc->PatternDestroy(match);
  fc->ConfigDestroy(config);
  return file;
}

namespace {

class Fonts {
 public:
  // A family's chain, each face as every copy found of its file, the game's own first: a copy
  // that cannot be read gives way to the next. A face with no file found is looked up by family
  // and weight through fontconfig.
  Fonts(const std::string& data_dir, const FontList& list) {
    std::vector<std::string> dirs{data_dir + "/fonts"};
    dirs.insert(dirs.end(), list.dirs.begin(), list.dirs.end());
    if (!list.families.empty()) first_ = list.families.front().name;
    for (const FontFamily& family : list.families) {
      std::vector<std::vector<std::string>>& chain = families_[family.name];
      for (const FontFace& face : family.faces) {
        std::vector<std::string> copies;
        for (auto& d : dirs) {
          std::string f = d + "/" + face.file;
          if (std::filesystem::exists(f)) copies.push_back(f);
        }
        if (copies.empty()) {
          std::string found = system_font(face.family.c_str(), face.bold);
          if (!found.empty()) copies.push_back(found);
        }
        if (!copies.empty()) chain.push_back(std::move(copies));
      }
      if (chain.empty()) warn("no font found for the family \"" + family.name + "\"");
    }
  }
  ~Fonts() {
    for (auto& [k, f] : open_) close_font(f);
  }

  // The fonts of a family at a pixel size, primary first. Fallback fonts open only when a
  // text needs a character the fonts before them lack, which keeps start-up quick.
  class Chain {
   public:
    Chain(Fonts& fonts, const std::vector<std::vector<std::string>>& faces, int px)
        : fonts_(&fonts),
          faces_(&faces),
          px_(px),
          opened_(faces.size(), nullptr),
          tried_(faces.size(), false) {}
    std::size_t size() const { return faces_->size(); }
    bool empty() const { return primary() == nullptr; }
    // The font at position i, opened on first use from the first copy that reads; null when
    // none does.
    TTF_Font* operator[](std::size_t i) const {
      if (i >= opened_.size()) return nullptr;
      if (!tried_[i]) {
        tried_[i] = true;
        for (const std::string& file : (*faces_)[i])
          if ((opened_[i] = fonts_->open(file, px_))) break;
      }
      return opened_[i];
    }
    // The first font that opens: its measures set the lines.
    TTF_Font* primary() const {
      for (std::size_t i = 0; i < size(); ++i)
        if (TTF_Font* f = (*this)[i]) return f;
      return nullptr;
    }
    std::size_t primary_index() const {
      for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i]) return i;
      return 0;
    }

   private:
    Fonts* fonts_;
    const std::vector<std::vector<std::string>>* faces_;
    int px_;
    mutable std::vector<TTF_Font*> opened_;
    mutable std::vector<bool> tried_;
  };

  // A chain lives only while one text is made, so the fonts can all be closed between two:
  // every window size and text size opens its own, and they must not pile up.
  Chain chain(const std::string& family, int px) {
    if (open_.size() > kMaxOpen) {
      for (auto& [k, f] : open_) close_font(f);
      open_.clear();
    }
    // A family not in the list draws with the list's first.
    static const std::vector<std::vector<std::string>> kNone;
    auto it = families_.find(family);
    if (it == families_.end()) it = families_.find(first_);
    return Chain(*this, it == families_.end() ? kNone : it->second, px);
  }

  TTF_Font* open(const std::string& file, int px) {
    auto key = std::make_pair(file, px);
    auto f = open_.find(key);
    if (f != open_.end()) return f->second;
    if (broken_.count(file)) return nullptr;
    // A file is checked once, at its first opening: its size, then its own characters drawn.
    std::string why;
    TTF_Font* font = nullptr;
    if (const std::string* bytes = bytes_of(file, &why)) font = open_font_from(*bytes, px, &why);
    if (font && !checked_.count(file)) why = font_problem(font, px);
    checked_.insert(file);
    if (!why.empty()) {
      close_font(font);
      broken_.insert(file);
      warn("cannot read the font " + file + " (" + why + "); another font is used");
      return nullptr;
    }
    open_.emplace(key, font);
    return font;
  }

 private:
  // A font file's bytes, read once for all its sizes, which read their tables from memory
  // instead of seeking through the file each; null, with the reason, for a file that cannot be.
  const std::string* bytes_of(const std::string& file, std::string* why) {
    auto it = bytes_.find(file);
    if (it == bytes_.end()) {
      std::optional<std::string> bytes = read_file(file, kMaxFontFileBytes, why);
      if (!bytes) return nullptr;
      it = bytes_.emplace(file, std::move(*bytes)).first;
    }
    return &it->second;
  }

  std::map<std::string, std::string> bytes_;  // outlives the fonts opened from it
  std::map<std::string, std::vector<std::vector<std::string>>> families_;
  std::string first_;              // the family of a label whose own is not in the list
  std::set<std::string> broken_;   // font files that could not be read, told once
  std::set<std::string> checked_;  // font files that drew their own characters
  static constexpr std::size_t kMaxOpen = 48;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

struct Run {
  TTF_Font* font;
  std::string text;
};
using Line = std::vector<Run>;

int font_for(const Fonts::Chain& chain, char32_t cp) {
  const int primary = static_cast<int>(chain.primary_index());
  if (cp == ' ' || cp == 0xA0) return primary;
  for (std::size_t i = 0; i < chain.size(); ++i)
    if (TTF_Font* f = chain[i];
        f && ttf_of_open_font().GlyphIsProvided32(f, static_cast<Uint32>(cp)))
      return static_cast<int>(i);
  return primary;
}

int run_width(const Run& r) {
  int w = 0, h = 0;
  if (!r.text.empty()) ttf_of_open_font().SizeUTF8(r.font, r.text.c_str(), &w, &h);
  return w;
}

int line_width(const Line& l) {
  int w = 0;
  for (auto& r : l) w += run_width(r);
  return w;
}

// Splits text into runs of one font each; words are kept whole for wrapping.
std::vector<Line> layout_text(const std::string& text, const Fonts::Chain& chain, int wrap_px) {
  std::vector<Line> lines;
  std::u32string cps = utf8_decode(text);
  // Words: sequences up to and including a breaking space; '\n' forces a break.
  struct Word {
    std::u32string cps;
    bool newline_after = false;
  };
  std::vector<Word> words(1);
  for (char32_t cp : cps) {
    if (cp == '\n') {
      words.back().newline_after = true;
      words.emplace_back();
      continue;
    }
    words.back().cps.push_back(cp);
    // A bullet keeps to the word after it: a line never ends with one.
    if (cp == ' ' && words.back().cps != U"\u2022 ") words.emplace_back();
  }
  auto to_runs = [&](const std::u32string& s, Line& line) {
    for (char32_t cp : s) {
      TTF_Font* f = chain[static_cast<std::size_t>(font_for(chain, cp))];
      if (line.empty() || line.back().font != f) line.push_back({f, {}});
      utf8_append(line.back().text, cp);
    }
  };
  Line current;
  std::u32string current_text;
  for (auto& w : words) {
    std::u32string candidate = current_text + w.cps;
    if (wrap_px > 0 && !current_text.empty()) {
      Line trial;
      std::u32string trimmed = candidate;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      to_runs(trimmed, trial);
      if (line_width(trial) > wrap_px) {
        while (!current_text.empty() && current_text.back() == ' ') current_text.pop_back();
        Line done;
        to_runs(current_text, done);
        lines.push_back(std::move(done));
        candidate = w.cps;
      }
    }
    current_text = candidate;
    if (w.newline_after) {
      Line done;
      to_runs(current_text, done);
      lines.push_back(std::move(done));
      current_text.clear();
    }
  }
  while (!current_text.empty() && current_text.back() == ' ') current_text.pop_back();
  Line last;
  to_runs(current_text, last);
  lines.push_back(std::move(last));
  return lines;
}

// Renders white text (tinted when drawn) into an ARGB surface.
SDL_Surface* render_text(const std::string& text, const Fonts::Chain& chain, int wrap_px,
                         Align align, float line_spacing) {
  if (chain.empty() || text.empty()) return nullptr;
  auto lines = layout_text(text, chain, wrap_px);
  TTF_Font* primary = chain.primary();
  int ascent = ttf_of_open_font().FontAscent(primary);
  int line_h = static_cast<int>(
      std::lround(static_cast<float>(ttf_of_open_font().FontHeight(primary)) * line_spacing));
  int height =
      ttf_of_open_font().FontHeight(primary) + line_h * (static_cast<int>(lines.size()) - 1);
  SDL_Color white{255, 255, 255, 255};
  // A text of one line, as most are, has its runs rendered before they are placed, and its
  // width taken from their pictures (the same as measured): it is shaped once, not three times.
  std::vector<SDL_Surface*> one_line;
  std::vector<int> widths;
  if (lines.size() == 1) {
    int w = 0;
    for (const Run& r : lines[0]) {
      one_line.push_back(
          r.text.empty() ? nullptr
                         : ttf_of_open_font().RenderUTF8_Blended(r.font, r.text.c_str(), white));
      w += one_line.back() ? one_line.back()->w : run_width(r);
    }
    widths.push_back(w);
  } else {
    for (const Line& l : lines) widths.push_back(line_width(l));
  }
  int width = 1;
  for (int w : widths) width = std::max(width, w);
  // A text too large for any texture is cut, its last lines and the ends of long lines left
  // out, rather than asking for gigabytes.
  constexpr int kMaxSide = 8192;
  constexpr long long kMaxPixels = 16LL << 20;
  width = std::min(width, kMaxSide);
  height = static_cast<int>(std::min<long long>({height, kMaxSide, kMaxPixels / width}));
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, width, std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  const auto free_one_line = [&] {
    for (SDL_Surface* s : one_line) SDL_FreeSurface(s);
  };
  if (!out) {
    free_one_line();
    return nullptr;
  }
  SDL_FillRect(out, nullptr, 0);
  int y = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (y >= height) break;
    const Line& l = lines[i];
    const int lw = widths[i];
    int x = align == Align::Left ? 0 : align == Align::Right ? width - lw : (width - lw) / 2;
    for (std::size_t j = 0; j < l.size(); ++j) {
      const Run& r = l[j];
      if (x >= width) break;
      if (r.text.empty()) continue;
      SDL_Surface* s = one_line.empty()
                           ? ttf_of_open_font().RenderUTF8_Blended(r.font, r.text.c_str(), white)
                           : std::exchange(one_line[j], nullptr);
      if (!s) continue;
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_Rect dst{x, y + ascent - ttf_of_open_font().FontAscent(r.font), s->w, s->h};
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(s, nullptr, out, &dst);
      x += s->w;
      SDL_FreeSurface(s);
    }
    y += line_h;
  }
  free_one_line();
  return out;
}

// [SECTION] The SDL renderer

struct CachedText {
  // What the texture was made from.
  std::string text, font;
  int px = 0, wrap_px = 0;
  Align align = Align::Center;
  float line_spacing = 0;
  SDL_Texture* texture = nullptr;
  std::uint64_t serial = 0;
  int w = 0, h = 0;
};

struct CachedSheet {
  std::weak_ptr<SheetPixels> sheet;
  SDL_Texture* texture = nullptr;
  std::uint64_t serial = 0;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  long area() const { return empty() ? 0 : static_cast<long>(w) * h; }
  SDL_Rect sdl() const { return {x, y, w, h}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

Rect intersect(const Rect& a, const Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Whole pixels around a box of window pixels centred at c, turned by `degrees`, with a margin
// for the anti-aliased rims and the rounding of the copies.
Rect pixel_bounds(Vec2 c, float half_w, float half_h, float degrees) {
  if (degrees != 0) half_w = half_h = std::sqrt(half_w * half_w + half_h * half_h);
  constexpr float kMargin = 2;
  int x0 = static_cast<int>(std::floor(c.x - half_w - kMargin));
  int y0 = static_cast<int>(std::floor(c.y - half_h - kMargin));
  int x1 = static_cast<int>(std::ceil(c.x + half_w + kMargin));
  int y1 = static_cast<int>(std::ceil(c.y + half_h + kMargin));
  return {x0, y0, x1 - x0, y1 - y0};
}

struct FRect {
  float x = 0, y = 0, w = 0, h = 0;
  SDL_FRect sdl() const { return {x, y, w, h}; }
  friend bool operator==(const FRect&, const FRect&) = default;
};

// One drawing call of a frame. Two calls that compare equal put the same pixels on the screen,
// so comparing a frame's calls with the last frame's finds the rectangles that changed.
struct DrawOp {
  enum class Kind : std::uint8_t { Shape, Copy };
  Kind kind = Kind::Shape;
  Rect clip{};    // the pixels it may touch
  Rect bounds{};  // the pixels it touches, inside clip
  Color color{};  // the fill, or the texture's tint and opacity
  // A shape.
  Placement place{};
  Vec2 size{};
  Shape shape = Shape::Rect;
  float radius = 0;
  float outline = 0;  // 0: filled
  // A texture.
  SDL_Texture* texture = nullptr;
  std::uint64_t serial = 0;  // which upload of a texture: another one is another picture
  Rect src{};                // empty: the whole texture
  FRect dst{};
  float rotation = 0;  // degrees, counter-clockwise
  bool flip = false;
  bool whole_pixels = false;  // copied 1:1 to dst's rounded corner
  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

// Which call of which object: the object's address with the image (0) or the label (1); the
// notice's box and text have no object (2 and 3).
using OpKey = std::uintptr_t;
OpKey op_key(const Object* o, int slot) {
  return reinterpret_cast<std::uintptr_t>(o) | static_cast<std::uintptr_t>(slot);
}

class SdlRenderer final : public Renderer {
 public:
  SdlRenderer(SDL_Window* window, SDL_Surface* canvas, SDL_Renderer* r, const std::string& data,
              const FontList& fonts)
      : window_(window), canvas_(canvas), r_(r), fonts_(data, fonts) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) == 0) {
      software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
      targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    }
    update_size();
  }
  ~SdlRenderer() override {
    forget_all();
    for (auto& [k, s] : sheets_)
      if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [r, t] : corners_) SDL_DestroyTexture(t);
    for (auto& [k, list] : variants_)
      for (Variant& v : list) SDL_DestroyTexture(v.texture);
    if (notice_tex_) SDL_DestroyTexture(notice_tex_);
    SDL_DestroyRenderer(r_);
    if (canvas_) SDL_FreeSurface(canvas_);
    if (window_) SDL_DestroyWindow(window_);
  }

  int width() const override { return w_; }
  int height() const override { return h_; }

  void set_fullscreen(bool on) override {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    full_next_ = true;
  }
  std::optional<WindowPlace> window_place() const override {
    constexpr Uint32 kNotPlain =
        SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
    if (!window_ || (SDL_GetWindowFlags(window_) & kNotPlain) != 0) return std::nullopt;
    WindowPlace p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    // A new window is placed by its frame's corner: the window manager's borders count.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
      p.x -= left;
      p.y -= top;
    }
    return p;
  }
  void set_icon(const std::string& png) override {
    if (!window_) return;
    std::string why;
    SDL_Surface* icon = load_picture(png, &why);
    if (!icon) {
      warn("no window icon: " + why);
      return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  void forget(const Object* o) override {
    auto it = texts_.find(o);
    if (it == texts_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    texts_.erase(it);
  }
  void forget_all() override {
    for (auto& [o, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
  }

  void show_notice(std::string text, float seconds) override {
    notice_ = std::move(text);
    notice_left_ = seconds;
    if (notice_tex_) SDL_DestroyTexture(notice_tex_), notice_tex_ = nullptr;
  }
  void tick(float dt) override {
    if (notice_left_ > 0) notice_left_ -= dt;
  }
  float seconds_to_change() const override {
    return notice_left_ > 0 && !notice_.empty() ? notice_left_ : -1;
  }
  void prepare(const Sprite& sprite) override {
    if (sprite.sheet) sheet_texture(sprite);
  }
  void set_full_redraw(bool always) override { full_always_ = always; }
  void redraw_all() override { full_next_ = true; }
  long redrawn_pixels() const override { return redrawn_; }

  void fit_window() override { update_size(); }
  void resize(int width, int height) override {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, width, height);
    full_next_ = true;
  }
  void set_band_colour(Color c) override {
    c.a = 255;
    if (c == band_) return;
    band_ = c;
    full_next_ = true;
  }

  void draw(Scene* scene) override {
    update_size();
    // Everything is clipped to the canvas, so panels beside the view never show in the bars.
    Vec2 tl = to_sdl({-canvas_w_ / 2, canvas_h_ / 2});
    Vec2 br = to_sdl({canvas_w_ / 2, -canvas_h_ / 2});
    canvas_clip_ =
        Rect{static_cast<int>(std::floor(tl.x)), static_cast<int>(std::floor(tl.y)),
             static_cast<int>(std::ceil(br.x - tl.x)), static_cast<int>(std::ceil(br.y - tl.y))};
    ops_.clear();
    warm_up_.clear();
    texts_made_ = 0;
    if (scene) collect(scene->root(), Placement{}, 1.0f);
    // A frame that had texts in view to make, a scene's first above all, makes no more.
    if (texts_made_ == 0) warm_up_texts();
    collect_notice();
    find_damage();
    redraw_damage();
    prune_sheets();
  }

  void present() override {
    if (!drawn_) return;  // the screen already shows this frame
    if (!window_ || !software_) {
      SDL_RenderPresent(r_);
      return;
    }
    // The window's own surface keeps the frame: only the rectangles drawn again go out.
    SDL_RenderFlush(r_);
    present_rects_.clear();
    for (const Rect& r : damage_) present_rects_.push_back(r.sdl());
    SDL_UpdateWindowSurfaceRects(window_, present_rects_.data(),
                                 static_cast<int>(present_rects_.size()));
  }

  Picture read_pixels() override {
    Picture p;
    p.width = w_;
    p.height = h_;
    p.rgb.resize(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 3);
    SDL_RenderSetClipRect(r_, nullptr);
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGB24, p.rgb.data(), w_ * 3) != 0) {
      warn(std::string("cannot read the frame: ") + SDL_GetError());
      p = {};
    }
    return p;
  }

 private:
  struct Entry {
    DrawOp op;
    long stamp = 0;
  };
  // A call's picture made ahead: its texture's part at w x h pixels, turned and mirrored as the
  // call draws it, with room around it for the corners a turn moves out.
  struct Variant {
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;
    Rect src;
    int w = 0, h = 0;
    float rotation = 0;
    bool flip = false;
    int pad_x = 0, pad_y = 0;
    long used = 0;  // the last frame that drew it
  };
  // A call keeps this many at once: every size of a pulse and every angle of a rocking.
  static constexpr std::size_t kVariants = 8;
  // What they may take together: eight of a button's icon, one of a level's picture.
  static constexpr std::size_t kVariantBytes = 512u << 10;

  void update_size() {
    int w = 0, h = 0;
    if (canvas_)
      w = canvas_->w, h = canvas_->h;
    else
      SDL_GetRendererOutputSize(r_, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w != w_ || h != h_) full_next_ = true;
    w_ = w;
    h_ = h;
    width_px_ = static_cast<float>(w_);
    height_px_ = static_cast<float>(h_);
    scale_ = std::min(width_px_ / canvas_w_, height_px_ / canvas_h_);
  }

  Vec2 to_sdl(Vec2 c) const {
    return {width_px_ / 2 + c.x * scale_, height_px_ / 2 - c.y * scale_};
  }

  // The pixels an object may touch: the canvas and its scroll views' clip rectangles.
  Rect clip_rect(const Placement& p) const {
    Rect clip = canvas_clip_;
    if (p.clip_left > -1e8f) {
      Vec2 a = to_sdl({p.clip_left, p.clip_top});
      Vec2 b = to_sdl({p.clip_right, p.clip_bottom});
      Rect c{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
             static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
      clip = intersect(clip, c);
    }
    return clip;
  }

  // The frame's drawing calls, in tree order.
  void collect(Object& o, const Placement& p, float tint) {
    if (!o.shown()) return;
    if (o.button && o.button->pressed) tint *= 0.82f;
    if (o.image || o.label) {
      if (in_view(o, p)) {
        Rect clip = clip_rect(p);
        if (!clip.empty()) {
          if (o.image) image_op(o, p, tint, clip);
          if (o.label) label_op(o, p, tint, clip);
        }
      } else if (o.label) {
        warm_up_.push_back(&o);  // its text is made ahead, for when it slides into view
      }
    }
    Placement base = children_base(o, p);
    for (auto& c : o.children()) collect(*c, place_child(base, *c), tint);
  }

  // An operation kept for the frame when any of the pixels it touches lies inside the clip.
  void add_op(OpKey key, DrawOp op, Rect bounds, const Rect& clip) {
    op.clip = clip;
    op.bounds = intersect(bounds, clip);
    if (!op.bounds.empty()) ops_.emplace_back(key, op);
  }

  void shape_op(OpKey key, const Placement& p, Vec2 size, Shape shape, float radius, SDL_Color col,
                const Rect& clip, float outline = 0) {
    float hw = std::fabs(size.x * p.scale.x) / 2, hh = std::fabs(size.y * p.scale.y) / 2;
    if (hw <= 0 || hh <= 0 || col.a == 0) return;
    add_op(key,
           {.kind = DrawOp::Kind::Shape,
            .color = {col.r, col.g, col.b, col.a},
            .place = p,
            .size = size,
            .shape = shape,
            .radius = radius,
            .outline = outline},
           pixel_bounds(to_sdl(p.centre), hw * scale_, hh * scale_, p.rotation), clip);
  }

  void copy_op(OpKey key, SDL_Texture* tex, std::uint64_t serial, Rect src, FRect dst,
               float rotation, bool flip, bool whole_pixels, SDL_Color col, const Rect& clip) {
    add_op(key,
           {.kind = DrawOp::Kind::Copy,
            .color = {col.r, col.g, col.b, col.a},
            .texture = tex,
            .serial = serial,
            .src = src,
            .dst = dst,
            .rotation = rotation,
            .flip = flip,
            .whole_pixels = whole_pixels},
           pixel_bounds({dst.x + dst.w / 2, dst.y + dst.h / 2}, dst.w / 2, dst.h / 2, rotation),
           clip);
  }

  void image_op(Object& o, const Placement& p, float tint, const Rect& clip) {
    const Image& img = *o.image;
    SDL_Color col = tinted(img.color, tint);
    if (!img.sprite) {
      shape_op(op_key(&o, 0), p, o.size, img.shape, img.radius, col, clip, img.outline);
      return;
    }
    const CachedSheet* sheet = sheet_texture(img.sprite);
    if (!sheet || col.a == 0) return;
    float k = scale_;
    float w = std::fabs(o.size.x * p.scale.x), h = std::fabs(o.size.y * p.scale.y);
    if (img.keep_aspect && img.sprite.w > 0 && img.sprite.h > 0) {
      float sa = static_cast<float>(img.sprite.w) / static_cast<float>(img.sprite.h);
      if (w / std::max(h, 1e-6f) > sa)
        w = h * sa;
      else
        h = w / sa;
    }
    Vec2 c = to_sdl(p.centre);
    FRect dst{c.x - w * k / 2, c.y - h * k / 2, w * k, h * k};
    Rect src{img.sprite.x, img.sprite.y, img.sprite.w, img.sprite.h};
    copy_op(op_key(&o, 0), sheet->texture, sheet->serial, src, dst, p.rotation,
            o.size.x * p.scale.x < 0, false, col, clip);
  }

  void label_op(Object& o, const Placement& p, float tint, const Rect& clip) {
    const CachedText* cached = text_texture(o);
    if (!cached || !cached->texture) return;
    const CachedText& ct = *cached;
    const Label& lab = *o.label;
    float k = scale_;
    float sx = std::fabs(p.scale.x), sy = std::fabs(p.scale.y);
    float box_w = o.size.x * k * sx, box_h = o.size.y * k * sy;
    float w = static_cast<float>(ct.w) * sx, h = static_cast<float>(ct.h) * sy;
    // A line of text shrinks to fit its box; wrapped text keeps its size, so that every text of
    // a kind reads alike, and what does not fit is the layout's to scroll or to make room for.
    float fit = 1;
    if (w > box_w && box_w > 0) fit = box_w / w;
    if (!lab.wrap && h * fit > box_h && box_h > 0) fit = std::min(fit, box_h / h);
    w *= fit;
    h *= fit;
    // Horizontal alignment inside the box, in the object's rotated frame.
    float offset = 0;
    if (lab.align == Align::Left)
      offset = -(box_w - w) / 2;
    else if (lab.align == Align::Right)
      offset = (box_w - w) / 2;
    float ang = p.rotation * kPi / 180;
    Vec2 c = to_sdl(p.centre);
    c.x += offset * std::cos(ang);
    c.y -= offset * std::sin(ang);
    SDL_Color col = tinted(lab.color, tint);
    if (p.rotation == 0 && fit == 1 && sx == 1 && sy == 1) {
      // Text at its own size lands on whole pixels: a plain copy, with no resampling.
      FRect at{std::round(c.x - w / 2), std::round(c.y - h / 2), static_cast<float>(ct.w),
               static_cast<float>(ct.h)};
      copy_op(op_key(&o, 1), ct.texture, ct.serial, {}, at, 0, false, true, col, clip);
      return;
    }
    copy_op(op_key(&o, 1), ct.texture, ct.serial, {}, {c.x - w / 2, c.y - h / 2, w, h}, p.rotation,
            false, false, col, clip);
  }

  // A short notice over everything, under the top ribbon: clear of the keyboard and of the
  // buttons at the foot of every screen.
  void collect_notice() {
    if (notice_left_ <= 0 || notice_.empty()) return;
    float k = scale_;
    int px = std::max(1, static_cast<int>(26 * k));
    if (!notice_tex_) {
      SDL_Surface* s = render_text(notice_, fonts_.chain("sans", px), static_cast<int>(600 * k),
                                   Align::Center, 1.2f);
      if (s) {
        notice_tex_ = SDL_CreateTextureFromSurface(r_, s);
        notice_serial_ = ++serial_;
        notice_w_ = s->w;
        notice_h_ = s->h;
        SDL_FreeSurface(s);
      }
    }
    if (!notice_tex_) return;
    Placement p;
    p.centre = {0, 440};
    float bw = static_cast<float>(notice_w_) / k + 60, bh = static_cast<float>(notice_h_) / k + 36;
    const Rect screen{0, 0, w_, h_};
    shape_op(op_key(nullptr, 2), p, {bw, bh}, Shape::Rounded, 24, SDL_Color{30, 30, 36, 230},
             screen);
    Vec2 c = to_sdl(p.centre);
    FRect dst{c.x - static_cast<float>(notice_w_) / 2, c.y - static_cast<float>(notice_h_) / 2,
              static_cast<float>(notice_w_), static_cast<float>(notice_h_)};
    copy_op(op_key(nullptr, 3), notice_tex_, notice_serial_, {}, dst, 0, false, false,
            SDL_Color{255, 255, 255, 255}, screen);
  }

  // The rectangles to draw again: those of calls that are new, gone or changed since the last
  // frame, merged where they touch. Many of them, or most of the screen, make one whole redraw.
  void find_damage() {
    ++stamp_;
    damage_.clear();
    const Rect screen{0, 0, w_, h_};
    bool whole = full_always_ || full_next_;
    full_next_ = false;
    for (auto& [key, op] : ops_) {
      auto [it, fresh] = last_.try_emplace(key);
      Entry& e = it->second;
      if (fresh) {
        damage(op.bounds);
      } else if (!(e.op == op)) {
        damage(e.op.bounds);
        damage(op.bounds);
      } else if (auto s = variants_.find(key); s != variants_.end() && s->second.size() > 1) {
        keep_last_drawn(s->second);
      }
      e.op = op;
      e.stamp = stamp_;
    }
    for (auto it = last_.begin(); it != last_.end();) {
      if (it->second.stamp == stamp_) {
        ++it;
        continue;
      }
      damage(it->second.op.bounds);
      if (auto s = variants_.find(it->first); s != variants_.end()) {
        for (Variant& v : s->second) SDL_DestroyTexture(v.texture);
        variants_.erase(s);
      }
      it = last_.erase(it);
    }
    for (Rect& r : damage_) r = intersect(r, screen);
    std::erase_if(damage_, [](const Rect& r) { return r.empty(); });
    // Rectangles that overlap or nearly touch become one.
    for (bool merged = true; merged;) {
      merged = false;
      for (std::size_t i = 0; i < damage_.size() && !merged; ++i)
        for (std::size_t j = i + 1; j < damage_.size(); ++j) {
          Rect grown{damage_[i].x - 8, damage_[i].y - 8, damage_[i].w + 16, damage_[i].h + 16};
          if (intersect(grown, damage_[j]).empty()) continue;
          damage_[i] = unite(damage_[i], damage_[j]);
          damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
    }
    long area = 0;
    for (const Rect& r : damage_) area += r.area();
    // A GPU's back buffer does not keep the last frame: a frame that changed is drawn whole
    // there (keeping it in a texture and copying that each frame costs more than the drawing).
    // The headless canvas and a software renderer's window surface keep their pixels.
    if (!canvas_ && !software_ && !damage_.empty()) whole = true;
    if (whole || damage_.size() > 16 || area > screen.area() * 6 / 10) damage_.assign(1, screen);
  }

  void damage(const Rect& r) {
    if (!r.empty()) damage_.push_back(r);
  }

  // Clears each damaged rectangle and draws, in tree order, every call that touches it. A
  // rectangle whose first call paints all of it opaque, as a panel's background does, needs no
  // clearing.
  void redraw_damage() {
    redrawn_ = 0;
    drawn_ = !damage_.empty();
    for (const Rect& area : damage_) {
      redrawn_ += area.area();
      SDL_Rect a = area.sdl();
      SDL_RenderSetClipRect(r_, &a);
      auto first = std::find_if(ops_.begin(), ops_.end(), [&](const auto& o) {
        return !intersect(o.second.bounds, area).empty();
      });
      if (first == ops_.end() || !paints_all_of(first->second, area)) {
        SDL_SetRenderDrawColor(r_, band_.r, band_.g, band_.b, 255);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r_, &a);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
      }
      for (auto& [key, op] : ops_) {
        Rect c = intersect(op.bounds, area);
        if (c.empty()) continue;
        c = intersect(op.clip, area);
        SDL_Rect sc = c.sdl();
        SDL_RenderSetClipRect(r_, &sc);
        run(key, op);
      }
    }
    SDL_RenderSetClipRect(r_, nullptr);
  }

  // Whether a call fills every pixel of the area with an opaque colour: an upright plain
  // rectangle reaching a pixel past each side of it (its own rounding of its edges aside).
  bool paints_all_of(const DrawOp& op, const Rect& area) const {
    if (op.kind != DrawOp::Kind::Shape || op.outline > 0 || op.color.a != 255 ||
        op.place.rotation != 0 || op.shape == Shape::Circle || !(intersect(op.clip, area) == area))
      return false;
    const Placement& p = op.place;
    const float hw = std::fabs(op.size.x * p.scale.x) / 2,
                hh = std::fabs(op.size.y * p.scale.y) / 2;
    if (op.shape == Shape::Rounded &&
        std::min({op.radius * std::fabs(p.scale.x), hw, hh}) * scale_ >= 0.5f)
      return false;
    const Vec2 tl = to_sdl({p.centre.x - hw, p.centre.y + hh});
    const float w = hw * 2 * scale_, h = hh * 2 * scale_;
    const float x0 = static_cast<float>(area.x), y0 = static_cast<float>(area.y);
    return tl.x <= x0 - 1 && tl.y <= y0 - 1 && tl.x + w >= x0 + static_cast<float>(area.w) + 1 &&
           tl.y + h >= y0 + static_cast<float>(area.h) + 1;
  }

  void run(OpKey key, const DrawOp& op) {
    SDL_Color col{op.color.r, op.color.g, op.color.b, op.color.a};
    if (op.kind == DrawOp::Kind::Shape) {
      if (op.outline > 0)
        draw_outline(op.place, op.size, op.shape, op.radius, op.outline, col);
      else
        draw_shape(op.place, op.size, op.shape, op.radius, col);
      return;
    }
    SDL_Texture* tex = op.texture;
    SDL_Rect src = op.src.sdl();
    const SDL_Rect* from = op.src.empty() ? nullptr : &src;
    SDL_FRect dst = op.dst.sdl();
    if (!op.whole_pixels && software_) {
      // The software renderer samples a clipped, stretched copy differently from a whole one,
      // so a stretched picture is shrunk once, whole, and then copied 1:1; a turned one is
      // turned once for each angle it takes, not again every frame.
      SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                  static_cast<int>(dst.h)};
      const Variant* v = variant(key, op, at.w, at.h);
      if (v) {
        tex = v->texture;
        from = nullptr;
        at = {at.x - v->pad_x, at.y - v->pad_y, at.w + 2 * v->pad_x, at.h + 2 * v->pad_y};
      }
      if (v || (op.rotation == 0 && !op.flip)) {
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        SDL_RenderCopy(r_, tex, from, &at);
        return;
      }
    }
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    if (op.whole_pixels) {
      SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                  static_cast<int>(dst.h)};
      SDL_RenderCopy(r_, tex, from, &at);
    } else if (op.rotation == 0 && !op.flip) {
      // Upright, unflipped copies take the renderer's plain path, which the software renderer
      // does many times faster than a rotated one.
      SDL_RenderCopyF(r_, tex, from, &dst);
    } else {
      SDL_RenderCopyExF(r_, tex, from, &dst, -op.rotation, nullptr,
                        op.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
  }

  // The call's picture at w x h pixels, turned and mirrored as it is drawn, made once while it
  // stays the same; null when a plain copy draws it (an upright one at its own size), or when
  // it cannot be made.
  const Variant* variant(OpKey key, const DrawOp& op, int w, int h) {
    if (w <= 0 || h <= 0 || !targets_) return nullptr;
    const bool turned = op.rotation != 0 || op.flip;
    if (!turned) {
      int sw = op.src.w, sh = op.src.h;
      if (op.src.empty()) SDL_QueryTexture(op.texture, nullptr, nullptr, &sw, &sh);
      if (sw == w && sh == h) return nullptr;
    }
    std::vector<Variant>& list = variants_[key];
    for (Variant& v : list)
      if (v.serial == op.serial && v.src == op.src && v.w == w && v.h == h &&
          v.rotation == op.rotation && v.flip == op.flip) {
        v.used = stamp_;
        return &v;
      }
    int pad_x = 0, pad_y = 0;
    if (op.rotation != 0) {
      const float a = op.rotation * kPi / 180;
      const float c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
      const float fw = static_cast<float>(w), fh = static_cast<float>(h);
      pad_x = static_cast<int>(std::ceil((fw * c + fh * sn - fw) / 2)) + 2;
      pad_y = static_cast<int>(std::ceil((fw * sn + fh * c - fh) / 2)) + 2;
    }
    SDL_Texture* t = turned && software_
                         ? turned_picture(op, w + 2 * pad_x, h + 2 * pad_y,
                                          static_cast<float>(pad_x), static_cast<float>(pad_y))
                         : nullptr;
    if (!t) t = copied_picture(op, w + 2 * pad_x, h + 2 * pad_y, pad_x, pad_y);
    if (!t) return nullptr;
    keep_variant(list, {t, op.serial, op.src, w, h, op.rotation, op.flip, pad_x, pad_y, stamp_});
    return &list.back();
  }

  // A call's picture as the renderer copies it, turned and mirrored as it draws, at W x H
  // pixels with its top left corner at (pad_x, pad_y); null when it cannot be made.
  SDL_Texture* copied_picture(const DrawOp& op, int W, int H, int pad_x, int pad_y) {
    SDL_Texture* t =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
    if (!t) return nullptr;
    SDL_Rect src = op.src.sdl();
    const SDL_Rect* from = op.src.empty() ? nullptr : &src;
    draw_plain_into(t, op.texture, [&] {
      SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
      SDL_RenderClear(r_);
      if (op.rotation == 0 && !op.flip) return SDL_RenderCopy(r_, op.texture, from, nullptr) == 0;
      // Where the renderer would turn it on the screen, moved by whole pixels only.
      const SDL_FRect to{static_cast<float>(pad_x), static_cast<float>(pad_y), op.dst.w, op.dst.h};
      return SDL_RenderCopyExF(r_, op.texture, from, &to, -op.rotation, nullptr,
                               op.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
    });
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  // Draws into the texture `into` by `draw`, with `tex` copied as it is (no blending, tint or
  // fading); the renderer's target and clip, and the texture's own settings, are given back after.
  // Returns what `draw` returns.
  template <typename Draw>
  bool draw_plain_into(SDL_Texture* into, SDL_Texture* tex, Draw draw) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r_, &clip);
    SDL_Texture* target = SDL_GetRenderTarget(r_);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &mode);
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_GetTextureColorMod(tex, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(tex, &ca);
    SDL_SetRenderTarget(r_, into);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    const bool ok = draw();
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, cr, cg, cb);
    SDL_SetTextureAlphaMod(tex, ca);
    SDL_SetRenderTarget(r_, target);
    SDL_RenderSetClipRect(r_, &clip);
    return ok;
  }

  // Adds a picture made ahead to a call's. Those drawn longest ago give way, past kVariants or
  // past kVariantBytes together: a large picture that grows into place keeps no trail of every
  // size it passed through.
  static void keep_variant(std::vector<Variant>& list, Variant added) {
    list.push_back(added);
    const auto bytes = [](const Variant& v) {
      return std::size_t(v.w + 2 * v.pad_x) * std::size_t(v.h + 2 * v.pad_y) * 4;
    };
    for (;;) {
      std::size_t total = 0;
      for (const Variant& v : list) total += bytes(v);
      if (list.size() == 1 || (list.size() <= kVariants && total <= kVariantBytes)) break;
      auto old =
          std::min_element(list.begin(), list.end() - 1,
                           [](const Variant& x, const Variant& y) { return x.used < y.used; });
      SDL_DestroyTexture(old->texture);
      list.erase(old);
    }
  }

  // A call's picture turned (and mirrored) as it draws, at W x H pixels with its centre at
  // (pad_x + its width / 2, pad_y + its height / 2), sampled once from its texture: the
  // renderer's own turn scales, masks and turns through several pictures of its own. Null when
  // the texture's pixels cannot be read.
  SDL_Texture* turned_picture(const DrawOp& op, int W, int H, float pad_x, float pad_y) {
    int sw = op.src.w, sh = op.src.h;
    if (op.src.empty()) SDL_QueryTexture(op.texture, nullptr, nullptr, &sw, &sh);
    if (sw <= 0 || sh <= 0 || op.dst.w <= 0 || op.dst.h <= 0) return nullptr;
    // The texture's part as it is, read back through a target of its size.
    std::vector<Uint32> src(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
    {
      SDL_Texture* part =
          SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
      if (!part) return nullptr;
      SDL_Rect from = op.src.sdl();
      const bool ok = draw_plain_into(part, op.texture, [&] {
        return SDL_RenderCopy(r_, op.texture, op.src.empty() ? nullptr : &from, nullptr) == 0 &&
               SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, src.data(), sw * 4) == 0;
      });
      SDL_DestroyTexture(part);
      if (!ok) return nullptr;
    }
    // Each pixel of the result looks back through the turn to the part, and blends the four
    // pixels around that point by their coverage (in sixteenths of a pixel), colours weighted
    // by their opacity.
    const float a = op.rotation * kPi / 180;  // counter-clockwise on the screen
    const float c = std::cos(a), sn = std::sin(a);
    const float kx = static_cast<float>(sw) / op.dst.w, ky = static_cast<float>(sh) / op.dst.h;
    const float fw = static_cast<float>(sw), fh = static_cast<float>(sh);
    // Screen y runs down, so a counter-clockwise turn looks back clockwise: a step right in the
    // result is a step of (c, sn) in the unturned picture; a mirrored one runs back.
    const float flip = op.flip ? -1.0f : 1.0f;
    const float step_x = flip * c * kx, step_y = sn * ky;
    std::vector<Uint32> out(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
    const auto at = [&](int x, int y) -> Uint32 {
      if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
      return src[static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) +
                 static_cast<std::size_t>(x)];
    };
    for (int oy = 0; oy < H; ++oy) {
      // The first pixel's centre, from the picture's centre, then into the part's pixels.
      const float x = 0.5f - pad_x - op.dst.w / 2,
                  y = static_cast<float>(oy) + 0.5f - pad_y - op.dst.h / 2;
      float fx = flip * (x * c - y * sn) * kx + fw / 2 - 0.5f;
      float fy = (x * sn + y * c) * ky + fh / 2 - 0.5f;
      Uint32* row = &out[static_cast<std::size_t>(oy) * static_cast<std::size_t>(W)];
      for (int ox = 0; ox < W; ++ox, fx += step_x, fy += step_y) {
        if (fx <= -1 || fy <= -1 || fx >= fw || fy >= fh) continue;
        const int x0 = static_cast<int>(fx + 1) - 1, y0 = static_cast<int>(fy + 1) - 1;
        const Uint32 p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
        if (((p[0] | p[1] | p[2] | p[3]) >> 24) == 0) continue;  // all clear
        const auto tx = static_cast<Uint32>((fx - static_cast<float>(x0)) * 16 + 0.5f);
        const auto ty = static_cast<Uint32>((fy - static_cast<float>(y0)) * 16 + 0.5f);
        const Uint32 wgt[4] = {(16 - tx) * (16 - ty), tx * (16 - ty), (16 - tx) * ty, tx * ty};
        Uint32 sa = 0, sr = 0, sg = 0, sb = 0;
        for (int k = 0; k < 4; ++k) {
          const Uint32 al = (p[k] >> 24) * wgt[k];
          sa += al;
          sr += ((p[k] >> 16) & 0xFF) * al;
          sg += ((p[k] >> 8) & 0xFF) * al;
          sb += (p[k] & 0xFF) * al;
        }
        if (sa < 128) continue;
        const Uint32 half = sa / 2;
        row[ox] = (((sa + 128) >> 8) << 24) | (((sr + half) / sa) << 16) |
                  (((sg + half) / sa) << 8) | ((sb + half) / sa);
      }
    }
    SDL_Texture* t =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, W, H);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t, nullptr, out.data(), W * 4) != 0) {
      SDL_DestroyTexture(t);
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  // A call come to rest, as at the end of a picture's growth or slide, keeps only the picture
  // it draws now: those of the sizes it passed through go. One that rocks or pulses never
  // rests, and keeps them all.
  static void keep_last_drawn(std::vector<Variant>& list) {
    auto last = std::max_element(list.begin(), list.end(), [](const Variant& x, const Variant& y) {
      return x.used < y.used;
    });
    std::swap(*last, list.front());
    for (std::size_t i = 1; i < list.size(); ++i) SDL_DestroyTexture(list[i].texture);
    list.resize(1);
  }

  static SDL_Color tinted(Color c, float tint) {
    return SDL_Color{static_cast<Uint8>(c.r * tint), static_cast<Uint8>(c.g * tint),
                     static_cast<Uint8>(c.b * tint), c.a};
  }

  // A filled shape as a triangle fan with a one-pixel feathered rim for smooth edges.
  void draw_shape(const Placement& p, Vec2 size, Shape shape, float radius, SDL_Color col) {
    float hw = std::fabs(size.x * p.scale.x) / 2, hh = std::fabs(size.y * p.scale.y) / 2;
    if (hw <= 0 || hh <= 0 || col.a == 0) return;
    float k = scale_;
    float rad = 0;
    if (shape == Shape::Circle)
      rad = std::min(hw, hh);
    else if (shape == Shape::Rounded)
      rad = std::min({radius * std::fabs(p.scale.x), hw, hh});
    if (rad * k < 0.5f && p.rotation == 0) {
      Vec2 a = to_sdl({p.centre.x - hw, p.centre.y + hh});
      SDL_FRect rect{a.x, a.y, hw * 2 * k, hh * 2 * k};
      SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
      // An opaque fill needs no blending, which keeps the software renderer fast.
      if (col.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRectF(r_, &rect);
      if (col.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
      return;
    }
    if (p.rotation == 0) {
      draw_upright_rounded(p, hw, hh, rad, col);
      return;
    }
    // Outline in local units, counter-clockwise from the right edge.
    outline_.clear();
    int seg = std::clamp(static_cast<int>(rad * k / 2.5f), 2, 16);
    auto corner = [&](float cx, float cy, float a0) {
      for (int i = 0; i <= seg; ++i) {
        float a = a0 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(seg);
        outline_.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
      }
    };
    corner(hw - rad, hh - rad, 0);
    corner(-hw + rad, hh - rad, kPi / 2);
    corner(-hw + rad, -hh + rad, kPi);
    corner(hw - rad, -hh + rad, 3 * kPi / 2);
    float ang = p.rotation * kPi / 180, c = std::cos(ang), s = std::sin(ang);
    auto vert = [&](Vec2 l, Uint8 alpha) {
      Vec2 w{p.centre.x + l.x * c - l.y * s, p.centre.y + l.x * s + l.y * c};
      Vec2 q = to_sdl(w);
      return SDL_Vertex{{q.x, q.y}, {col.r, col.g, col.b, alpha}, {0, 0}};
    };
    verts_.clear();
    idx_.clear();
    float feather = 0.8f / k;  // one pixel in local units
    verts_.push_back(vert({0, 0}, col.a));
    std::size_t n = outline_.size();
    for (auto& q : outline_) {
      // Push the inner ring in and the outer ring out by half a pixel along the corner normal.
      Vec2 nrm = normal_at(q, hw, hh, rad);
      Vec2 in{q.x - nrm.x * feather / 2, q.y - nrm.y * feather / 2};
      Vec2 out{q.x + nrm.x * feather / 2, q.y + nrm.y * feather / 2};
      verts_.push_back(vert(in, col.a));
      verts_.push_back(vert(out, 0));
    }
    for (std::size_t i = 0; i < n; ++i) {
      int a = static_cast<int>(1 + 2 * i), b = static_cast<int>(1 + 2 * ((i + 1) % n));
      idx_.insert(idx_.end(), {0, a, b, a, a + 1, b, b, a + 1, b + 1});
    }
    SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                       static_cast<int>(idx_.size()));
  }

  // The band of a shape inside its edge, `width` layout units wide, as triangles between the
  // edge and the same shape drawn that much smaller, each edge feathered by a pixel.
  void draw_outline(const Placement& p, Vec2 size, Shape shape, float radius, float width,
                    SDL_Color col) {
    const float hw = std::fabs(size.x * p.scale.x) / 2, hh = std::fabs(size.y * p.scale.y) / 2;
    if (hw <= 0 || hh <= 0 || col.a == 0) return;
    const float k = scale_;
    float rad = 0;
    if (shape == Shape::Circle)
      rad = std::min(hw, hh);
    else if (shape == Shape::Rounded)
      rad = std::min({radius * std::fabs(p.scale.x), hw, hh});
    const float t = std::min({width * std::fabs(p.scale.x), hw, hh});
    if (p.rotation == 0) {
      draw_upright_outline(p, hw, hh, rad, t, col);
      return;
    }
    const float feather = 0.8f / k;
    const int seg = std::clamp(static_cast<int>(rad * k / 2.5f), 2, 16);
    const float ang = p.rotation * kPi / 180, c = std::cos(ang), s = std::sin(ang);
    // One contour: the shape grown by `by` (shrunk when negative), its corners' centres kept.
    auto contour = [&](float by, Uint8 alpha) {
      const float r = std::max(rad + by, 0.0f);
      const float corners[4][3] = {{hw - rad, hh - rad, 0},
                                   {-hw + rad, hh - rad, kPi / 2},
                                   {-hw + rad, -hh + rad, kPi},
                                   {hw - rad, -hh + rad, 3 * kPi / 2}};
      for (const auto& corner : corners) {
        for (int i = 0; i <= seg; ++i) {
          const float a = corner[2] + (kPi / 2) * static_cast<float>(i) / static_cast<float>(seg);
          // A corner with no roundness moves out along its diagonal, keeping the band's width.
          const float dx = rad > 0 ? std::cos(a) : (corner[0] > 0 ? 1.f : -1.f);
          const float dy = rad > 0 ? std::sin(a) : (corner[1] > 0 ? 1.f : -1.f);
          const Vec2 l{corner[0] + (rad > 0 ? r * dx : (rad + by) * dx),
                       corner[1] + (rad > 0 ? r * dy : (rad + by) * dy)};
          const Vec2 w{p.centre.x + l.x * c - l.y * s, p.centre.y + l.x * s + l.y * c};
          const Vec2 q = to_sdl(w);
          verts_.push_back(SDL_Vertex{{q.x, q.y}, {col.r, col.g, col.b, alpha}, {0, 0}});
        }
      }
    };
    verts_.clear();
    idx_.clear();
    contour(feather / 2, 0);
    contour(-feather / 2, col.a);
    contour(-t + feather / 2, col.a);
    contour(-t - feather / 2, 0);
    const int n = 4 * (seg + 1);
    for (int ring = 0; ring < 3; ++ring) {
      for (int i = 0; i < n; ++i) {
        const int a = ring * n + i, b = ring * n + (i + 1) % n;
        idx_.insert(idx_.end(), {a, b, a + n, b, b + n, a + n});
      }
    }
    SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                       static_cast<int>(idx_.size()));
  }

  // The band of an upright rounded rectangle: four straight bands and four cached corner pieces
  // of a ring, whole pixels, so that it stands alike on every side.
  void draw_upright_outline(const Placement& p, float hw, float hh, float rad, float width,
                            SDL_Color col) {
    const float k = scale_;
    const Vec2 a = to_sdl({p.centre.x - hw, p.centre.y + hh});
    const Vec2 b = to_sdl({p.centre.x + hw, p.centre.y - hh});
    const int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    const int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    const int r = std::min({static_cast<int>(std::lround(rad * k)), w / 2, h / 2});
    const int t =
        std::clamp(static_cast<int>(std::lround(width * k)), 1, std::max(1, r > 0 ? r : w / 2));
    SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
    const int c = std::max(r, t);  // the straight bands start past the corners
    const SDL_Rect bands[4] = {{x0 + c, y0, w - 2 * c, t},
                               {x0 + c, y1 - t, w - 2 * c, t},
                               {x0, y0 + c, t, h - 2 * c},
                               {x1 - t, y0 + c, t, h - 2 * c}};
    for (const SDL_Rect& band : bands)
      if (band.w > 0 && band.h > 0) SDL_RenderFillRect(r_, &band);
    if (r <= 0) {
      const SDL_Rect squares[4] = {
          {x0, y0, t, t}, {x1 - t, y0, t, t}, {x0, y1 - t, t, t}, {x1 - t, y1 - t, t, t}};
      for (const SDL_Rect& sq : squares) SDL_RenderFillRect(r_, &sq);
      return;
    }
    const SDL_Point at[4] = {{x0, y0}, {x1 - r, y0}, {x0, y1 - r}, {x1 - r, y1 - r}};
    for (int i = 0; i < 4; ++i) {
      SDL_Texture* corner = corner_texture(r, i, r - t);
      if (!corner) return;
      SDL_SetTextureColorMod(corner, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(corner, col.a);
      SDL_Rect dst{at[i].x, at[i].y, r, r};
      SDL_RenderCopy(r_, corner, nullptr, &dst);
    }
  }

  // An upright rounded rectangle from three plain fills and four cached corner pieces: far
  // cheaper than triangles, above all for the software renderer.
  void draw_upright_rounded(const Placement& p, float hw, float hh, float rad, SDL_Color col) {
    float k = scale_;
    Vec2 a = to_sdl({p.centre.x - hw, p.centre.y + hh});
    Vec2 b = to_sdl({p.centre.x + hw, p.centre.y - hh});
    int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    int r = std::min({static_cast<int>(std::lround(rad * k)), w / 2, h / 2});
    SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
    if (col.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_Rect bands[3] = {
        {x0 + r, y0, w - 2 * r, h}, {x0, y0 + r, r, h - 2 * r}, {x1 - r, y0 + r, r, h - 2 * r}};
    for (auto& band : bands)
      if (band.w > 0 && band.h > 0) SDL_RenderFillRect(r_, &band);
    if (col.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    if (r <= 0) return;
    const SDL_Point at[4] = {{x0, y0}, {x1 - r, y0}, {x0, y1 - r}, {x1 - r, y1 - r}};
    for (int i = 0; i < 4; ++i) {
      SDL_Texture* corner = corner_texture(r, i);
      if (!corner) return;
      SDL_SetTextureColorMod(corner, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(corner, col.a);
      SDL_Rect dst{at[i].x, at[i].y, r, r};
      SDL_RenderCopy(r_, corner, nullptr, &dst);
    }
  }

  // A quarter of a disc of radius r pixels, white with smooth coverage: corner 0 is the top
  // left, 1 the top right, 2 the bottom left, 3 the bottom right.
  SDL_Texture* corner_texture(int r, int corner, int inner = 0) {
    int key = (inner << 20) | (r << 2) | corner;
    auto it = corners_.find(key);
    if (it != corners_.end()) return it->second;
    if (corners_.size() > 512) {
      for (auto& [k, t] : corners_) SDL_DestroyTexture(t);
      corners_.clear();
      corner_cover_.clear();
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r, r, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // The four corners mirror one another: the top left's coverage serves them all.
    const std::vector<Uint8>& cover = corner_cover(r, inner);
    auto* px = static_cast<Uint32*>(s->pixels);
    const std::size_t n = static_cast<std::size_t>(r);
    for (std::size_t y = 0; y < n; ++y) {
      const Uint8* row = &cover[((corner & 2) ? n - 1 - y : y) * n];
      Uint32* out = px + y * static_cast<std::size_t>(s->pitch / 4);
      for (std::size_t x = 0; x < n; ++x)
        out[x] = (Uint32{row[(corner & 1) ? n - 1 - x : x]} << 24) | 0xFFFFFFu;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    corners_[key] = t;
    return t;
  }

  // The coverage of the top left quarter of a disc of radius r pixels (less a disc of radius
  // `inner`), a byte a pixel, row by row; the disc's centre sits on its bottom right corner.
  const std::vector<Uint8>& corner_cover(int r, int inner) {
    auto [it, added] = corner_cover_.try_emplace({r, inner});
    std::vector<Uint8>& cover = it->second;
    if (!added) return cover;
    cover.resize(static_cast<std::size_t>(r) * static_cast<std::size_t>(r));
    const float fr = static_cast<float>(r);
    for (int y = 0; y < r; ++y)
      for (int x = 0; x < r; ++x) {
        const float dx = fr - (static_cast<float>(x) + 0.5f),
                    dy = fr - (static_cast<float>(y) + 0.5f);
        const float d = std::sqrt(dx * dx + dy * dy);
        float c = std::clamp(fr - d + 0.5f, 0.0f, 1.0f);
        if (inner > 0) c -= std::clamp(static_cast<float>(inner) - d + 0.5f, 0.0f, 1.0f);
        cover[static_cast<std::size_t>(y * r + x)] =
            static_cast<Uint8>(std::lround(std::max(c, 0.0f) * 255));
      }
    return cover;
  }

  static Vec2 normal_at(Vec2 q, float hw, float hh, float rad) {
    float cx = std::clamp(q.x, -hw + rad, hw - rad);
    float cy = std::clamp(q.y, -hh + rad, hh - rad);
    float dx = q.x - cx, dy = q.y - cy;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6f) {
      // Straight edge: the normal points out of the nearest side.
      if (std::fabs(q.x) / hw > std::fabs(q.y) / hh) return {q.x > 0 ? 1.f : -1.f, 0};
      return {0, q.y > 0 ? 1.f : -1.f};
    }
    return {dx / len, dy / len};
  }

  // The texture of a sprite's sheet, made from the sheet's pixels on first use; it lives as
  // long as the sheet, and is then the only copy of the pixels. Null when it cannot be made.
  const CachedSheet* sheet_texture(const Sprite& sprite) {
    SheetPixels* key = sprite.sheet.get();
    auto it = sheets_.find(key);
    if (it != sheets_.end() && !it->second.sheet.expired())
      return it->second.texture ? &it->second : nullptr;
    if (it != sheets_.end()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      sheets_.erase(it);
    }
    SDL_Texture* t = nullptr;
    if (SDL_Surface* pixels = key->take_pixels()) {
      t = SDL_CreateTextureFromSurface(r_, pixels);
      SDL_FreeSurface(pixels);
    }
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    // A sheet that cannot be drawn is remembered too, and not tried again each frame.
    CachedSheet& cached = sheets_[key] = CachedSheet{sprite.sheet, t, ++serial_};
    return t ? &cached : nullptr;
  }

  void prune_sheets() {
    for (auto it = sheets_.begin(); it != sheets_.end();) {
      if (it->second.sheet.expired()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = sheets_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Whether any of an object's box can be seen: inside the canvas and its clipping parents.
  bool in_view(const Object& o, const Placement& p) const {
    float hw = std::fabs(o.size.x * p.scale.x) / 2, hh = std::fabs(o.size.y * p.scale.y) / 2;
    if (hw == 0 || hh == 0) return true;  // a label without a box takes its text's size
    if (p.rotation != 0) hw = hh = std::sqrt(hw * hw + hh * hh);
    float left = std::max(-canvas_w_ / 2, p.clip_left),
          right = std::min(canvas_w_ / 2, p.clip_right);
    float bottom = std::max(-canvas_h_ / 2, p.clip_bottom),
          top = std::min(canvas_h_ / 2, p.clip_top);
    return p.centre.x + hw > left && p.centre.x - hw < right && p.centre.y + hh > bottom &&
           p.centre.y - hh < top;
  }

  // Makes the textures of texts out of view, a few milliseconds a frame, so that the frame
  // which slides a panel in does not make them all at once.
  void warm_up_texts() {
    Uint64 start = SDL_GetPerformanceCounter();
    Uint64 budget = SDL_GetPerformanceFrequency() * 3 / 1000;
    for (Object* o : warm_up_) {
      if (SDL_GetPerformanceCounter() - start > budget) break;
      text_texture(*o);
    }
  }

  std::vector<std::string> text_lines(Object& o) override {
    std::vector<std::string> out;
    if (!o.label || o.label->text.empty()) return out;
    const Label& lab = *o.label;
    const int px = text_px(lab);
    const int wrap_px = text_wrap_px(o);
    for (const Line& l : layout_text(lab.text, fonts_.chain(lab.font, px), wrap_px)) {
      std::string line;
      for (const Run& r : l) line += r.text;
      out.push_back(std::move(line));
    }
    return out;
  }

  // A label's text size in pixels at the present scale: what its fonts are opened at.
  int text_px(const Label& lab) const {
    return std::max(1, static_cast<int>(std::lround(lab.size * scale_)));
  }
  // The width in pixels a label's text wraps at, 0 for one that does not wrap.
  int text_wrap_px(const Object& o) const {
    return o.label->wrap ? std::max(1, static_cast<int>(o.size.x * scale_)) : 0;
  }

  void open_fonts(const Object& o) override {
    if (!o.label) return;
    fonts_.chain(o.label->font, text_px(*o.label)).primary();
  }

  Vec2 text_size(Object& o) override {
    if (!o.label) return {};
    const CachedText* ct = text_texture(o);
    if (!ct || !ct->texture) return {};
    return {static_cast<float>(ct->w) / scale_, static_cast<float>(ct->h) / scale_};
  }

  // The cached texture of an object's text, made again when the text or its look changed.
  const CachedText* text_texture(Object& o) {
    const Label& lab = *o.label;
    if (lab.text.empty() || lab.color.a == 0) return nullptr;
    const int px = text_px(lab);
    const int wrap_px = text_wrap_px(o);
    CachedText& ct = texts_[&o];
    if (ct.texture && ct.text == lab.text && ct.font == lab.font && ct.px == px &&
        ct.wrap_px == wrap_px && ct.align == lab.align && ct.line_spacing == lab.line_spacing)
      return &ct;
    if (ct.texture) SDL_DestroyTexture(ct.texture);
    ct = CachedText{lab.text, lab.font, px, wrap_px, lab.align, lab.line_spacing};
    ++texts_made_;
    SDL_Surface* s =
        render_text(lab.text, fonts_.chain(lab.font, px), wrap_px, lab.align, lab.line_spacing);
    if (s) {
      ct.texture = SDL_CreateTextureFromSurface(r_, s);
      ct.serial = ++serial_;
      ct.w = s->w;
      ct.h = s->h;
      SDL_FreeSurface(s);
      if (ct.texture) {
        SDL_SetTextureBlendMode(ct.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(ct.texture, SDL_ScaleModeLinear);
      }
    }
    return &ct;
  }

  SDL_Window* window_;
  SDL_Surface* canvas_;
  SDL_Renderer* r_;
  Fonts fonts_;
  bool software_ = false, targets_ = false;
  int w_ = 0, h_ = 0;
  Rect canvas_clip_;
  Color band_{0, 0, 0, 255};  // beside the canvas
  std::unordered_map<const Object*, CachedText> texts_;
  std::unordered_map<SheetPixels*, CachedSheet> sheets_;
  std::map<int, SDL_Texture*> corners_;  // corner pieces by radius in pixels and corner
  std::map<std::pair<int, int>, std::vector<Uint8>> corner_cover_;  // by radius and inner radius
  std::uint64_t serial_ = 0;                                        // uploads of textures so far
  std::vector<Object*> warm_up_;                                    // labels out of view this frame
  int texts_made_ = 0;                                              // text textures made this frame
  std::vector<Vec2> outline_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  // Partial redraws: this frame's calls, the last frame's by object, the damage.
  std::vector<std::pair<OpKey, DrawOp>> ops_;
  std::unordered_map<OpKey, Entry> last_;
  std::unordered_map<OpKey, std::vector<Variant>> variants_;
  std::vector<Rect> damage_;
  std::vector<SDL_Rect> present_rects_;
  long stamp_ = 0, redrawn_ = 0;
  bool full_always_ = false, full_next_ = true, drawn_ = false;
  std::string notice_;
  float notice_left_ = 0;
  SDL_Texture* notice_tex_ = nullptr;
  std::uint64_t notice_serial_ = 0;
  int notice_w_ = 0, notice_h_ = 0;
};

}  // namespace

namespace {

// Whether an accelerated renderer is OpenGL done in software (Mesa's llvmpipe or softpipe).
bool draws_on_the_cpu(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name ||
      std::string_view(info.name).rfind("opengl", 0) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const unsigned char* name = get_string(0x1F01);  // GL_RENDERER
  if (!name) return false;
  std::string_view n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos ||
         n.find("Software Rasterizer") != n.npos;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(bool headless, int width, int height,
                                           const std::string& title, const std::string& data_dir,
                                           const FontList& fonts, std::string& error,
                                           const WindowPlace* at) {
  if (headless) {
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
      error = SDL_GetError();
      return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    if (!r) {
      error = SDL_GetError();
      SDL_FreeSurface(canvas);
      return nullptr;
    }
    return std::make_unique<SdlRenderer>(nullptr, canvas, r, data_dir, fonts);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; a window there would be
  // invisible, so it counts as no display.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
    error = std::string("SDL found only its \"") + driver + "\" video driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Window* w = SDL_CreateWindow(title.c_str(), at ? at->x : SDL_WINDOWPOS_CENTERED,
                                   at ? at->y : SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // Small enough for any screen, large enough that the canvas stays legible.
  SDL_SetWindowMinimumSize(w, kMinWindowWidth, kMinWindowHeight);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (r && draws_on_the_cpu(r)) {
    // An OpenGL that rasterises on the processor (a virtual display, no GPU) draws and sends
    // the whole window each frame; SDL's own software renderer draws and sends only what
    // changed.
    SDL_DestroyRenderer(r);
    r = nullptr;
  }
  if (!r) {
    // The window's pixels go straight to the display, a rectangle at a time, rather than
    // through a texture of the whole window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    return nullptr;
  }
  // A renderer may make the window anew (for OpenGL), and on X11 the new one carries no
  // minimum: it is given again.
  SDL_SetWindowMinimumSize(w, kMinWindowWidth, kMinWindowHeight);
  return std::make_unique<SdlRenderer>(w, nullptr, r, data_dir, fonts);
}

}  // namespace engine
