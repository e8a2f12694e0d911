// Layout files: any text is read without aborting, and a layout that loads is a whole tree;
// a text that names a base is read as a variant of a small base layout beside it too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/layout.h"
#include "tests/engine/layout_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::ComponentRegistry registry = testing_support::layout_registry();
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::LoadedLayout l = engine::parse_layout(text, "fuzz.json", registry);
  if (l && l.root == nullptr) __builtin_trap();
  if (text.find("\"base\"") != std::string::npos) {
    static const std::string dir = [] {
      const auto d = std::filesystem::temp_directory_path() /
                     ("logoquiz-fuzz-layout-" + std::to_string(getpid()));
      std::filesystem::create_directories(d);
      static std::filesystem::path made = d;
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
      });
      std::ofstream(d / "B.layout.json") << R"({"scene": "S", "bands": "Back",
        "styles": {"s": {"size": [10, 10]}},
        "templates": {"t": [{"name": "{$k}A", "pos": [1, 0]}, {"name": "{$k}B"}]},
        "root": {"name": "R", "components": ["Panel"], "children": [
          {"name": "Back", "style": "s", "image": {"color": "#102030"}},
          {"name": "L{i}", "label": {"text": "{i}"}, "button": {"call": "Pick", "arg": "{i}"},
           "repeat": {"from": 1, "to": 3, "pitch": [5, 0]}},
          {"name": "Keys", "template": "t", "with": {"k": "K"}, "at": [0, 5]}]}})";
      return d.string();
    }();
    const std::string file = dir + "/V.layout.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    engine::LoadedLayout v = engine::load_layout(file, registry);
    if (v && v.root == nullptr) __builtin_trap();
  }
  return 0;
}
