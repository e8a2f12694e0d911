// assetgen: builds the game's data folder from assets/ and the catalogue.
//
//   assetgen --assets DIR --catalogue DIR --categories FILE --out DIR --contact DIR
//            --font-regular TTF --font-bold TTF [--font TTF]... [--ofl FILE] [--stamp FILE]
//            [--jobs N] [--sheet-effort 0-9] [--category PIC]
//            [--pack-out DIR [--pack-marks DIR] [--pack-pictures DIR] [--pack-notice FILE]...
//             [--pack-name TEXT] [--pack-version TEXT]]
//
// Writes the logo sheets of every category, the two icon sheets, the button icons, the app icon,
// the studio logo, the sounds, the fonts and the notices, plus review sheets of every logo in
// --contact. With --category, only that category's logo sheets and review sheet, for a quick
// look at a change. The same inputs always give the same bytes. Sheets are lossless WebP;
// --sheet-effort trades the time to write them (0 quickest) against their size (9, the
// default, smallest).
//
// The game's own sheets show clue cards and emblems only. With --pack-out it also writes a
// picture pack there (pack.json, sheets, thumbnails, NOTICE): the brand marks of --pack-marks
// and the ready pictures of --pack-pictures (<Pic>/<level>.png or .svg, the answer, and
// <level>-question.png or .svg), a ready picture winning over a mark. The cards then keep apart
// from the pack's pictures too, and the review sheets show what a player with the pack sees.

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <semaphore>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cards.h"
#include "catalogue.h"
#include "emblem.h"
#include "facts.h"
#include "icons.h"
#include "image.h"
#include "logos.h"
#include "marks.h"
#include "phash.h"
#include "sound.h"
#include "text.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Section: options

struct Options {
  std::string assets, catalogue, categories, facts, out, contact, font_regular, font_bold, ofl,
      stamp, category;
  std::vector<std::string> fonts;
  int jobs = 0;
  int sheet_effort = 9;
  std::string pack_out, pack_marks, pack_pictures, pack_name = "Brand logos", pack_version;
  std::vector<std::string> pack_notices;
};

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(
      stderr,
      "assetgen: %s\nusage: assetgen --assets DIR --catalogue DIR --categories FILE --out "
      "DIR --contact DIR --font-regular TTF --font-bold TTF [--font TTF]... [--ofl FILE] [--stamp "
      "FILE] [--jobs N] [--sheet-effort 0-9] [--category PIC] [--facts DIR] [--pack-out DIR "
      "[--pack-marks DIR] "
      "[--pack-pictures DIR] [--pack-notice FILE]... [--pack-name TEXT] [--pack-version TEXT]]\n",
      why.c_str());
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  std::map<std::string, std::string*> single = {
      {"--assets", &o.assets},         {"--catalogue", &o.catalogue},
      {"--categories", &o.categories}, {"--out", &o.out},
      {"--contact", &o.contact},       {"--font-regular", &o.font_regular},
      {"--font-bold", &o.font_bold},   {"--ofl", &o.ofl},
      {"--stamp", &o.stamp},           {"--category", &o.category},
      {"--facts", &o.facts},           {"--pack-out", &o.pack_out},
      {"--pack-marks", &o.pack_marks}, {"--pack-pictures", &o.pack_pictures},
      {"--pack-name", &o.pack_name},   {"--pack-version", &o.pack_version},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) usage("missing value after " + a);
    const std::string v = argv[++i];
    if (auto it = single.find(a); it != single.end()) {
      *it->second = v;
    } else if (a == "--font") {
      o.fonts.push_back(v);
    } else if (a == "--pack-notice") {
      o.pack_notices.push_back(v);
    } else if (a == "--jobs") {
      o.jobs = std::atoi(v.c_str());
    } else if (a == "--sheet-effort") {
      if (v.size() != 1 || v[0] < '0' || v[0] > '9') usage("--sheet-effort needs 0 to 9");
      o.sheet_effort = v[0] - '0';
    } else {
      usage("unknown option " + a);
    }
  }
  for (auto [name, value] : single) {
    if (value->empty() && name != "--ofl" && name != "--stamp" && name != "--category" &&
        name != "--facts" && !name.starts_with("--pack-")) {
      usage(name + " is required");
    }
  }
  return o;
}

// Section: running jobs on a few threads

class Jobs {
 public:
  void add(std::string what, std::function<void()> job) {
    jobs_.push_back({std::move(what), std::move(job)});
  }
  // Runs every job; returns the failures ("what: message"), in job order.
  std::vector<std::string> run(int threads) {
    std::vector<std::string> errors(jobs_.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
      for (std::size_t i = next++; i < jobs_.size(); i = next++) {
        try {
          jobs_[i].second();
        } catch (const std::exception& e) {
          errors[i] = jobs_[i].first + ": " + e.what();
        }
      }
    };
    std::vector<std::thread> pool;
    const int n = std::max(1, std::min<int>(threads, int(jobs_.size())));
    for (int t = 1; t < n; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    jobs_.clear();
    std::vector<std::string> failed;
    for (auto& e : errors) {
      if (!e.empty()) failed.push_back(std::move(e));
    }
    return failed;
  }

 private:
  std::vector<std::pair<std::string, std::function<void()>>> jobs_;
};

// Section: small file helpers

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The SIL Open Font License text from a Debian copyright file ("License: OFL-1.1" paragraph).
std::string ofl_text(const std::string& copyright) {
  const std::string head = "\nLicense: OFL-1.1\n";
  std::size_t at = 0;
  // The licence body is the paragraph whose first line is the header and that continues with
  // indented lines (the earlier headers only name the licence).
  while ((at = copyright.find(head, at)) != std::string::npos) {
    const std::size_t body = at + head.size();
    if (body < copyright.size() && copyright[body] == ' ') break;
    at = body;
  }
  if (at == std::string::npos) throw std::runtime_error("no OFL-1.1 text in the copyright file");
  std::string out;
  std::istringstream lines(copyright.substr(at + head.size()));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != ' ') break;  // the paragraph ends at a blank or a new field
    line.erase(0, 1);
    out += (line == "." ? std::string() : line) + "\n";
  }
  return out;
}

// Everything but the logo sheets: icon sheets, button icons, app icon, studio logo, sounds,
// fonts and notices.
void add_other_jobs(Jobs& jobs, const Options& opt, const Fonts& fonts,
                    std::vector<std::string>& warnings) {
  const std::string out = opt.out + "/";
  jobs.add("LogoGmsIcons", [&opt, out] {
    // One tile per category row, in row order, with the glyph and colour its row names.
    std::vector<Image> tiles;
    std::vector<std::string> names;
    for (const Category& c : categories()) {
      const std::string glyph = opt.assets + "/icons/categories/" + c.icon;
      if (!fs::is_regular_file(glyph))
        throw std::runtime_error("the icon " + c.icon + " of " + c.pic + " is missing");
      tiles.push_back(icon_tile(glyph, parse_hex(c.colour), kCell));
      names.push_back(c.pic);
    }
    std::vector<const Image*> ptrs;
    for (const Image& t : tiles) ptrs.push_back(&t);
    write_sheet(out + "LogoGmsIcons", ptrs, names, 4, kCell);
  });
  std::vector<OtherGame> games = read_other_games(opt.catalogue, warnings);
  jobs.add("OtherGamesIcons", [&opt, out, games] {
    // One tile per row of the other-games table; a row the file lacks gets a generic one.
    std::vector<std::string> used;
    std::vector<Image> tiles;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::size_t(game::kFamilyRows); ++i) {
      const OtherGame game = i < games.size() ? games[i] : OtherGame{};
      const Rgba colour = game.colour.empty() ? parse_hex("#868E96") : parse_hex(game.colour);
      tiles.push_back(
          icon_tile(game_glyph(opt.assets + "/icons/games", game.title, used), colour, kCell));
      names.push_back(game.title.empty() ? "game " + std::to_string(i + 1) : game.title);
    }
    std::vector<const Image*> ptrs;
    for (const Image& t : tiles) ptrs.push_back(&t);
    write_sheet(out + "OtherGamesIcons", ptrs, names, 4, kCell);
  });

  // Button icons: every SVG directly in assets/icons but the app icon, white on transparent.
  for (const std::string& f : svg_files(opt.assets + "/icons")) {
    const std::string stem = fs::path(f).stem().string();
    if (stem == "app_icon") continue;
    jobs.add("icon " + stem, [f, stem, out] {
      save_webp(fitted(load_picture(f, 128, 128), 128, 128), out + "Icons/" + stem + ".webp", 9);
    });
  }
  jobs.add("app icon", [&opt, out] {
    const std::string src = opt.assets + "/icons/app_icon.svg";
    // Each size is rendered from the drawing itself so that small sizes stay sharp.
    save_png(load_picture(src, 512, 512), out + "icons/logoquiz.png");
    for (int size : {256, 128, 64, 48})
      save_png(load_picture(src, size, size),
               out + "icons/logoquiz-" + std::to_string(size) + ".png");
    // The menu's and the game info's emblem: lossless WebP, which the game decodes in half a
    // PNG's time.
    save_webp(load_picture(src, 256, 256), out + "Icons/emblem.webp", 9);
  });
  jobs.add("studio logo", [&opt, &fonts, out] {
    save_webp(studio_logo(opt.assets + "/splash/studio_emblem.svg", fonts),
              out + "Splash/studio_logo.webp", 9);
  });

  // Sounds.
  const std::vector<std::pair<std::string, Sound (*)()>> sounds = {
      {"Tk_Wimbler_Bkgnd_Music", music_loop},       {"Tk_Wimbler_TapSound", tap_sound},
      {"TkWimbler_TreeGrowSound", tree_grow_sound}, {"TkWimbler_FailSound", fail_sound},
      {"TkWimbler_CmpltdSound", completed_sound},   {"Tk_Wimbler_ShootSound", shoot_sound},
  };
  for (const auto& [name, make] : sounds) {
    jobs.add("sound " + name, [out, name = name, make = make] {
      write_wav(make(), out + "Sounds/" + name + ".wav");
    });
  }

  // Fonts and their licence.
  jobs.add("fonts", [&opt, out] {
    for (const std::string& f : opt.fonts) {
      fs::copy_file(f, out + "fonts/" + fs::path(f).filename().string(),
                    fs::copy_options::overwrite_existing);
    }
    if (!opt.ofl.empty()) write_text(out + "fonts/LICENSE-OFL.txt", ofl_text(read_text(opt.ofl)));
  });

  // The notices: where every source comes from and under which licence.
  jobs.add("notice", [&opt, out] {
    std::string text = read_text(opt.assets + "/NOTICE");
    if (fs::exists(opt.assets + "/cards/NOTICE"))
      text += "\n\n" + read_text(opt.assets + "/cards/NOTICE");
    write_text(out + "NOTICE", text);
  });
}

// Section: the logo sheets of a category

// The cards' work of every category on a few threads, by key (level, step, category): the
// earliest levels' first, so that a large category has the threads to itself once the others
// are done, and within a level the earliest try first. Tries made ahead for later levels take
// what threads the level being chosen leaves.
class CardJobs {
 public:
  struct Key {
    std::size_t level;
    int step;
    int category;
    auto operator<=>(const Key&) const = default;
  };

  explicit CardJobs(int threads) {
    for (int t = 0; t < threads; ++t) pool_.emplace_back([this] { work(); });
  }
  ~CardJobs() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : pool_) t.join();
  }
  CardJobs(const CardJobs&) = delete;
  CardJobs& operator=(const CardJobs&) = delete;

  int threads() const { return int(pool_.size()); }
  // The job must not throw.
  void add(Key key, std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      queue_.emplace(key, std::move(job));
    }
    wake_.notify_one();
  }
  // Drops the jobs of a category that have not started, and waits for those that have.
  void finish(int category) {
    std::unique_lock lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end();)
      it = it->first.category == category ? queue_.erase(it) : std::next(it);
    idle_.wait(lock, [&] { return running_[category] == 0; });
  }
  // Drops the jobs of a category's level that have not started.
  void drop(std::size_t level, int category) {
    std::lock_guard lock(mutex_);
    const auto end = queue_.lower_bound({level + 1, 0, 0});
    for (auto it = queue_.lower_bound({level, 0, 0}); it != end;)
      it = it->first.category == category ? queue_.erase(it) : std::next(it);
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      int category = 0;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        category = queue_.begin()->first.category;
        job = std::move(queue_.begin()->second);
        queue_.erase(queue_.begin());
        ++running_[category];
      }
      job();
      std::lock_guard lock(mutex_);
      if (--running_[category] == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<Key, std::function<void()>> queue_;
  std::map<int, int> running_;  // jobs started, by category
  bool stop_ = false;
  std::vector<std::thread> pool_;
};

struct CategoryWork {
  const Category* category;
  std::vector<Level> levels;
  std::vector<Emblem> emblems;
  std::vector<std::optional<BrandFacts>> facts;
  std::vector<ContactEntry> contact;
  std::vector<std::string> warnings;
  nlohmann::json report;  // what every question picture shows, for the checks
  std::vector<std::optional<LogoPictures>> pictures;  // until its sheet is written
  // The pack's pictures of the levels it covers, until their sheet is written, and whether it
  // covers each level.
  std::vector<std::optional<LogoPictures>> pack_pictures;
  std::vector<bool> in_pack;
};

// How many layouts a card tries before it settles for the one most apart from the others, and
// how far apart it looks for: a margin above what counts as alike. Past kLayoutTries a card
// takes the first layout that is apart at all (looked for after every kTriesAtOnce tries), and
// past kMostTries the furthest, so that a card costs the same however many cards came before it.
constexpr int kLayoutTries = 24;  // then one that is apart enough will do, up to kMostTries
constexpr int kMostTries = 128;
constexpr int kTriesAtOnce = 8;
// How many card levels after the one being chosen have their first tries made ahead.
constexpr std::size_t kLevelsAhead = 16;
// Sheets of a category written side by side while its next sheet fills, and of all categories
// (their pictures are held until they are written).
constexpr std::size_t kSheetsWriting = 2;
std::counting_semaphore<64> g_sheets_waiting(6);
// A review sheet shows this many sheets' levels; a larger category has more pages, the first
// <Pic>.png, then <Pic>-2.png and on.
constexpr int kContactPageSheets = 5;

std::string contact_page(const std::string& dir, const std::string& pic, int page) {
  return dir + "/" + pic + (page == 1 ? "" : "-" + std::to_string(page)) + ".png";
}
std::string contact_title(const std::string& pic, int page) {
  return page == 1 ? pic : pic + ", page " + std::to_string(page);
}
constexpr int kLayoutTarget = kMinHashDistance + 4;
static_assert(kLayoutTarget <= NearestHashes::kCap);

// What the tries of a card level have made: the level's question picture without a card, which
// each try draws its card on, and each try's hash.
struct LevelTries {
  std::mutex plain_mutex;
  std::shared_ptr<const Image> plain;
  bool chosen = false;  // its layout is chosen: tries still queued are not needed
  int queued = 0;       // tries 0 to queued - 1 are queued or made
  std::array<std::optional<std::uint64_t>, kMostTries> hash;
  std::array<std::exception_ptr, kMostTries> error;
};
// Steps through the layouts in an order that changes every part of a layout at once, and meets
// each of them once.
constexpr int kLayoutStride = 97;
static_assert(std::gcd(kLayoutStride, kCardLayouts) == 1 && kMostTries <= kCardLayouts);

// A sheet of pictures, and its thumbnails at the level grid's size beside it.
void write_sheet_with_thumbnails(const std::string& base, const std::vector<const Image*>& pictures,
                                 const std::vector<std::string>& names) {
  write_sheet(base, pictures, names, kSheetColumns, kCell);
  std::vector<Image> small;
  for (const Image* p : pictures)
    small.push_back(resized(*p, game::kThumbnailCell, game::kThumbnailCell));
  std::vector<const Image*> ptrs;
  for (const Image& t : small) ptrs.push_back(&t);
  write_sheet(base + std::string(game::kThumbnailSuffix), ptrs, names, kSheetColumns,
              game::kThumbnailCell);
}

// The pack's sheet of a category's levels on the game's sheet `sheet`: the levels it covers in
// level order ("CarsQuestion1", "CarsAnswer1").
std::string pack_sheet_name(const Category& c, bool question, int sheet) {
  return c.pic + (question ? "Question" : "Answer") + std::to_string(sheet);
}

// One sheet of a category's pictures, its thumbnails, and their slicing files, and the pack's
// sheets of the same levels. The pictures are let go once written.
void write_category_sheet(CategoryWork& w, int sheet, const std::string& out,
                          const std::string& pack_out) {
  const Category& c = *w.category;
  const std::size_t first = std::size_t(sheet - 1) * kPicturesPerSheet;
  const std::size_t last = std::min(w.pictures.size(), first + kPicturesPerSheet);
  std::vector<const Image*> q, a;
  // Frames are named by level number: the slicing files ship beside the pictures and must not
  // give the answers away.
  std::vector<std::string> names;
  for (std::size_t i = first; i < last; ++i) {
    q.push_back(&w.pictures[i]->question);
    a.push_back(&w.pictures[i]->answer);
    names.push_back("level " + std::to_string(w.levels[i].number));
  }
  const std::string s = std::to_string(sheet);
  write_sheet_with_thumbnails(out + c.pic + "LogoQstn" + s, q, names);
  write_sheet_with_thumbnails(out + c.pic + "LogoAns" + s, a, names);
  for (std::size_t i = first; i < last; ++i) w.pictures[i].reset();

  std::vector<const Image*> pq, pa;
  std::vector<std::string> pack_names;
  for (std::size_t i = first; i < last; ++i) {
    if (!w.pack_pictures[i]) continue;
    pq.push_back(&w.pack_pictures[i]->question);
    pa.push_back(&w.pack_pictures[i]->answer);
    pack_names.push_back("level " + std::to_string(w.levels[i].number));
  }
  if (!pack_out.empty() && !pq.empty()) {
    write_sheet_with_thumbnails(pack_out + pack_sheet_name(c, true, sheet), pq, pack_names);
    write_sheet_with_thumbnails(pack_out + pack_sheet_name(c, false, sheet), pa, pack_names);
  }
  for (std::size_t i = first; i < last; ++i) w.pack_pictures[i].reset();
}

// Every picture of a category, and its review entries and report. The pack's marks and ready
// pictures, and the game's emblems, come first; then each card, in level order, takes the first
// layout whose question picture is at least kLayoutTarget from every picture made so far, the
// pack's included, or the one that comes furthest.
void make_category(CategoryWork& w, int order, CardJobs& card_jobs, const LogoSources& sources,
                   const LogoSources* pack, const CardArt& card_art, const std::string& out,
                   const std::string& pack_out, const std::string& contact) {
  const Category& c = *w.category;
  const std::string base = fs::path(c.file).stem().string();
  const std::size_t n = w.levels.size();
  auto& pics = w.pictures;
  auto& pack_pics = w.pack_pictures;
  pics.assign(n, std::nullopt);
  pack_pics.assign(n, std::nullopt);
  w.in_pack.assign(n, false);
  // The question pictures made so far, the pack's apart (a card may look like its own level's
  // pack picture, which it never shows beside).
  NearestHashes placed, pack_placed;
  std::vector<std::optional<Card>> cards(n);
  std::vector<bool> card_level(n);
  for (std::size_t i = 0; pack && i < n; ++i) {
    const Level& l = w.levels[i];
    if (l.name.empty() || !has_fixed_picture(*pack, c, l)) continue;
    pack_pics[i] = make_logo(*pack, c, l, w.emblems[i]);
    pack_placed.add(picture_hash(pack_pics[i]->question), i);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Level& l = w.levels[i];
    card_level[i] = w.facts[i] && !l.name.empty();
    if (card_level[i]) continue;
    pics[i] = make_logo(sources, c, l, w.emblems[i]);
    placed.add(picture_hash(pics[i]->question), i);
  }
  // Every card level's tries, made on the card threads: the choice of a layout waits for the
  // try it looks at, while the threads make the next tries and the first ones of the levels
  // after it. A level's card picture is made there too once its layout is chosen.
  std::vector<std::size_t> card_levels;
  for (std::size_t i = 0; i < n; ++i)
    if (card_level[i]) card_levels.push_back(i);
  std::vector<LevelTries> tries(n);
  std::vector<std::vector<std::string>> missing(n);
  std::vector<std::string> too_near(n);
  std::vector<std::future<void>> card_made(n);
  std::mutex made_mutex;
  std::condition_variable made;
  const auto card_in = [&](std::size_t i, int k) {
    const Level& l = w.levels[i];
    const int start = int(name_hash(l.name) % kCardLayouts);
    return make_card(l.name, *w.facts[i], base, start + k * kLayoutStride, card_art, sources.fonts);
  };
  // Whatever way this ends, no job of the category runs on after it.
  struct Finish {
    CardJobs& jobs;
    int category;
    ~Finish() { jobs.finish(category); }
  } finish{card_jobs, order};
  // Tries up to `to` - 1 of level i, as far as they are not queued yet.
  const auto queue_tries = [&](std::size_t i, int to) {
    to = std::min(to, kMostTries);
    LevelTries& t = tries[i];
    for (; t.queued < to; ++t.queued) {
      card_jobs.add({i, t.queued, order}, [&, i, k = t.queued] {
        std::uint64_t h = 0;
        std::exception_ptr error;
        try {
          std::shared_ptr<const Image> plain;
          {
            std::lock_guard lock(tries[i].plain_mutex);
            if (tries[i].chosen) return;
            if (!tries[i].plain)
              tries[i].plain = std::make_shared<const Image>(
                  make_logo(sources, c, w.levels[i], w.emblems[i], nullptr).question);
            plain = tries[i].plain;
          }
          h = hash_with_art(*plain, card_in(i, k).art);
        } catch (...) {
          error = std::current_exception();
        }
        std::lock_guard lock(made_mutex);
        if (error) {
          tries[i].error[std::size_t(k)] = error;
        } else {
          tries[i].hash[std::size_t(k)] = h;
        }
        made.notify_all();
      });
    }
  };
  // The first tries of the levels after the one being chosen, as many as the last levels took.
  int recent_tries = 1;
  const auto look_ahead = [&](std::size_t from) {
    const int each = std::clamp(recent_tries, 1, kMostTries);
    int budget = 2 * card_jobs.threads();
    for (std::size_t j = from; j < card_levels.size() && j < from + kLevelsAhead && budget > 0;
         ++j, budget -= each)
      queue_tries(card_levels[j], each);
  };
  const auto place_card = [&](std::size_t ci) {
    const std::size_t i = card_levels[ci];
    const Level& l = w.levels[i];
    int best_k = 0, best_distance = -1;
    std::uint64_t best_hash = 0;
    // The first layout that comes far enough, else the furthest (the first of equals). Past
    // kLayoutTries, a layout apart at all will do, looked for after each kTriesAtOnce tries.
    int k = 0;
    for (; k < kMostTries && best_distance < kLayoutTarget; ++k) {
      if (k >= kLayoutTries && (k - 1) % kTriesAtOnce == 0 && best_distance >= kMinHashDistance)
        break;
      queue_tries(i, k == 0 ? 1 : k + std::max(kTriesAtOnce, std::min(k, card_jobs.threads())));
      look_ahead(ci + 1);
      std::uint64_t h = 0;
      {
        std::unique_lock lock(made_mutex);
        const std::size_t at = std::size_t(k);
        made.wait(lock, [&] { return tries[i].hash[at] || tries[i].error[at]; });
        if (tries[i].error[at]) std::rethrow_exception(tries[i].error[at]);
        h = *tries[i].hash[std::size_t(k)];
      }
      const int d = std::min(placed.nearest(h), pack_placed.nearest(h, i));
      if (d > best_distance) best_k = k, best_distance = d, best_hash = h;
    }
    card_jobs.drop(i, order);
    recent_tries = (recent_tries * 3 + k + 3) / 4;
    {
      std::lock_guard lock(tries[i].plain_mutex);
      tries[i].chosen = true;
      tries[i].plain.reset();
    }
    placed.add(best_hash, i);
    auto done = std::make_shared<std::promise<void>>();
    card_made[i] = done->get_future();
    card_jobs.add({i, kMostTries, order}, [&, i, best_k, done] {
      try {
        Card card = card_in(i, best_k);
        pics[i] = make_logo(sources, c, w.levels[i], w.emblems[i], &card);
        missing[i] = card.missing;
        cards[i].emplace(std::move(card));
        done->set_value();
      } catch (...) {
        done->set_exception(std::current_exception());
      }
    });
    if (best_distance < kMinHashDistance)
      too_near[i] = c.pic + " level " + std::to_string(l.number) +
                    ": no card layout is far enough from the others (" +
                    std::to_string(best_distance) + " bits)";
  };

  // Once every level of a sheet is made: its review entries, and the sheet written on a thread
  // of its own while the next fills. A few sheets wait at most, so that the memory held is a few
  // sheets' however large the category.
  std::vector<nlohmann::json> entries(n);
  std::deque<std::future<void>> writing;
  const auto finish_sheet = [&](int sheet) {
    const std::size_t from = std::size_t(sheet - 1) * kPicturesPerSheet;
    const std::size_t to = std::min(n, from + kPicturesPerSheet);
    for (std::size_t i = from; i < to; ++i) {
      if (!card_made[i].valid()) continue;
      card_made[i].get();
      for (const std::string& m : missing[i])
        w.warnings.push_back(c.pic + " level " + std::to_string(w.levels[i].number) + ": " + m);
      if (!too_near[i].empty()) w.warnings.push_back(too_near[i]);
    }
    for (std::size_t i = from; i < to; ++i) {
      const Level& l = w.levels[i];
      // A maker's answer picture alone goes into the pack with the game's question picture,
      // which never shows the name.
      if (pack && !pack_pics[i] && !l.name.empty() &&
          !override_file(pack->overrides_dir, c.pic, l.number, false).empty())
        pack_pics[i] = make_logo(*pack, c, l, w.emblems[i], cards[i] ? &*cards[i] : nullptr);
      // The review sheet shows what a player with the pack sees; the report says both.
      const LogoPictures& shown = pack_pics[i] ? *pack_pics[i] : *pics[i];
      w.contact[i] = {l.number, l.name, (pack_pics[i] ? "pack " : "") + shown.source,
                      contact_thumbnail(shown.question), contact_thumbnail(shown.answer)};
      nlohmann::json entry = {{"level", l.number},
                              {"name", l.name},
                              {"source", pics[i]->source},
                              {"question_text", pics[i]->question_text}};
      if (pack_pics[i]) {
        entry["pack_source"] = pack_pics[i]->source;
        entry["pack_question_text"] = pack_pics[i]->question_text;
      }
      entries[i] = std::move(entry);
      w.in_pack[i] = pack_pics[i].has_value();
      cards[i].reset();
    }
    g_sheets_waiting.acquire();
    writing.push_back(std::async(std::launch::async, [&w, sheet, &out, &pack_out] {
      struct Release {
        ~Release() { g_sheets_waiting.release(); }
      } release;
      write_category_sheet(w, sheet, out, pack_out);
    }));
    // The review sheet a page of kContactPageSheets sheets at a time, its small copies let go.
    const int page = (sheet - 1) / kContactPageSheets + 1;
    if (sheet % kContactPageSheets == 0 || to == n) {
      const std::size_t page_from = std::size_t(page - 1) * kContactPageSheets * kPicturesPerSheet;
      std::vector<ContactEntry> shown(std::make_move_iterator(w.contact.begin() + page_from),
                                      std::make_move_iterator(w.contact.begin() + to));
      for (std::size_t i = page_from; i < to; ++i) w.contact[i] = {};
      write_contact_sheet(contact_page(contact, c.pic, page), contact_title(c.pic, page), shown,
                          sources.fonts);
    }
    while (writing.size() > kSheetsWriting) {
      writing.front().get();
      writing.pop_front();
    }
  };

  for (std::size_t i = 0, ci = 0; i < n; ++i) {
    if (card_level[i]) place_card(ci++);
    if ((i + 1) % kPicturesPerSheet == 0 || i + 1 == n)
      finish_sheet(int(i) / kPicturesPerSheet + 1);
  }
  while (!writing.empty()) {
    writing.front().get();
    writing.pop_front();
  }
  w.report = nlohmann::json::array();
  for (nlohmann::json& e : entries) w.report.push_back(std::move(e));
}

// The pack's description, every level it covers with its pictures' sheets and frames, in
// category and level order, and its notice: the notices given, then the marks' own.
void write_pack(const Options& opt, const std::vector<CategoryWork>& work) {
  nlohmann::json levels = nlohmann::json::array();
  for (const CategoryWork& w : work) {
    int frame = 0, sheet = 0;
    for (std::size_t i = 0; i < w.levels.size(); ++i) {
      const int s = int(i) / kPicturesPerSheet + 1;
      if (s != sheet) sheet = s, frame = 0;
      if (!w.in_pack[i]) continue;
      const Category& c = *w.category;
      levels.push_back(
          {{"category", c.pic},
           {"level", w.levels[i].number},
           {"question", {{"sheet", pack_sheet_name(c, true, sheet)}, {"frame", frame}}},
           {"answer", {{"sheet", pack_sheet_name(c, false, sheet)}, {"frame", frame}}},
           {"name_check", game::NameCheck(w.levels[i].name)}});
      ++frame;
    }
  }
  const nlohmann::json pack = {
      {"name", opt.pack_name},
      {"version", opt.pack_version},
      {"notice",
       "The brands' marks and logos are trademarks of their owners, shown only to name the "
       "brands in a quiz about them; NOTICE lists every picture's source and licence."},
      {"levels", levels}};
  write_text(opt.pack_out + "/pack.json", pack.dump(1) + "\n");
  std::string notice;
  std::vector<std::string> files = opt.pack_notices;
  for (const char* f : {"/NOTICE", "/NOTICE-iconify"})
    if (!opt.pack_marks.empty() && fs::exists(opt.pack_marks + f))
      files.push_back(opt.pack_marks + f);
  for (const std::string& f : files) notice += (notice.empty() ? "" : "\n\n") + read_text(f);
  write_text(opt.pack_out + "/NOTICE", notice);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures get mappings of their own, given back when freed, and the many threads that make
  // the cards share a few heaps: otherwise each thread's heap keeps what it once held.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_ARENA_MAX, 4);
#endif
  const Options opt = parse(argc, argv);
  set_sheet_effort(opt.sheet_effort);
  if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "assetgen: cannot start SDL_image: %s\n", IMG_GetError());
    return 1;
  }
  if (std::string error; !load_categories(opt.categories, error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  const int threads =
      opt.jobs > 0 ? opt.jobs : std::max(1, int(std::thread::hardware_concurrency()));
  fs::create_directories(opt.out);
  for (const char* sub : {"Icons", "Splash", "icons", "Sounds", "fonts"}) {
    if (opt.category.empty()) fs::create_directories(fs::path(opt.out) / sub);
  }
  fs::create_directories(opt.contact);

  std::unique_ptr<Fonts> fonts;
  try {
    fonts = std::make_unique<Fonts>(opt.font_regular, opt.font_bold);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }

  std::vector<std::string> warnings;
  // The brand marks, for the pack alone.
  const bool with_pack = !opt.pack_out.empty();
  Marks marks;
  for (const char* set : {"simple-icons", "iconify"}) {
    if (!with_pack || opt.pack_marks.empty()) break;
    const std::string dir = opt.pack_marks + "/", name(set);
    std::string w;
    marks.load(dir + name + "-subset.json",
               dir + (name == "iconify" ? "iconify-matches.json" : "matches.json"), w);
    if (!w.empty()) warnings.push_back(w);
  }
  if (with_pack) {
    std::error_code ec;
    fs::remove_all(opt.pack_out, ec);  // a level the pack no longer covers leaves no sheet
    fs::create_directories(opt.pack_out);
  }
  CardArt card_art;
  {
    std::string w;
    card_art.load(opt.assets + "/cards", w);
    if (!w.empty()) warnings.push_back(w);
  }
  const std::string facts_dir =
      opt.facts.empty() ? (fs::path(opt.catalogue).parent_path() / "facts").string() : opt.facts;
  // The game's own pictures are cards and emblems; the pack's are the marks and ready pictures.
  const Marks no_marks;
  const LogoSources sources{*fonts, no_marks, ""};
  const LogoSources pack_sources{*fonts, marks, opt.pack_pictures};
  const std::string out = opt.out + "/";
  Jobs jobs;

  // Logo sheets: one job per category, which picks every card's layout in level order, writes
  // each sheet as it fills and keeps small copies of its pictures for review.
  std::vector<CategoryWork> work;
  const bool everything = opt.category.empty();
  for (const Category& c : categories()) {
    if (!everything && c.pic != opt.category) continue;
    CategoryWork w{&c, read_levels(opt.catalogue, c, warnings), {}, {}, {}, {}, {}, {}, {}, {}};
    const std::string base = fs::path(c.file).stem().string();
    w.facts = read_facts(facts_dir, c, w.levels, card_art.vocabulary(base), warnings);
    // Emblems in level order, each kept apart from its neighbour's shape and colours.
    std::string prev_family;
    int prev_palette = -1;
    EmblemLooks taken;
    for (std::size_t i = 0; i < w.levels.size(); ++i) {
      const Level& l = w.levels[i];
      if ((l.number - 1) % kPicturesPerSheet == 0) taken.clear();
      w.emblems.push_back(make_emblem(l.name, c.row, prev_family, prev_palette, taken));
      // A level shows its emblem unless it has a card.
      if (!l.name.empty() && !w.facts[i]) {
        prev_family = w.emblems.back().family;
        prev_palette = w.emblems.back().palette;
        taken.insert({prev_family, prev_palette});
      }
    }
    w.contact.resize(w.levels.size());
    work.push_back(std::move(w));
  }
  if (work.empty()) usage("no category has the picture name " + opt.category);
  const LogoSources* pack = with_pack ? &pack_sources : nullptr;
  const std::string pack_out = with_pack ? opt.pack_out + "/" : "";
  CardJobs card_jobs(threads);
  for (CategoryWork& w : work) {
    jobs.add(w.category->pic, [&, order = int(&w - work.data())] {
      make_category(w, order, card_jobs, sources, pack, card_art, out, pack_out, opt.contact);
    });
  }

  // Icon sheets.
  if (everything) add_other_jobs(jobs, opt, *fonts, warnings);

  std::vector<std::string> errors = jobs.run(threads);

  // What every question picture shows, for the checks: where it comes from, the text on it (the
  // sheets and review sheets are written as they fill).
  if (errors.empty()) {
    for (const CategoryWork& w : work) {
      jobs.add("contact " + w.category->pic, [&w, &opt] {
        write_text(opt.contact + "/" + w.category->pic + ".json", w.report.dump(1) + "\n");
      });
    }
    if (with_pack) jobs.add("pack", [&opt, &work] { write_pack(opt, work); });
    errors = jobs.run(threads);
  }

  for (const CategoryWork& w : work) {
    warnings.insert(warnings.end(), w.warnings.begin(), w.warnings.end());
  }
  for (const std::string& w : warnings) std::fprintf(stderr, "assetgen: warning: %s\n", w.c_str());
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "assetgen: error: %s\n", e.c_str());
    return 1;
  }

  // A one-line summary: where the game's pictures came from, and the pack's.
  std::map<std::string, int> kinds;
  int levels = 0;
  for (const CategoryWork& w : work) {
    for (const auto& entry : w.report) {
      ++levels;
      const std::string src = entry["source"];
      ++kinds[src.substr(0, src.find(':'))];
    }
  }
  std::string summary;
  for (const auto& [k, n] : kinds) summary += " " + std::to_string(n) + " " + k;
  std::printf("assetgen: %d levels:%s\n", levels, summary.c_str());
  if (with_pack) {
    std::map<std::string, int> pack_kinds;
    int covered = 0;
    for (const CategoryWork& w : work)
      for (const auto& entry : w.report)
        if (entry.contains("pack_source")) {
          ++covered;
          const std::string src = entry["pack_source"];
          ++pack_kinds[src.substr(0, src.find(':'))];
        }
    std::string pack_summary;
    for (const auto& [k, n] : pack_kinds) pack_summary += " " + std::to_string(n) + " " + k;
    std::printf("assetgen: the pack covers %d levels:%s\n", covered, pack_summary.c_str());
  }
  if (!opt.stamp.empty()) write_text(opt.stamp, "done\n");
  IMG_Quit();
  return 0;
}
