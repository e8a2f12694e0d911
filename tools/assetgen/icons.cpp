// Icon tiles and the studio logo.
#include "icons.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace assetgen {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<std::string> svg_files(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

Image icon_tile(const std::string& glyph_svg_path, Rgba colour, int size) {
  const Rgba top = mix(colour, Rgba{255, 255, 255, 255}, 0.18);
  const Rgba bottom = mix(colour, Rgba{0, 0, 0, 255}, 0.12);
  const std::string tile =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
      "256\"><defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop "
      "offset=\"0\" stop-color=\"" +
      to_hex(top) + "\"/><stop offset=\"1\" stop-color=\"" + to_hex(bottom) +
      "\"/></linearGradient></defs><rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" "
      "rx=\"54\" fill=\"url(#g)\"/><path d=\"M62 8 L194 8 Q248 8 248 62 L248 70 Q176 40 128 "
      "40 Q80 40 8 70 L8 62 Q8 8 62 8 Z\" fill=\"#ffffff\" fill-opacity=\"0.08\"/></svg>";
  Image out = render_svg(tile, size, size);
  const int g = int(size * 0.64);
  Image glyph = load_picture(glyph_svg_path, g, g);
  draw_over(out, fitted(glyph, g, g), (size - g) / 2, (size - g) / 2);
  return out;
}

std::string game_glyph(const std::string& dir, const std::string& title,
                       std::vector<std::string>& used) {
  const std::string t = lower(title);
  for (const std::string& f : svg_files(dir)) {
    const std::string stem = lower(std::filesystem::path(f).stem().string());
    if (stem == "quiz" || stem.rfind("quiz-", 0) == 0) continue;
    if (!t.empty() && t.find(stem) != std::string::npos &&
        std::find(used.begin(), used.end(), f) == used.end()) {
      used.push_back(f);
      return f;
    }
  }
  // No theme named: the generic quiz glyphs in turn ("quiz.svg", "quiz-2.svg", ...).
  for (const std::string& f : svg_files(dir)) {
    const std::string stem = lower(std::filesystem::path(f).stem().string());
    if ((stem == "quiz" || stem.rfind("quiz-", 0) == 0) &&
        std::find(used.begin(), used.end(), f) == used.end()) {
      used.push_back(f);
      return f;
    }
  }
  return dir + "/quiz.svg";
}

Image studio_logo(const std::string& emblem_svg_path, const Fonts& fonts) {
  // The size the splash screen draws it at on its canvas, so that it is copied, not scaled.
  constexpr int kW = 480, kH = 300;
  // Light type: the splash screen is a dark slate.
  const Rgba ink{244, 236, 226, 255};
  const Rgba soft{214, 164, 112, 255};
  Image word = fonts.line("Ironwood", 86, ink, true);
  if (word.w > kW - 24) word = fitted(word, kW - 24, word.h * (kW - 24) / word.w);
  // "GAMES" set in spaced capitals under the name.
  std::string games;
  for (char c : std::string("GAMES")) {
    if (!games.empty()) games += "\u2009";  // thin space
    games += c;
  }
  const Image sub = fonts.line(games, 38, soft, true);
  const int gap = 16, gap2 = 14;
  // The emblem takes the height the two lines leave.
  const int emblem_side = kH - (gap + word.h + gap2 + sub.h + 6);
  const Image emblem = load_picture(emblem_svg_path, emblem_side, emblem_side);
  Image out(kW, kH);
  draw_over(out, emblem, (kW - emblem.w) / 2, 0);
  draw_over(out, word, (kW - word.w) / 2, emblem_side + gap);
  draw_over(out, sub, (kW - sub.w) / 2, emblem_side + gap + word.h + gap2);
  return out;
}

}  // namespace assetgen
