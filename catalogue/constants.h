// The game's fixed shape, shared by the catalogue, the store, the scenes and the tools: level
// sets, picture sheets, the name row, the keyboard's letters and the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The family table (the apps that share this code) and the other-games table have 7 rows.
inline constexpr int kFamilyRows = 7;

// A category's levels come in sets of 30; every set is full but the last.
inline constexpr int kLevelsPerSet = 30;
// A category's pictures lie in sheets of 60, two sets to a sheet, in level order.
inline constexpr int kSetsPerSheet = 2;
inline constexpr int kPicturesPerSheet = kLevelsPerSet * kSetsPerSheet;
// Beside each picture sheet lies its thumbnail sheet: the same pictures in the same order at the
// level grid's drawn size, named with a suffix ("CarsLogoQstn1", "CarsLogoQstn1_Thumb"), so that
// the grid draws them 1:1.
inline constexpr int kThumbnailCell = 128;
inline constexpr std::string_view kThumbnailSuffix = "_Thumb";
// The name row holds at most 33 slots; no brand name is longer.
inline constexpr int kNameSlots = 33;
// The keyboard's letters, key k (1 to 26) typing kAlphabet[k - 1].
inline constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr int kLetterCount = static_cast<int>(kAlphabet.size());
// The letters as texts, 1-based: element 0 "--", element k the letter of key k.
inline std::array<std::string, kLetterCount + 1> LetterTexts() {
  std::array<std::string, kLetterCount + 1> texts{"--"};
  for (int k = 1; k <= kLetterCount; ++k)
    texts[static_cast<size_t>(k)] = kAlphabet.substr(k - 1, 1);
  return texts;
}
// The canvas every layout is written for, in layout units.
inline constexpr int kCanvasWidth = 800;
inline constexpr int kCanvasHeight = 1280;
// The quiz scene's wide layout's, for windows wider than they are tall.
inline constexpr int kWideCanvasWidth = 1280;
inline constexpr int kWideCanvasHeight = 720;

// Sets of a category of `levels` levels: ⌈levels / 30⌉.
constexpr int SetCount(int levels) {
  return levels <= 0 ? 0 : (levels + kLevelsPerSet - 1) / kLevelsPerSet;
}
// Sheets of a category of `levels` levels: ⌈levels / 60⌉.
constexpr int SheetCount(int levels) {
  return levels <= 0 ? 0 : (levels + kPicturesPerSheet - 1) / kPicturesPerSheet;
}
// The sheet (1-based) that holds level `level` (1-based) of a category, and its picture there.
constexpr int SheetOfLevel(int level) {
  return (level - 1) / kPicturesPerSheet + 1;
}
constexpr int PictureOfLevel(int level) {
  return (level - 1) % kPicturesPerSheet;
}
// The sheet that holds set `set`, and the picture of the set's first level there.
constexpr int SheetOfSet(int set) {
  return (set + kSetsPerSheet - 1) / kSetsPerSheet;
}
constexpr int FirstPictureOfSet(int set) {
  return set % kSetsPerSheet == 1 ? 0 : kLevelsPerSet;
}

// A check of a level's brand name that does not give the name away (FNV-1a, 16 hex digits):
// a picture pack records it for each level it covers, so that a pack made for another release
// of the catalogue, whose level numbers name other brands, shows no wrong logo.
inline std::string NameCheck(std::string_view name) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kHex[h & 15];
  return out;
}

}  // namespace game
