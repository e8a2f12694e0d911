// Scripts as other editors and other hands write them: Windows line endings and a byte-order
// mark run; text left after a command's arguments, keys the store cannot hold and overlong
// lines stop the script with the line's number; an output never replaces what is not a file.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/script.h"
#include "test_app.h"

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ScriptInputTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(load("S", R"({"scene": "S", "root": {"name": "Root", "children": [
      {"name": "PlayTheGame", "size": [400, 200], "image": {"color": "#00FF00"}}]}})"));
  }
  // Runs a script of the given text: its status and what it warned.
  std::pair<int, std::string> run(const std::string& text) {
    std::ofstream(file("s.txt"), std::ios::binary) << text;
    testing::internal::CaptureStderr();
    const int status = engine::run_script(*app_, file("s.txt"));
    return {status, testing::internal::GetCapturedStderr()};
  }
};

TEST_F(ScriptInputTest, WindowsLineEndingsAndAByteOrderMarkRun) {
  const auto [status, errors] =
      run("\xEF\xBB\xBF# from a Windows editor\r\nframes 2\r\ntap PlayTheGame\r\nset Answer 42\r\n"
          "wait 0.5 \r\ndump_store " +
          file("store.json") + "\r\n");
  EXPECT_EQ(status, 0) << errors;
  EXPECT_EQ(errors, "");
  EXPECT_EQ(app_->prefs().get("Answer"), 42);
  EXPECT_EQ(nlohmann::json::parse(read(file("store.json")))["Answer"], 42);
}

// A number that reads only in part ran 0 or 1 frames without a word; now the line is refused
// with its number, and nothing of it runs.
TEST_F(ScriptInputTest, TextLeftAfterTheArgumentsStopsTheScriptAtItsLine) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"frames 1.5", "frames needs a count up to an hour's, not \"1.5\""},
      {"frames 0x10", "frames needs a count up to an hour's, not \"0x10\""},
      {"frames 10 frames", "frames needs a count up to an hour's, not \"10 frames\""},
      {"wait 1s", "wait needs seconds up to an hour, not \"1s\""},
      {"tap_at 1 2 3", "tap_at needs X Y, not \"1 2 3\""},
      {"swipe 0 0 10 10 0.5 fast", "swipe needs X1 Y1 X2 Y2 SECS, SECS up to an hour, not"},
      {"wheel 0 0 2x", "wheel needs X Y STEPS, not \"0 0 2x\""},
      {"set Answer 7.5", "set needs KEY VALUE, not \"Answer 7.5\""},
      {"set Answer 7 8", "set needs KEY VALUE, not \"Answer 7 8\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const long before = app_->frame_count();
    const auto [status, errors] = run(std::string("frames 1\n") + c.line + "\nframes 1\n");
    EXPECT_EQ(status, 2);
    EXPECT_NE(errors.find("s.txt:2: " + std::string(c.error)), std::string::npos) << errors;
    EXPECT_EQ(app_->frame_count() - before, 1) << "only the first line ran";
  }
  EXPECT_EQ(app_->prefs().get("Answer"), 0);
  // Blanks after the arguments are no text.
  EXPECT_EQ(run("frames 1 \t\nwait 0.1  \n").first, 0);
}

TEST_F(ScriptInputTest, SetRefusesKeysTheStoreCannotHold) {
  struct Case {
    std::string key;
    const char* error;  // null: stored
  } cases[] = {
      {std::string(256, 'K'), nullptr},
      {std::string(257, 'K'), "the key holds 257 bytes, more than the 256 a key may"},
      {std::string(60 << 10, 'K'), "the key holds 61440 bytes, more than the 256"},
      {std::string("Nul\0Key", 7), "a key cannot hold control characters such as NUL"},
      {"Bell\aKey", "a key cannot hold control characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.substr(0, 20));
    const auto [status, errors] = run("set " + c.key + " 5\n");
    EXPECT_EQ(status, c.error ? 2 : 0) << errors;
    EXPECT_EQ(app_->prefs().get(c.key), c.error ? 0 : 5);
    if (c.error) {
      EXPECT_NE(errors.find("s.txt:1: set: " + std::string(c.error)), std::string::npos) << errors;
    }
  }
  EXPECT_EQ(app_->prefs().all().size(), 1u);
}

TEST_F(ScriptInputTest, ALineTooLongIsRefusedUnread) {
  const auto [status, errors] = run("frames 1\ntap " + std::string(100 << 10, 'X') + "\n");
  EXPECT_EQ(status, 2);
  EXPECT_NE(errors.find("s.txt:2: the line is longer than 64 KB"), std::string::npos) << errors;
}

// A device, a link (such as /dev/stdout), a folder or a pipe at an output's name stays as it
// was: the output would be renamed over it. A regular file is replaced.
TEST_F(ScriptInputTest, OutputsNeverReplaceWhatIsNotARegularFile) {
  std::ofstream(file("victim.txt")) << "precious";
  fs::create_symlink(file("victim.txt"), file("link"));
  fs::create_directory(file("folder"));
  ASSERT_EQ(mkfifo(file("pipe").c_str(), 0600), 0);
  std::ofstream(file("old.json")) << "old";
  struct Target {
    const char* name;
    const char* what;
    fs::file_type type;
  } targets[] = {
      {"link", "a link", fs::file_type::symlink},
      {"folder", "a folder", fs::file_type::directory},
      {"pipe", "a named pipe", fs::file_type::fifo},
  };
  for (const char* command : {"screenshot", "dump_tree", "dump_store", "dump_requests"}) {
    for (const Target& t : targets) {
      SCOPED_TRACE(std::string(command) + " " + t.name);
      app_->step_frame();
      const std::string error =
          engine::run_command(*app_, std::string(command) + " " + file(t.name));
      EXPECT_EQ(error, std::string(command) + ": refused to write " + file(t.name) + ": it is " +
                           t.what + ", not a regular file");
      EXPECT_EQ(fs::symlink_status(file(t.name)).type(), t.type);
    }
    EXPECT_EQ(engine::run_command(*app_, std::string(command) + " " + file("old.json")), "")
        << command;
    EXPECT_NE(read(file("old.json")), "old") << command;
  }
  EXPECT_EQ(read(file("victim.txt")), "precious");
  // A character device like /dev/null, made where only this test can lose it (root alone may).
  if (geteuid() == 0 && mknod(file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(
        engine::run_command(*app_, "dump_store " + file("null")),
        "dump_store: refused to write " + file("null") + ": it is a device, not a regular file");
    EXPECT_EQ(fs::symlink_status(file("null")).type(), fs::file_type::character);
  }
}

}  // namespace
