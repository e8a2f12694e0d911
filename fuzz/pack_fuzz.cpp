// Picture packs' pack.json: whatever it says, every level kept is a real level of a known
// category and names a sheet inside the pack's folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services.h"
#include "scenes/common/packs.h"

namespace {

const std::vector<game::PackCategory> kCategories = game::GameCategories();

// A pack folder with two sheets of two pictures and their thumbnails, so that the entries of
// the seeds reach the frame checks.
std::string MakeFolder() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("logoquiz-pack-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* sheet : {"SQ", "SA"}) {
    for (auto [suffix, cell] : {std::pair{"", 256}, std::pair{"_Thumb", 128}}) {
      const std::string base = (dir / sheet).string() + suffix;
      engine::Picture p{cell * 2, cell,
                        std::vector<std::uint8_t>(std::size_t(cell) * 2 * cell * 3, 128)};
      engine::write_png(base + ".png", p);
      std::ofstream(base + ".json")
          << "{\"frames\": [{\"rect\": [0, 0, " << cell << ", " << cell << "]}, {\"rect\": ["
          << cell << ", 0, " << cell << ", " << cell << "]}]}";
    }
  }
  return dir.string();
}

// The folder, removed when the run ends.
struct Folder {
  const std::string path = MakeFolder();
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder pack_folder;
  const std::string& folder = pack_folder.path;
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::ParsedPack pack;
  std::vector<std::string> problems;
  game::ParsePack(text, folder, kCategories, pack, problems);
  if (pack.levels.size() != pack.pictures.size()) __builtin_trap();
  for (std::size_t i = 0; i < pack.levels.size(); ++i) {
    const auto& [category, level] = pack.levels[i];
    bool known = false;
    for (const auto& c : kCategories)
      known |= c.picture == category && level >= 1 && level <= c.levels;
    if (!known) __builtin_trap();
    for (const auto* p : {&pack.pictures[i].question, &pack.pictures[i].answer})
      if (p->sheet.rfind(folder + "/", 0) != 0 || p->sheet.find("..") != std::string::npos ||
          p->frame < 0 || p->frame > 1)
        __builtin_trap();
  }
  return 0;
}
