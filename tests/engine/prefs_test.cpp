// The preference store against real files: persistence, durability across a killed process,
// all-or-nothing batches, damaged files moved aside and writes that fail.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "engine/services.h"

namespace {

namespace fs = std::filesystem;
using Values = std::vector<std::pair<std::string, int>>;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int CountLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// Runs `body` in a forked child with stderr sent to `stderr_file`; returns the wait status.
// The child reports a failed check through a non-zero exit code.
int RunInChild(const fs::path& stderr_file, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!stderr_file.empty() && std::freopen(stderr_file.c_str(), "w", stderr) == nullptr)
      _exit(90);
    const int code = body();
    std::fflush(stderr);
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "logoquiz-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "prefs.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Limits every file this process writes to `bytes`, so that the store's writes fail.
  static void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
  }

  fs::path dir_;
  fs::path path_;
};

TEST_F(PrefsTest, RoundTripAndMissingKey) {
  auto prefs = engine::open_sqlite_prefs(path_.string());
  EXPECT_EQ(prefs->get("GmTyp1LevelNum1"), 0);

  prefs->set("GmTyp1LevelNum1", 2046);
  prefs->set("Negative", INT_MIN);
  prefs->set("Largest", INT_MAX);
  prefs->set("CITROËN", 7);
  prefs->set("GmTyp1LevelNum1", 6);  // replaces
  EXPECT_EQ(prefs->get("GmTyp1LevelNum1"), 6);
  EXPECT_EQ(prefs->get("Negative"), INT_MIN);
  EXPECT_EQ(prefs->get("Largest"), INT_MAX);
  EXPECT_EQ(prefs->get("CITROËN"), 7);
  EXPECT_EQ(prefs->get("gmtyp1levelnum1"), 0) << "keys are case-sensitive";

  EXPECT_EQ(
      prefs->all(),
      (Values{
          {"CITROËN", 7}, {"GmTyp1LevelNum1", 6}, {"Largest", INT_MAX}, {"Negative", INT_MIN}}));
}

TEST_F(PrefsTest, ValuesPersistAcrossReopenAndParentFoldersAreCreated) {
  const fs::path nested = dir_ / "a" / "b" / "prefs.db";
  {
    auto prefs = engine::open_sqlite_prefs(nested.string());
    prefs->set("OldClrThmNum", 3);
    prefs->set_many({{"GmTyp11LevelNum1", 0}, {"GmTyp11LevelNum2", -5}});
    prefs->set("OldClrThmNum", 4);
  }
  ASSERT_TRUE(fs::exists(nested));
  auto prefs = engine::open_sqlite_prefs(nested.string());
  EXPECT_EQ(prefs->all(),
            (Values{{"GmTyp11LevelNum1", 0}, {"GmTyp11LevelNum2", -5}, {"OldClrThmNum", 4}}));
}

TEST_F(PrefsTest, MemoryStoreBehavesLikeTheFileStore) {
  auto prefs = engine::make_memory_prefs();
  EXPECT_EQ(prefs->get("x"), 0);
  prefs->set("b", 2);
  prefs->set_many({{"a", 1}, {"b", 3}});
  EXPECT_EQ(prefs->get("b"), 3);
  EXPECT_EQ(prefs->all(), (Values{{"a", 1}, {"b", 3}}));
}

// Two connections to one file, each with the cache it read at the start: a merge lands on what
// the file holds then (bits ORed in, a count raised, never lowered), a plain set replaces it,
// and each sees the other's writes once it looks again.
TEST_F(PrefsTest, MergesLandOnWhatTheFileHoldsWhenTheyLand) {
  auto first = engine::open_sqlite_prefs(path_.string());
  auto second = engine::open_sqlite_prefs(path_.string());
  first->set_bits("Solved", 2);
  first->raise_to("Count", 5);
  first->set("Theme", 1);
  first->flush();
  second->set_bits("Solved", 8);
  second->raise_to("Count", 3);
  second->flush();
  EXPECT_EQ(second->get("Count"), 3) << "its own view until it looks again";
  EXPECT_TRUE(second->refresh());
  EXPECT_EQ(second->all(), (Values{{"Count", 5}, {"Solved", 10}, {"Theme", 1}}));

  second->set("Theme", 4);
  second->raise_to("Count", 7);
  second->flush();
  first->set_bits("Solved", 16);
  first->flush();
  EXPECT_TRUE(first->refresh());
  EXPECT_EQ(first->all(), (Values{{"Count", 7}, {"Solved", 26}, {"Theme", 4}}));
  first.reset();
  second.reset();
  EXPECT_EQ(engine::open_sqlite_prefs(path_.string())->all(),
            (Values{{"Count", 7}, {"Solved", 26}, {"Theme", 4}}));
}

// Runs SQL on a database file, as another program would; whether it ran.
bool Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  const bool ran = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                   sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ran;
}

TEST_F(PrefsTest, StoredValuesThatAreNotIntegersReadAsZero) {
  {
    auto prefs = engine::open_sqlite_prefs(path_.string());
    prefs->set("kept", 9);
  }
  ASSERT_TRUE(
      Exec(path_, "INSERT INTO prefs VALUES ('text', 'abc'), ('huge', 5000000000), ('real', 2.5)"));

  testing::internal::CaptureStderr();
  {
    auto prefs = engine::open_sqlite_prefs(path_.string());
    EXPECT_EQ(prefs->get("text"), 0);
    EXPECT_EQ(prefs->get("huge"), 0);
    EXPECT_EQ(prefs->get("real"), 0);
    EXPECT_EQ(prefs->get("kept"), 9);
    prefs->set("text", 4);  // replaces the odd value, which stays aside
  }
  const std::string first = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(first), 1) << first;
  EXPECT_NE(first.find("3 stored values"), std::string::npos) << first;
  EXPECT_FALSE(fs::exists(path_.string() + ".damaged-1"));

  testing::internal::CaptureStderr();
  EXPECT_EQ(engine::open_sqlite_prefs(path_.string())->get("text"), 4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "warned once only";

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  std::vector<std::string> aside;
  sqlite3_exec(
      db, "SELECT key || '=' || quote(value) FROM prefs_aside ORDER BY key",
      [](void* out, int, char** row, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(row[0]);
        return 0;
      },
      &aside, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(aside, (std::vector<std::string>{"huge=5000000000", "real=2.5", "text='abc'"}));
}

// Runs a query on a file with SQLite itself and returns the first column of the first row.
std::string Query(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(
        db, sql,
        [](void* o, int, char** row, char**) {
          *static_cast<std::string*>(o) = row[0] ? row[0] : "";
          return 1;
        },
        &out, nullptr);
  sqlite3_close(db);
  return out;
}

// Another program's database named as the store is refused and left exactly as it was; a
// store made before stores were marked is taken and marked.
TEST_F(PrefsTest, AnotherProgramsDatabaseIsRefusedUntouched) {
  for (const char* sql : {"CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)",
                          "PRAGMA application_id = 123; CREATE TABLE prefs (key TEXT PRIMARY "
                          "KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID"}) {
    SCOPED_TRACE(sql);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(Exec(path_, sql));
    const std::string before = ReadFile(path_);

    testing::internal::CaptureStderr();
    auto prefs = engine::open_sqlite_prefs(path_.string());
    prefs->set("Level", 3);
    EXPECT_EQ(prefs->get("Level"), 3) << "kept for the run";
    EXPECT_NE(prefs->save_problem(), "");
    prefs.reset();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("another program's database"), std::string::npos) << errors;
    EXPECT_TRUE(ReadFile(path_) == before) << "the file was changed";
    EXPECT_EQ(Query(path_, "PRAGMA journal_mode"), "delete");
    EXPECT_FALSE(fs::exists(path_.string() + ".damaged-1"));
  }

  fs::remove_all(dir_);
  fs::create_directories(dir_);
  ASSERT_TRUE(Exec(path_,
                   "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                   "WITHOUT ROWID; INSERT INTO prefs VALUES ('Old', 7)"));
  EXPECT_EQ(engine::open_sqlite_prefs(path_.string())->get("Old"), 7);
  EXPECT_EQ(Query(path_, "PRAGMA application_id"), std::to_string(0x4C515A31));
}

// A store that cannot be written still shows its progress: here no file may grow, so the
// journal's shared-memory file cannot be made, as on a full disk. New values are kept for the
// run and the reason is the system's own.
TEST_F(PrefsTest, AStoreThatCannotBeWrittenIsReadAndTheReasonGiven) {
  {
    auto prefs = engine::open_sqlite_prefs(path_.string());
    prefs->set_many({{"Solved", 31}, {"Theme", 2}});
  }
  ASSERT_FALSE(fs::exists(path_.string() + "-shm"));
  const fs::path err = dir_ / "stderr.txt";
  const int status = RunInChild(err, [&] {
    LimitFileSize(4096);  // room for the messages, none for the shared-memory file
    auto prefs = engine::open_sqlite_prefs(path_.string());
    if (prefs->get("Solved") != 31 || prefs->get("Theme") != 2) return 1;
    prefs->set("Solved", 32);
    if (prefs->get("Solved") != 32) return 2;
    if (prefs->save_problem() != "File too large") return 3;
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string errors = ReadFile(err);
  EXPECT_EQ(CountLines(errors), 1) << errors;
  EXPECT_NE(errors.find("(File too large); its progress shows"), std::string::npos) << errors;
  EXPECT_EQ(engine::open_sqlite_prefs(path_.string())->get("Solved"), 31) << "nothing was written";
}

// A store that cannot be one of SQLite's files is refused before anything opens it, with the
// real reason: a named pipe (which would block the open for ever), a folder, a pipe beside the
// store where its journal goes, or a path longer than SQLite takes. Values are kept for the run.
TEST_F(PrefsTest, AStorePathSQLiteCannotOpenIsRefusedWithTheReason) {
  struct Case {
    const char* kind;
    std::function<fs::path(const fs::path& dir)> make;  // the store's path
    const char* reason;
  };
  const Case cases[] = {
      {"named pipe",
       [](const fs::path& dir) {
         mkfifo((dir / "prefs.db").c_str(), 0600);
         return dir / "prefs.db";
       },
       "it is a named pipe, not a regular file"},
      {"folder",
       [](const fs::path& dir) {
         fs::create_directory(dir / "prefs.db");
         return dir / "prefs.db";
       },
       "it is a folder, not a regular file"},
      {"named pipe as the journal",
       [](const fs::path& dir) {
         mkfifo((dir / "prefs.db-wal").c_str(), 0600);
         return dir / "prefs.db";
       },
       "its file prefs.db-wal is a named pipe, not a regular file"},
      {"path too long",
       [](const fs::path& dir) {
         fs::path deep = dir;
         while (deep.string().size() < 520) deep /= std::string(100, 'd');
         return deep / "prefs.db";
       },
       "characters long; SQLite opens at most 504"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path store = c.make(dir_);
    const fs::path err = dir_ / "stderr.txt";
    const int status = RunInChild(err, [&] {
      alarm(20);  // a store that blocks the open fails the case instead of the whole run
      auto prefs = engine::open_sqlite_prefs(store.string());
      prefs->set("Level", 3);
      if (prefs->get("Level") != 3) return 1;
      std::fprintf(stderr, "problem: %s\n", prefs->save_problem().c_str());
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the open blocked or crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string errors = ReadFile(err);
    EXPECT_EQ(CountLines(errors), 2) << errors;
    EXPECT_NE(errors.find("cannot open the preference store"), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << "the warning: " << errors;
    const std::size_t problem = errors.find("problem: ");
    ASSERT_NE(problem, std::string::npos) << errors;
    EXPECT_NE(errors.find(c.reason, problem), std::string::npos) << "on screen: " << errors;
    EXPECT_FALSE(fs::exists(store.string() + ".damaged-1"));
  }
}

// A store in a folder the player cannot write, whose journal (WAL) still holds changes not yet
// copied into the store: they show too, read from a private copy, and the files stay as they
// were. As root the child takes another user's rights, for whom the folder is read-only.
TEST_F(PrefsTest, AReadOnlyStoreShowsTheChangesStillInItsJournal) {
  const fs::path folder = dir_ / "store";
  const fs::path store = folder / "prefs.db";
  fs::create_directories(folder);
  {
    auto prefs = engine::open_sqlite_prefs(store.string());
    prefs->set_many({{"GmTyp1LevelNum1", 2}, {"Theme", 1}});
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 6 WHERE key = "
                         "'GmTyp1LevelNum1'; INSERT INTO prefs VALUES ('GmTyp1LevelNum2', 8)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(store.string() + "-wal"), 0u);
  fs::remove(store.string() + "-shm");  // as a copied or restored folder has it
  const std::string before = ReadFile(store), wal_before = ReadFile(store.string() + "-wal");
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const fs::path& file : {store, fs::path(store.string() + "-wal")})
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);

  const int status = RunInChild(dir_ / "stderr.txt", [&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    auto prefs = engine::open_sqlite_prefs(store.string());
    if (prefs->save_problem().empty()) return 1;
    if (prefs->get("GmTyp1LevelNum1") != 6) return 2;
    if (prefs->get("GmTyp1LevelNum2") != 8) return 3;
    if (prefs->get("Theme") != 1) return 4;
    return 0;
  });
  fs::permissions(folder, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir_ / "stderr.txt");
  EXPECT_TRUE(ReadFile(store) == before) << "the store changed";
  EXPECT_TRUE(ReadFile(store.string() + "-wal") == wal_before) << "its journal changed";
}

// A process killed right after its writes have landed (flush() returned) finds them all on
// the next start.
TEST_F(PrefsTest, WritesThatLandedSurviveAKill) {
  struct Case {
    const char* how;
    std::function<void(engine::Prefs&)> write;
  };
  const Case cases[] = {
      {"set", [](engine::Prefs& p) { p.set("GmTyp2LevelNum3", 524286); }},
      {"set_many",
       [](engine::Prefs& p) {
         p.set_many({{"GmTyp2LevelNum3", 524286}, {"GmShared", 1}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      auto prefs = engine::open_sqlite_prefs(path_.string());
      prefs->set("Earlier", 1);
    }
    const int status = RunInChild({}, [&] {
      auto prefs = engine::open_sqlite_prefs(path_.string());
      for (int i = 0; i < 20; ++i) prefs->set("Loop" + std::to_string(i), i);
      c.write(*prefs);
      prefs->flush();
      raise(SIGKILL);
      return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto prefs = engine::open_sqlite_prefs(path_.string());
    EXPECT_EQ(prefs->get("Earlier"), 1);
    EXPECT_EQ(prefs->get("GmTyp2LevelNum3"), 524286);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(prefs->get("Loop" + std::to_string(i)), i);
  }
}

// A process killed while its writes are still queued loses only writes that had not landed,
// and those from the last one that did: what the file holds is the writes up to some point,
// in order.
TEST_F(PrefsTest, AKillWhileWritesAreQueuedKeepsThemInOrderUpToAPoint) {
  const int status = RunInChild({}, [&] {
    auto prefs = engine::open_sqlite_prefs(path_.string());
    prefs->set("Earlier", 1);
    prefs->flush();
    for (int i = 0; i < 3000; ++i) {
      prefs->set("Step" + std::to_string(i), i + 1);
      prefs->set("Last", i + 1);
      if (i % 500 == 0) usleep(2000);  // lets some of them land
    }
    raise(SIGKILL);
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  EXPECT_EQ(Query(path_, "PRAGMA integrity_check"), "ok");
  auto prefs = engine::open_sqlite_prefs(path_.string());
  EXPECT_EQ(prefs->get("Earlier"), 1);
  int landed = 0;
  while (landed < 3000 && prefs->get("Step" + std::to_string(landed)) == landed + 1) ++landed;
  EXPECT_EQ(prefs->all().size(), landed == 0 ? 1u : static_cast<std::size_t>(landed) + 2)
      << "a later write landed without an earlier one";
  const int last = prefs->get("Last");  // the kill may fall between a step and its "Last"
  EXPECT_TRUE(last == landed || last == landed - 1) << last << " after " << landed << " steps";
}

// While another program holds the file's write lock, sets return at once and read back, and
// no problem is reported; they land in order once the lock is let go, also when the program
// quits while it is still held.
TEST_F(PrefsTest, SetsWaitForAnotherProgramsLockAndLandInOrder) {
  auto prefs = engine::open_sqlite_prefs(path_.string());
  prefs->set_many({{"Theme", 1}, {"Solved", 1}});
  prefs->flush();
  prefs->refresh();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  testing::internal::CaptureStderr();
  prefs->set("Theme", 2);
  prefs->set_bits("Solved", 2);
  prefs->set_many({{"Theme", 3}, {"Sound", 1}});
  prefs->set_bits("Solved", 4);
  EXPECT_EQ(prefs->get("Theme"), 3);
  EXPECT_EQ(prefs->get("Solved"), 7);
  EXPECT_EQ(prefs->save_problem(), "") << "waiting for a lock is no reason to give up";
  EXPECT_EQ(Query(path_, "SELECT value FROM prefs WHERE key = 'Theme'"), "1");
  EXPECT_FALSE(prefs->refresh()) << "nothing landed yet";
  EXPECT_EQ(prefs->get("Solved"), 7);

  // The other program adds a bit of its own, which the merge keeps.
  ASSERT_EQ(sqlite3_exec(other, "UPDATE prefs SET value = value | 16 WHERE key = 'Solved'; COMMIT",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  prefs->flush();
  EXPECT_EQ(Query(path_, "SELECT group_concat(key || '=' || value) FROM prefs"),
            "Solved=23,Sound=1,Theme=3");
  EXPECT_TRUE(prefs->refresh());
  EXPECT_EQ(prefs->get("Solved"), 23);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // Quitting while the lock is held: the store waits for it before it closes.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  testing::internal::CaptureStderr();
  prefs->set("Theme", 4);
  std::thread let_go([&] {
    usleep(300 * 1000);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  prefs.reset();
  let_go.join();
  sqlite3_close(other);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(errors), 1) << errors;
  EXPECT_NE(errors.find("waiting for another program to let go"), std::string::npos) << errors;
  EXPECT_EQ(Query(path_, "SELECT value FROM prefs WHERE key = 'Theme'"), "4");
}

// A batch that cannot be written whole leaves nothing of itself on disk, yet reads back in
// the running process; the failure is reported once.
TEST_F(PrefsTest, SetManyIsAllOrNothingWhenTheDiskFills) {
  {
    auto prefs = engine::open_sqlite_prefs(path_.string());
    prefs->set("Before", 1);
  }
  const fs::path err = dir_ / "stderr.txt";
  const int status = RunInChild(err, [&] {
    auto prefs = engine::open_sqlite_prefs(path_.string());
    LimitFileSize(64 * 1024);
    Values batch;
    for (int i = 0; i < 400; ++i)
      batch.emplace_back("Batch" + std::string(900, 'k') + std::to_string(i), i);
    prefs->set_many(batch);
    prefs->set_many(batch);
    for (int i = 0; i < 400; ++i)
      if (prefs->get(batch[static_cast<size_t>(i)].first) != i) return 1;
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a value of the failed batch was not kept in memory";
  const std::string errors = ReadFile(err);
  EXPECT_EQ(CountLines(errors), 1) << errors;

  auto prefs = engine::open_sqlite_prefs(path_.string());
  EXPECT_EQ(prefs->all(), (Values{{"Before", 1}}));
}

TEST_F(PrefsTest, FailingSetsKeepValuesInMemoryAndWarnOnce) {
  const fs::path err = dir_ / "stderr.txt";
  const int status = RunInChild(err, [&] {
    auto prefs = engine::open_sqlite_prefs(path_.string());
    prefs->set("First", 1);
    prefs->flush();
    LimitFileSize(static_cast<rlim_t>(fs::file_size(path_.string() + "-wal")) + 32 * 1024);
    for (int i = 0; i < 300; ++i) prefs->set("Key" + std::string(500, 'k') + std::to_string(i), i);
    for (int i = 0; i < 300; ++i)
      if (prefs->get("Key" + std::string(500, 'k') + std::to_string(i)) != i) return 1;
    return prefs->get("First") == 1 ? 0 : 2;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string errors = ReadFile(err);
  EXPECT_EQ(CountLines(errors), 1) << errors;
  EXPECT_EQ(errors.find("not an error"), std::string::npos) << "the real reason: " << errors;
  EXPECT_TRUE(errors.find("(File too large)") != std::string::npos ||
              errors.find("(disk I/O error)") != std::string::npos)
      << errors;

  auto prefs = engine::open_sqlite_prefs(path_.string());
  EXPECT_EQ(prefs->get("First"), 1) << "a value written before the disk filled was lost";
}

// Builds a real store with enough keys to span several pages, then spoils one page.
std::string CorruptedStore(const fs::path& path) {
  {
    auto prefs = engine::open_sqlite_prefs(path.string());
    Values many;
    for (int i = 0; i < 2000; ++i) many.emplace_back("GmTyp" + std::to_string(i), i);
    prefs->set_many(many);
  }
  std::string bytes = ReadFile(path);
  for (size_t i = 2 * 4096; i < 3 * 4096 && i < bytes.size(); ++i) bytes[i] = '\xa5';
  return bytes;
}

// A store of five values, all on its second page; the third page, prefs_aside's, is empty.
std::string FiveValueStore(const fs::path& path) {
  {
    auto prefs = engine::open_sqlite_prefs(path.string());
    prefs->set_many({{"GmTyp1", 1}, {"GmTyp2", 2}, {"GmTyp3", 3}, {"GmTyp4", 4}, {"GmTyp5", 5}});
  }
  return ReadFile(path);
}

std::string MissingItsLastEmptyPage(const fs::path& path) {
  const std::string bytes = FiveValueStore(path);
  EXPECT_EQ(bytes.size(), 3u * 4096);
  return bytes.substr(0, 2 * 4096);
}

std::string ZeroedHeader(const fs::path& path) {
  return std::string(100, '\0') + FiveValueStore(path).substr(100);
}

std::string WrongSchemaStore(const fs::path& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, amount REAL)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ReadFile(path);
}

// A damaged file is moved aside unchanged, after every value that still reads back from it
// has been saved into the new store: the rows of a spoiled page are lost, no others.
TEST_F(PrefsTest, DamagedFileIsMovedAsideIntactAfterItsReadableValuesAreSaved) {
  struct Case {
    const char* kind;
    std::function<std::string(const fs::path&)> make;  // returns the damaged file's bytes
    int min_saved, max_saved;
  };
  const Case cases[] = {
      {"garbage bytes", [](const fs::path&) { return std::string(5000, '\x5a') + "not a store"; },
       0, 0},
      {"spoiled page", CorruptedStore, 1000, 2000},
      {"foreign table layout", WrongSchemaStore, 0, 0},
      {"missing its last, empty page", MissingItsLastEmptyPage, 5, 5},
      {"zeroed header", ZeroedHeader, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string damaged = c.make(path_);
    WriteFile(path_, damaged);

    testing::internal::CaptureStderr();
    std::size_t saved = 0;
    {
      auto prefs = engine::open_sqlite_prefs(path_.string());
      for (const auto& [key, value] : prefs->all())
        EXPECT_EQ(key, "GmTyp" + std::to_string(value)) << "a saved value differs";
      saved = prefs->all().size();
      prefs->set("After", 5);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_GE(static_cast<int>(saved), c.min_saved);
    EXPECT_LE(static_cast<int>(saved), c.max_saved);
    EXPECT_EQ(CountLines(errors), 1) << errors;
    EXPECT_NE(errors.find("prefs.db.damaged-1"), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::to_string(saved) + " value"), std::string::npos) << errors;

    EXPECT_TRUE(ReadFile(path_.string() + ".damaged-1") == damaged) << "moved file differs";
    auto reopened = engine::open_sqlite_prefs(path_.string());
    EXPECT_EQ(reopened->all().size(), saved + 1);
    EXPECT_EQ(reopened->get("After"), 5);
  }
}

TEST_F(PrefsTest, WalFilesOfADamagedStoreMoveWithIt) {
  WriteFile(path_, std::string(4096, '\x11'));
  WriteFile(path_.string() + "-wal", "wal bytes");
  testing::internal::CaptureStderr();
  engine::open_sqlite_prefs(path_.string());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadFile(path_.string() + ".damaged-1"), std::string(4096, '\x11'));
  EXPECT_EQ(ReadFile(path_.string() + ".damaged-1-wal"), "wal bytes");
}

TEST_F(PrefsTest, SecondDamagedFileTakesTheNextFreeName) {
  WriteFile(path_.string() + ".damaged-2", "unrelated file");
  testing::internal::CaptureStderr();
  WriteFile(path_, "first damaged store");
  engine::open_sqlite_prefs(path_.string());
  WriteFile(path_, "second damaged store");
  engine::open_sqlite_prefs(path_.string());
  testing::internal::GetCapturedStderr();

  EXPECT_EQ(ReadFile(path_.string() + ".damaged-1"), "first damaged store");
  EXPECT_EQ(ReadFile(path_.string() + ".damaged-2"), "unrelated file");
  EXPECT_EQ(ReadFile(path_.string() + ".damaged-3"), "second damaged store");
}

}  // namespace
