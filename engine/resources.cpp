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

// The size a sheet decodes to, four bytes a pixel, from its header; 0 when it cannot be read
// or will be refused.
std::size_t picture_bytes(const std::string& file) {
  int w = 0, h = 0;
  if (!sheet_picture_size(file, &w, &h) || !picture_size_problem({w, h, ""}).empty()) return 0;
  return std::size_t(w) * std::size_t(h) * 4;
}

// A sheet's file: a path from the data folder, or an absolute one as it is.
std::string sheet_file(const std::string& root, const std::string& path, const char* ext) {
  return (path.starts_with('/') ? path : root + "/" + path) + ext;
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

SheetPixels::SheetPixels(std::string path_, std::string file, SDL_Surface* decoded)
    : path(std::move(path_)),
      width(decoded->w),
      height(decoded->h),
      bytes(static_cast<std::size_t>(decoded->pitch) * static_cast<std::size_t>(decoded->h)),
      decoded_(decoded),
      file_(std::move(file)) {}

SheetPixels::~SheetPixels() {
  if (decoded_) SDL_FreeSurface(decoded_);
}

SDL_Surface* SheetPixels::take_pixels() {
  {
    std::lock_guard lock(mutex_);
    if (decoded_) return std::exchange(decoded_, nullptr);
  }
  SDL_Surface* again = decode_picture_file(file_);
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
  std::vector<SheetFrame> frames;
  bool missing = false;
  bool sliced = false;  // its slicing file was there
};

// Reads "X.webp" (or "X.png") and its slicing "X.json"; a picture without slicing is one
// sprite.
Decoded decode_sheet(const std::string& root, const std::string& path) {
  Decoded d;
  std::string picture = sheet_picture_file(sheet_file(root, path, ""));
  if (!std::filesystem::exists(picture)) {
    d.missing = true;
    return d;
  }
  SDL_Surface* s = decode_picture_file(picture);
  if (!s) {
    d.missing = true;
    return d;
  }
  d.pixels = std::make_shared<SheetPixels>(path, picture, s);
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
  // Recently used sheets, most recent first.
  std::list<std::pair<std::string, Decoded>> recent;
  struct Job {
    std::string path;
    std::size_t bytes;  // what it decodes to
  };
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
  bool can_start() const {
    return !queue.empty() &&
           (in_progress.empty() || decoding_bytes + queue.front().bytes <= kParallelBytes);
  }
};

Resources::Resources(std::string root, Audio& audio)
    : root_(std::move(root)), audio_(audio), impl_(std::make_unique<Impl>()) {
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
        impl_->in_progress.push_back(job.path);
        impl_->decoding_bytes += job.bytes;
        lock.unlock();
        Decoded d = decode_sheet(root_, job.path);
        lock.lock();
        impl_->in_progress.erase(
            std::find(impl_->in_progress.begin(), impl_->in_progress.end(), job.path));
        impl_->decoding_bytes -= job.bytes;
        if (!impl_->cached(job.path)) impl_->keep(job.path, std::move(d));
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
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->busy_with(p)) return;
    if (impl_->cached(p)) return;  // already kept: now the most recent, so it is kept longest
  }
  const std::size_t bytes = picture_bytes(sheet_picture_file(sheet_file(root_, p, "")));
  std::lock_guard lock(impl_->mutex);
  if (impl_->busy_with(p) || impl_->cached(p)) return;
  impl_->queue.push_back({p, bytes});
  impl_->cv.notify_all();
}

bool Resources::ready(std::string_view path) {
  std::lock_guard lock(impl_->mutex);
  for (auto& [k, v] : impl_->recent)
    if (k == path) return true;
  return false;
}

SpriteList Resources::load_sprites(std::string_view path) {
  return load(path, false);
}

SpriteList Resources::load_sheet(std::string_view path) {
  return load(path, true);
}

SpriteList Resources::load(std::string_view path, bool sheet) {
  std::string p(path);
  Decoded d;
  bool found = false;
  {
    std::unique_lock lock(impl_->mutex);
    // A sheet still waiting its turn is read here and now; one being read is waited for
    // rather than read twice.
    if (auto q = impl_->queued(p); q != impl_->queue.end()) impl_->queue.erase(q);
    impl_->cv.wait(lock, [&] { return !impl_->busy_with(p) || impl_->stop; });
    if (Decoded* c = impl_->cached(p)) d = *c, found = true;
  }
  if (!found) {
    d = decode_sheet(root_, p);
    std::lock_guard lock(impl_->mutex);
    if (!impl_->cached(p)) impl_->keep(p, d);
  }
  SpriteList out;
  if (d.missing) {
    std::lock_guard lock(impl_->mutex);
    if (std::find(impl_->warned.begin(), impl_->warned.end(), p) == impl_->warned.end()) {
      impl_->warned.push_back(p);
      warn("no sprites under \"" + p + "\"");
    }
    return out;
  }
  if (sheet && !d.sliced) {
    std::lock_guard lock(impl_->mutex);
    if (std::find(impl_->warned.begin(), impl_->warned.end(), p) == impl_->warned.end()) {
      impl_->warned.push_back(p);
      warn("the sheet \"" + p + "\" has no slicing file " + p +
           ".json: its pictures are left blank");
    }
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
      clip = audio_.load(f, p);
    }
    break;
  }
  if (!clip) warn("no sound clip \"" + p + "\"");
  impl_->clips[p] = clip;
  return clip;
}

}  // namespace engine
