// Logo pictures: a mark or emblem above the brand's name (answer), or above the pill that
// hides it (question); the sheets that hold them in level order; review sheets for the team.
#include "logos.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <semaphore>
#include <stdexcept>

#include "phash.h"

namespace assetgen {

namespace {

// Where things sit inside a 256 x 256 picture.
constexpr Box kMarkBox{28, 12, 200, 156};
constexpr Box kNameBox{14, 180, 228, 62};
constexpr int kNameMaxPx = 36;
constexpr int kNameMinPx = 12;

const Rgba kInk{31, 36, 48, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kMaskFill{224, 228, 235, 255};
const Rgba kMaskGlyph{148, 157, 173, 255};

void place_centred(Image& dst, const Image& src, double cx, double cy) {
  draw_over(dst, src, int(std::lround(cx - src.w / 2.0)), int(std::lround(cy - src.h / 2.0)));
}

std::string rounded_rect_svg(int w, int h, double r, Rgba fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + ' ' + std::to_string(h) +
         "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" rx=\"" + std::to_string(int(r)) + "\" fill=\"" + to_hex(fill) +
         "\"/></svg>";
}

// The mark of a brand in its colour, as large as its box allows. Marks too light to read on
// the white card sit on a dark round badge. `name_boxes` receives where the mark sets the
// brand's name, in the returned image's pixels.
Image mark_picture(const Mark& mark, std::vector<Box>& name_boxes) {
  constexpr int kRender = 600;  // the mark's longer side, rendered at this many pixels
  const Rgba colour = parse_hex(mark.hex);
  const bool badge = contrast(colour, kWhite) < 1.6;
  const double unit = double(kRender) / std::max(mark.view_w, mark.view_h);
  // Render large, crop to the ink, then reduce into the box for clean edges.
  Image big = render_svg(mark_svg(mark, mark.hex), int(std::lround(mark.view_w * unit)),
                         int(std::lround(mark.view_h * unit)));
  const Box ink = opaque_bounds(big);
  if (ink.w == 0) throw std::runtime_error("mark " + mark.slug + " draws nothing");
  Image art = cropped(big, ink);
  Image out(kMarkBox.w, kMarkBox.h);
  // Places the cropped mark fitted into fit_w x fit_h with that box's corner at (x, y), and maps
  // the name's boxes the same way.
  auto place = [&](int fit_w, int fit_h, int x, int y) {
    draw_over(out, fitted(art, fit_w, fit_h), x, y);
    // The same arithmetic as fitted(): scaled to fit, centred in the box.
    const double fit = std::min(double(fit_w) / art.w, double(fit_h) / art.h);
    const long nw = std::max(1L, std::lround(art.w * fit)),
               nh = std::max(1L, std::lround(art.h * fit));
    const double sx = double(nw) / art.w, sy = double(nh) / art.h;
    const double ox = x + (fit_w - int(nw)) / 2, oy = y + (fit_h - int(nh)) / 2;
    for (const Mark::Box24& m : mark.mask) {
      const double x0 = ox + (m.x * unit - ink.x) * sx, y0 = oy + (m.y * unit - ink.y) * sy;
      const double x1 = ox + ((m.x + m.w) * unit - ink.x) * sx;
      const double y1 = oy + ((m.y + m.h) * unit - ink.y) * sy;
      // A pixel more on every side covers the letters' soft edges.
      const int bx = int(std::floor(x0)) - 1, by = int(std::floor(y0)) - 1;
      name_boxes.push_back({bx, by, int(std::ceil(x1)) + 1 - bx, int(std::ceil(y1)) + 1 - by});
    }
  };
  if (!badge) {
    place(kMarkBox.w - 8, kMarkBox.h - 4, 4, 2);
    return out;
  }
  const int d = kMarkBox.h;
  draw_over(out,
            render_svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
                       "viewBox=\"0 0 100 100\"><circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"" +
                           to_hex(kInk) + "\"/></svg>",
                       d, d),
            (kMarkBox.w - d) / 2, 0);
  const int inner = int(d * 0.62);
  place(inner, inner, int(std::lround(kMarkBox.w / 2.0 - inner / 2.0)),
        int(std::lround(kMarkBox.h / 2.0 - inner / 2.0)));
  return out;
}

// The pill that stands for the name under every question picture: one size and three "?" for
// every level, so that it tells nothing of the name's length or of how many words it has.
constexpr Box kNamePill{62, kNameBox.y + kNameBox.h / 2 - 20, 132, 40};
constexpr int kNamePillMarks = 3;

void draw_name_pill(Image& img, const Fonts& fonts) {
  const Box& b = kNamePill;
  draw_over(img, render_svg(rounded_rect_svg(b.w, b.h, b.h / 2.0, kMaskFill), b.w, b.h), b.x, b.y);
  const Image q = fonts.line("?", int(b.h * 0.6 / 0.72), kMaskGlyph, true);
  for (int k = 0; k < kNamePillMarks; ++k) {
    place_centred(img, q, b.x + b.w * (k + 0.5) / kNamePillMarks, b.y + b.h / 2.0);
  }
}

// Clears box `b` of `img` but for the strokes that run through it, in at one side and out at
// another (a thin ring whose corner the box takes): letters, which the box holds whole, go.
void clear_letters(Image& img, Box b) {
  auto inked = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < img.w && y < img.h && img.at(x, y)[3] >= 32;
  };
  std::vector<int> part(std::size_t(b.w) * b.h, -1);
  std::vector<bool> keep;
  std::vector<std::pair<int, int>> stack, pixels;
  for (int sy = 0; sy < b.h; ++sy) {
    for (int sx = 0; sx < b.w; ++sx) {
      if (part[std::size_t(sy) * b.w + sx] >= 0 || !inked(b.x + sx, b.y + sy)) continue;
      const int id = int(keep.size());
      unsigned sides = 0;  // the sides of the box at which the stroke meets ink outside it
      pixels.clear();
      stack.assign(1, {sx, sy});
      part[std::size_t(sy) * b.w + sx] = id;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        pixels.push_back({x, y});
        if (x == 0 && inked(b.x - 1, b.y + y)) sides |= 1;
        if (x == b.w - 1 && inked(b.x + b.w, b.y + y)) sides |= 2;
        if (y == 0 && inked(b.x + x, b.y - 1)) sides |= 4;
        if (y == b.h - 1 && inked(b.x + x, b.y + b.h)) sides |= 8;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= b.w || ny >= b.h) continue;
          int& p = part[std::size_t(ny) * b.w + nx];
          if (p >= 0 || !inked(b.x + nx, b.y + ny)) continue;
          p = id;
          stack.push_back({nx, ny});
        }
      }
      // A stroke that crosses the box, and takes little of it: a letter never does both.
      keep.push_back(std::popcount(sides) >= 2 && pixels.size() * 5 < std::size_t(b.w) * b.h);
    }
  }
  for (int y = 0; y < b.h; ++y) {
    for (int x = 0; x < b.w; ++x) {
      const int p = part[std::size_t(y) * b.w + x];
      if (p < 0 || !keep[std::size_t(p)]) std::fill_n(img.at(b.x + x, b.y + y), 4, std::uint8_t(0));
    }
  }
}

// Paints over the letters that a mark sets in box `b` of `img` in what lies around them: the
// mark's own colour where the letters sit inside its shape (a ring, a bar, a badge), or clears
// them where they stand on the open ground beside it. The patch is plain, so that its size
// and shape are all it tells.
// With `fill`, the first ink paints the box whatever lies around it.
void cover_letters(Image& img, Box b, const std::vector<Rgba>& inks, bool fill) {
  const int x0 = std::max(0, b.x), y0 = std::max(0, b.y);
  const int x1 = std::min(img.w, b.x + b.w), y1 = std::min(img.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return;
  // What the box's rim, two pixels outside it, is mostly: open ground or one of the inks.
  std::vector<int> votes(inks.size() + 1, 0);
  auto vote = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= img.w || y >= img.h) {
      ++votes[0];
      return;
    }
    const std::uint8_t* p = img.at(x, y);
    if (p[3] < 128) {
      ++votes[0];
      return;
    }
    std::size_t best = 0;
    int best_d = 1 << 30;
    for (std::size_t i = 0; i < inks.size(); ++i) {
      const int d =
          std::abs(p[0] - inks[i].r) + std::abs(p[1] - inks[i].g) + std::abs(p[2] - inks[i].b);
      if (d < best_d) best_d = d, best = i;
    }
    ++votes[best + 1];
  };
  for (int ring = 1; ring <= 2; ++ring) {
    for (int x = b.x - ring; x < b.x + b.w + ring; ++x) {
      vote(x, b.y - ring), vote(x, b.y + b.h - 1 + ring);
    }
    for (int y = b.y; y < b.y + b.h; ++y) vote(b.x - ring, y), vote(b.x + b.w - 1 + ring, y);
  }
  const std::size_t pick =
      fill ? 1 : std::size_t(std::max_element(votes.begin(), votes.end()) - votes.begin());
  if (pick == 0) {
    clear_letters(img, {x0, y0, x1 - x0, y1 - y0});
    return;
  }
  const Rgba c = inks[pick - 1];
  for (int y = y0; y < y1; ++y) {
    // Where the shape's edge runs through the box (a diamond's, an oval's), the fill stops at
    // it: each row is painted from its first inked pixel to its last, so no corner sticks out.
    int from = x0, to = x1;
    if (!fill) {
      while (from < x1 && img.at(from, y)[3] < 128) ++from;
      while (to > from && img.at(to - 1, y)[3] < 128) --to;
    }
    for (int x = from; x < to; ++x) {
      std::uint8_t* p = img.at(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  }
}

// An emblem's shape, and its letters when `with_letters` (only the placeholder's "?": a brand's
// initials would give its name away), which are added to `drawn`.
Image emblem_picture(const Emblem& e, const Fonts& fonts, bool with_letters,
                     std::vector<std::string>& drawn) {
  Image out = render_svg(e.svg, kEmblemW, kEmblemH);
  if (with_letters && !e.letters.empty() && e.letters_cap > 0) {
    drawn.push_back(e.letters);
    // A two-letter monogram is set a little smaller than a single letter.
    const bool two = e.letters.size() > 1 && (e.letters[0] & 0x80) == 0 ? e.letters.size() > 1
                                                                        : e.letters.size() > 2;
    const double cap = e.letters_cap * (two ? 0.8 : 1.0);
    FittedText t{{e.letters}, int(cap / 0.72)};
    const FittedText fit =
        fit_text(fonts, e.letters, int(e.letters_max_w), int(cap / 0.72 * 0.95), t.px, 8, true);
    Image letters = render_fitted(fonts, fit, e.letters_colour, true);
    place_centred(out, letters, e.letters_cx, e.letters_cy);
  }
  return out;
}

Image picture_from_file(const std::string& path) {
  return fitted(load_picture(path, kCell, kCell), kCell, kCell);
}

// The lower part of both pictures: the name in type on the answer, the pill on the question.
void draw_name(Image& answer, Image& question, const std::string& name, Rgba colour,
               const Fonts& fonts) {
  const FittedText fit =
      fit_text(fonts, name, kNameBox.w, kNameBox.h, kNameMaxPx, kNameMinPx, true);
  std::vector<int> baselines;
  const Image text = render_fitted(fonts, fit, colour, true, nullptr, &baselines);
  const int cap = std::max(8, int(std::lround(fit.px * 0.72)));
  // The capitals are centred, from the first line's cap line to the last line's baseline, so
  // that accents and descenders ("CITROËN", "JEEP") do not shift a name off the middle.
  const int x = kNameBox.x + (kNameBox.w - text.w) / 2;
  const int caps_h = baselines.back() - (baselines.front() - cap);
  const int y = kNameBox.y + (kNameBox.h - caps_h) / 2 - (baselines.front() - cap);
  draw_over(answer, text, x, y);

  draw_name_pill(question, fonts);
}

}  // namespace

std::string override_file(const std::string& overrides_dir, const std::string& pic, int level,
                          bool question) {
  if (overrides_dir.empty()) return {};
  const std::string stem =
      overrides_dir + "/" + pic + "/" + std::to_string(level) + (question ? "-question" : "");
  for (const char* ext : {".png", ".svg"}) {
    if (std::filesystem::is_regular_file(stem + ext)) return stem + ext;
  }
  return {};
}

bool has_fixed_picture(const LogoSources& src, const Category& category, const Level& level) {
  const bool own = !override_file(src.overrides_dir, category.pic, level.number, false).empty() &&
                   !override_file(src.overrides_dir, category.pic, level.number, true).empty();
  return own ||
         (!level.name.empty() && src.marks.for_level(category.pic, level.number, level.name));
}

namespace {
// `question` with `art` in place of what is above the name.
void put_art(Image& question, const Image& art) {
  for (int y = kMarkBox.y; y < kMarkBox.y + kMarkBox.h; ++y) {
    std::fill(question.at(kMarkBox.x, y), question.at(kMarkBox.x + kMarkBox.w, y), std::uint8_t(0));
  }
  draw_over(question, art, kMarkBox.x, kMarkBox.y);
}

std::uint64_t hash_of(const Image& picture, std::vector<double>& grey) {
  grey.resize(std::size_t(picture.w) * picture.h);
  for (std::size_t i = 0; i < grey.size(); ++i) {
    const std::uint8_t* p = picture.px.data() + i * 4;
    grey[i] = grey_over_white(p[0], p[1], p[2], p[3]);
  }
  return perceptual_hash(grey, picture.w, picture.h);
}
}  // namespace

Image question_with_art(const LogoPictures& pictures, const Image& art) {
  Image q = pictures.question;
  put_art(q, art);
  return q;
}

std::uint64_t hash_with_art(const Image& question, const Image& art) {
  thread_local Image q;
  thread_local std::vector<double> grey;
  q.w = question.w;
  q.h = question.h;
  q.px.assign(question.px.begin(), question.px.end());
  put_art(q, art);
  return hash_of(q, grey);
}

std::uint64_t picture_hash(const Image& picture) {
  std::vector<double> grey;
  return hash_of(picture, grey);
}

LogoPictures make_logo(const LogoSources& src, const Category& category, const Level& level,
                       const Emblem& emblem, const Card* card) {
  LogoPictures out;
  const std::string answer_file =
      override_file(src.overrides_dir, category.pic, level.number, false);
  if (!answer_file.empty()) {
    out.answer = picture_from_file(answer_file);
    const std::string question_file =
        override_file(src.overrides_dir, category.pic, level.number, true);
    if (!question_file.empty()) {
      out.question = picture_from_file(question_file);
      out.source = "file";
      return out;
    }
    // Without the maker's question picture the generated one stands in: it never shows the name.
  }

  Image art;
  Rgba name_colour = emblem.name_colour;
  std::string source;
  const Mark* mark =
      level.name.empty() ? nullptr : src.marks.for_level(category.pic, level.number, level.name);
  std::vector<Box> name_in_mark;
  std::vector<Rgba> mark_inks;
  if (mark) {
    art = mark_picture(*mark, name_in_mark);
    const Rgba c = parse_hex(mark->hex);
    name_colour = contrast(c, kWhite) >= 4.5 ? c : kInk;
    source = "mark:" + mark->slug;
    // The mark's colour, and the dark badge that a light mark sits on.
    mark_inks = {c, kInk};
  } else if (level.name.empty()) {
    art = emblem_picture(placeholder_emblem(), src.fonts, true, out.question_text);
    source = "placeholder";
  } else if (card) {
    art = card->art;
    name_colour = card->name_colour;
    source = "card:" + card->layout;
    out.question_text = card->text;
  } else {
    art = emblem_picture(emblem, src.fonts, false, out.question_text);
    source = "emblem:" + emblem.family;
  }

  Image answer(kCell, kCell);
  draw_over(answer, art, kMarkBox.x, kMarkBox.y);
  Image question = answer;
  for (const Box& b : name_in_mark) {
    cover_letters(question, {kMarkBox.x + b.x, kMarkBox.y + b.y, b.w, b.h}, mark_inks,
                  mark->cover_fill);
  }
  const std::string shown =
      level.name.empty() ? "LEVEL " + std::to_string(level.number) : level.name;
  draw_name(answer, question, shown, level.name.empty() ? parse_hex("868E96") : name_colour,
            src.fonts);
  out.question = std::move(question);
  if (answer_file.empty()) {
    out.answer = std::move(answer);
    out.source = source;
  } else {
    out.source = "file+generated question";
  }
  return out;
}

namespace {
int g_sheet_effort = 9;
// Sheets encoded at once: the encoder holds several times a sheet's pixels while it works, so
// memory stays that of a few sheets however many categories fill theirs side by side.
std::counting_semaphore<64> g_encoders(4);
}  // namespace

std::string band_path(const std::string& base_path, int band) {
  return base_path + ".band" + std::to_string(band) + ".webp";
}

void set_sheet_effort(int effort) {
  g_sheet_effort = effort;
}

void write_sheet(const std::string& base_path, const std::vector<const Image*>& pictures,
                 const std::vector<std::string>& names, int columns, int cell) {
  const int n = int(pictures.size());
  const int cols = std::min(columns, std::max(n, 1));
  const int rows = std::max(1, (n + columns - 1) / columns);
  // The sheet's pixels are held only by the few sheets being encoded.
  g_encoders.acquire();
  struct Release {
    ~Release() { g_encoders.release(); }
  } release;
  Image sheet(cols * cell, rows * cell);
  nlohmann::json frames = nlohmann::json::array();
  for (int i = 0; i < n; ++i) {
    const int x = (i % columns) * cell, y = (i / columns) * cell;
    draw_over(sheet, *pictures[std::size_t(i)], x, y);
    frames.push_back({{"name", names[std::size_t(i)]}, {"rect", {x, y, cell, cell}}});
  }
  // A large sheet is written as bands of one row of cells (X.band0.webp, ...), so that the
  // game decodes a picture from its row alone; a smaller one as one picture.
  const bool banded = rows > 1 && sheet.px.size() > kBandedSheetBytes;
  std::error_code ec;
  std::filesystem::remove(base_path + ".webp", ec);
  for (int band = 0; std::filesystem::remove(band_path(base_path, band), ec); ++band) {
  }
  if (banded) {
    for (int row = 0; row < rows; ++row)
      save_webp(cropped(sheet, {0, row * cell, sheet.w, cell}), band_path(base_path, row),
                g_sheet_effort);
  } else {
    save_webp(sheet, base_path + ".webp", g_sheet_effort);
  }
  std::ofstream out(base_path + ".json", std::ios::binary | std::ios::trunc);
  out << nlohmann::json{{"frames", frames}}.dump(1) << '\n';
  if (!out) throw std::runtime_error("cannot write " + base_path + ".json");
}

Image contact_thumbnail(const Image& picture) {
  return resized(picture, kContactThumb, kContactThumb);
}

void write_contact_sheet(const std::string& path, const std::string& title,
                         const std::vector<ContactEntry>& entries, const Fonts& fonts) {
  constexpr int kPerRow = 8, kPad = 10, kGap = 6, kLabel = 40, kHeader = 56;
  const int card = kContactThumb + 8;
  const int entry_w = 2 * card + kGap + 2 * kPad;
  const int entry_h = card + kLabel + kPad;
  const int rows = (int(entries.size()) + kPerRow - 1) / kPerRow;
  Image sheet(kPerRow * entry_w, kHeader + rows * entry_h);
  for (std::size_t i = 0; i < sheet.px.size(); i += 4) {
    sheet.px[i] = 236, sheet.px[i + 1] = 239, sheet.px[i + 2] = 243, sheet.px[i + 3] = 255;
  }
  draw_over(sheet,
            fonts.line(title + "  (" + std::to_string(entries.size()) + " levels)", 28, kInk, true),
            kPad + 4, 16);
  const Image card_img = render_svg(rounded_rect_svg(card, card, 14, kWhite), card, card);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ContactEntry& e = entries[i];
    const int x = int(i % kPerRow) * entry_w + kPad;
    const int y = kHeader + int(i / kPerRow) * entry_h;
    draw_over(sheet, card_img, x, y);
    draw_over(sheet, e.question, x + 4, y + 4);
    draw_over(sheet, card_img, x + card + kGap, y);
    draw_over(sheet, e.answer, x + card + kGap + 4, y + 4);
    const std::string label = std::to_string(e.level) + "  " + e.name;
    const FittedText fit = fit_text(fonts, label, entry_w - 2 * kPad, 20, 16, 8, false);
    draw_over(sheet,
              fonts.line(fit.lines.size() == 1 ? label : label, std::min(fit.px, 16), kInk, false),
              x, y + card + 6);
    draw_over(sheet, fonts.line(e.source, 11, parse_hex("6B7280"), false), x, y + card + 26);
  }
  save_png(sheet, path);
}

}  // namespace assetgen
