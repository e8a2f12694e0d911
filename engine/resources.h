// The resource loader: sprite sheets (a PNG beside its slicing file) and sound clips, by path.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services.h"
#include "sprite.h"

struct SDL_Surface;

namespace engine {

// The decoded picture of a sheet, or of a part of it (a rectangle at left, top). The loader
// decodes it and the renderer takes the pixels for its texture, which is then the only copy; a
// renderer that needs them again (one made anew, its textures lost) gets them read again from
// the sheet's files, at `base` (the sheet's file path without the extension).
class SheetPixels {
 public:
  SheetPixels(std::string path, std::string base, SDL_Surface* decoded);
  SheetPixels(std::string path, std::string base, SDL_Surface* decoded, int left, int top);
  ~SheetPixels();
  SheetPixels(const SheetPixels&) = delete;
  SheetPixels& operator=(const SheetPixels&) = delete;

  const std::string path;   // as loaded, e.g. "CarsLogoQstn1"
  const int width, height;  // of what is decoded: the sheet, or the part
  const bool part;          // a part of the sheet, at left, top
  const int left, top;
  const std::size_t bytes;  // size of the decoded picture, also once it has been handed over

  // The decoded pixels until they are taken, for tools and tests; null after.
  const SDL_Surface* decoded() const { return decoded_; }
  // Hands the pixels over, for the taker to free: the decoded ones the first time, read again
  // from the file after that. Null when the file cannot be read.
  SDL_Surface* take_pixels();

 private:
  SheetPixels(std::string path, std::string base, SDL_Surface* decoded, bool part, int left,
              int top);
  std::mutex mutex_;
  SDL_Surface* decoded_;
  const std::string base_;
};

// One frame of a sheet: its name and its rectangle in pixels.
struct SheetFrame {
  std::string name;
  int x, y, w, h;
};

// Reads a slicing file, {"frames": [{"name", "rect": [x, y, w, h]}, ...]}, for a sheet of
// width x height pixels; frames are cut to the picture. A fault gives no frames and its
// description in *error.
std::vector<SheetFrame> parse_slicing(std::string_view text, const std::string& path, int width,
                                      int height, std::string* error);

// The width and height of a sheet's picture from its file's header, without decoding it; false
// when the file cannot be read or is not a picture.
bool sheet_picture_size(const std::string& file, int* width, int* height);
// A sheet's picture file from its path without the extension: X.webp where there is one,
// X.png otherwise (a picture pack's own sheets may be either).
std::string sheet_picture_file(const std::string& base);

// A large sheet may be stored as bands of rows instead of one picture: X.band0.webp,
// X.band1.webp, ... from the top, each as wide as the sheet. A part of the sheet then decodes
// from the bands that hold its rows alone. This names band `index` of the sheet at `base`.
std::string sheet_band_file(const std::string& base, int index);
// The size of a sheet's picture, whole or in bands, from the files' headers; false when there
// is none or it cannot be read.
bool sheet_size(const std::string& base, int* width, int* height);

// A sheet's picture as read from its files, kept compressed: one band for a whole picture.
struct SheetPicture {
  struct Band {
    std::string file;
    std::string bytes;
    int top = 0, height = 0;
    std::string problem;  // why this band cannot be decoded; empty when it can
  };
  std::string name;  // the file, or the bands' files as X.band*.webp
  std::vector<Band> bands;
  int width = 0, height = 0;
  bool banded = false;
};
// Reads the sheet at `base` (its path without the extension): its bands where there are, else
// X.webp or X.png. Nothing when it has no picture (*why empty) or its picture, or its first
// band, cannot be used (the reason in *why).
std::optional<SheetPicture> read_sheet_picture(const std::string& base, std::string* why);
// A rectangle of the sheet, decoded from the band or bands that hold its rows and put together,
// with the pixels a decode of the whole sheet gives there. Null, with the reason in *why, when
// it lies outside the sheet or a band it needs is missing or damaged.
SDL_Surface* decode_sheet_region(const SheetPicture& sheet, int x, int y, int w, int h,
                                 std::string* why);

class Resources {
 public:
  Resources(std::string root, Audio& audio);
  // Decoders with no sound yet, so that pictures can decode before the sound device is chosen;
  // sounds load once set_audio has been called.
  explicit Resources(std::string root);
  ~Resources();
  void set_audio(Audio& audio) { audio_ = &audio; }

  // All sprites under a path ("CarsLogoQstn1" is CarsLogoQstn1.png with CarsLogoQstn1.json),
  // in the sheet's order. A path from the data folder, or an absolute one (a sheet elsewhere). A
  // missing sheet gives an empty list and one warning line.
  //
  // The sprites are the handles of their sheet: a sheet is pinned while a sprite of it lives,
  // so a scene keeps the sprites of the sheets it shows and lets go of them to unpin. The
  // loader alone decides which unpinned sheets to keep, within one memory budget that counts
  // every sheet it holds, pinned, shown or read ahead.
  SpriteList load_sprites(std::string_view path);
  // The same for a sheet of many pictures, which must have its slicing file: without one the
  // sheet gives no sprites (its pictures stay blank) and one warning line, instead of one
  // sprite of the whole sheet.
  SpriteList load_sheet(std::string_view path);
  // Some pictures of such a sheet, decoded alone: the list is the sheet's, every sprite named
  // as load_sheet names it, but only the frames asked for (indices in the sheet) have a
  // picture. They are decoded together, as the smallest rectangle of the sheet that holds
  // them, from the sheet's file kept compressed in memory, so ask for the pictures a screen
  // shows together and no others. A picture that cannot be decoded is left blank with one
  // warning line. With `ahead`, for a screen still to come (its pictures readied for drawing
  // before it shows), the part stays kept as one read ahead until it is asked for without.
  SpriteList load_frames(std::string_view path, std::span<const int> frames, bool ahead = false);
  // Decodes the same in the background, as prefetch does a sheet.
  void prefetch_frames(std::string_view path, std::span<const int> frames);
  // Lets go of those frames read ahead for a screen that will not come after all: dropped
  // unless some sprite holds them or they were asked for since; one still waiting its turn is
  // not decoded.
  void let_go_ahead(std::string_view path, std::span<const int> frames);
  // Whether load_frames(path, frames) would return at once, as ready is for a sheet.
  bool ready_frames(std::string_view path, std::span<const int> frames);
  // One sound clip ("Sounds/Tap" is Sounds/Tap.ogg or .wav). Missing: empty, one warning.
  std::shared_ptr<const Clip> load_clip(std::string_view path);
  // Decodes sheets in the background, in the order asked, so that a later load_sprites finds
  // them ready; load_sprites of one still waiting its turn reads it at once itself.
  void prefetch(std::string_view path);
  // Whether load_sprites(path) would return at once: the sheet is decoded and kept, or known
  // to be missing. Never waits, and leaves the order of the kept sheets as it was.
  bool ready(std::string_view path);
  // Called on the decoding thread each time a sheet read ahead is decoded and kept: a loop
  // that rests until the next event hears of it.
  void on_decoded(std::function<void()> wake);
  const std::string& root() const { return root_; }
  std::string file(std::string_view relative) const;

 private:
  SpriteList load(std::string_view path, bool sheet);
  struct Impl;
  std::string root_;
  Audio* audio_ = nullptr;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
