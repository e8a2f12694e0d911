// Picture packs: reading and checking pack.json and its sheets, and the level pictures of a
// sheet with the packs' pictures in place of the built-in ones.
#include "scenes/common/packs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "catalogue/category_table.h"
#include "catalogue/constants.h"
#include "engine/media.h"
#include "engine/services.h"

namespace fs = std::filesystem;

namespace game {

namespace {

// [SECTION] Checking a pack's sheets

// A sheet's name: a plain file name in the pack's folder, never a path out of it.
bool SheetNameOk(const std::string& name) {
  // A leading dot is refused, which rules out ".", ".." and hidden files, and the character test
  // below lets no slash or backslash through, so folder + "/" + name stays in the pack's folder.
  // The name carries no extension; ".json" or the thumbnail suffix is added later.
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

// A pack's text file, within the engine's limit for its kind: a slicing file, or a pack's
// list as large as a layout may be. Empty, with the reason in *why, when it cannot be read.
std::string ReadText(const std::string& file, bool* ok, std::string* why) {
  // The kind is told from the ending of the path alone, so callers must pass a pack's list as
  // folder + "/pack.json".
  const std::size_t limit =
      file.ends_with("/pack.json") ? engine::kMaxLayoutFileBytes : engine::kMaxSlicingFileBytes;
  std::optional<std::string> text = engine::read_file(file, limit, why);
  *ok = text.has_value();
  // An empty file and a failed read both come back as an empty string; only *ok tells them apart.
  return text ? std::move(*text) : std::string();
}

// The frames of one sheet of a pack, from its slicing file, after its picture's size is
// checked from the file's header; a fault in *why and no frames.
std::vector<engine::SheetFrame> SheetFrames(const std::string& base, std::string* why) {
  int w = 0, h = 0;
  const std::string picture = engine::sheet_picture_file(base);
  if (!engine::sheet_size(base, &w, &h)) {
    *why = "its picture " + fs::path(picture).filename().string() + " is missing or unreadable";
    return {};
  }
  // The limit itself is allowed: 4096 x 4096 passes, 4097 x 10 does not.
  if (w > kPackSheetSide || h > kPackSheetSide) {
    *why = "its picture is " + std::to_string(w) + " x " + std::to_string(h) + ", more than " +
           std::to_string(kPackSheetSide) + " x " + std::to_string(kPackSheetSide);
    return {};
  }
  bool ok = false;
  std::string cause;
  const std::string text = ReadText(base + ".json", &ok, &cause);
  if (!ok) {
    *why = "its slicing file " + fs::path(base).filename().string() + ".json " +
           (fs::exists(base + ".json") ? "cannot be read: " + cause : std::string("is missing"));
    return {};
  }
  std::string error;
  auto frames = engine::parse_slicing(text, base, w, h, &error);
  // The caller must judge by *why and not by the list: a slicing file that parses without an error
  // may still give no frames, and ReadPicture then refuses each frame number as out of range.
  if (!error.empty()) *why = "its slicing file is broken: " + error;
  return frames;
}

// What one sheet and its thumbnails hold, read once however many levels use it.
struct SheetCheck {
  std::string fault;  // empty when both can be read
  // The two lists run in step: frame N's thumbnail is thumbs[N].
  std::vector<engine::SheetFrame> frames, thumbs;
};

// One picture entry, {"sheet": NAME, "frame": N}; its fault in *why.
bool ReadPicture(const nlohmann::json& j, const std::string& folder,
                 std::map<std::string, SheetCheck>& sheets, PackPicture& out, std::string* why) {
  // The order matters: `contains` has to come before each `j[...]`, because indexing a const JSON
  // object with a key it lacks is undefined, and the type tests have to come before the `get`
  // calls, which throw on the wrong type.
  if (!j.is_object() || !j.contains("sheet") || !j["sheet"].is_string() || !j.contains("frame") ||
      !j["frame"].is_number_integer()) {
    *why = "needs {\"sheet\": NAME, \"frame\": NUMBER}";
    return false;
  }
  const std::string name = j["sheet"].get<std::string>();
  if (!SheetNameOk(name)) {
    *why = "the sheet name must be a plain file name of letters, digits, '_', '-' and '.'";
    return false;
  }
  // Read as 64 bits so that the range check below sees the number as written; narrowed to int
  // first, 4294967296 would turn into frame 0 and pass.
  const auto frame = j["frame"].get<std::int64_t>();
  const std::string base = folder + "/" + name;
  // The map belongs to one pack, so the bare name is enough as its key. `fresh` is true only at
  // the first use of a sheet; later levels find the stored result, a fault included, and read no
  // file again.
  auto [it, fresh] = sheets.try_emplace(name);
  SheetCheck& check = it->second;
  if (fresh) {
    std::string fault;
    check.frames = SheetFrames(base, &fault);
    // The thumbnails are read only once the sheet itself is in order. Both assignments hang on
    // this `if` through the comma; the second puts "its thumbnails: " before a fault so that it is
    // not taken for one of the full-size sheet.
    if (fault.empty())
      check.thumbs = SheetFrames(base + std::string(kThumbnailSuffix), &fault),
      fault = fault.empty() ? fault : "its thumbnails: " + fault;
    check.fault = fault;
  }
  // ParsePackText recognises this message by its words "the sheet " and " cannot be used" to
  // report it once per sheet, so the wording here and the test there must change together.
  if (!check.fault.empty()) {
    *why = "the sheet " + name + " cannot be used: " + check.fault;
    return false;
  }
  // The frame must exist in both lists before either is indexed: with 12 frames and 10 thumbnails,
  // frame 10 is refused.
  if (frame < 0 || frame >= static_cast<std::int64_t>(check.frames.size()) ||
      frame >= static_cast<std::int64_t>(check.thumbs.size())) {
    *why = "the sheet " + name + " has no frame " + std::to_string(frame) + " (or no thumbnail)";
    return false;
  }
  const auto& f = check.frames[static_cast<std::size_t>(frame)];
  const auto& t = check.thumbs[static_cast<std::size_t>(frame)];
  // LoadSheet and LoadPictures pass over a sprite without a size, so such a frame is refused here,
  // where the pack's fault can still be reported.
  if (f.w <= 0 || f.h <= 0 || t.w <= 0 || t.h <= 0) {
    *why = "frame " + std::to_string(frame) + " of " + name + " is empty";
    return false;
  }
  if (f.w > kPackPictureSize || f.h > kPackPictureSize || t.w > kThumbnailCell ||
      t.h > kThumbnailCell) {
    *why = "frame " + std::to_string(frame) + " of " + name + " is too large (" +
           std::to_string(f.w) + " x " + std::to_string(f.h) + ", thumbnail " +
           std::to_string(t.w) + " x " + std::to_string(t.h) + "; at most " +
           std::to_string(kPackPictureSize) + " and " + std::to_string(kThumbnailCell) + ")";
    return false;
  }
  // `out` is written only after every check has passed. The path is kept without the thumbnail
  // suffix, which PackSheetPath adds when thumbnails are wanted.
  out.sheet = base;
  out.frame = static_cast<int>(frame);
  return true;
}

// A key that is missing and one that holds something other than a string are treated alike:
// "version": 2 gives an empty version, not a fault.
std::string Text(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// [SECTION] Reading packs

std::vector<PackCategory> GameCategories() {
  std::vector<PackCategory> out;
  LogosGm_Common_Scrpt catalogue;
  // Rows count from 1, and so do the catalogue's arrays as they are indexed here; element 0 is not
  // used.
  for (int row = 1; row <= catalogue::kCategoryCount; ++row) {
    PackCategory c{catalogue::kCategoryPictureNames[static_cast<std::size_t>(row)],
                   catalogue::kCategoryLevels[static_cast<std::size_t>(row)],
                   {}};
    for (int level = 1; level <= c.levels; ++level) {
      // Each read fills the fields of `catalogue` for one level, so the name must be taken before
      // the next read. Level L's name ends up at index L - 1, where ParsePackText looks for it.
      // The list holds string views, so the names' text must outlive it.
      catalogue.Read_LogosGmInfo(row, level);
      c.names.push_back(catalogue.Gm_LogoNamesTxt);
    }
    out.push_back(std::move(c));
  }
  return out;
}

namespace {

// Returns false only when the file as a whole is of no use: broken JSON or no "levels" list. A
// faulty entry is reported and passed over, so a pack whose entries all fail still returns true
// with no levels, and Packs::Read leaves it out.
bool ParsePackText(std::string_view text, const std::string& folder,
                   std::span<const PackCategory> categories, ParsedPack& out,
                   std::vector<std::string>& problems) {
  // The folder is filled in before anything can fail, because ParsePack names it in its closing
  // message even when the pack is refused. `folder` must not end in a slash, or its file name
  // would be empty.
  out = ParsedPack{};
  out.info.path = folder;
  out.info.folder = fs::path(folder).filename().string();
  const std::string who = "picture pack " + out.info.folder + ": ";
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    problems.push_back(who + "pack.json is broken, the pack is left out: " + e.what());
    return false;
  }
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
    problems.push_back(who + "pack.json needs a \"levels\" list, the pack is left out");
    return false;
  }
  out.info.name = Text(doc, "name");
  out.info.version = Text(doc, "version");
  out.info.notice = Text(doc, "notice");
  if (out.info.name.empty()) out.info.name = out.info.folder;

  std::map<std::string, SheetCheck> sheets;
  std::vector<std::string> bad_sheets;   // reported once each, however many levels use them
  std::vector<std::string> other_names;  // levels made for another brand, said once together
  int index = -1;
  for (const auto& e : doc["levels"]) {
    // Counted before any check can skip the entry, so the number in a message is the entry's place
    // in the list, from 0.
    ++index;
    const std::string where = who + "entry " + std::to_string(index);
    if (!e.is_object() || !e.contains("category") || !e["category"].is_string() ||
        !e.contains("level") || !e["level"].is_number_integer()) {
      problems.push_back(where + " needs a \"category\" and a \"level\", it is left out");
      continue;
    }
    const std::string category = e["category"].get<std::string>();
    const auto level = e["level"].get<std::int64_t>();
    auto cat = std::find_if(categories.begin(), categories.end(),
                            [&](const PackCategory& c) { return c.picture == category; });
    if (cat == categories.end()) {
      problems.push_back(where + ": no category has the picture name \"" + category +
                         "\", it is left out");
      continue;
    }
    // Checked while still 64 bits wide; this is what makes the narrowing to int further down
    // lossless.
    if (level < 1 || level > cat->levels) {
      problems.push_back(where + ": " + category + " has no level " + std::to_string(level) +
                         " (1 to " + std::to_string(cat->levels) + "), it is left out");
      continue;
    }
    // An entry without "name_check" is accepted as it is. For level 61 the name at index 60 is
    // compared; a category given without names skips the comparison, but a value that is not a
    // string is still refused.
    if (auto check = e.find("name_check"); check != e.end()) {
      const std::size_t at = static_cast<std::size_t>(level - 1);
      if (!check->is_string() ||
          (at < cat->names.size() && check->get<std::string>() != NameCheck(cat->names[at]))) {
        other_names.push_back(category + " " + std::to_string(level));
        continue;
      }
    }
    PackLevel pictures;
    pictures.pack = out.info.folder;
    bool ok = true;
    // A level needs both pictures. The question is tried first, and the first fault ends the loop,
    // so a level gives one message at most.
    for (auto [key, picture] :
         {std::pair{"question", &pictures.question}, std::pair{"answer", &pictures.answer}}) {
      std::string why;
      if (!e.contains(key)) {
        why = "has no " + std::string(key) + " picture";
      } else if (ReadPicture(e[key], folder, sheets, *picture, &why)) {
        // Goes on to the other picture of this level, not to the next level.
        continue;
      }
      ok = false;
      // A sheet that cannot be used is named once, not at every level it holds.
      const bool sheet_fault =
          why.starts_with("the sheet ") && why.find(" cannot be used") != std::string::npos;
      // ReadPicture's "has no frame" message also starts with "the sheet " but concerns a single
      // level, hence the second half of the test. SheetNameOk allows no spaces, so a sheet's name
      // cannot imitate the phrase.
      if (sheet_fault) {
        // The whole message, with the sheet's name in it, serves as the key. The level is still
        // left out, since `ok` is already false.
        if (std::find(bad_sheets.begin(), bad_sheets.end(), why) != bad_sheets.end()) break;
        bad_sheets.push_back(why);
        problems.push_back(who + why + "; its levels keep the game's pictures");
      } else {
        problems.push_back(where + " (" + category + " level " + std::to_string(level) + ") " +
                           why + ", the level keeps the game's pictures");
      }
      break;
    }
    if (!ok) continue;
    // Both lists grow together and only here, so index i means the same level in each.
    out.levels.emplace_back(category, static_cast<int>(level));
    out.pictures.push_back(std::move(pictures));
  }
  if (!other_names.empty()) {
    std::string list;
    // At most five names are listed: seven give five and then ", ...", while the count in the
    // message still says 7.
    for (std::size_t i = 0; i < other_names.size() && i < 5; ++i)
      list += (i ? ", " : "") + other_names[i];
    if (other_names.size() > 5) list += ", ...";
    const bool one = other_names.size() == 1;
    problems.push_back(
        who + std::to_string(other_names.size()) +
        (one ? " level was made for another brand (" : " levels were made for other brands (") +
        list +
        "): the pack is from another release of the game; they keep the game's "
        "pictures");
  }
  // A first count, in which a level listed twice counts twice; Packs::Read counts again once the
  // packs are merged.
  out.info.levels = static_cast<int>(out.levels.size());
  return true;
}

}  // namespace

// Wraps ParsePackText to keep one bad pack from flooding the list of problems.
bool ParsePack(std::string_view text, const std::string& folder,
               std::span<const PackCategory> categories, ParsedPack& out,
               std::vector<std::string>& problems) {
  // However many faults a pack has, a screenful of them is said.
  constexpr std::size_t kMostSaid = 20;
  // Collected apart from `problems`, which may already hold other packs' faults, so that the limit
  // applies to each pack by itself.
  std::vector<std::string> found;
  const bool ok = ParsePackText(text, folder, categories, out, found);
  // With 25 faults, the first 20 are passed on and a last line says "5 more faults".
  for (std::size_t i = 0; i < found.size() && i < kMostSaid; ++i)
    problems.push_back(std::move(found[i]));
  if (found.size() > kMostSaid)
    problems.push_back("picture pack " + out.info.folder + ": " +
                       std::to_string(found.size() - kMostSaid) + " more faults");
  return ok;
}

// Works in three steps: finds the pack folders, parses them in name order into one map of levels,
// then counts what each pack still holds. The result is fixed from then on, and the lookups below
// only read it.
Packs Packs::Read(const std::vector<std::string>& folders, std::span<const PackCategory> categories,
                  std::vector<std::string>& problems) {
  // Pack folders by name; one in a later folder replaces one of the same name.
  std::map<std::string, std::string> found;
  for (const std::string& dir : folders) {
    // With an error code the file system calls do not throw: a folder that is missing or cannot be
    // listed just adds no packs.
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) continue;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_directory(ec)) continue;
      const std::string name = it->path().filename().string();
      if (name.starts_with('.')) continue;
      // The path is replaced as a whole and packs are not merged: if the one in the later folder
      // turns out to be broken, the earlier one of the same name is not used in its place.
      found[name] = it->path().string();
    }
  }
  Packs packs;
  // Keyed by category and then level; the map's order becomes the order of entries_.
  std::map<std::pair<std::string, int>, PackLevel> levels;
  for (const auto& [name, path] : found) {
    bool ok = false;
    std::string cause;
    const std::string text = ReadText(path + "/pack.json", &ok, &cause);
    if (!ok) {
      problems.push_back("picture pack " + name + ": " +
                         (fs::exists(path + "/pack.json")
                              ? "its pack.json cannot be read (" + cause + ")"
                              : std::string("it has no pack.json")) +
                         ", the pack is left out");
      continue;
    }
    ParsedPack parsed;
    // ParsePack has already put the reason in `problems`.
    if (!ParsePack(text, path, categories, parsed, problems)) continue;
    if (parsed.levels.empty()) {
      problems.push_back("picture pack " + name + ": it covers no level, the pack is left out");
      continue;
    }
    // Plain assignment lets the last writer win, both between packs and between two entries of one
    // pack for the same level.
    for (std::size_t i = 0; i < parsed.levels.size(); ++i)
      levels[parsed.levels[i]] = std::move(parsed.pictures[i]);
    packs.in_use_.push_back(std::move(parsed.info));
  }
  // A pack whose every level a later pack took is no longer in use.
  for (PackInfo& info : packs.in_use_) info.levels = 0;
  // Counts each level for the pack that ended up with it. If pack A covers Cars 1 to 10 and a
  // later pack B covers Cars 6 to 15, A is left with 5 and B has 10. The count comes before the
  // move, which empties `pictures.pack`.
  for (auto& [key, pictures] : levels) {
    for (PackInfo& info : packs.in_use_)
      if (info.folder == pictures.pack) ++info.levels;
    // The map is walked in sorted order, and Find's binary search depends on it: entries added in
    // another order would not be found reliably.
    packs.entries_.push_back({key.first, key.second, std::move(pictures)});
  }
  std::erase_if(packs.in_use_, [](const PackInfo& p) { return p.levels == 0; });
  return packs;
}

// The pointer leads into entries_, so it holds only as long as this Packs object is neither
// changed nor destroyed.
const PackLevel* Packs::Find(std::string_view category, int level) const {
  // The keys are compared as string views, so a lookup copies no category name.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair{category, level},
                             [](const Entry& e, const std::pair<std::string_view, int>& k) {
                               return std::pair<std::string_view, int>(e.category, e.level) < k;
                             });
  // The search gives the first entry not below the key, which may be a neighbour: asked for Cars 7
  // with only Cars 5 and Cars 9 covered, it lands on Cars 9, and this test turns that into null.
  if (it == entries_.end() || it->category != category || it->level != level) return nullptr;
  return &it->pictures;
}

// [SECTION] Level pictures with the packs' in place

std::string Packs::BuiltInSheet(std::string_view category, Kind kind, int sheet, bool thumbnails) {
  return std::string(category) + (kind == Kind::kQuestion ? "LogoQstn" : "LogoAns") +
         std::to_string(sheet) + (thumbnails ? std::string(kThumbnailSuffix) : std::string());
}

namespace {

std::string PackSheetPath(const PackLevel& level, Packs::Kind kind, bool thumbnails) {
  const PackPicture& p = kind == Packs::Kind::kQuestion ? level.question : level.answer;
  return p.sheet + (thumbnails ? std::string(kThumbnailSuffix) : std::string());
}

}  // namespace

std::vector<std::string> Packs::PackSheets(std::string_view category, Kind kind, int sheet,
                                           bool thumbnails) const {
  std::vector<std::string> out;
  if (entries_.empty()) return out;
  for (int i = 0; i < kPicturesPerSheet; ++i) {
    // Sheets and levels count from 1 but i from 0: sheet 1 starts at level 1, and sheet 2 at
    // kPicturesPerSheet + 1.
    const PackLevel* level = Find(category, (sheet - 1) * kPicturesPerSheet + i + 1);
    if (!level) continue;
    std::string path = PackSheetPath(*level, kind, thumbnails);
    // Several levels often share a pack sheet, so a path is added once, in the order of first use.
    if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(std::move(path));
  }
  return out;
}

engine::SpriteList Packs::LoadSheet(engine::Resources& resources, std::string_view category,
                                    Kind kind, int sheet, bool thumbnails) const {
  // The built-in sheet is loaded whole and first; the packs' pictures then overwrite single places
  // in it, so whatever is skipped below keeps its built-in picture.
  engine::SpriteList sprites =
      resources.load_sheet(BuiltInSheet(category, kind, sheet, thumbnails));
  // A sheet below 1 would ask for levels of zero or less, which no pack can cover.
  if (entries_.empty() || sheet < 1) return sprites;
  std::map<std::string, engine::SpriteList> loaded;
  for (int i = 0; i < kPicturesPerSheet; ++i) {
    const PackLevel* level = Find(category, (sheet - 1) * kPicturesPerSheet + i + 1);
    if (!level) continue;
    const std::string path = PackSheetPath(*level, kind, thumbnails);
    auto it = loaded.find(path);
    // Each pack sheet is loaded once per call, however many of the levels use it.
    if (it == loaded.end()) it = loaded.emplace(path, resources.load_sheet(path)).first;
    const int frame = (kind == Kind::kQuestion ? level->question : level->answer).frame;
    // A sheet that did not decode, or whose picture changed since it was checked, leaves the
    // built-in picture; the loader has said so.
    if (frame >= static_cast<int>(it->second.size())) continue;
    const engine::Sprite& s = it->second[static_cast<std::size_t>(frame)];
    if (s.w <= 0 || s.h <= 0) continue;
    // The built-in sheet may hold fewer pictures than the pack covers: with 5 sprites and i = 7
    // the list grows to 8, and places 5 and 6 stay empty sprites unless a pack fills them.
    if (static_cast<int>(sprites.size()) <= i) sprites.resize(static_cast<std::size_t>(i) + 1);
    // Copied and not moved, since another level may point to the same frame.
    sprites[static_cast<std::size_t>(i)] = s;
  }
  return sprites;
}

namespace {

// The frames of a pack sheet that a list of (frame, picture) pairs asks for.
std::vector<int> FramesOf(const std::vector<std::pair<int, int>>& frames) {
  std::vector<int> wanted;
  wanted.reserve(frames.size());
  for (const auto& [frame, picture] : frames) wanted.push_back(frame);
  return wanted;
}

}  // namespace

// The one place that decides between pack and built-in. Loading, the ready test, prefetching and
// letting go all build on it, so for the same arguments they name the same files and frames.
Packs::PictureSources Packs::SourcesOf(std::string_view category, Kind kind, int sheet,
                                       bool thumbnails, std::span<const int> pictures) const {
  PictureSources sources;
  for (int i : pictures) {
    // An index outside the sheet is dropped and appears under neither source.
    if (i < 0 || i >= kPicturesPerSheet) continue;
    const PackLevel* level =
        sheet < 1 ? nullptr : Find(category, (sheet - 1) * kPicturesPerSheet + i + 1);
    if (!level) {
      sources.built_in.push_back(i);
      continue;
    }
    const int frame = (kind == Kind::kQuestion ? level->question : level->answer).frame;
    // The frame in the pack's sheet and the place in the built-in sheet are separate numbers:
    // picture 3 shown by frame 0 is stored as (0, 3).
    sources.packs[PackSheetPath(*level, kind, thumbnails)].emplace_back(frame, i);
  }
  return sources;
}

engine::SpriteList Packs::LoadPictures(engine::Resources& resources, std::string_view category,
                                       Kind kind, int sheet, bool thumbnails,
                                       std::span<const int> pictures, bool ahead) const {
  const std::string built_in = BuiltInSheet(category, kind, sheet, thumbnails);
  PictureSources sources = SourcesOf(category, kind, sheet, thumbnails, pictures);
  // Held back until the built-in list exists, because that is loaded last.
  std::vector<std::pair<int, engine::Sprite>> from_packs;
  for (const auto& [path, frames] : sources.packs) {
    const engine::SpriteList loaded = resources.load_frames(path, FramesOf(frames), ahead);
    for (const auto& [frame, picture] : frames) {
      // A sheet that did not decode, or whose picture changed since it was checked, leaves
      // the built-in picture; the loader has said so.
      const engine::Sprite* s = frame < static_cast<int>(loaded.size())
                                    ? &loaded[static_cast<std::size_t>(frame)]
                                    : nullptr;
      if (s && *s && s->w > 0 && s->h > 0)
        from_packs.emplace_back(picture, *s);
      else
        sources.built_in.push_back(picture);
    }
  }
  // Has to follow the loop over the packs, which may have added pictures to `built_in`; loaded
  // earlier, those would be left without pixels.
  engine::SpriteList sprites = resources.load_frames(built_in, sources.built_in, ahead);
  for (auto& [picture, sprite] : from_packs) {
    // The list is indexed by picture, so it must reach the highest one a pack fills, even past the
    // end of the built-in sheet.
    if (static_cast<int>(sprites.size()) <= picture)
      sprites.resize(static_cast<std::size_t>(picture) + 1);
    sprites[static_cast<std::size_t>(picture)] = std::move(sprite);
  }
  return sprites;
}

bool Packs::PicturesReady(engine::Resources& resources, std::string_view category, Kind kind,
                          int sheet, bool thumbnails, std::span<const int> pictures) const {
  const PictureSources sources = SourcesOf(category, kind, sheet, thumbnails, pictures);
  for (const auto& [path, frames] : sources.packs) {
    // One source that is not ready is enough to say no.
    if (!resources.ready_frames(path, FramesOf(frames))) return false;
  }
  // When packs supply all the pictures, the built-in sheet is not asked about, as nothing from it
  // is wanted.
  return sources.built_in.empty() ||
         resources.ready_frames(BuiltInSheet(category, kind, sheet, thumbnails), sources.built_in);
}

void Packs::PrefetchPictures(engine::Resources& resources, std::string_view category, Kind kind,
                             int sheet, bool thumbnails, std::span<const int> pictures) const {
  // Split by source as in LoadPictures, so the frames read ahead are grouped by the same paths it
  // will ask for.
  const PictureSources sources = SourcesOf(category, kind, sheet, thumbnails, pictures);
  for (const auto& [path, frames] : sources.packs) {
    resources.prefetch_frames(path, FramesOf(frames));
  }
  if (!sources.built_in.empty())
    resources.prefetch_frames(BuiltInSheet(category, kind, sheet, thumbnails), sources.built_in);
}

void Packs::LetGoPictures(engine::Resources& resources, std::string_view category, Kind kind,
                          int sheet, bool thumbnails, std::span<const int> pictures) const {
  // Takes the same arguments as the prefetch it undoes; with others, the paths and frames would
  // not match.
  const PictureSources sources = SourcesOf(category, kind, sheet, thumbnails, pictures);
  for (const auto& [path, frames] : sources.packs) resources.let_go_ahead(path, FramesOf(frames));
  if (!sources.built_in.empty())
    resources.let_go_ahead(BuiltInSheet(category, kind, sheet, thumbnails), sources.built_in);
}

std::vector<std::string> Packs::PrefetchSheet(engine::Resources& resources,
                                              std::string_view category, Kind kind, int sheet,
                                              bool thumbnails) const {
  // Starts with the built-in sheet even when packs cover all its levels, since LoadSheet loads it
  // in any case.
  std::vector<std::string> paths{BuiltInSheet(category, kind, sheet, thumbnails)};
  for (std::string& path : PackSheets(category, kind, sheet, thumbnails))
    paths.push_back(std::move(path));
  for (const std::string& path : paths) resources.prefetch(path);
  return paths;
}

// [SECTION] The packs of this run

std::string PacksInUseText(const Packs& packs) {
  if (packs.InUse().empty()) return "No picture pack: every level shows the game's own picture.";
  std::string text = "Picture packs: ";
  // Two packs read as "Picture packs: Brand logos 1.0.0 (1 level)," and, on the next line, "More
  // logos (12 levels)."; a pack without a version shows just its name.
  for (std::size_t i = 0; i < packs.InUse().size(); ++i) {
    const PackInfo& p = packs.InUse()[i];
    if (i > 0) text += ",\n";  // a pack a line
    text += p.name;
    if (!p.version.empty()) text += " " + p.version;
    text += " (" + std::to_string(p.levels) + (p.levels == 1 ? " level)" : " levels)");
  }
  return text + ".";
}

// The order counts: Packs::Read lets a later folder win, so a player's pack replaces the game's
// pack of the same name.
std::vector<std::string> PackFolders(const std::string& data_dir) {
  std::vector<std::string> out{data_dir + "/packs"};
  // The player's own packs, from a folder that is theirs alone; none is made for them.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME is accepted; unset, empty or relative, it gives way to
  // .local/share in the home folder.
  std::string base = xdg && *xdg == '/' ? std::string(xdg) : std::string();
  if (base.empty()) {
    const std::string home = engine::home_folder();
    if (!home.empty()) base = home + "/.local/share";
  }
  std::error_code ec;
  // Looked for before engine::data_home_dir is called, so without a packs folder of the player's
  // that call is not made.
  if (!base.empty() && fs::exists(base + "/" + engine::program_name() + "/packs", ec)) {
    const std::string own = engine::data_home_dir();
    if (!own.empty()) out.push_back(own + "/packs");
  }
  return out;
}

namespace {
struct CurrentPacks {
  Packs packs;
  // While this is set, `packs` is still empty and waiting to be read.
  std::function<Packs()> read;  // until they are first asked for
};
CurrentPacks& Current() {
  // Created at the first call and shared by the three functions below.
  static CurrentPacks current;
  return current;
}
}  // namespace

const Packs& LevelPacks() {
  CurrentPacks& c = Current();
  // The reader is taken out of `read` before it runs, so it runs once, and a call to LevelPacks
  // from inside it would get the empty packs instead of starting over. Nothing here locks, so
  // calls must not overlap between threads.
  if (c.read) c.packs = std::exchange(c.read, nullptr)();
  return c.packs;
}

void UseLevelPacks(Packs packs) {
  // Also drops a reader still waiting, which would otherwise overwrite these packs at the next
  // LevelPacks. Pointers from an earlier Find are no longer valid.
  Current() = {std::move(packs), nullptr};
}

void ReadLevelPacksWhenAsked(std::function<Packs()> read) {
  // The packs held until now go at once, not when the reader runs.
  Current() = {Packs{}, std::move(read)};
}

}  // namespace game
