// The system around the game: opening web addresses, sharing, and the app's folders and files.
#include <SDL.h>
#include <SDL_image.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "services.h"

namespace engine {
namespace {

// An address we hand to the system: https with no blanks or control characters, or a
// software centre's "appstream:" link to an application's id.
bool safe_url(std::string_view url) {
  constexpr std::string_view kAppStream = "appstream:";
  if (url.substr(0, kAppStream.size()) == kAppStream) {
    const std::string_view id = url.substr(kAppStream.size());
    if (id.empty() || id.front() == '-') return false;
    for (unsigned char c : id)
      if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    return true;
  }
  if (url.substr(0, 8) != "https://" || url.size() <= 8) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

bool refused(std::string_view url) {
  if (safe_url(url)) return false;
  warn("refused to open \"" + std::string(url) +
       "\": only https and appstream addresses are opened");
  return true;
}

std::string opening_notice(std::string_view url) {
  return url.substr(0, 8) == "https://" ? "Opening in your browser…"
                                        : "Opening in your software centre…";
}

// A path as a player reads it: the home folder written "~".
std::string readable_path(const std::string& path) {
  const char* home = std::getenv("HOME");
  const std::string h = home ? home : "";
  if (h.size() > 1 && path.size() > h.size() && path.compare(0, h.size(), h) == 0 &&
      path[h.size()] == '/')
    return "~" + path.substr(h.size());
  return path;
}

// What the player is told about a share: copied or not, and where the screenshot lies, the
// folder and the file name each on a line of their own so that neither is broken.
std::string share_notice(bool copied, const std::string& file) {
  std::string msg = copied ? "Share text copied to the clipboard"
                           : "Could not share: no clipboard to copy the text to";
  if (!file.empty()) {
    const std::string shown = readable_path(file);
    const auto slash = shown.rfind('/');
    msg += "\nScreenshot saved as \"" + shown.substr(slash + 1) + "\"";
    if (slash != std::string::npos) msg += "\nin " + shown.substr(0, slash);
  }
  return msg;
}

class DesktopSystem final : public System {
 public:
  DesktopSystem(std::function<void(std::string)> notice, Clipboard clipboard, UrlOpener opener)
      : notice_(std::move(notice)), clipboard_(std::move(clipboard)), opener_(std::move(opener)) {}

  bool open_url(std::string_view url, std::string_view fallback) override {
    requests_.push_back("open " + std::string(url));
    if (refused(url)) return false;
    if (!fallback.empty() && refused(fallback)) fallback = {};
    start(std::string(url), std::string(fallback));
    poll();  // a handler that could not start at all is told at once
    return true;
  }

  void poll() override {
    for (std::size_t i = 0; i < opening_.size();) {
      const std::optional<bool> opened = opening_[i].poll();
      if (!opened) {
        ++i;
        continue;
      }
      Opening done = std::move(opening_[i]);
      opening_.erase(opening_.begin() + static_cast<std::ptrdiff_t>(i));
      if (*opened) continue;
      warn("nothing opened " + done.url);
      if (!done.fallback.empty()) {
        requests_.push_back("open " + done.fallback);
        start(std::move(done.fallback), {});
        continue;
      }
      // Nothing could open it: the player can still paste it into a browser.
      const bool copied = clipboard_ && clipboard_(done.url);
      if (notice_)
        notice_(copied ? "Could not open the page: no browser answered\nIts address is on the "
                         "clipboard"
                       : "Could not open the page: no browser answered\n" + done.url);
    }
  }
  // On a computer the share goes to the clipboard, with a short notice saying so.
  bool share(const ShareRequest& r) override {
    requests_.push_back("share " + r.subject + (r.file.empty() ? "" : " | " + r.file));
    const bool copied = clipboard_ && clipboard_(r.subject + "\n" + r.text);
    if (notice_) notice_(share_notice(copied, r.file));
    return copied;
  }

 private:
  struct Opening {
    std::string url, fallback;
    UrlPoll poll;
  };
  void start(std::string url, std::string fallback) {
    if (notice_) notice_(opening_notice(url));
    UrlPoll p = opener_ ? opener_(url) : UrlPoll{};
    if (!p) p = [] { return std::optional<bool>(false); };
    opening_.push_back({std::move(url), std::move(fallback), std::move(p)});
  }

  std::function<void(std::string)> notice_;
  Clipboard clipboard_;
  UrlOpener opener_;
  std::vector<Opening> opening_;
};

// Headless: requests are recorded, for scripts and tests to read; a share lands on a clipboard
// of its own and is told as on a computer, so that screenshots show the notice.
class HeadlessSystem final : public System {
 public:
  explicit HeadlessSystem(std::function<void(std::string)> notice) : notice_(std::move(notice)) {}

  bool open_url(std::string_view url, std::string_view) override {
    requests_.push_back("open " + std::string(url));
    return !refused(url);
  }
  bool share(const ShareRequest& r) override {
    requests_.push_back("share " + r.subject + (r.file.empty() ? "" : " | " + r.file));
    if (notice_) notice_(share_notice(true, r.file));
    return true;
  }

 private:
  std::function<void(std::string)> notice_;
};

}  // namespace

std::string home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

namespace {

std::string home_based(const char* xdg_var, const char* fallback) {
  const char* x = std::getenv(xdg_var);
  if (x && *x == '/') return x;
  const std::string home = home_folder();
  return home.empty() ? std::string() : home + fallback;
}

}  // namespace

bool sdl_clipboard(const std::string& text) {
  return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
}

// xdg-open runs as a child of ours with no shell in between; its exit says whether a handler
// took the address. It may run as long as the browser it starts, so it is waited for a frame at
// a time, never blocking the game.
UrlOpener xdg_open() {
  return [](const std::string& url) -> UrlPoll {
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
      return [] { return std::optional<bool>(false); };
    return [pid]() -> std::optional<bool> {
      int status = 0;
      const pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == 0) return std::nullopt;
      if (r < 0) return errno == EINTR ? std::nullopt : std::optional<bool>(true);
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
  };
}

std::unique_ptr<System> make_desktop_system(std::function<void(std::string)> notice,
                                            Clipboard clipboard, UrlOpener opener) {
  return std::make_unique<DesktopSystem>(std::move(notice), std::move(clipboard),
                                         std::move(opener));
}
std::unique_ptr<System> make_headless_system(std::function<void(std::string)> notice) {
  return std::make_unique<HeadlessSystem>(std::move(notice));
}

std::string join_path(std::string_view dir, std::string_view file) {
  return (std::filesystem::path(dir) / std::filesystem::path(file)).string();
}

bool make_folders(const std::string& dir) {
  std::string at;
  std::size_t from = 0;
  while (from <= dir.size()) {
    std::size_t slash = dir.find('/', from);
    if (slash == std::string::npos) slash = dir.size();
    at = dir.substr(0, slash);
    from = slash + 1;
    if (at.empty()) continue;
    if (mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::string own_folder(const std::string& dir) {
  if (dir.empty() || dir[0] != '/') return {};
  if (!make_folders(dir)) {
    warn("cannot make the folder " + dir + ": " + std::strerror(errno));
    return {};
  }
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    warn("refused the folder " + dir +
         ": it is a link, not ours, or others may write in it; no files are kept there");
    return {};
  }
  return dir;
}

std::string cache_dir() {
  const std::string base = home_based("XDG_CACHE_HOME", "/.cache");
  return base.empty() ? std::string() : own_folder(base + "/" + program_name());
}

std::string data_home_dir() {
  const std::string base = home_based("XDG_DATA_HOME", "/.local/share");
  return base.empty() ? std::string() : own_folder(base + "/" + program_name());
}

bool write_file(const std::string& path, std::string_view bytes) {
  return write_file_with(path, [&](int fd) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  });
}

// A new file beside the target, made by mkstemp (so never an existing file or a link), filled,
// then renamed over the target: a link planted at either name is replaced, never followed, and
// a reader never sees half a file.
bool write_file_with(const std::string& path, const std::function<bool(int fd)>& fill) {
  const std::filesystem::path target(path);
  if (!target.has_filename()) return false;
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  std::string tmp = join_path(dir, "." + target.filename().string() + ".XXXXXX");
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = fill(fd);
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
  ::unlink(tmp.c_str());
  return false;
}

// PNG, 8-bit RGB, no alpha, encoded by SDL_image.
bool write_png(const std::string& path, const Picture& pic) {
  if (pic.width <= 0 || pic.height <= 0 ||
      pic.rgb.size() != static_cast<std::size_t>(pic.width) * pic.height * 3)
    return false;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pic.rgb.data()), pic.width,
                                         pic.height, 24, pic.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) return false;
  const bool ok = write_file_with(path, [&](int fd) {
    const int copy = dup(fd);
    FILE* f = copy < 0 ? nullptr : fdopen(copy, "wb");
    if (!f) {
      if (copy >= 0) ::close(copy);
      return false;
    }
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);  // closes the copy when done
    if (!rw) {
      std::fclose(f);
      return false;
    }
    const bool saved = IMG_SavePNG_RW(surface, rw, 0) == 0;
    return SDL_RWclose(rw) == 0 && saved;
  });
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
