// Reading pictures, sounds and fonts within limits, checked before they are decoded.
#include "media.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webp/decode.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "mixer.h"
#include "text_libraries.h"

namespace engine {

std::string size_text(std::uint64_t bytes) {
  constexpr std::uint64_t kMB = 1u << 20;
  char buf[32];
  if (bytes < 1024)
    std::snprintf(buf, sizeof buf, "%llu bytes", static_cast<unsigned long long>(bytes));
  else if (bytes < kMB)
    std::snprintf(buf, sizeof buf, "%llu KB", static_cast<unsigned long long>(bytes >> 10));
  else if (bytes < 1024 * kMB)
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / kMB);
  else
    std::snprintf(buf, sizeof buf, "%.1f GB", static_cast<double>(bytes) / (1024.0 * kMB));
  std::string out = buf;
  if (out.size() > 5 && out.compare(out.size() - 5, 5, ".0 MB") == 0)
    out.erase(out.size() - 5, 2);  // "6 MB" rather than "6.0 MB"
  return out;
}

namespace {

std::string status_problem(const struct stat& st, std::size_t limit) {
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (static_cast<std::uint64_t>(st.st_size) > limit)
    return "it holds " + size_text(static_cast<std::uint64_t>(st.st_size)) + ", more than the " +
           size_text(limit) + " a file of its kind may hold";
  return {};
}

}  // namespace

std::string file_problem(const std::string& file, std::size_t limit) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::strerror(errno);
  return status_problem(st, limit);
}

std::optional<std::string> read_file(const std::string& file, std::size_t limit,
                                     std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Not blocking: opening a named pipe for reading would wait for a writer for ever.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  std::string why = ::fstat(fd, &st) != 0 ? std::strerror(errno) : status_problem(st, limit);
  std::string bytes;
  if (why.empty()) {
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);  // one more: the file may grow
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    if (why.empty() && done > limit)
      why = "it holds more than the " + size_text(limit) + " a file of its kind may hold";
  }
  ::close(fd);
  if (!why.empty()) return fail(why);
  return bytes;
}

namespace {

std::uint32_t be32(std::string_view b, std::size_t at) {
  auto u = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i]));
  };
  return (u(at) << 24) | (u(at + 1) << 16) | (u(at + 2) << 8) | u(at + 3);
}
std::uint32_t le(std::string_view b, std::size_t at, int count) {
  std::uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

std::optional<PictureSize> picture_size(std::string_view b) {
  constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  if (b.size() >= 24 && b.substr(0, 8) == kPng && b.substr(12, 4) == "IHDR") {
    const std::uint32_t w = be32(b, 16), h = be32(b, 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h), "PNG"};
  }
  if (b.size() >= 30 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") {
    const std::string_view chunk = b.substr(12, 4);
    if (chunk == "VP8X")  // the canvas, less one, in 24 bits each
      return PictureSize{static_cast<int>(le(b, 24, 3) + 1), static_cast<int>(le(b, 27, 3) + 1),
                         "WEBP"};
    if (chunk == "VP8L" && static_cast<unsigned char>(b[20]) == 0x2F) {  // 14 bits each, less one
      const std::uint32_t bits = le(b, 21, 4);
      return PictureSize{static_cast<int>((bits & 0x3FFF) + 1),
                         static_cast<int>(((bits >> 14) & 0x3FFF) + 1), "WEBP"};
    }
    if (chunk == "VP8 " && b.substr(23, 3) == "\x9d\x01\x2a") {  // a key frame's 14 bits each
      const int w = static_cast<int>(le(b, 26, 2) & 0x3FFF),
                h = static_cast<int>(le(b, 28, 2) & 0x3FFF);
      if (w == 0 || h == 0) return std::nullopt;
      return PictureSize{w, h, "WEBP"};
    }
  }
  return std::nullopt;
}

namespace {

// Whether every chunk of a PNG up to its end chunk lies within its bytes. The decoder takes a
// chunk's length as given, and past the end of the bytes reads on in small steps, for the
// gigabytes a bad length may claim.
bool png_chunks_whole(std::string_view b) {
  for (std::size_t at = 8; b.size() - at >= 12;) {
    const std::uint64_t length = be32(b, at);
    if (length > b.size() - at - 12) return false;
    if (b.substr(at + 4, 4) == "IEND") return true;
    at += 12 + static_cast<std::size_t>(length);
  }
  return false;
}

}  // namespace

std::optional<PictureSize> picture_file_size(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  char head[32];
  ssize_t n = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    do n = ::read(fd, head, sizeof head);
    while (n < 0 && errno == EINTR);
  }
  ::close(fd);
  if (n <= 0) return std::nullopt;
  return picture_size(std::string_view(head, static_cast<std::size_t>(n)));
}

std::string picture_size_problem(const PictureSize& s) {
  const std::string size = std::to_string(s.width) + " x " + std::to_string(s.height);
  if (s.width > kMaxPictureSide || s.height > kMaxPictureSide)
    return "it is " + size + " pixels, more than " + std::to_string(kMaxPictureSide) + " a side";
  if (std::int64_t{s.width} * s.height > kMaxPicturePixels)
    return "it is " + size + " pixels, more than " + std::to_string(kMaxPicturePixels / (1 << 20)) +
           " million in all";
  return {};
}

namespace {

// The checks every picture passes before it is decoded: a PNG or WebP, within the limits,
// whole. Its size, or nothing with the reason in *error.
std::optional<PictureSize> checked_picture(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<PictureSize> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::optional<PictureSize> size = picture_size(bytes);
  if (!size) return fail("it is not a PNG or WebP picture");
  if (bytes.size() > kMaxPictureFileBytes) return fail("it is larger than a picture file may be");
  if (std::string why = picture_size_problem(*size); !why.empty()) return fail(why);
  if (std::string_view(size->type) == "PNG" && !png_chunks_whole(bytes))
    return fail("it is cut short or damaged: a part of it runs past its end");
  return size;
}

// Four bytes a pixel with alpha: a surface decoded so is kept as it is, any other converted
// (and freed).
SDL_Surface* with_alpha(SDL_Surface* raw, std::string* error) {
  if (SDL_ISPIXELFORMAT_ALPHA(raw->format->format) == SDL_TRUE && raw->format->BytesPerPixel == 4)
    return raw;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s && error) *error = SDL_GetError();
  return s;
}

// A copy of a rectangle of a surface, in its pixel format.
SDL_Surface* cut_surface(const SDL_Surface* from, int x, int y, int w, int h, std::string* error) {
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, w, h, from->format->BitsPerPixel, from->format->format);
  if (!out) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  const int bpp = from->format->BytesPerPixel;
  for (int row = 0; row < h; ++row)
    std::memcpy(static_cast<std::uint8_t*>(out->pixels) + std::ptrdiff_t{row} * out->pitch,
                static_cast<const std::uint8_t*>(from->pixels) +
                    std::ptrdiff_t{y + row} * from->pitch + std::ptrdiff_t{x} * bpp,
                static_cast<std::size_t>(w) * static_cast<std::size_t>(bpp));
  return out;
}

// A rectangle of a WebP decoded alone, straight to the format the game keeps the whole
// picture in: RGBA bytes with alpha (as SDL_image gives them), ARGB8888 without (as SDL_image's
// RGB converted).
SDL_Surface* decode_webp_region(std::string_view bytes, const PictureSize& size, int x, int y,
                                int w, int h, std::string* error) {
  auto fail = [&](std::string why) -> SDL_Surface* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return fail("the WebP decoder cannot start");
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (WebPGetFeatures(data, bytes.size(), &config.input) != VP8_STATUS_OK)
    return fail("it cannot be decoded: its WebP header is damaged");
  if (config.input.width != size.width || config.input.height != size.height)
    return fail("its pixels are not the size its header gives");
  if (config.input.has_animation) return fail("it cannot be decoded: it is an animation");
  const bool alpha = config.input.has_alpha != 0;
  // Some releases of the decoder start a crop on an even pixel only: the part is asked for
  // from there, then cut.
  const int x0 = x & ~1, y0 = y & ~1;
  config.options.use_cropping = x != 0 || y != 0 || w != size.width || h != size.height;
  config.options.crop_left = x0;
  config.options.crop_top = y0;
  config.options.crop_width = w + (x - x0);
  config.options.crop_height = h + (y - y0);
  SDL_Surface* part =
      SDL_CreateRGBSurfaceWithFormat(0, config.options.crop_width, config.options.crop_height, 32,
                                     alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888);
  if (!part) return fail(SDL_GetError());
  constexpr WEBP_CSP_MODE kArgb = SDL_BYTEORDER == SDL_LIL_ENDIAN ? MODE_BGRA : MODE_ARGB;
  config.output.colorspace = alpha ? MODE_RGBA : kArgb;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = static_cast<std::uint8_t*>(part->pixels);
  config.output.u.RGBA.stride = part->pitch;
  config.output.u.RGBA.size =
      static_cast<std::size_t>(part->pitch) * static_cast<std::size_t>(part->h);
  const VP8StatusCode status = WebPDecode(data, bytes.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) {
    SDL_FreeSurface(part);
    return fail("it cannot be decoded: its WebP data is damaged or cut short");
  }
  if (x0 == x && y0 == y) return part;
  SDL_Surface* cut = cut_surface(part, x - x0, y - y0, w, h, error);
  SDL_FreeSurface(part);
  return cut;
}

}  // namespace

SDL_Surface* decode_picture(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> SDL_Surface* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  const std::optional<PictureSize> size = checked_picture(bytes, error);
  if (!size) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  // The decoder the header names, and no other: the picture was checked as that, and a guess
  // from the bytes would try others (an SVG reader for any "<svg" in them).
  SDL_Surface* raw =
      std::string_view(size->type) == "PNG" ? IMG_LoadPNG_RW(rw) : IMG_LoadWEBP_RW(rw);
  SDL_RWclose(rw);
  if (!raw) return fail(std::string("it cannot be decoded: ") + IMG_GetError());
  if (raw->w != size->width || raw->h != size->height) {
    SDL_FreeSurface(raw);
    return fail("its pixels are not the size its header gives");
  }
  // Converting would hold a second copy of a large sheet while it runs, so a picture decoded
  // with alpha stays as it is.
  return with_alpha(raw, error);
}

SDL_Surface* decode_picture_region(std::string_view bytes, int x, int y, int w, int h,
                                   std::string* error) {
  const std::optional<PictureSize> size = checked_picture(bytes, error);
  if (!size) return nullptr;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > size->width - w || y > size->height - h) {
    if (error)
      *error = "the part asked for lies outside its " + std::to_string(size->width) + " x " +
               std::to_string(size->height) + " pixels";
    return nullptr;
  }
  if (std::string_view(size->type) == "WEBP")
    return decode_webp_region(bytes, *size, x, y, w, h, error);
  SDL_Surface* whole = decode_picture(bytes, error);
  if (!whole) return nullptr;
  SDL_Surface* part = cut_surface(whole, x, y, w, h, error);
  SDL_FreeSurface(whole);
  return part;
}

SDL_Surface* load_picture(const std::string& file, std::string* error) {
  const std::optional<std::string> bytes = read_file(file, kMaxPictureFileBytes, error);
  return bytes ? decode_picture(*bytes, error) : nullptr;
}

namespace {

// The file under each open font. The font reads from it while it lives; the file is ours to
// close, since SDL_ttf, left to close it, loses it when the font fails to open.
std::mutex g_font_files_mutex;
std::map<TTF_Font*, SDL_RWops*> g_font_files;

TTF_Font* open_font_rw(SDL_RWops* rw, int px, std::string* error) {
  if (!rw) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  const Ttf* t = ttf(error);
  if (!t) {
    SDL_RWclose(rw);
    return nullptr;
  }
  TTF_Font* font = t->OpenFontRW(rw, 0, px);
  if (!font) {
    if (error) *error = TTF_GetError();
    SDL_RWclose(rw);
    return nullptr;
  }
  // Outlines as drawn, unhinted: at the sizes the game sets its texts they read as well, and
  // each glyph draws in half the time (the fonts' hinting programs run for every glyph, and the
  // light hinter analyses each font again at every size).
  t->SetFontHinting(font, TTF_HINTING_NONE);
  std::lock_guard lock(g_font_files_mutex);
  g_font_files[font] = rw;
  return font;
}

}  // namespace

TTF_Font* open_font(const std::string& file, int px, std::string* error) {
  if (std::string why = file_problem(file, kMaxFontFileBytes); !why.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  return open_font_rw(SDL_RWFromFile(file.c_str(), "rb"), px, error);
}

TTF_Font* open_font_from(std::string_view bytes, int px, std::string* error) {
  if (bytes.size() > kMaxFontFileBytes) {
    if (error) *error = "it is larger than a font file may be";
    return nullptr;
  }
  return open_font_rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), px, error);
}

void close_font(TTF_Font* font) {
  if (!font) return;
  ttf_of_open_font().CloseFont(font);
  SDL_RWops* rw = nullptr;
  {
    std::lock_guard lock(g_font_files_mutex);
    if (auto it = g_font_files.find(font); it != g_font_files.end()) {
      rw = it->second;
      g_font_files.erase(it);
    }
  }
  if (rw) SDL_RWclose(rw);
}

namespace {

// Characters that draw no ink in any font: spaces and the blank braille pattern.
bool blank_by_nature(std::uint32_t cp) {
  return cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200F) ||
         (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x205F && cp <= 0x206F) || cp == 0x2800 ||
         cp == 0x3000 || cp == 0xAD;
}

// Whether a character draws ink within a box of `limit` pixels a side. One measured larger is
// not drawn: a damaged font can ask for a picture of gigabytes.
bool draws_ink(TTF_Font* font, std::uint32_t cp, int limit) {
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
  const Ttf& t = ttf_of_open_font();
  if (t.GlyphMetrics32(font, cp, &min_x, &max_x, &min_y, &max_y, &advance) != 0) return false;
  if (advance > limit || max_x - min_x > limit || max_y - min_y > limit) return false;
  SDL_Surface* s = t.RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  bool ink = false;
  if (s->format->BytesPerPixel == 4 && SDL_LockSurface(s) == 0) {
    for (int y = 0; y < s->h && !ink; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) +
                                                               y * s->pitch);
      for (int x = 0; x < s->w && !ink; ++x) ink = (row[x] & s->format->Amask) != 0;
    }
    SDL_UnlockSurface(s);
  }
  SDL_FreeSurface(s);
  return ink;
}

}  // namespace

std::string font_problem(TTF_Font* font, int px) {
  // Measures far beyond the size asked for: every text would ask for a vast picture.
  const int limit = 4 * px + 16;
  const Ttf& t = ttf_of_open_font();
  if (const int height = t.FontHeight(font); height <= 0 || height > limit)
    return "its measures are damaged: a line is " + std::to_string(height) + " pixels high at " +
           std::to_string(px) + " pixels";
  // The characters it provides of the alphabets and symbols below the CJK ones, else of what
  // lies beyond, since a font for one script may have nothing else: every Latin one, one in
  // five beyond, which spreads the samples and is quick.
  std::vector<std::uint32_t> provided;
  for (std::uint32_t cp = 0x21; cp < 0x3000; cp += cp < 0x250 ? 1 : 5)
    if (!blank_by_nature(cp) && t.GlyphIsProvided32(font, cp)) provided.push_back(cp);
  if (provided.empty())  // an alphabet of its own further on: its first few hundred
    for (std::uint32_t cp = 0x3001; cp < 0x32000 && provided.size() < 400; ++cp)
      if (!blank_by_nature(cp) && t.GlyphIsProvided32(font, cp)) provided.push_back(cp);
  if (provided.empty()) return "it provides no characters";
  // A few spread over them all, the first and the last among them. Marks that draw nothing
  // alone are a few in a hundred; a font cut short draws almost none.
  constexpr std::size_t kSamples = 8;
  const std::size_t n = std::min(kSamples, provided.size());
  std::size_t inked = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = n == 1 ? 0 : i * (provided.size() - 1) / (n - 1);
    inked += draws_ink(font, provided[at], limit) ? 1 : 0;
  }
  if (inked * 2 <= n)
    return "only " + std::to_string(inked) + " of " + std::to_string(n) +
           " of its own characters draw; it may be cut short";
  return {};
}

namespace {

// Why a WAV cannot be decoded within the limits, from its chunks alone: one that runs past the
// end of the file (the mixer would first ask for the length it claims, up to 4 GB), or sound
// that would decode to more than a clip may hold at the mixer's 44.1 kHz stereo. Empty for a
// WAV that may be decoded, and for what is not a WAV.
std::string wav_problem(std::string_view b) {
  // The mixer reads as WAV what starts "RIFF" or "WAVE".
  if (b.substr(0, 4) != "RIFF" && b.substr(0, 4) != "WAVE") return {};
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return "it is not a whole WAV: its header is missing or damaged";
  std::uint32_t channels = 0, rate = 0, block = 0;
  std::uint64_t data = 0;
  bool format = false;
  for (std::size_t at = 12; b.size() - at >= 8;) {
    const std::uint64_t length = le(b, at + 4, 4);
    if (length > b.size() - at - 8)
      return "it is cut short or damaged: a part of it runs past its end";
    if (b.substr(at, 4) == "fmt " && length >= 16) {
      format = true;
      channels = le(b, at + 10, 2);
      rate = le(b, at + 12, 4);
      block = le(b, at + 20, 2);
    } else if (b.substr(at, 4) == "data") {
      data += length;
    }
    at += 8 + static_cast<std::size_t>(length) + (length & 1);
    if (at > b.size()) break;
  }
  if (!format) return {};
  if (channels == 0 || rate == 0 || block == 0) return "its format is damaged";
  const std::uint64_t decoded = data / block * ((44100 + rate - 1) / rate) * 4;
  if (decoded > kMaxSoundBytes)
    return "it would decode to " + size_text(decoded) + ", more than the " +
           size_text(kMaxSoundBytes) + " a clip may";
  return {};
}

}  // namespace

Mix_Chunk* decode_sound(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> Mix_Chunk* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (bytes.size() > kMaxSoundFileBytes) return fail("it is larger than a sound file may be");
  // WAV and Ogg only, which end where their data ends: the mixer would take other formats to
  // its music decoders, and a tracker module that loops decodes until memory runs out.
  if (bytes.substr(0, 4) != "OggS" && bytes.substr(0, 4) != "RIFF" && bytes.substr(0, 4) != "WAVE")
    return fail("it is not a WAV or Ogg sound");
  if (std::string why = wav_problem(bytes); !why.empty()) return fail(why);
  std::string why;
  const Mixer* mix = mixer(&why);
  if (!mix) return fail("there is no sound library to decode it: " + why);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  // The stream is ours to close: the mixer, left to close it, loses it on some faults.
  Mix_Chunk* chunk = mix->LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) return fail(std::string("it cannot be decoded: ") + SDL_GetError());
  if (chunk->alen > kMaxSoundBytes) {
    const std::uint64_t decoded = chunk->alen;
    mix->FreeChunk(chunk);
    return fail("it decodes to " + size_text(decoded) + ", more than the " +
                size_text(kMaxSoundBytes) + " a clip may");
  }
  return chunk;
}

}  // namespace engine
