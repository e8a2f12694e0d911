// Reading the files the game is given, within limits: every kind of file has a largest size,
// about ten times the largest the game ships, and a picture a largest size on screen, read
// from its header before anything is decoded. A file beyond a limit is refused with its
// reason; the caller warns and keeps a blank picture, a silent clip or another font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;
struct Mix_Chunk;
typedef struct _TTF_Font TTF_Font;  // as SDL_ttf declares it

namespace engine {

// The largest file of each kind. What the game ships at most: a sheet 0.9 MB (a brand pack's),
// a sound 1.4 MB, a font 0.5 MB (0.8 MB the system's DejaVu Sans), a slicing file 5 KB, a
// layout or a pack's list 95 KB.
inline constexpr std::size_t kMaxPictureFileBytes = 10u << 20;
inline constexpr std::size_t kMaxSoundFileBytes = 16u << 20;
inline constexpr std::size_t kMaxFontFileBytes = 8u << 20;
inline constexpr std::size_t kMaxSlicingFileBytes = 64u << 10;
inline constexpr std::size_t kMaxLayoutFileBytes = 1u << 20;
// The largest picture drawn: a texture's side and its pixels in all. A sheet of 60 pictures
// of 256 x 256 is 2560 x 1536 (3.9 million pixels).
inline constexpr int kMaxPictureSide = 8192;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{16} << 20;
// A decoded clip: 64 MB is six minutes of CD sound (the longest shipped, the music, is 8 s).
inline constexpr std::size_t kMaxSoundBytes = 64u << 20;

// A size as a player reads it: "512 bytes", "6 MB", "2.0 GB".
std::string size_text(std::uint64_t bytes);
// Why `file` cannot be read as a file of at most `limit` bytes (missing, not a regular file,
// larger), from its status alone; empty when it can.
std::string file_problem(const std::string& file, std::size_t limit);
// A regular file of at most `limit` bytes, read whole; nothing, with the reason in *error,
// otherwise. A named pipe or a device is refused without waiting on it.
std::optional<std::string> read_file(const std::string& file, std::size_t limit,
                                     std::string* error);

struct PictureSize {
  int width = 0;
  int height = 0;
  const char* type = "";  // the decoder's name: "PNG" or "WEBP"
};
// A PNG's or WebP's size as its header gives it; nothing for anything else.
std::optional<PictureSize> picture_size(std::string_view bytes);
// The same from the start of a regular file, without waiting on a pipe or a device.
std::optional<PictureSize> picture_file_size(const std::string& file);
// Why a picture of this size is not drawn (beyond kMaxPictureSide or kMaxPicturePixels).
std::string picture_size_problem(const PictureSize& size);
// A PNG or WebP decoded to four bytes a pixel with alpha, once its header is within the
// limits; null, with the reason in *error, otherwise. The caller frees it.
SDL_Surface* decode_picture(std::string_view bytes, std::string* error);
// The same from a file of at most kMaxPictureFileBytes.
SDL_Surface* load_picture(const std::string& file, std::string* error);
// One rectangle of a picture, x, y, w, h inside it, with the pixels and the pixel format that
// decode_picture gives there. A WebP decodes that part alone, holding no more than it; a PNG
// is decoded whole and then cut. Null, with the reason in *error, as decode_picture.
SDL_Surface* decode_picture_region(std::string_view bytes, int x, int y, int w, int h,
                                   std::string* error);

// A font file of at most kMaxFontFileBytes opened at a pixel size; null, with the reason in
// *error, otherwise. Closed by close_font, which lets go of its file too.
TTF_Font* open_font(const std::string& file, int px, std::string* error);
TTF_Font* open_font_from(std::string_view bytes, int px, std::string* error);  // bytes outlive it
void close_font(TTF_Font* font);

// Why a font open at `px` pixels draws no text: some of its own characters, spread over all it
// provides, are drawn and must show ink (a font cut short opens but draws blanks), and its
// measures must be near its size. Empty when it draws.
std::string font_problem(TTF_Font* font, int px);

// A WAV or Ogg clip decoded by the mixer, which must be open, and at most kMaxSoundBytes
// decoded; null, with the reason in *error, otherwise.
Mix_Chunk* decode_sound(std::string_view bytes, std::string* error);

}  // namespace engine
