// The resource loader: decodes sprite sheets (kept for reuse, read ahead in the background)
// and sound clips.
#include "resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "media.h"

namespace engine {

namespace {

// A sheet's picture, or null after a warning: missing, too large or not a picture.
SDL_Surface* decode_picture_file(const std::string& file) {
  std::string why;
  SDL_Surface* s = load_picture(file, &why);
  if (!s) warn("the picture " + file + " is left blank: " + why);
  return s;
}

// The size a sheet decodes to, four bytes a pixel, from its files' headers; 0 when they cannot
// be read or the sheet will be refused.
std::size_t picture_bytes(const std::string& base) {
  int w = 0, h = 0;
  if (!sheet_size(base, &w, &h) || !picture_size_problem({w, h, ""}).empty()) return 0;
  return std::size_t(w) * std::size_t(h) * 4;
}

// A sheet's file: a path from the data folder, or an absolute one as it is.
std::string sheet_file(const std::string& root, const std::string& path, const char* ext) {
  return (path.starts_with('/') ? path : root + "/" + path) + ext;
}

// Bands looked for at most; a sheet within kMaxPictureSide has fewer.
constexpr int kMaxBands = 256;

bool has_bands(const std::string& base) {
  std::error_code ec;
  return std::filesystem::exists(sheet_band_file(base, 0), ec);
}

// How the sheet at `base` is named in a warning.
std::string sheet_picture_name(const std::string& base) {
  return has_bands(base) ? base + ".band*.webp" : sheet_picture_file(base);
}

}  // namespace

std::string sheet_picture_file(const std::string& base) {
  std::error_code ec;
  std::string webp = base + ".webp";
  return std::filesystem::exists(webp, ec) ? webp : base + ".png";
}

bool sheet_picture_size(const std::string& file, int* width, int* height) {
  const std::optional<PictureSize> size = picture_file_size(file);
  if (!size) return false;
  *width = size->width;
  *height = size->height;
  return true;
}

std::string sheet_band_file(const std::string& base, int index) {
  return base + ".band" + std::to_string(index) + ".webp";
}

bool sheet_size(const std::string& base, int* width, int* height) {
  if (!has_bands(base)) return sheet_picture_size(sheet_picture_file(base), width, height);
  int w = 0, h = 0, first = 0;
  std::error_code ec;
  for (int i = 0; i < kMaxBands; ++i) {
    const std::string file = sheet_band_file(base, i);
    if (!std::filesystem::exists(file, ec)) break;
    const std::optional<PictureSize> size = picture_file_size(file);
    if (i == 0) {
      if (!size) return false;
      w = size->width;
      first = size->height;
    }
    // A damaged band keeps its place, as tall as the first (every band but the last is).
    h += size && size->width == w ? size->height : first;
  }
  *width = w;
  *height = h;
  return true;
}

std::optional<SheetPicture> read_sheet_picture(const std::string& base, std::string* why) {
  why->clear();
  SheetPicture sheet;
  std::error_code ec;
  auto read_band = [](SheetPicture::Band& band) -> std::optional<PictureSize> {
    std::optional<std::string> bytes = read_file(band.file, kMaxPictureFileBytes, &band.problem);
    if (!bytes) return std::nullopt;
    const std::optional<PictureSize> size = picture_size(*bytes);
    if (!size)
      band.problem = "it is not a PNG or WebP picture";
    else
      band.problem = picture_size_problem(*size);
    if (!band.problem.empty()) return std::nullopt;
    band.bytes = std::move(*bytes);
    return size;
  };
  if (!has_bands(base)) {
    SheetPicture::Band band;
    band.file = sheet_picture_file(base);
    if (!std::filesystem::exists(band.file, ec)) return std::nullopt;
    const std::optional<PictureSize> size = read_band(band);
    if (!size) {
      *why = band.problem;
      return std::nullopt;
    }
    sheet.name = band.file;
    sheet.width = size->width;
    sheet.height = band.height = size->height;
    sheet.bands.push_back(std::move(band));
    return sheet;
  }
  sheet.banded = true;
  sheet.name = base + ".band*.webp";
  for (int i = 0; i < kMaxBands; ++i) {
    SheetPicture::Band band;
    band.file = sheet_band_file(base, i);
    if (!std::filesystem::exists(band.file, ec)) break;
    std::optional<PictureSize> size = read_band(band);
    if (size && i > 0 && size->width != sheet.width) {
      band.problem = "it is " + std::to_string(size->width) + " pixels wide, the sheet " +
                     std::to_string(sheet.width);
      band.bytes.clear();
      size.reset();
    }
    if (i == 0) {
      if (!size) {
        *why = "its first band " + band.file + " cannot be used: " + band.problem;
        return std::nullopt;
      }
      sheet.width = size->width;
    }
    // A damaged band keeps its place, as tall as the first (every band but the last is).
    band.top = sheet.height;
    band.height = size ? size->height : sheet.bands.front().height;
    sheet.height += band.height;
    sheet.bands.push_back(std::move(band));
  }
  if (*why = picture_size_problem({sheet.width, sheet.height, ""}); !why->empty())
    return std::nullopt;
  return sheet;
}

SDL_Surface* decode_sheet_region(const SheetPicture& sheet, int x, int y, int w, int h,
                                 std::string* why) {
  if (!sheet.banded) return decode_picture_region(sheet.bands.front().bytes, x, y, w, h, why);
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > sheet.width - w || y > sheet.height - h) {
    *why = "the part asked for lies outside its " + std::to_string(sheet.width) + " x " +
           std::to_string(sheet.height) + " pixels";
    return nullptr;
  }
  // Each band's rows of the part, decoded alone, then put together top to bottom.
  struct Piece {
    SDL_Surface* pixels;
    int row;
  };
  std::vector<Piece> pieces;
  struct Free {
    std::vector<Piece>& pieces;
    ~Free() {
      for (Piece& p : pieces)
        if (p.pixels) SDL_FreeSurface(p.pixels);
    }
  } free_pieces{pieces};
  for (const SheetPicture::Band& band : sheet.bands) {
    const int from = std::max(y, band.top), to = std::min(y + h, band.top + band.height);
    if (from >= to) continue;
    SDL_Surface* s = nullptr;
    std::string problem = band.problem;
    if (problem.empty())
      s = decode_picture_region(band.bytes, x, from - band.top, w, to - from, &problem);
    if (!s) {
      *why = "its band " + band.file + " cannot be used: " + problem;
      return nullptr;
    }
    pieces.push_back({s, from - y});
  }
  if (pieces.size() == 1) return std::exchange(pieces.front().pixels, nullptr);
  // The format a whole decode gives: with alpha where any band has it.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  for (const Piece& p : pieces)
    if (p.pixels->format->format == SDL_PIXELFORMAT_RGBA32) format = SDL_PIXELFORMAT_RGBA32;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  if (!out) {
    *why = SDL_GetError();
    return nullptr;
  }
  for (const Piece& p : pieces) {
    SDL_SetSurfaceBlendMode(p.pixels, SDL_BLENDMODE_NONE);
    SDL_Rect to{0, p.row, w, p.pixels->h};
    if (SDL_BlitSurface(p.pixels, nullptr, out, &to) != 0) {
      *why = SDL_GetError();
      SDL_FreeSurface(out);
      return nullptr;
    }
  }
  return out;
}

SheetPixels::SheetPixels(std::string path_, std::string base, SDL_Surface* decoded)
    : SheetPixels(std::move(path_), std::move(base), decoded, false, 0, 0) {}

SheetPixels::SheetPixels(std::string path_, std::string base, SDL_Surface* decoded, int left_,
                         int top_)
    : SheetPixels(std::move(path_), std::move(base), decoded, true, left_, top_) {}

SheetPixels::SheetPixels(std::string path_, std::string base, SDL_Surface* decoded, bool part_,
                         int left_, int top_)
    : path(std::move(path_)),
      width(decoded->w),
      height(decoded->h),
      part(part_),
      left(left_),
      top(top_),
      bytes(static_cast<std::size_t>(decoded->pitch) * static_cast<std::size_t>(decoded->h)),
      decoded_(decoded),
      base_(std::move(base)) {}

SheetPixels::~SheetPixels() {
  if (decoded_) SDL_FreeSurface(decoded_);
}

SDL_Surface* SheetPixels::take_pixels() {
  {
    std::lock_guard lock(mutex_);
    if (decoded_) return std::exchange(decoded_, nullptr);
  }
  SDL_Surface* again = nullptr;
  if (!part && !has_bands(base_)) {
    again = decode_picture_file(sheet_picture_file(base_));
  } else {
    std::string why;
    if (const auto sheet = read_sheet_picture(base_, &why))
      again = decode_sheet_region(*sheet, left, top, width, height, &why);
    else if (why.empty())
      why = "it is missing";
    if (!again) warn("the picture " + sheet_picture_name(base_) + " is left blank: " + why);
  }
  if (again && (again->w != width || again->h != height)) {
    // The file changed under the game: its frames would no longer fit.
    SDL_FreeSurface(again);
    return nullptr;
  }
  return again;
}

namespace {

struct Decoded {
  std::shared_ptr<SheetPixels> pixels;
  std::vector<SheetFrame> frames;  // in `pixels`: a part's are moved by its left and top
  bool missing = false;
  bool sliced = false;  // its slicing file was there
  bool part = false;    // some pictures of the sheet, not the whole
  bool given = false;   // handed to a caller at least once, not only read ahead
};

// A sheet's file as it was read, kept to decode parts of it, with its frames.
struct Compressed {
  std::string base;  // the sheet's files without the extension
  std::string file;  // the picture, or its bands, as a warning names it
  SheetPicture picture;
  std::size_t bytes = 0;  // of the files read
  std::vector<SheetFrame> frames;
  bool missing = false;
  bool sliced = false;
};

// Reads a sheet's picture file, or its bands, and its slicing file, warning of what is wrong
// with either. Frames in the rows of bands that are missing are left empty, with a warning.
Compressed read_compressed(const std::string& root, const std::string& path) {
  Compressed c;
  c.base = sheet_file(root, path, "");
  c.file = sheet_picture_name(c.base);
  std::string why;
  std::optional<SheetPicture> picture = read_sheet_picture(c.base, &why);
  if (!picture) {
    if (!why.empty()) warn("the picture " + c.file + " is left blank: " + why);
    c.missing = true;
    return c;
  }
  c.picture = std::move(*picture);
  for (const SheetPicture::Band& band : c.picture.bands) c.bytes += band.bytes.size();
  const std::string slicing = sheet_file(root, path, ".json");
  std::error_code ec;
  if (!std::filesystem::exists(slicing, ec)) return c;
  c.sliced = true;
  std::string error;
  // Bands missing at the foot leave the sheet short: its frames there are told of, then cut.
  constexpr int kAnyHeight = 1 << 30;
  const int height = c.picture.height;
  if (const auto text = read_file(slicing, kMaxSlicingFileBytes, &error))
    c.frames =
        parse_slicing(*text, path, c.picture.width, c.picture.banded ? kAnyHeight : height, &error);
  if (!error.empty()) warn("bad slicing file for \"" + path + "\": " + error);
  bool short_sheet = false;
  for (SheetFrame& f : c.frames) {
    short_sheet = short_sheet || f.y + f.h > height;
    f.y = std::min(f.y, height);
    f.h = std::min(f.h, height - f.y);
  }
  if (short_sheet)
    warn("the pictures of \"" + path + "\" below row " + std::to_string(height) +
         " are left blank: its band " +
         sheet_band_file(c.base, static_cast<int>(c.picture.bands.size())) + " is missing");
  return c;
}

// The cache key of some frames of a sheet: "CarsLogoQstn1#3,4,5".
std::string part_key(const std::string& path, const std::vector<int>& frames) {
  std::string key = path + "#";
  for (std::size_t i = 0; i < frames.size(); ++i) key += (i ? "," : "") + std::to_string(frames[i]);
  return key;
}

// Frame indices in order, each once, none negative.
std::vector<int> chosen_frames(std::span<const int> frames) {
  std::vector<int> out;
  for (int f : frames)
    if (f >= 0) out.push_back(f);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Reads "X.webp" (or "X.png") and its slicing "X.json"; a picture without slicing is one
// sprite.
Decoded decode_sheet(const std::string& root, const std::string& path) {
  Decoded d;
  const std::string base = sheet_file(root, path, "");
  if (has_bands(base)) {
    // Every band, put together.
    const Compressed c = read_compressed(root, path);
    d.missing = c.missing;
    if (d.missing) return d;
    std::string why;
    SDL_Surface* s = decode_sheet_region(c.picture, 0, 0, c.picture.width, c.picture.height, &why);
    if (!s) {
      warn("the picture " + c.file + " is left blank: " + why);
      d.missing = true;
      return d;
    }
    d.pixels = std::make_shared<SheetPixels>(path, base, s);
    d.sliced = c.sliced;
    d.frames = c.sliced ? c.frames : std::vector<SheetFrame>{{path, 0, 0, s->w, s->h}};
    return d;
  }
  std::string picture = sheet_picture_file(base);
  if (!std::filesystem::exists(picture)) {
    d.missing = true;
    return d;
  }
  SDL_Surface* s = decode_picture_file(picture);
  if (!s) {
    d.missing = true;
    return d;
  }
  d.pixels = std::make_shared<SheetPixels>(path, base, s);
  const std::string slicing = sheet_file(root, path, ".json");
  if (!std::filesystem::exists(slicing)) {
    d.frames.push_back({path, 0, 0, s->w, s->h});
    return d;
  }
  d.sliced = true;
  std::string error;
  if (const auto text = read_file(slicing, kMaxSlicingFileBytes, &error))
    d.frames = parse_slicing(*text, path, s->w, s->h, &error);
  if (!error.empty()) warn("bad slicing file for \"" + path + "\": " + error);
  return d;
}

// A pixel coordinate or size in a slicing file.
bool pixel_value(const nlohmann::json& j, int& out) {
  constexpr std::int64_t kLimit = 1 << 30;
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > kLimit) return false;
  if (!j.is_number_integer()) return false;
  const auto v = j.get<std::int64_t>();
  if (v < -kLimit || v > kLimit) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::vector<SheetFrame> parse_slicing(std::string_view text, const std::string& path, int width,
                                      int height, std::string* error) {
  std::vector<SheetFrame> frames;
  auto fail = [&](std::string what) {
    if (error) *error = std::move(what);
    frames.clear();
    return frames;
  };
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
  if (!doc.is_object() || !doc.contains("frames") || !doc["frames"].is_array())
    return fail("it needs a \"frames\" list");
  int index = 0;
  for (auto& f : doc["frames"]) {
    if (!f.is_object() || !f.contains("rect") || !f["rect"].is_array() || f["rect"].size() != 4)
      return fail("frame " + std::to_string(index) + " needs a \"rect\" [x, y, w, h]");
    SheetFrame fr{path + "#" + std::to_string(index), 0, 0, 0, 0};
    if (f.contains("name")) {
      if (!f["name"].is_string())
        return fail("the name of frame " + std::to_string(index) + " must be a text");
      fr.name = f["name"].get<std::string>();
    }
    const auto& r = f["rect"];
    if (!pixel_value(r[0], fr.x) || !pixel_value(r[1], fr.y) || !pixel_value(r[2], fr.w) ||
        !pixel_value(r[3], fr.h))
      return fail("the rect of frame " + std::to_string(index) + " must be four integers");
    // A frame outside the picture is cut to it rather than read out of bounds.
    fr.x = std::clamp(fr.x, 0, width);
    fr.y = std::clamp(fr.y, 0, height);
    fr.w = std::clamp(fr.w, 0, width - fr.x);
    fr.h = std::clamp(fr.h, 0, height - fr.y);
    frames.push_back(std::move(fr));
    ++index;
  }
  if (error) error->clear();
  return frames;
}

struct Resources::Impl {
  std::mutex mutex;
  std::condition_variable cv;
  // Recently used sheets and parts of sheets, most recent first, by key: a sheet's path, or
  // part_key for a part.
  std::list<std::pair<std::string, Decoded>> recent;
  struct Job {
    std::string key;
    std::size_t bytes;  // what it decodes to
    std::string path;
    std::vector<int> frames;  // for a part
    bool part = false;
  };
  // Sheets' files read for their parts, most recent first, within kCompressedBytes.
  std::list<std::pair<std::string, std::shared_ptr<const Compressed>>> compressed;
  static constexpr std::size_t kCompressedBytes = 16u << 20;
  // A part decodes to about this: three pictures of 256 x 256.
  static constexpr std::size_t kPartBytes = 3u << 18;
  // Parts no sprite holds. Those read ahead and not asked for yet stay within this, for the
  // screen read ahead (two level grids' thumbnails, or a few levels' pictures).
  static constexpr std::size_t kKeepPartBytes = 4u << 20;
  // Those asked for and then let go stay within this, for a step back: a level's pictures
  // two steps behind (the quiz holds a level's neighbours itself, and reads ahead the next).
  static constexpr std::size_t kKeepGivenPartBytes = 1u << 20;
  std::string root;  // the data folder
  // A lossless WebP's decoder holds the whole picture while it decodes a part (a part's
  // pixels refer back to any earlier ones), and a PNG is decoded whole: parts of large
  // sheets are decoded one at a time, so that only one such picture is held at once.
  std::mutex large_decode;
  // What a decoder may hold beside another: a small pack's sheet, not a band of a full-size
  // sheet (2.5 MB) or a thumbnail sheet, which four decoders together would make the game's
  // peak.
  static constexpr std::size_t kAlongsideBytes = 1u << 20;

  // A sheet or part from the kept ones, else decoded by `decode` and kept.
  // `give`: for a screen that shows it now, not one read ahead.
  Decoded fetch(const std::string& key, const std::function<Decoded()>& decode, bool give = true);
  // Some frames of a sheet, decoded as one rectangle from its compressed file.
  Decoded decode_part(const std::string& path, const std::vector<int>& frames);
  // Warns once of `what`.
  void warn_once(const std::string& what, const std::string& message);
  std::deque<Job> queue;
  std::vector<std::string> in_progress;
  std::size_t decoding_bytes = 0;
  std::unordered_map<std::string, std::shared_ptr<const Clip>> clips;
  std::vector<std::string> warned;
  // Decoders side by side: the icons of a screen, and the two icon sheets of the first screen
  // together (a few megabytes); a large sheet needs its whole size again while it decodes, so
  // sheets together past six megabytes wait their turn.
  static constexpr int kDecoders = 4;
  static constexpr std::size_t kParallelBytes = 6u << 20;
  std::vector<std::thread> workers;
  std::function<void()> wake;  // told of each sheet decoded
  bool stop = false;
  static constexpr std::size_t kMinKeep = 2;   // the newest sheets, a pair read ahead, stay
  static constexpr std::size_t kMaxKeep = 64;  // sheets of any size
  // Pixels of every sheet held, pinned or not: the icon sheets and a screen's button icons,
  // the thumbnails of a level grid and of the pair read ahead beside it.
  static constexpr std::size_t kBudgetBytes = 22u << 20;

  Decoded* cached(const std::string& path) {
    for (auto it = recent.begin(); it != recent.end(); ++it)
      if (it->first == path) {
        recent.splice(recent.begin(), recent, it);
        return &recent.front().second;
      }
    return nullptr;
  }
  void keep(const std::string& path, Decoded d) {
    recent.emplace_front(path, std::move(d));
    trim();
  }
  // Drops unpinned sheets, least recently used first, until the sheets held fit the budget.
  // Pinned sheets count but stay (their sprites keep them in memory anyway), and so do the
  // newest, which were just asked for.
  void trim() {
    std::size_t ahead = 0, given = 0;
    for (auto it = recent.begin(); it != recent.end();) {
      const bool loose = it->second.part && !pinned(it->second);
      std::size_t& held = it->second.given ? given : ahead;
      if (loose) held += bytes(it->second);
      const std::size_t budget = it->second.given ? kKeepGivenPartBytes : kKeepPartBytes;
      const bool drop =
          loose && held > budget && std::distance(recent.begin(), it) >= std::ptrdiff_t{kMinKeep};
      it = drop ? recent.erase(it) : std::next(it);
    }
    std::size_t total = 0;
    for (auto& [p, d] : recent) total += bytes(d);
    auto it = recent.end();
    for (std::size_t i = recent.size(); i > kMinKeep; --i) {
      --it;  // the sheet at position i - 1
      if (total <= kBudgetBytes && recent.size() <= kMaxKeep) break;
      if (pinned(it->second)) continue;
      total -= bytes(it->second);
      it = recent.erase(it);
    }
  }
  static std::size_t bytes(const Decoded& d) { return d.pixels ? d.pixels->bytes : 0; }
  // Held outside the loader: some sprite of the sheet lives.
  static bool pinned(const Decoded& d) { return d.pixels && d.pixels.use_count() > 1; }
  bool busy_with(const std::string& path) const {
    return std::find(in_progress.begin(), in_progress.end(), path) != in_progress.end() ||
           queued(path) != queue.end();
  }
  std::deque<Job>::iterator queued(const std::string& path) {
    return std::find_if(queue.begin(), queue.end(), [&](const Job& j) { return j.path == path; });
  }
  std::deque<Job>::const_iterator queued(const std::string& path) const {
    return std::find_if(queue.begin(), queue.end(), [&](const Job& j) { return j.path == path; });
  }
  // A job whose size is not known yet starts, and is sized by its decoder.
  static constexpr std::size_t kUnsized = static_cast<std::size_t>(-1);
  bool can_start() const {
    return !queue.empty() && (in_progress.empty() || queue.front().bytes == kUnsized ||
                              decoding_bytes + queue.front().bytes <= kParallelBytes);
  }
};

Decoded Resources::Impl::decode_part(const std::string& path, const std::vector<int>& frames) {
  std::shared_ptr<const Compressed> c;
  {
    std::lock_guard lock(mutex);
    for (auto it = compressed.begin(); it != compressed.end(); ++it)
      if (it->first == path) {
        compressed.splice(compressed.begin(), compressed, it);
        c = it->second;
        break;
      }
  }
  if (!c) {
    auto read = std::make_shared<const Compressed>(read_compressed(root, path));
    std::lock_guard lock(mutex);
    auto& kept = compressed;
    auto it =
        std::find_if(kept.begin(), kept.end(), [&](const auto& e) { return e.first == path; });
    if (it != kept.end()) {
      c = it->second;
    } else if (c = read; !frames.empty()) {
      // Kept for more parts; one read only for its frame names (its pictures all come from
      // elsewhere) is not, since parts of it may never be asked for.
      kept.emplace_front(path, read);
      std::size_t total = 0;
      for (auto& e : kept) total += e.second->bytes;
      while (kept.size() > 1 && total > kCompressedBytes) {
        total -= kept.back().second->bytes;
        kept.pop_back();
      }
    }
  }
  Decoded d;
  d.part = true;
  d.missing = c->missing;
  d.sliced = c->sliced;
  d.frames = c->frames;
  if (d.missing || !d.sliced) return d;
  // The smallest rectangle that holds every frame asked for.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (int i : frames) {
    if (i >= static_cast<int>(d.frames.size())) continue;
    const SheetFrame& f = d.frames[static_cast<std::size_t>(i)];
    if (f.w <= 0 || f.h <= 0) continue;
    x0 = any ? std::min(x0, f.x) : f.x;
    y0 = any ? std::min(y0, f.y) : f.y;
    x1 = any ? std::max(x1, f.x + f.w) : f.x + f.w;
    y1 = any ? std::max(y1, f.y + f.h) : f.y + f.h;
    any = true;
  }
  if (!any) return d;
  std::string why;
  std::unique_lock one_at_a_time(large_decode, std::defer_lock);
  // A decoder holds the picture it reads from: the whole sheet, or one band.
  const SheetPicture& pic = c->picture;
  const int held_rows = pic.banded ? pic.bands.front().height : pic.height;
  if (std::size_t(pic.width) * std::size_t(held_rows) * 4 > kAlongsideBytes) one_at_a_time.lock();
  SDL_Surface* s = decode_sheet_region(pic, x0, y0, x1 - x0, y1 - y0, &why);
  if (one_at_a_time.owns_lock()) one_at_a_time.unlock();
  if (!s) {
    warn_once(c->file, "the picture " + c->file + " is left blank: " + why);
    return d;
  }
  d.pixels = std::make_shared<SheetPixels>(path, c->base, s, x0, y0);
  for (SheetFrame& f : d.frames) {
    f.x -= x0;
    f.y -= y0;
  }
  return d;
}

void Resources::Impl::warn_once(const std::string& what, const std::string& message) {
  std::lock_guard lock(mutex);
  if (std::find(warned.begin(), warned.end(), what) != warned.end()) return;
  warned.push_back(what);
  warn(message);
}

Decoded Resources::Impl::fetch(const std::string& key, const std::function<Decoded()>& decode,
                               bool give) {
  Decoded d;
  {
    std::unique_lock lock(mutex);
    // One still waiting its turn is read here and now; one being read is waited for rather
    // than read twice.
    if (auto q = queued(key); q != queue.end()) queue.erase(q);
    cv.wait(lock, [&] { return !busy_with(key) || stop; });
    bool found = false;
    if (Decoded* c = cached(key)) {
      c->given = c->given || give;
      d = *c;
      found = true;
    }
    // Parts let go since the last sheet was kept go now, before anything new is decoded.
    trim();
    if (found) return d;
  }
  d = decode();
  d.given = give;
  std::lock_guard lock(mutex);
  if (Decoded* c = cached(key))
    c->given = c->given || give;
  else
    keep(key, d);
  return d;
}

Resources::Resources(std::string root, Audio& audio) : Resources(std::move(root)) {
  audio_ = &audio;
}

Resources::Resources(std::string root) : root_(std::move(root)), impl_(std::make_unique<Impl>()) {
  impl_->root = root_;
  // Before any worker decodes, so that the decoders are set up once.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
  for (int i = 0; i < Impl::kDecoders; ++i)
    impl_->workers.emplace_back([this] {
      // SDL keeps a thread's last error for the thread; ours let go of it as they end.
      struct ThreadEnd {
        ~ThreadEnd() { SDL_TLSCleanup(); }
      } end;
      std::unique_lock lock(impl_->mutex);
      for (;;) {
        impl_->cv.wait(lock, [this] { return impl_->stop || impl_->can_start(); });
        if (impl_->stop) return;
        Impl::Job job = impl_->queue.front();
        impl_->queue.pop_front();
        impl_->in_progress.push_back(job.key);
        if (job.bytes == Impl::kUnsized) {
          // Sized here rather than by the caller: reading its header takes a few file reads.
          lock.unlock();
          const std::size_t bytes = picture_bytes(sheet_file(root_, job.path, ""));
          lock.lock();
          job.bytes = bytes;
          if (impl_->in_progress.size() > 1 &&
              impl_->decoding_bytes + bytes > Impl::kParallelBytes) {
            // Too large beside those decoding now: it waits its turn at the front.
            impl_->in_progress.erase(
                std::find(impl_->in_progress.begin(), impl_->in_progress.end(), job.key));
            impl_->queue.push_front(std::move(job));
            impl_->cv.notify_all();
            continue;
          }
        }
        impl_->decoding_bytes += job.bytes;
        lock.unlock();
        Decoded d =
            job.part ? impl_->decode_part(job.path, job.frames) : decode_sheet(root_, job.path);
        lock.lock();
        impl_->in_progress.erase(
            std::find(impl_->in_progress.begin(), impl_->in_progress.end(), job.key));
        impl_->decoding_bytes -= job.bytes;
        if (!impl_->cached(job.key)) impl_->keep(job.key, std::move(d));
        impl_->cv.notify_all();
        if (impl_->wake) impl_->wake();
      }
    });
}

Resources::~Resources() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop = true;
  }
  impl_->cv.notify_all();
  for (auto& w : impl_->workers) w.join();
}

void Resources::on_decoded(std::function<void()> wake) {
  std::lock_guard lock(impl_->mutex);
  impl_->wake = std::move(wake);
}

std::string Resources::file(std::string_view relative) const {
  return root_ + "/" + std::string(relative);
}

void Resources::prefetch(std::string_view path) {
  std::string p(path);
  std::lock_guard lock(impl_->mutex);
  if (impl_->busy_with(p)) return;
  if (impl_->cached(p)) return;  // already kept: now the most recent, so it is kept longest
  impl_->queue.push_back({p, Impl::kUnsized, p, {}, false});
  impl_->cv.notify_all();
}

void Resources::prefetch_frames(std::string_view path, std::span<const int> frames) {
  std::string p(path);
  std::vector<int> chosen = chosen_frames(frames);
  std::string key = part_key(p, chosen);
  std::lock_guard lock(impl_->mutex);
  if (impl_->busy_with(key)) return;
  const bool kept = impl_->cached(key) != nullptr;
  // Parts let go since the last sheet was kept go now (a screen that reads ahead has just let
  // go of what it showed before).
  impl_->trim();
  if (kept) return;
  impl_->queue.push_back({std::move(key), Impl::kPartBytes, std::move(p), std::move(chosen), true});
  impl_->cv.notify_all();
}

void Resources::let_go_ahead(std::string_view path, std::span<const int> frames) {
  const std::string key = part_key(std::string(path), chosen_frames(frames));
  std::lock_guard lock(impl_->mutex);
  if (auto q = impl_->queued(key); q != impl_->queue.end()) impl_->queue.erase(q);
  std::erase_if(impl_->recent, [&](const auto& e) {
    return e.first == key && !e.second.given && !Impl::pinned(e.second);
  });
}

SpriteList Resources::load_frames(std::string_view path, std::span<const int> frames, bool ahead) {
  const std::string p(path);
  const std::vector<int> chosen = chosen_frames(frames);
  const Decoded d = impl_->fetch(
      part_key(p, chosen), [&] { return impl_->decode_part(p, chosen); }, !ahead);
  SpriteList out;
  if (d.missing) {
    impl_->warn_once(p, "no sprites under \"" + p + "\"");
    return out;
  }
  if (!d.sliced) {
    impl_->warn_once(p, "the sheet \"" + p + "\" has no slicing file " + p +
                            ".json: its pictures are left blank");
    return out;
  }
  out.reserve(d.frames.size());
  for (const SheetFrame& f : d.frames) out.push_back(Sprite{nullptr, 0, 0, 0, 0, f.name});
  if (!d.pixels) return out;
  for (int i : chosen) {
    if (i >= static_cast<int>(d.frames.size())) continue;
    const SheetFrame& f = d.frames[static_cast<std::size_t>(i)];
    if (f.w > 0 && f.h > 0)
      out[static_cast<std::size_t>(i)] = Sprite{d.pixels, f.x, f.y, f.w, f.h, f.name};
  }
  return out;
}

bool Resources::ready(std::string_view path) {
  std::lock_guard lock(impl_->mutex);
  for (auto& [k, v] : impl_->recent)
    if (k == path) return true;
  return false;
}

bool Resources::ready_frames(std::string_view path, std::span<const int> frames) {
  return ready(part_key(std::string(path), chosen_frames(frames)));
}

SpriteList Resources::load_sprites(std::string_view path) {
  return load(path, false);
}

SpriteList Resources::load_sheet(std::string_view path) {
  return load(path, true);
}

SpriteList Resources::load(std::string_view path, bool sheet) {
  const std::string p(path);
  const Decoded d = impl_->fetch(p, [&] { return decode_sheet(root_, p); });
  SpriteList out;
  if (d.missing) {
    impl_->warn_once(p, "no sprites under \"" + p + "\"");
    return out;
  }
  if (sheet && !d.sliced) {
    impl_->warn_once(p, "the sheet \"" + p + "\" has no slicing file " + p +
                            ".json: its pictures are left blank");
    return out;
  }
  out.reserve(d.frames.size());
  for (auto& f : d.frames) out.push_back(Sprite{d.pixels, f.x, f.y, f.w, f.h, f.name});
  return out;
}

std::shared_ptr<const Clip> Resources::load_clip(std::string_view path) {
  std::string p(path);
  auto it = impl_->clips.find(p);
  if (it != impl_->clips.end()) return it->second;
  std::shared_ptr<const Clip> clip;
  for (const char* ext : {".ogg", ".wav"}) {
    std::string f = root_ + "/" + p + ext;
    if (!std::filesystem::exists(f)) continue;
    if (std::string why = file_problem(f, kMaxSoundFileBytes); !why.empty()) {
      warn("the sound " + f + " plays silently: " + why);
      clip = std::make_shared<const Clip>(Clip{p, nullptr});
    } else {
      clip = audio_ ? audio_->load(f, p) : std::make_shared<const Clip>(Clip{p, nullptr});
    }
    break;
  }
  if (!clip) warn("no sound clip \"" + p + "\"");
  impl_->clips[p] = clip;
  return clip;
}

}  // namespace engine
