// Files of the data folder that are there but are not regular files (a named pipe, a folder)
// are refused with a warning, without waiting on them: opening a named pipe to read waits for
// a writer, so the game would hang before its first frame.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/font_list.h"
#include "test_app.h"

namespace {

namespace fs = std::filesystem;

TEST(SpecialFiles, DataFilesThatAreNotRegularFilesAreRefusedWithoutBlocking) {
  const fs::path dir = testing_support::temp_dir();
  fs::create_directories(dir / "fonts");
  mkfifo((dir / "fonts" / "NotoSans-Bold.ttf").c_str(), 0600);
  mkfifo((dir / "Pipe.json").c_str(), 0600);      // a layout
  mkfifo((dir / "PipeSheet.png").c_str(), 0600);  // a sheet
  fs::create_directory(dir / "FolderSheet.png");  // another
  mkfifo((dir / "Sliced.json").c_str(), 0600);    // the slicing of a real picture
  engine::write_png((dir / "Sliced.png").string(), {2, 2, std::vector<std::uint8_t>(12, 200)});
  std::ofstream(dir / "Bold.json") << R"({"scene": "Bold", "root": {"name": "Root",
    "children": [{"name": "T", "size": [700, 200],
                  "label": {"text": "BOLD TEXT", "font": "sans-bold", "size": 80}}]}})";

  const fs::path err = dir / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    if (std::freopen(err.c_str(), "w", stderr) == nullptr) _exit(90);
    alarm(20);  // a file that blocks fails the test instead of hanging the run
    engine::Options o;
    o.fonts = game::font_list();
    o.headless = true;
    o.canvas = {800, 1280};
    o.width = 400;
    o.height = 640;
    o.store_path = (dir / "store.sqlite3").string();
    o.data_dir = dir.string();
    int failed = 0;
    {
      engine::App app(o);
      app.register_scene("Pipe", (dir / "Pipe.json").string());
      app.register_scene("Bold", (dir / "Bold.json").string());
      if (app.load_scene_now("Pipe")) failed |= 1;
      if (!app.load_scene_now("Bold")) failed |= 2;
      app.step_frame();  // draws the bold label: its font is the pipe
      if (!app.resources().load_sprites((dir / "PipeSheet").string()).empty()) failed |= 4;
      if (!app.resources().load_sprites((dir / "FolderSheet").string()).empty()) failed |= 8;
      app.resources().load_sprites((dir / "Sliced").string());
    }
    std::fflush(stderr);
    _exit(failed);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(err);
  const std::string errors{std::istreambuf_iterator<char>(in), {}};
  ASSERT_TRUE(WIFEXITED(status)) << "blocked or crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "bits: 1 pipe layout loaded, 2 layout not loaded, 4 and 8 a sheet read; " << errors;
  for (const char* file :
       {"Pipe.json", "NotoSans-Bold.ttf", "PipeSheet.png", "FolderSheet.png", "Sliced"}) {
    const std::size_t at = errors.find(file);
    ASSERT_NE(at, std::string::npos) << file << " was not named: " << errors;
    const std::string line = errors.substr(at, errors.find('\n', at) - at);
    EXPECT_NE(line.find("not a regular file"), std::string::npos) << line;
  }
  fs::remove_all(dir);
}

}  // namespace
