// The game's entry point: options, the game's scenes, and the frame loop.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app.h"
#include "scenes/game.h"

namespace {

const char* kUsage =
    "usage: logoquiz [--headless] [--script FILE] [--frames N] [--store FILE] [--scene NAME]\n"
    "                [--size WIDTHxHEIGHT] [--data DIR]\n"
    "  --headless      run without a window (fixed 1/60 s frames), with --script or --frames\n"
    "  --script FILE   play a script of commands (tap, key, swipe, screenshot, dump_tree...)\n"
    "  --frames N      quit after N frames\n"
    "  --store FILE    keep progress and settings in FILE (also LOGOQUIZ_STORE)\n"
    "  --scene NAME    start from the named scene instead of the splash screen\n"
    "  --size WxH      window or canvas size in pixels\n"
    "  --data DIR      the game's pictures, sounds, fonts and layouts (also LOGOQUIZ_DATA)\n"
    "  --version       print the game's version and exit\n"
    "  --help          print this summary and exit\n"
    "Options take their value after a space or an equals sign (--size=720x1152).\n";

// The data relative to the program: where it is installed, else where the build tree keeps it.
std::string find_data_dir(const char* argv0) {
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  const auto bin = exe.parent_path();
  for (const char* relative : {LOGOQUIZ_DATA_FROM_INSTALLED_BIN, LOGOQUIZ_DATA_FROM_BUILD_BIN}) {
    auto dir = (bin / relative).lexically_normal();
    if (std::filesystem::exists(dir / "layouts", ec)) return dir.string();
  }
  return (bin / LOGOQUIZ_DATA_FROM_INSTALLED_BIN).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
  engine::Options options = game::app_options();
  if (auto error = engine::parse_options(argc, argv, options)) {
    std::fprintf(stderr, "logoquiz: %s\n%s", error->c_str(), kUsage);
    return 2;
  }
  if (options.show_help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.show_version) {
    std::printf("logoquiz %s\n", LOGOQUIZ_VERSION);
    return 0;
  }
  if (options.data_dir.empty()) options.data_dir = find_data_dir(argv[0]);
  // An installed game keeps its icon only among the desktop's icons.
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(options.data_dir) / options.icon, ec))
    options.icon = LOGOQUIZ_ICON_FROM_INSTALLED_DATA;

  // The game's components and scenes are registered as the app is made, so that its scene is read
  // ahead while the window opens.
  options.set_up = game::register_game;
  engine::App app(options);
  if (!app.display_error().empty()) {
    std::fprintf(stderr,
                 "logoquiz: no display (%s); run it headless with `logoquiz --headless --script "
                 "FILE`, or in a virtual display with `xvfb-run -s \"-screen 0 1080x1920x24\" "
                 "logoquiz`\n",
                 app.display_error().c_str());
    return 1;
  }
  // The layouts were checked when the game was built (and by the tests); a layout that fails
  // to load still stops the game with its errors.
  if (!app.load_first_scene()) return 1;  // the engine has said why
  return app.run();
}
