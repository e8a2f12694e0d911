// The platform services the game reaches: preference store, sound, the system and files.
// Each stands behind a narrow interface with a desktop and a headless implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "object.h"

namespace engine {

// 32-bit integers under text keys; a missing key reads 0. A set reads back at once and lands
// whole, after the sets before it.
class Prefs {
 public:
  virtual ~Prefs() = default;
  virtual int get(std::string_view key) = 0;
  virtual void set(std::string_view key, int value) = 0;
  // Several sets that land together or not at all.
  virtual void set_many(const std::vector<std::pair<std::string, int>>& values) = 0;
  virtual std::vector<std::pair<std::string, int>> all() = 0;  // sorted by key
  // ORs `bits` into the value under `key` as the store holds it when the write lands, so that
  // bits another program set meanwhile stay.
  virtual void set_bits(std::string_view key, int bits) = 0;
  // Raises the value under `key` to `value` as the store holds it when the write lands; a
  // larger value another program set meanwhile stays.
  virtual void raise_to(std::string_view key, int value) = 0;
  // Takes in what other programs wrote to the store since the last look; cheap when nothing
  // changed. True when values may have changed.
  virtual bool refresh() { return false; }
  // Waits until every set so far has reached the disk or failed to.
  virtual void flush() {}
  // Why values set now will not outlast the run (a read-only or full disk, say), in words the
  // player can act on; empty while they are saved.
  virtual std::string save_problem() const { return {}; }
  // What the player should know of how the store was opened, in words for the screen: a damaged
  // file that was moved aside and replaced, say. Empty when there is nothing to tell.
  virtual std::string open_notice() const { return {}; }
};

// The longest key the store takes, in bytes. Keys are text without control characters: the
// game's own are names of a few dozen letters.
inline constexpr std::size_t kMaxPrefKeyBytes = 256;
// Why a key cannot be a store key (empty, too long, a control character such as NUL); empty
// when it can.
std::string pref_key_problem(std::string_view key);

// A decoded sound clip. `handle` is the mixer's chunk; empty when there is no audio device.
struct Clip {
  std::string name;
  void* handle = nullptr;
};

class Audio {
 public:
  virtual ~Audio() = default;
  virtual bool available() const = 0;
  virtual std::shared_ptr<const Clip> load(const std::string& file, std::string name) = 0;
  // Starts the player's clip from the beginning (silently when muted).
  virtual void play(SoundPlayer& p) = 0;
  virtual void stop(SoundPlayer& p) = 0;
  virtual void apply_mute(SoundPlayer& p) = 0;
};

struct ShareRequest {
  std::string subject;
  std::string text;
  std::string file;  // optional picture path
};

class System {
 public:
  virtual ~System() = default;
  // Opens an https address, or an "appstream:" one (the desktop's software centre), with the
  // system's handler; anything else is refused with a warning. When the handler fails, the
  // fallback address is opened instead; when nothing opened, the player is told and the
  // address goes on the clipboard. Returns whether the handler was asked: the outcome of a
  // handler that is still running is known later (see poll).
  virtual bool open_url(std::string_view url, std::string_view fallback = {}) = 0;
  // Once a frame: takes in the outcome of handlers that were started.
  virtual void poll() {}
  // Hands a share over: to the share sheet on a phone, to the clipboard on a computer, with a
  // notice saying so. Returns whether it was handed over; one that was not says so too.
  virtual bool share(const ShareRequest& request) = 0;
  virtual bool running_on_android() const { return false; }
  // What was asked of the system, for scripts and tests: "open <url>", "share <subject>".
  const std::vector<std::string>& requests() const { return requests_; }

 protected:
  std::vector<std::string> requests_;
};

// An RGB picture, 3 bytes a pixel, rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Encodes a picture as PNG without alpha and writes it, replacing any earlier file.
bool write_png(const std::string& path, const Picture& picture);
// Writes a file whole through a new file beside it, renamed over it: a link at the name is
// replaced, never followed. `fill` writes the new file's contents to the descriptor.
bool write_file(const std::string& path, std::string_view bytes);
bool write_file_with(const std::string& path, const std::function<bool(int fd)>& fill);
// The program's cache folder and the data folder of the user's store, both named after the
// program, each made with mode 0700 if missing. Empty, after a warning, when the folder is a
// link, is not the user's own or others may write in it, or when there is no home folder.
std::string cache_dir();
std::string data_home_dir();
// `dir` itself when it is a folder of ours as above (made if missing), else empty.
std::string own_folder(const std::string& dir);
// The user's home folder: $HOME, else the password database's entry. Empty when neither names
// one: the game then keeps no files rather than use a folder others may write in.
std::string home_folder();
// Makes a folder and its missing parents, each with mode 0700.
bool make_folders(const std::string& dir);
std::string join_path(std::string_view dir, std::string_view file);

// Prints one warning line on stderr, after the program's name. The engine speaks only
// through this.
void warn(std::string_view message);
// The program's name, for messages and the user's folders ("app" until the program says).
void set_program_name(std::string name);
const std::string& program_name();

std::unique_ptr<Prefs> open_sqlite_prefs(const std::string& path);
// `problem` is why progress is kept in memory only, for the screen (empty: nothing is told).
std::unique_ptr<Prefs> make_memory_prefs(std::string problem = {});
std::unique_ptr<Audio> make_sdl_audio();  // falls back to silence after one warning
std::unique_ptr<Audio> make_null_audio();
// Puts a text on the system's clipboard; false when there is none.
using Clipboard = std::function<bool(const std::string&)>;
bool sdl_clipboard(const std::string& text);
// Starts the desktop's handler for an address and returns a poll of it: empty while it runs,
// then whether it opened the address.
using UrlPoll = std::function<std::optional<bool>()>;
using UrlOpener = std::function<UrlPoll(const std::string& url)>;
UrlOpener xdg_open();  // the xdg-open program, found on PATH
std::unique_ptr<System> make_desktop_system(std::function<void(std::string)> notice,
                                            Clipboard clipboard = sdl_clipboard,
                                            UrlOpener opener = xdg_open());
std::unique_ptr<System> make_headless_system(std::function<void(std::string)> notice = {});

}  // namespace engine
