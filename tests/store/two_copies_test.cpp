// Two copies of the game on one store: each is a process of its own with its own connection and
// cache, driven step by step, and no level either solves is lost to the other's writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services.h"
#include "store/keys.h"
#include "store/level_sets.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCars = 1;

// A copy of the game in a child process: it opens the store when it starts, then runs one
// command a line and answers with the set-1 mask its own cache holds afterwards.
//   solve N   marks level N of set 1 solved        reset   resets the category
//   show      takes in the other copy's writes, as a frame does before showing progress
class Copy {
 public:
  explicit Copy(const std::string& path) {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(to_child[1]);
      close(from_child[0]);
      _exit(Serve(path, fdopen(to_child[0], "r"), fdopen(from_child[1], "w")));
    }
    close(to_child[0]);
    close(from_child[1]);
    to_ = fdopen(to_child[1], "w");
    from_ = fdopen(from_child[0], "r");
    Do("show");  // the store is open and its cache read
  }
  ~Copy() {
    std::fclose(to_);
    std::fclose(from_);
    int status = 0;
    waitpid(pid_, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy failed";
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;

  int Do(const std::string& command) {
    std::fprintf(to_, "%s\n", command.c_str());
    std::fflush(to_);
    int mask = -1;
    if (std::fscanf(from_, "%d", &mask) != 1) ADD_FAILURE() << "no answer to " << command;
    return mask;
  }

 private:
  static int Serve(const std::string& path, FILE* in, FILE* out) {
    auto prefs = engine::open_sqlite_prefs(path);
    char line[64];
    while (std::fgets(line, sizeof line, in) != nullptr) {
      int level = 0;
      if (std::sscanf(line, "solve %d", &level) == 1) {
        store::MarkLevelSolved(*prefs, kCars, 1, level);
      } else if (std::string(line) == "reset\n") {
        store::ResetCategory(*prefs, kCars, 30);
      } else if (std::string(line) == "show\n") {
        prefs->refresh();
      } else {
        return 1;
      }
      prefs->flush();
      std::fprintf(out, "%d\n", prefs->get(store::LevelSetKey(kCars, 1)));
      std::fflush(out);
    }
    return 0;
  }

  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

int Bits(std::initializer_list<int> levels) {
  int mask = 0;
  for (int level : levels) mask |= store::LevelBit(level);
  return mask;
}

class TwoCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "logoquiz-copies-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "progress.sqlite3").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Stored() { return engine::open_sqlite_prefs(path_)->get(store::LevelSetKey(kCars, 1)); }

  fs::path dir_;
  std::string path_;
};

TEST_F(TwoCopies, LevelsSolvedInEitherCopyAllStay) {
  struct Step {
    int copy;  // 0 or 1
    const char* command;
  };
  struct Case {
    const char* order;
    std::vector<Step> steps;
    int stored;
  };
  const Case cases[] = {
      {"first copy, then second",
       {{0, "solve 1"}, {0, "solve 2"}, {1, "solve 5"}, {1, "solve 6"}},
       Bits({1, 2, 5, 6})},
      {"second copy, then first",
       {{1, "solve 5"}, {1, "solve 6"}, {0, "solve 1"}, {0, "solve 2"}},
       Bits({1, 2, 5, 6})},
      {"interleaved",
       {{0, "solve 1"}, {1, "solve 5"}, {0, "solve 2"}, {1, "solve 6"}, {0, "solve 30"}},
       Bits({1, 2, 5, 6, 30})},
      {"one copy left open while the other solves levels 5 to 7",
       {{1, "solve 5"}, {1, "solve 6"}, {1, "solve 7"}, {0, "solve 1"}},
       Bits({1, 5, 6, 7})},
      {"both solve the same level", {{0, "solve 3"}, {1, "solve 3"}}, Bits({3})},
      {"a reset is not undone by the other copy's next level",
       {{0, "solve 1"}, {1, "solve 2"}, {0, "solve 3"}, {1, "reset"}, {0, "solve 4"}},
       Bits({4})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    fs::remove(path_);
    {
      Copy copies[] = {Copy(path_), Copy(path_)};
      for (const Step& step : c.steps) copies[step.copy].Do(step.command);
    }
    EXPECT_EQ(Stored(), c.stored);
  }
}

// A copy shows what the other saved once it looks again, as every frame does; until then its
// own cache stands.
TEST_F(TwoCopies, ACopyShowsTheOthersProgressAfterItLooks) {
  Copy first(path_), second(path_);
  EXPECT_EQ(first.Do("solve 1"), Bits({1}));
  EXPECT_EQ(second.Do("solve 2"), Bits({2})) << "its cache was read before the first solved";
  EXPECT_EQ(second.Do("show"), Bits({1, 2}));
  EXPECT_EQ(first.Do("show"), Bits({1, 2}));

  EXPECT_EQ(second.Do("reset"), 0);
  EXPECT_EQ(first.Do("show"), 0) << "the reset shows in the other copy";
  EXPECT_EQ(first.Do("solve 9"), Bits({9}));
  EXPECT_EQ(second.Do("show"), Bits({9}));
}

}  // namespace
