// Picture packs: folders of level pictures read at start that replace the built-in question and
// answer pictures of the levels they cover, with no rebuild of the game.
//
// A pack is a folder `<name>/` holding `pack.json` and its sheets:
//
//   {"name": "Brand logos", "version": "1.0.0", "notice": "who made the pictures, licences",
//    "levels": [{"category": "Cars", "level": 61,
//                "question": {"sheet": "CarsQuestion1", "frame": 0},
//                "answer": {"sheet": "CarsAnswer1", "frame": 0},
//                "name_check": "0123456789abcdef"}, ...]}
//
// A sheet is a picture, WebP or PNG, with its slicing file, as the built-in ones
// ("CarsQuestion1.webp" with "CarsQuestion1.json"), and its thumbnails lie beside it in the same
// order
// ("CarsQuestion1_Thumb"). `category` is the category's picture name, `level` counts from 1;
// `name_check`, if there, is game::NameCheck of the level's brand name, and a level whose name
// differs (a pack made for another release of the catalogue) keeps the game's pictures.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources.h"

namespace game {

// A picture no larger than the built-in ones, and a sheet no larger than this, or the pack's
// pictures would not fit the screens or the memory the game plans for.
inline constexpr int kPackPictureSize = 256;
inline constexpr int kPackSheetSide = 4096;

// A category as the packs name it: its picture name, its level count and its levels' names
// (1 to levels; empty: no level's name is checked).
struct PackCategory {
  std::string_view picture;
  int levels = 0;
  std::vector<std::string_view> names;
};
// The game's categories.
std::vector<PackCategory> GameCategories();

// One picture of a pack: a frame of one of its sheets.
struct PackPicture {
  std::string sheet;  // the sheet's absolute path without its extension, as the loader reads it
  int frame = 0;
};

struct PackLevel {
  PackPicture question, answer;
  std::string pack;  // the folder name of the pack it comes from
};

struct PackInfo {
  std::string folder;  // the folder's name: packs are read in this order
  std::string path;    // the folder itself
  std::string name, version, notice;
  int levels = 0;  // levels it covers, after every check
};

class Packs {
 public:
  enum class Kind { kQuestion, kAnswer };

  // Reads every pack in the folders (each folder holds one folder per pack), in the order of
  // the packs' folder names; a pack in a later folder replaces one of the same name in an
  // earlier folder, and a later pack's picture replaces an earlier one's for the same level.
  // Every fault is appended to `problems`, once, and skips the level or the pack it concerns.
  static Packs Read(const std::vector<std::string>& folders,
                    std::span<const PackCategory> categories, std::vector<std::string>& problems);

  // The packs that cover at least one level, in reading order.
  const std::vector<PackInfo>& InUse() const { return in_use_; }
  // The pack's picture of a level, or null where the built-in one shows.
  const PackLevel* Find(std::string_view category, int level) const;

  // The pictures of one sheet of a category's levels (`sheet` counts from 1): the built-in
  // sheet's, where each level a pack covers takes the pack's picture, its thumbnail with
  // `thumbnails`. A pack sheet that cannot be read leaves the built-in pictures.
  engine::SpriteList LoadSheet(engine::Resources& resources, std::string_view category, Kind kind,
                               int sheet, bool thumbnails) const;
  // Some of those pictures alone (`pictures`: indices in the built-in sheet): the list is
  // LoadSheet's, but only the pictures asked for have pixels, each decoded from its own sheet's
  // compressed file, those of one sheet together as one rectangle. Ask for the pictures shown
  // together: a level's, or a set's thumbnails. With `ahead`, for a screen still to come (see
  // engine::Resources::load_frames).
  engine::SpriteList LoadPictures(engine::Resources& resources, std::string_view category,
                                  Kind kind, int sheet, bool thumbnails,
                                  std::span<const int> pictures, bool ahead = false) const;
  // Whether LoadPictures would return at once.
  bool PicturesReady(engine::Resources& resources, std::string_view category, Kind kind, int sheet,
                     bool thumbnails, std::span<const int> pictures) const;
  // Decodes the same in the background.
  void PrefetchPictures(engine::Resources& resources, std::string_view category, Kind kind,
                        int sheet, bool thumbnails, std::span<const int> pictures) const;
  // Lets go of the same, read ahead for a screen that will not come after all (see
  // engine::Resources::let_go_ahead).
  void LetGoPictures(engine::Resources& resources, std::string_view category, Kind kind, int sheet,
                     bool thumbnails, std::span<const int> pictures) const;
  // Reads the same sheets ahead in the background, and returns their paths: the built-in
  // sheet's first, then the packs' sheets that hold pictures of its levels.
  std::vector<std::string> PrefetchSheet(engine::Resources& resources, std::string_view category,
                                         Kind kind, int sheet, bool thumbnails) const;

  // The built-in sheet's path ("CarsLogoQstn1", "CarsLogoAns2_Thumb").
  static std::string BuiltInSheet(std::string_view category, Kind kind, int sheet, bool thumbnails);

 private:
  struct Entry {
    std::string category;
    int level;
    PackLevel pictures;
  };
  // The pack sheets that hold pictures of a built-in sheet's levels.
  std::vector<std::string> PackSheets(std::string_view category, Kind kind, int sheet,
                                      bool thumbnails) const;
  // Where each of `pictures` comes from: the frames of each pack sheet that hold some of them
  // (with the picture each frame stands for), and those the built-in sheet shows.
  struct PictureSources {
    std::map<std::string, std::vector<std::pair<int, int>>> packs;  // sheet: (frame, picture)
    std::vector<int> built_in;
  };
  PictureSources SourcesOf(std::string_view category, Kind kind, int sheet, bool thumbnails,
                           std::span<const int> pictures) const;
  std::vector<Entry> entries_;  // sorted by category and level
  std::vector<PackInfo> in_use_;
};

// Reads one pack.json: the pack's description and its levels, each checked against the
// categories and the sheets in `folder` (its path). Faults go to `problems`; a pack that
// cannot be used at all gives no levels and false.
struct ParsedPack {
  PackInfo info;
  std::vector<std::pair<std::string, int>> levels;  // category and level of each entry kept
  std::vector<PackLevel> pictures;                  // beside `levels`
};
bool ParsePack(std::string_view text, const std::string& folder,
               std::span<const PackCategory> categories, ParsedPack& out,
               std::vector<std::string>& problems);

// One line for the game's information: the packs in use with their versions, or that every
// level shows the game's own pictures.
std::string PacksInUseText(const Packs& packs);

// The packs the game reads: those in its data folder's `packs/`, then the player's own in
// `$XDG_DATA_HOME/logoquiz/packs/`.
std::vector<std::string> PackFolders(const std::string& data_dir);

// The packs of this run. register_game leaves them to be read when first asked for (the quiz
// scene asks once its first frame is on screen), so that the start does not wait for them.
const Packs& LevelPacks();
void UseLevelPacks(Packs packs);
void ReadLevelPacksWhenAsked(std::function<Packs()> read);

}  // namespace game
