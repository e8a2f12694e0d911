// Question and answer pictures of one level, the sheets that hold them, and review sheets.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cards.h"
#include "catalogue.h"
#include "emblem.h"
#include "image.h"
#include "marks.h"
#include "text.h"

namespace assetgen {

constexpr int kCell = 256;  // a logo picture is kCell x kCell pixels
constexpr int kSheetColumns = 10;

struct LogoSources {
  const Fonts& fonts;
  const Marks& marks;
  std::string overrides_dir;  // assets/logos: <Pic>/<level>.png|svg and <level>-question.*
};

struct LogoPictures {
  Image question;
  Image answer;
  // "mark:<slug>", "card:<layout>", "emblem:<family>", "file", "file+generated question",
  // "placeholder"
  std::string source;
  std::vector<std::string> question_text;  // every text set on the question picture's art
};

// Builds both pictures of a level: the maker's files, else the brand's mark, else `card` when
// there is one, else `emblem` (a shape without letters).
LogoPictures make_logo(const LogoSources& src, const Category& category, const Level& level,
                       const Emblem& emblem, const Card* card = nullptr);

// The question picture of `pictures` with other art above the name: how a level would look with
// another card, without setting its name again.
Image question_with_art(const LogoPictures& pictures, const Image& art);
// picture_hash of a question picture with other art above the name, as question_with_art makes
// it, with the working pictures kept on the thread for its next call: a card tries many layouts.
std::uint64_t hash_with_art(const Image& question, const Image& art);

// Whether a level shows a mark or both of the maker's own pictures, which no card replaces.
bool has_fixed_picture(const LogoSources& src, const Category& category, const Level& level);

// The perceptual hash of a picture as a player sees it, on white.
std::uint64_t picture_hash(const Image& picture);

// The maker's own picture for a level, if assets/logos holds one ("" when not).
std::string override_file(const std::string& overrides_dir, const std::string& pic, int level,
                          bool question);

struct Frame {
  std::string name;
  Box rect;
};
// Lays pictures out in rows of `columns` cells; writes X.webp (lossless) and its slicing file
// X.json. A sheet of several rows past kBandedSheetBytes (decoded) is written instead as one
// lossless band per row of cells, X.band0.webp from the top, each as wide as the sheet.
constexpr std::size_t kBandedSheetBytes = 4u << 20;
std::string band_path(const std::string& base_path, int band);
void write_sheet(const std::string& base_path, const std::vector<const Image*>& pictures,
                 const std::vector<std::string>& names, int columns, int cell);

// How hard the sheets' encoder works, 0 (quickest) to 9 (smallest, the default).
void set_sheet_effort(int effort);

struct ContactEntry {
  int level;
  std::string name;
  std::string source;
  Image question;  // already reduced for the sheet
  Image answer;
};
constexpr int kContactThumb = 128;
Image contact_thumbnail(const Image& picture);
// A review sheet: every level's question and answer on white cards with its number and name.
void write_contact_sheet(const std::string& path, const std::string& title,
                         const std::vector<ContactEntry>& entries, const Fonts& fonts);

}  // namespace assetgen
