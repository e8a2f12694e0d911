// The desktop preference store: one SQLite file (WAL journal, synchronous=FULL) and a cache, so
// that get() never touches the disk; sets land in the cache at once and are written in order by
// a thread of the store's own (see Writer).
// Several programs may share the file: set_bits() and raise_to() merge with what the file holds
// when they land, and refresh() reads the file again once another connection has committed.
//
// Our stores carry an application id. A file that belongs to another program is left as it is.
// A damaged store is moved aside, never deleted, after every value that still reads back from
// it has been saved into the new one. A store that cannot be written (a read-only or full disk)
// is read without writing, so that its progress shows; what changes is kept for the run. A
// write that fails keeps the value in memory and is retried with the next write. A stored value
// that is not a 32-bit integer reads as 0 and is first copied to the table "prefs_aside".
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "services.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kWalSuffixes[] = {"-wal", "-shm"};
constexpr int kApplicationId = 0x4C515A31;  // "LQZ1", in the file's header

enum class Opened { kOk, kDamaged, kUnavailable, kForeign };

using Values = std::vector<std::pair<std::string, int>>;
using Cache = std::map<std::string, int, std::less<>>;

// One write of the store: a plain set, or a merge with what the store holds: bits ORed in, or
// the value raised to at least this one.
enum class Merge { kNone, kBits, kRaise };
struct Write {
  std::string key;
  int value = 0;
  Merge merge = Merge::kNone;
};

int Applied(int value, const Write& w) {
  switch (w.merge) {
    case Merge::kBits:
      return value | w.value;
    case Merge::kRaise:
      return std::max(value, w.value);
    case Merge::kNone:
      break;
  }
  return w.value;
}

void Apply(int& value, const Write& w) {
  value = Applied(value, w);
}

// Why a step failed, as the player can act on it: the system's reason ("Read-only file
// system", "No space left on device") when there is one, else SQLite's.
std::string Cause(sqlite3* db) {
  if (db == nullptr) return "out of memory";
  const int err = sqlite3_system_errno(db);
  if (err != 0) return std::strerror(err);
  return sqlite3_errmsg(db);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Why a store's folder or file cannot be written, found by asking the system directly: SQLite's
// own last error often names a later, lesser failure (a missing -shm file, say).
std::string Unwritable(const std::string& path, const std::string& sqlite_cause) {
  // The nearest folder that is there: a missing one could not be made in it.
  fs::path parent = fs::absolute(path).parent_path();
  while (!Exists(parent.string()) && parent.has_relative_path()) parent = parent.parent_path();
  const std::string dir = parent.string();
  if (access(dir.c_str(), W_OK) != 0) return std::strerror(errno);
  if (Exists(path) && access(path.c_str(), W_OK) != 0) return std::strerror(errno);
  struct statvfs vfs {};
  if (statvfs(dir.c_str(), &vfs) == 0 && vfs.f_bavail == 0) return std::strerror(ENOSPC);
  return sqlite_cause;
}

// A path as a read-only SQLite address, "file:...?mode=ro" or "?immutable=1".
std::string ReadOnlyUri(const std::string& path, const char* option) {
  std::string uri = "file:";
  const std::string abs = fs::absolute(path).string();
  for (unsigned char c : abs) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + option;
}

// The rows of a statement's first two columns that are a text key and a 32-bit value, until
// the end or the first row that cannot be read; true when every row was read.
bool ReadRows(sqlite3* db, const char* sql, std::map<std::string, int, std::less<>>& out) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(stmt, 0);
    if (key == nullptr || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) continue;
    const sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      continue;
    out[reinterpret_cast<const char*>(key)] = static_cast<int>(value);
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

// The rows of the prefs table that read back through `db`, from both ends of the table, so
// that a spoiled page in the middle loses only the rows it holds. The schema is taken as it is
// (writable_schema): a table whose root page is gone, say, no longer stops the read of ours.
void ReadWhatReads(sqlite3* db, Cache& found) {
  sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  ReadRows(db, "SELECT key, value FROM prefs ORDER BY key", found);
  ReadRows(db, "SELECT key, value FROM prefs ORDER BY key DESC", found);
}

// Puts a 100-byte header on a copy of a store whose own header is spoiled, for a page size
// `page`: every field as SQLite writes it for a fresh file of this many pages, the freelist
// left out and no WAL.
void WriteHeader(std::string& bytes, int page) {
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  std::fill(bytes.begin(), bytes.begin() + 100, '\0');
  std::memcpy(bytes.data(), "SQLite format 3", 16);
  bytes[16] = static_cast<char>(page == 65536 ? 0 : page >> 8);
  bytes[17] = static_cast<char>(page == 65536 ? 1 : page & 0xff);
  bytes[18] = bytes[19] = 1;  // no WAL: the copy is read in memory
  bytes[21] = 64;
  bytes[22] = bytes[23] = 32;
  put32(24, 1);                                                // change counter
  put32(28, static_cast<std::uint32_t>(bytes.size() / page));  // pages
  put32(40, 1);                                                // schema cookie
  put32(44, 4);                                                // schema format
  put32(56, 1);                                                // UTF-8
  put32(68, static_cast<std::uint32_t>(kApplicationId));
  put32(92, 1);  // the page count is valid for change 1
  put32(96, SQLITE_VERSION_NUMBER);
}

// The rows that read back from a copy of the file, in memory, with its header written anew: a
// zeroed or spoiled header hides every page behind it. The page size is the first one that
// reads rows, ours first.
void ReadWithNewHeader(const std::string& path, Cache& found) {
  constexpr std::uintmax_t kLargest = 64u << 20;  // far beyond any store of ours
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size < 512 || size > kLargest) return;
  std::string file(static_cast<std::size_t>(size), '\0');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return;
  const bool read = ::read(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
  ::close(fd);
  if (!read) return;
  for (int page : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) {
    if (file.size() < static_cast<std::size_t>(page)) continue;
    std::string copy = file;
    copy.resize((copy.size() + page - 1) / page * page, '\0');  // a last page cut short
    WriteHeader(copy, page);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(copy.data()),
                            static_cast<sqlite3_int64>(copy.size()),
                            static_cast<sqlite3_int64>(copy.size()),
                            SQLITE_DESERIALIZE_READONLY) == SQLITE_OK) {
      ReadWhatReads(db, found);
    }
    sqlite3_close_v2(db);  // before the copy goes
    if (!found.empty()) return;
  }
}

// Every value that still reads back from a damaged store, the file left untouched: through
// SQLite as the file is, else from a copy with a new header.
Values Salvage(const std::string& path) {
  Cache found;
  for (const char* option : {"mode=ro", "immutable=1"}) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ReadOnlyUri(path, option).c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
      ReadWhatReads(db, found);
    }
    sqlite3_close_v2(db);
    if (!found.empty()) break;
  }
  if (found.empty()) ReadWithNewHeader(path, found);
  return {found.begin(), found.end()};
}

// What a file that is there but is not a regular one is ("a named pipe"), found without
// opening it: opening a named pipe waits for the other end. Empty for a regular file or none.
std::string SpecialFileKind(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a special file";
}

// Why SQLite could not open the store at `path` at all, told before it tries: a path too long
// for it, or a file of the store's that is not a regular file.
std::string PathProblem(const std::string& path) {
  // SQLite's file names, its journal's "-journal" included, fit in mxPathname bytes.
  const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const std::size_t longest = static_cast<std::size_t>(vfs ? vfs->mxPathname : 512) - 8;
  const std::size_t length = fs::absolute(path).string().size();
  if (length > longest)
    return "its path is " + std::to_string(length) + " characters long; SQLite opens at most " +
           std::to_string(longest);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::string kind = SpecialFileKind(path + suffix);
    if (kind.empty()) continue;
    if (*suffix == '\0') return "it is " + kind + ", not a regular file";
    return "its file " + fs::path(path + suffix).filename().string() + " is " + kind +
           ", not a regular file";
  }
  return {};
}

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Renames `path` (and its -wal/-shm files) to "<path>.damaged-<n>" with the lowest n that names
// no file yet. Returns the new name, or an empty string when the file could not be moved.
std::string MoveAside(const std::string& path) {
  for (int n = 1; n < 100000; ++n) {
    const std::string target = path + ".damaged-" + std::to_string(n);
    bool taken = Exists(target);
    for (const char* suffix : kWalSuffixes) taken = taken || Exists(target + suffix);
    if (taken) continue;
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return {};
    for (const char* suffix : kWalSuffixes) {
      if (Exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
  }
  return {};
}

bool IsBusyCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Adds a write to queued ones, which all land in one transaction, so that they stay few: a set
// replaces the earlier writes of its key, a merge joins the last one when it can.
void Combine(std::vector<Write>& queued, Write w) {
  if (w.merge == Merge::kNone) {
    std::erase_if(queued, [&](const Write& q) { return q.key == w.key; });
    queued.push_back(std::move(w));
    return;
  }
  auto last =
      std::find_if(queued.rbegin(), queued.rend(), [&](const Write& q) { return q.key == w.key; });
  if (last != queued.rend() && (last->merge == Merge::kNone || last->merge == w.merge)) {
    last->value = Applied(last->value, w);
    return;
  }
  queued.push_back(std::move(w));
}

// Writes the store on a thread of its own, through a connection of its own, so that no set
// waits for the disk or for another program's lock. Writes queue in order; everything queued
// so far lands in one transaction. While another program holds the file's write lock the
// writes wait and are tried again until they land; one that fails otherwise (a full disk) is
// tried again with the next write. What is queued at the end is written before the writer
// stops, waiting for a lock at most kQuitWait.
class Writer {
 public:
  static std::unique_ptr<Writer> open(const std::string& path, std::string* cause) {
    auto writer = std::unique_ptr<Writer>(new Writer(path));
    if (!writer->connect()) {
      *cause = Cause(writer->db_);
      return nullptr;
    }
    writer->thread_ = std::thread([w = writer.get()] { w->run(); });
    return writer;
  }

  ~Writer() {
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      changed_.notify_all();
      thread_.join();
    }
    for (sqlite3_stmt** stmt : {&upsert_, &merge_, &raise_, &begin_, &commit_, &rollback_}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Adds writes after those queued, in order.
  void queue(std::vector<Write> writes) {
    {
      std::lock_guard lock(mutex_);
      for (Write& w : writes) Combine(pending_, std::move(w));
      stalled_ = false;
    }
    changed_.notify_all();
  }

  // Waits until every write queued so far has landed, or has failed and waits for the next.
  void flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock,
               [&] { return (pending_.empty() && in_flight_.empty()) || stalled_ || ended_; });
  }

  // Reads values with `read` while no write lands, then lays the writes not yet on disk over
  // them, in order: the cache then holds the file's values and this program's writes.
  bool reread(const std::function<bool(Cache&)>& read, Cache* out) {
    std::lock_guard lock(mutex_);
    Cache fresh;
    if (!read(fresh)) return false;
    for (const Write& w : in_flight_) Apply(fresh[w.key], w);
    for (const Write& w : pending_) Apply(fresh[w.key], w);
    *out = std::move(fresh);
    return true;
  }

  std::string problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
  }

 private:
  static constexpr auto kRetryPause = std::chrono::milliseconds(50);
  static constexpr auto kLockedWarning = std::chrono::milliseconds(kBusyTimeoutMs);
  static constexpr auto kQuitWait = std::chrono::seconds(30);

  explicit Writer(std::string path) : path_(std::move(path)) {}

  bool connect() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      return false;
    sqlite3_extended_result_codes(db_, 1);
    // Short waits for the lock, so that the writer notices a quit between tries.
    sqlite3_busy_timeout(db_, 100);
    return sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
           prepare(
               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
               &upsert_) &&
           prepare(
               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
               "ON CONFLICT (key) DO UPDATE SET value = (CASE typeof(value) WHEN 'integer' "
               "THEN value ELSE 0 END) | excluded.value",
               &merge_) &&
           prepare(
               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
               "ON CONFLICT (key) DO UPDATE SET value = max(CASE typeof(value) WHEN 'integer' "
               "THEN value ELSE excluded.value END, excluded.value)",
               &raise_) &&
           prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) &&
           prepare("ROLLBACK", &rollback_);
  }

  bool prepare(const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
  }

  int step_once(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
  }

  int write(const Write& w) {
    sqlite3_stmt* stmt = w.merge == Merge::kBits    ? merge_
                         : w.merge == Merge::kRaise ? raise_
                                                    : upsert_;
    sqlite3_bind_text(stmt, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, w.value);
    const int rc = step_once(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
  }

  // Writes `writes` in one transaction: all of them land or none does. SQLite's code, and the
  // reason when it failed.
  int write_all(const std::vector<Write>& writes, std::string* why) {
    int rc = step_once(begin_);
    for (std::size_t i = 0; rc == SQLITE_DONE && i < writes.size(); ++i) rc = write(writes[i]);
    if (rc == SQLITE_DONE) rc = step_once(commit_);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    // The reason is read before the rollback, which would reset it.
    *why = Cause(db_);
    if (!sqlite3_get_autocommit(db_)) step_once(rollback_);
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  }

  void run() {
    using Clock = std::chrono::steady_clock;
    // When the store was first found locked (locked_since is then set), and when quitting stops
    // waiting for it.
    bool locked = false;
    Clock::time_point locked_since{};
    std::optional<Clock::time_point> quit_by;
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stop_ || (!pending_.empty() && !stalled_); });
      if (stop_ && !quit_by) quit_by = Clock::now() + kQuitWait;
      if (pending_.empty() || stalled_) break;  // quitting, with nothing left to try
      in_flight_ = std::move(pending_);
      pending_.clear();
      lock.unlock();
      std::string why;
      const int rc = write_all(in_flight_, &why);
      lock.lock();
      if (rc == SQLITE_OK) {
        in_flight_.clear();
        problem_.clear();
        warned_ = false;
        locked = false;
        done_.notify_all();
        continue;
      }
      std::vector<Write> later = std::move(pending_);
      pending_ = std::move(in_flight_);
      in_flight_.clear();
      for (Write& w : later) Combine(pending_, std::move(w));
      const auto now = Clock::now();
      if (IsBusyCode(rc)) {
        if (!locked) {
          locked = true;
          locked_since = now;
        }
        if (quit_by && now >= *quit_by) {
          warn(std::to_string(pending_.size()) + " change" + (pending_.size() == 1 ? "" : "s") +
               " to the preference store " + path_ +
               " could not be saved: another program kept it locked");
          break;
        }
        if (quit_by && !warned_quitting_) {
          warn("waiting for another program to let go of the preference store " + path_ +
               ", to save the last changes");
          warned_quitting_ = true;
        }
        if (!quit_by && !warned_locked_ && now - locked_since >= kLockedWarning) {
          warn("the preference store " + path_ +
               " is locked by another program; changes are saved once it lets go");
          warned_locked_ = true;
        }
        changed_.wait_for(lock, kRetryPause, [&] { return stop_ && !quit_by; });
        continue;
      }
      if (!warned_) {
        warn("cannot write the preference store " + path_ + " (" + why +
             "); changes are kept for this run only");
        warned_ = true;
      }
      problem_ = why;
      stalled_ = true;
      done_.notify_all();
    }
    ended_ = true;
    done_.notify_all();
  }

  const std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* merge_ = nullptr;
  sqlite3_stmt* raise_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::thread thread_;

  mutable std::mutex mutex_;         // guards everything below
  std::condition_variable changed_;  // a write was queued, or the writer is to stop
  std::condition_variable done_;     // writes landed or failed
  std::vector<Write> pending_;       // queued, in order
  std::vector<Write> in_flight_;     // being written now
  bool stalled_ = false;             // the last try failed; the next write tries again
  bool stop_ = false;
  bool ended_ = false;
  bool warned_ = false;
  bool warned_locked_ = false;
  bool warned_quitting_ = false;
  std::string problem_;  // why values are not saved now
};

// A copy of a store and its WAL in a new private folder, removed with it; an empty path when
// the copy could not be made.
class PrivateCopy {
 public:
  explicit PrivateCopy(const std::string& store) {
    std::error_code ec;
    std::string dir = (fs::temp_directory_path(ec) / (program_name() + "-store-XXXXXX")).string();
    if (ec || mkdtemp(dir.data()) == nullptr) return;
    dir_ = dir;
    const fs::path copy = dir_ / "store.sqlite3";
    if (fs::copy_file(store, copy, ec) && fs::copy_file(store + "-wal", copy.string() + "-wal", ec))
      path_ = copy.string();
  }
  ~PrivateCopy() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;
  const std::string& path() const { return path_; }

 private:
  fs::path dir_;
  std::string path_;
};

class SqlitePrefs final : public Prefs {
 public:
  explicit SqlitePrefs(std::string path) : path_(std::move(path)) {}
  ~SqlitePrefs() override {
    writer_.reset();  // writes what is queued
    close();
  }
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  // Opens the file, checks it, sets the journal up and loads every value into the cache.
  Opened open() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      return fail(Opened::kUnavailable);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    bool fresh = false;
    if (Opened checked = check(&fresh); checked != Opened::kOk) return fail(checked);

    std::string mode;
    int rc = SQLITE_OK;
    query_text("PRAGMA journal_mode=WAL", &mode, &rc);
    if (!exec("PRAGMA synchronous=FULL") ||
        !exec("CREATE TABLE IF NOT EXISTS prefs ("
              "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID") ||
        !exec("CREATE TABLE IF NOT EXISTS prefs_aside ("
              "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID") ||
        (fresh && !exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()))) {
      return fail(Opened::kUnavailable);
    }
    set_aside_odd_values();
    if (!load_cache()) return fail(Opened::kDamaged);
    if (!prepare("PRAGMA data_version", &data_version_) || !data_version(&seen_version_))
      return fail(Opened::kUnavailable);
    writer_ = Writer::open(path_, &cause_);
    if (!writer_) return fail(Opened::kUnavailable);
    return Opened::kOk;
  }

  // Reads a store that cannot be written, so that its progress shows; the values then live in
  // memory only. `why` is the reason it cannot be written.
  Opened open_read_only(const std::string& why) {
    problem_ = why;
    if (!Exists(path_)) return Opened::kUnavailable;
    // Changes still in the journal (a WAL not yet copied into the store) read only where
    // SQLite can make the journal's index: in a private copy of the two files.
    std::error_code ec;
    if (fs::file_size(path_ + "-wal", ec) > 0 && !ec) {
      const PrivateCopy copy(path_);
      if (!copy.path().empty()) {
        const Opened result = read_from(copy.path(), SQLITE_OPEN_READWRITE);
        if (result != Opened::kUnavailable) return result;
      }
    }
    Opened result = Opened::kUnavailable;
    for (const char* option : {"mode=ro", "immutable=1"}) {
      result = read_from(ReadOnlyUri(path_, option), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
      if (result != Opened::kUnavailable) break;
    }
    return result;
  }

  // Why values set now will not outlast the run; empty while they are saved.
  std::string save_problem() const override { return writer_ ? writer_->problem() : problem_; }
  const std::string& cause() const { return cause_; }
  void set_problem(std::string why) { problem_ = std::move(why); }
  std::string open_notice() const override { return notice_; }
  void set_notice(std::string notice) { notice_ = std::move(notice); }

  int get(std::string_view key) override {
    auto it = cache_.find(key);
    return it == cache_.end() ? 0 : it->second;
  }

  void set(std::string_view key, int value) override {
    remember(key, value);
    queue({{std::string(key), value, Merge::kNone}});
  }

  void set_many(const std::vector<std::pair<std::string, int>>& values) override {
    std::vector<Write> writes;
    for (const auto& [key, value] : values) {
      remember(key, value);
      writes.push_back({key, value, Merge::kNone});
    }
    queue(std::move(writes));
  }

  void set_bits(std::string_view key, int bits) override {
    remember(key, get(key) | bits);
    queue({{std::string(key), bits, Merge::kBits}});
  }

  void raise_to(std::string_view key, int value) override {
    remember(key, std::max(get(key), value));
    queue({{std::string(key), value, Merge::kRaise}});
  }

  std::vector<std::pair<std::string, int>> all() override { return {cache_.begin(), cache_.end()}; }

  // Reads the table again when another connection (the writer's too) has committed since the
  // last look, with the writes not yet on disk laid over it.
  bool refresh() override {
    if (!writer_) return false;
    sqlite3_int64 version = 0;
    if (!data_version(&version) || version == seen_version_) return false;
    const bool read = writer_->reread(
        [&](Cache& fresh) { return ReadRows(db_, "SELECT key, value FROM prefs", fresh); },
        &cache_);
    if (read) seen_version_ = version;
    return read;
  }

  void flush() override {
    if (writer_) writer_->flush();
  }

 private:
  Opened fail(Opened why) {
    if (why != Opened::kOk && cause_.empty()) cause_ = Cause(db_);
    // A file we refuse must stay exactly as it was found: no checkpoint into it on close.
    if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    return why;
  }

  // Checks the store at `name` and loads it into the cache, then closes it, whatever the
  // result: nothing is written through this handle.
  Opened read_from(const std::string& name, int flags) {
    Opened result = Opened::kUnavailable;
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      bool fresh = false;
      result = check(&fresh);
      if (result == Opened::kOk && has_table_ && !load_cache()) result = Opened::kDamaged;
    }
    fail(result);
    return result;
  }

  // Whether the open file can be our store: intact, marked as ours or holding nothing of
  // another program's, and with our columns. `fresh` tells that it has no mark yet.
  Opened check(bool* fresh) {
    int rc = SQLITE_OK;
    std::string check;
    if (!query_text("PRAGMA quick_check", &check, &rc) || check != "ok")
      return IsDamageCode(rc) || rc == SQLITE_OK ? Opened::kDamaged : Opened::kUnavailable;
    std::string id, others, tables;
    if (!query_text("PRAGMA application_id", &id, &rc) ||
        !query_text("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT IN "
                    "('prefs', 'prefs_aside')",
                    &others, &rc) ||
        !query_text("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &tables, &rc)) {
      return IsDamageCode(rc) ? Opened::kDamaged : Opened::kUnavailable;
    }
    // Stores made before the mark hold the prefs table alone.
    *fresh = id == "0";
    has_table_ = tables != "0";
    if (id != std::to_string(kApplicationId) && (id != "0" || others != "0"))
      return Opened::kForeign;
    if (tables != "0") {
      // The table is there: it must have the columns we read.
      sqlite3_stmt* probe = nullptr;
      rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &probe, nullptr);
      sqlite3_finalize(probe);
      if (rc != SQLITE_OK) return rc == SQLITE_BUSY ? Opened::kUnavailable : Opened::kDamaged;
    }
    return Opened::kOk;
  }

  // A stored value that is not a 32-bit integer (written by hand, say) reads as 0, and the next
  // write of its key replaces it: it is copied to prefs_aside first, with one warning.
  void set_aside_odd_values() {
    static constexpr const char* kOdd =
        " FROM prefs p WHERE (typeof(p.value) <> 'integer' OR p.value NOT BETWEEN -2147483648 AND "
        "2147483647) AND NOT EXISTS "
        "(SELECT 1 FROM prefs_aside a WHERE a.key = p.key AND a.value IS p.value)";
    // Looked for first: the write would wait for another program's lock even when none is odd.
    std::string odd;
    int rc = SQLITE_OK;
    if (!query_text(("SELECT count(*)" + std::string(kOdd)).c_str(), &odd, &rc) || odd == "0")
      return;
    if (!exec(("INSERT OR REPLACE INTO prefs_aside (key, value) SELECT p.key, p.value" +
               std::string(kOdd))
                  .c_str()))
      return;
    const int moved = sqlite3_changes(db_);
    if (moved > 0)
      warn(std::to_string(moved) + " stored value" + (moved == 1 ? " is" : "s are") +
           " not a 32-bit integer and read" + (moved == 1 ? "s" : "") + " as 0 in " + path_ +
           "; the old value" + (moved == 1 ? " is" : "s are") + " kept in its table prefs_aside");
  }

  void close() {
    for (sqlite3_stmt** stmt : {&data_version_}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  bool exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  bool prepare(const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
  }

  // Runs a statement and returns the text of its first column of its first row.
  bool query_text(const char* sql, std::string* out, int* rc) {
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (*rc == SQLITE_OK) {
      *rc = sqlite3_step(stmt);
      if (*rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out->assign(text == nullptr ? "" : reinterpret_cast<const char*>(text));
        *rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(stmt);
    return *rc == SQLITE_OK;
  }

  // Values that are not 32-bit integers read as missing, that is 0.
  bool load_cache() { return ReadRows(db_, "SELECT key, value FROM prefs", cache_); }

  void remember(std::string_view key, int value) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      cache_.emplace(std::string(key), value);
    } else {
      it->second = value;
    }
  }

  bool data_version(sqlite3_int64* version) {
    const bool ok = sqlite3_step(data_version_) == SQLITE_ROW;
    if (ok) *version = sqlite3_column_int64(data_version_, 0);
    sqlite3_reset(data_version_);
    return ok;
  }

  // Writes go to the writer; without one (a store read without writing, or none) the cache
  // alone holds them.
  void queue(std::vector<Write> writes) {
    if (writer_) writer_->queue(std::move(writes));
  }

  std::string path_;
  sqlite3* db_ = nullptr;  // reads; the writer has its own connection
  sqlite3_stmt* data_version_ = nullptr;
  sqlite3_int64 seen_version_ = 0;  // data_version when the cache was last read
  Cache cache_;
  std::unique_ptr<Writer> writer_;  // none when the store is not written
  bool has_table_ = false;
  std::string cause_;    // why the open failed
  std::string problem_;  // why values are not saved, when there is no writer
  std::string notice_;   // how the store was opened, for the player
};

}  // namespace

std::unique_ptr<Prefs> open_sqlite_prefs(const std::string& path) {
  auto prefs = std::make_unique<SqlitePrefs>(path);
  if (const std::string why = PathProblem(path); !why.empty()) {
    warn("cannot open the preference store " + path + " (" + why +
         "); settings are kept for this run only");
    prefs->set_problem(why);
    return prefs;
  }
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) make_folders(parent.string());

  Opened opened = prefs->open();
  if (opened == Opened::kForeign) {
    warn("refused the preference store " + path +
         ": it is another program's database; progress is kept for this run only");
    prefs = std::make_unique<SqlitePrefs>(path);
    prefs->set_problem("the store file belongs to another program");
    return prefs;
  }
  if (opened == Opened::kDamaged) {
    const Values saved = Salvage(path);
    const std::string count =
        std::to_string(saved.size()) + " value" + (saved.size() == 1 ? "" : "s");
    const std::string moved = MoveAside(path);
    prefs = std::make_unique<SqlitePrefs>(path);
    if (moved.empty()) {
      warn("the preference store " + path + " is damaged and cannot be moved aside; " + count +
           " read from it are kept for this run only");
      prefs->set_problem("the store file is damaged and cannot be replaced");
      prefs->set_many(saved);
      return prefs;
    }
    warn("the preference store " + path + " was damaged; it was moved to " + moved + ", and " +
         count + " read from it " + (saved.size() == 1 ? "was" : "were") + " saved");
    opened = prefs->open();
    if (opened == Opened::kOk) {
      prefs->set_many(saved);
      prefs->set_notice(
          "Saved progress was damaged\n" +
          (saved.empty() ? std::string("Nothing could be read back from it")
                         : count + (saved.size() == 1 ? " was" : " were") + " read back from it") +
          "\n(kept as " + fs::path(moved).filename().string() + ")");
      return prefs;
    }
  }
  if (opened != Opened::kOk) {
    const std::string why = Unwritable(path, prefs->cause());
    auto read_only = std::make_unique<SqlitePrefs>(path);
    if (read_only->open_read_only(why) == Opened::kOk) {
      warn("cannot write the preference store " + path + " (" + why +
           "); its progress shows, and changes are kept for this run only");
      return read_only;
    }
    warn("cannot open the preference store " + path + " (" + why +
         "); settings are kept for this run only");
    prefs = std::make_unique<SqlitePrefs>(path);
    prefs->set_problem(why);
  }
  return prefs;
}

}  // namespace engine
