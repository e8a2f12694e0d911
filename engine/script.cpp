// The script runner.
#include "script.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "app.h"
#include "dump.h"
#include "render.h"

namespace engine {
namespace {

// The longest wait, swipe or run of frames one command may ask for.
constexpr int kMaxSeconds = 3600;

// The longest line a script may have: a longer one is refused rather than read whole.
constexpr std::size_t kMaxLineBytes = 64u << 10;

bool write_text(const std::string& path, const std::string& text) {
  return write_file(path, text);
}

// Why a script may not write `path`: an existing name that is not a regular file (a device
// such as /dev/stdout, a link, a folder, a pipe) would be replaced by the new file.
std::string output_problem(const std::string& path) {
  if (path.empty()) return "it needs a file";
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {};
  const char* what = S_ISLNK(st.st_mode)                          ? "a link"
                     : S_ISDIR(st.st_mode)                        ? "a folder"
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                     : S_ISFIFO(st.st_mode)                       ? "a named pipe"
                                                                  : "not a file";
  return "refused to write " + path + ": it is " + what + ", not a regular file";
}

// Whether only blanks are left of a command's arguments.
bool finished(std::istringstream& args) {
  args >> std::ws;
  return args.eof();
}

// As JSON text; a text that is not UTF-8 shows U+FFFD where its bad bytes were.
std::string json_text(const nlohmann::json& j) {
  return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

double process_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void frames(App& app, int n) {
  for (int i = 0; i < n && !app.quitting(); ++i) app.step_frame();
}

void tap_pixels(App& app, Vec2 px) {
  app.inject_touch(TouchPhase::Began, px);
  frames(app, 1);
  app.inject_touch(TouchPhase::Ended, px);
  frames(app, 1);
}

}  // namespace

std::string run_command(App& app, const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  if (cmd.empty() || cmd[0] == '#') return {};
  std::string rest;
  std::getline(in >> std::ws, rest);
  // Blanks after the last word are not part of it: a Windows line ends in "\r".
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  std::istringstream args(rest);
  // A command's usage, with the line's own arguments when text is left after them.
  auto usage = [&](const std::string& needs) {
    return args.fail() || finished(args) ? needs : needs + ", not \"" + rest + "\"";
  };

  if (cmd == "tap") {
    if (rest.empty()) return "tap needs an object name";
    Object* o = app.scene() ? app.scene()->find(rest) : nullptr;
    if (!o) return "no shown object named \"" + rest + "\"";
    Vec2 at = app.screen_centre(*o);
    if (std::fabs(at.x) > app.canvas().x / 2 || std::fabs(at.y) > app.canvas().y / 2)
      return "\"" + rest + "\" is off screen";
    tap_pixels(app, app.canvas_to_pixels(at));
  } else if (cmd == "tap_at") {
    float x, y;
    if (!(args >> x >> y) || !finished(args)) return usage("tap_at needs X Y");
    tap_pixels(app, app.canvas_to_pixels({x, y}));
  } else if (cmd == "key") {
    if (!app.inject_key(rest)) return "key needs a bound key, e.g. Escape, Return, Tab, Up, A";
    frames(app, 1);
  } else if (cmd == "button") {
    if (!app.inject_button(rest))
      return "button needs a controller button: a, b, x, start, back, dpup, leftshoulder...";
    frames(app, 1);
  } else if (cmd == "action") {
    std::string name, letter;
    args >> name >> letter;
    auto a = action_named(name);
    if (!a) return "unknown action \"" + name + "\"";
    ActionPress press{*a};
    if (*a == Action::Letter) {
      if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z')
        return "action Letter needs a capital letter A..Z";
      press.letter = letter[0];
    } else if (!letter.empty()) {
      return "action " + name + " takes nothing more";
    }
    app.inject_action(press);
    frames(app, 1);
  } else if (cmd == "type") {
    for (char c : rest) {
      if (c < 'A' || c > 'Z') return "type takes capital letters A..Z only";
      app.inject_action({Action::Letter, c});
      frames(app, 1);
    }
  } else if (cmd == "swipe") {
    float x1, y1, x2, y2, secs;
    if (!(args >> x1 >> y1 >> x2 >> y2 >> secs) || !finished(args) ||
        !(secs > 0 && secs <= kMaxSeconds))
      return usage("swipe needs X1 Y1 X2 Y2 SECS, SECS up to an hour");
    Vec2 a = app.canvas_to_pixels({x1, y1}), b = app.canvas_to_pixels({x2, y2});
    // Held for the given time: the release comes that many frames after the press.
    int steps = std::max(1, static_cast<int>(std::lround(secs * 60)));
    app.inject_touch(TouchPhase::Began, a);
    frames(app, 1);
    for (int i = 1; i < steps; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(steps);
      app.inject_touch(TouchPhase::Moved, {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u});
      frames(app, 1);
    }
    app.inject_touch(TouchPhase::Moved, b);
    app.inject_touch(TouchPhase::Ended, b);
    frames(app, 1);
  } else if (cmd == "wheel") {
    float x, y, steps;
    if (!(args >> x >> y >> steps) || !finished(args) || !(std::fabs(steps) <= 1000))
      return usage("wheel needs X Y STEPS");
    app.wheel({x, y}, steps);
    frames(app, 1);
  } else if (cmd == "size") {
    int w = 0, h = 0;
    char x = 0;
    if (!(args >> w >> x >> h) || !finished(args) || x != 'x' || w < kMinWindowWidth ||
        h < kMinWindowHeight || w > 8192 || h > 8192)
      return usage("size needs WxH, from " + std::to_string(kMinWindowWidth) + "x" +
                   std::to_string(kMinWindowHeight) + " to 8192x8192");
    app.resize_window(w, h);
    frames(app, 1);
  } else if (cmd == "frames") {
    int n;
    if (!(args >> n) || !finished(args) || n < 0 || n > kMaxSeconds * 60)
      return usage("frames needs a count up to an hour's");
    frames(app, n);
  } else if (cmd == "wait") {
    float s;
    if (!(args >> s) || !finished(args) || !(s >= 0 && s <= kMaxSeconds))
      return usage("wait needs seconds up to an hour");
    frames(app, static_cast<int>(std::lround(s * 60)));
  } else if (cmd == "run") {
    // The program's own loop for that long: in a window at the display's pace, resting while
    // nothing moves, as a player sees it.
    float s;
    if (!(args >> s) || !finished(args) || !(s >= 0 && s <= kMaxSeconds))
      return usage("run needs seconds up to an hour");
    const double cpu = process_cpu_seconds();
    const long first = app.frame_count();
    app.run_for(s);
    // For measurements: the processor time of the whole process over the run, and its frames.
    if (std::getenv(app.env("REPORT_RUN_CPU").c_str())) {
      std::printf("run cpu %.6f frames %ld\n", process_cpu_seconds() - cpu,
                  app.frame_count() - first);
      std::fflush(stdout);
    }
  } else if (cmd == "screenshot") {
    if (std::string why = output_problem(rest); !why.empty()) return "screenshot: " + why;
    if (!write_png(rest, app.read_frame())) return "cannot write " + rest;
  } else if (cmd == "dump_tree") {
    if (!app.scene()) return "no scene";
    if (std::string why = output_problem(rest); !why.empty()) return "dump_tree: " + why;
    if (!write_text(rest, json_text(dump_tree(*app.scene())))) return "cannot write " + rest;
  } else if (cmd == "dump_store") {
    if (std::string why = output_problem(rest); !why.empty()) return "dump_store: " + why;
    if (!write_text(rest, json_text(dump_store(app.prefs())))) return "cannot write " + rest;
  } else if (cmd == "dump_requests") {
    if (std::string why = output_problem(rest); !why.empty()) return "dump_requests: " + why;
    if (!write_text(rest, json_text(nlohmann::json(app.system().requests()))))
      return "cannot write " + rest;
  } else if (cmd == "set") {
    std::string key;
    long long v;
    if (!(args >> key >> v) || !finished(args) || v < INT32_MIN || v > INT32_MAX)
      return usage("set needs KEY VALUE");
    if (!valid_utf8(key)) return "set takes a key in UTF-8 only";
    if (std::string why = pref_key_problem(key); !why.empty()) return "set: " + why;
    app.prefs().set(key, static_cast<int>(v));
  } else if (cmd == "scene") {
    if (!app.load_scene_now(rest)) return "cannot load scene \"" + rest + "\"";
  } else if (cmd == "quit") {
    app.quit();
  } else {
    return "unknown command \"" + cmd + "\"";
  }
  return {};
}

int run_script(App& app, const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    warn("cannot read script " + file);
    return 2;
  }
  std::string line;
  int number = 0;
  while (!app.quitting() && in.peek() != std::char_traits<char>::eof()) {
    ++number;
    // One line, read no further than the longest a line may be.
    line.clear();
    for (int c; (c = in.get()) != std::char_traits<char>::eof() && c != '\n';) {
      if (line.size() == kMaxLineBytes) {
        warn("script " + file + ":" + std::to_string(number) + ": the line is longer than " +
             std::to_string(kMaxLineBytes >> 10) + " KB");
        return 2;
      }
      line += static_cast<char>(c);
    }
    // A byte-order mark before the first command, as some editors write.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    std::string err = run_command(app, line);
    if (!err.empty()) {
      warn("script " + file + ":" + std::to_string(number) + ": " + err);
      return 2;
    }
  }
  return 0;
}

}  // namespace engine
