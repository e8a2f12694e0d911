// The app and its frame loop.
//
// [SECTION] Options
// [SECTION] Start-up and scenes
// [SECTION] The frame
// [SECTION] Routines, screen and synthetic input
#include "app.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "layout.h"
#include "render.h"
#include "script.h"
#include "text_libraries.h"
#include "ui.h"

namespace engine {

// [SECTION] Options

namespace {

std::optional<std::string> parse_size(const char* text, Options& out) {
  std::string_view s = text;
  auto x = s.find('x');
  int w = 0, h = 0;
  auto whole = [](std::string_view digits, int& v) {
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return ec == std::errc() && end == digits.data() + digits.size();
  };
  if (x == std::string_view::npos || !whole(s.substr(0, x), w) || !whole(s.substr(x + 1), h) ||
      w < 64 || h < 64 || w > 8192 || h > 8192)
    return "--size needs WIDTHxHEIGHT, each 64 to 8192";
  out.width = w;
  out.height = h;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_options(int argc, char** argv, Options& out) {
  const std::string prefix = out.env_prefix.empty() ? "" : out.env_prefix + "_";
  if (const char* s = std::getenv((prefix + "STORE").c_str()); s && *s) out.store_path = s;
  if (const char* d = std::getenv((prefix + "DATA").c_str()); d && *d) out.data_dir = d;

  enum { kHeadless = 1, kScript, kStore, kData, kScene, kSize, kFrames, kVersion, kHelp };
  static const option kLong[] = {{"headless", no_argument, nullptr, kHeadless},
                                 {"script", required_argument, nullptr, kScript},
                                 {"store", required_argument, nullptr, kStore},
                                 {"data", required_argument, nullptr, kData},
                                 {"scene", required_argument, nullptr, kScene},
                                 {"size", required_argument, nullptr, kSize},
                                 {"frames", required_argument, nullptr, kFrames},
                                 {"version", no_argument, nullptr, kVersion},
                                 {"help", no_argument, nullptr, kHelp},
                                 {nullptr, 0, nullptr, 0}};
  static const std::map<int, const char*> kNeeds = {
      {kScript, "--script needs a file"},   {kStore, "--store needs a file"},
      {kData, "--data needs a folder"},     {kScene, "--scene needs a scene name"},
      {kSize, "--size needs WIDTHxHEIGHT"}, {kFrames, "--frames needs a number of frames"}};

  // getopt_long keeps its place in globals: start afresh, and let it print nothing itself.
  optind = 0;
  opterr = 0;
  for (;;) {
    int c = getopt_long(argc, argv, ":h", kLong, nullptr);
    if (c == -1) break;
    switch (c) {
      case kHeadless:
        out.headless = true;
        break;
      case kScript:
        out.script = optarg;
        break;
      case kStore:
        out.store_path = optarg;
        break;
      case kData:
        out.data_dir = optarg;
        break;
      case kScene:
        out.first_scene = optarg;
        break;
      case kSize:
        if (auto error = parse_size(optarg, out)) return error;
        break;
      case kFrames: {
        std::string_view n = optarg;
        long frames = 0;
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), frames);
        if (ec != std::errc() || end != n.data() + n.size() || frames < 1 || frames > 100'000'000)
          return "--frames needs a number of frames, 1 or more";
        out.frames = frames;
        break;
      }
      case kVersion:
        out.show_version = true;
        break;
      case 'h':
      case kHelp:
        out.show_help = true;
        break;
      case ':': {
        auto need = kNeeds.find(optopt);
        return need != kNeeds.end() ? need->second : "an option needs a value";
      }
      default:
        for (const option& o : kLong)
          if (o.name && o.val == optopt) return std::string("--") + o.name + " takes no value";
        if (optopt > 0 && optopt < 128)
          return std::string("unknown option -") + static_cast<char>(optopt);
        return std::string("unknown option ") +
               (optind > 0 && optind <= argc ? argv[optind - 1] : "?");
    }
  }
  if (optind < argc) return std::string("unexpected argument ") + argv[optind];
  if (out.show_help || out.show_version) return std::nullopt;
  if (out.headless && out.script.empty() && out.frames == 0)
    return "--headless runs a script or a number of frames: give --script FILE or --frames N";
  return std::nullopt;
}

// [SECTION] Start-up and scenes

namespace {
// The player's choice of a fullscreen window, and the plain window's last place, kept with the
// game's own settings.
constexpr std::string_view kWindowFullscreenKey = "Window_Fullscreen";
constexpr std::string_view kWindowXKey = "Window_X", kWindowYKey = "Window_Y",
                           kWindowWidthKey = "Window_Width", kWindowHeightKey = "Window_Height";

// The window's place of the last run, when it still fits a display of this one: its size no
// larger than the display and no smaller than the least, its centre on it, all of it inside.
std::optional<WindowPlace> stored_window_place(Prefs& prefs) {
  WindowPlace p{prefs.get(kWindowXKey), prefs.get(kWindowYKey), prefs.get(kWindowWidthKey),
                prefs.get(kWindowHeightKey)};
  if (p.width < kMinWindowWidth || p.height < kMinWindowHeight) return std::nullopt;
  const long cx = static_cast<long>(p.x) + p.width / 2, cy = static_cast<long>(p.y) + p.height / 2;
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect b;
    if (SDL_GetDisplayUsableBounds(d, &b) != 0 || b.w <= 0 || b.h <= 0) continue;
    if (cx < b.x || cx >= static_cast<long>(b.x) + b.w || cy < b.y ||
        cy >= static_cast<long>(b.y) + b.h || p.width > b.w || p.height > b.h)
      continue;
    p.x = std::clamp(p.x, b.x, b.x + b.w - p.width);
    p.y = std::clamp(p.y, b.y, b.y + b.h - p.height);
    return p;
  }
  return std::nullopt;
}
}  // namespace

App::App(Options options) : options_(std::move(options)), ui_(std::make_unique<UiState>()) {
  set_program_name(options_.app_name);
#if defined(__GLIBC__)
  // Big pixel buffers (decoded sheets, textures, the canvas) get mappings of their own, given
  // back to the system when freed, instead of growing the small-object heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // The decoders make few small allocations: one heap for all threads keeps less memory idle.
  mallopt(M_ARENA_MAX, 1);
#endif
  Vec2& canvas = options_.canvas;
  const bool has_canvas = canvas.x >= 1 && canvas.y >= 1;
  if (options_.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (options_.width == 0) {
      // One pixel a canvas unit.
      options_.width = has_canvas ? static_cast<int>(std::lround(canvas.x)) : 640;
      options_.height = has_canvas ? static_cast<int>(std::lround(canvas.y)) : 480;
    }
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The event queue, also headless: synthetic events (a test's controller) go through it.
  SDL_Init(SDL_INIT_EVENTS);
  // The decoders start first, on the first scene's pictures.
  resources_ = std::make_unique<Resources>(options_.data_dir);
  if (options_.first_scene.empty())
    for (const std::string& sheet : options_.first_pictures) resources_->prefetch(sheet);
  std::string store = options_.store_path;
  if (store.empty()) {
    const std::string dir = data_home_dir();
    if (!dir.empty()) store = join_path(dir, options_.store_file);
  }
  if (store.empty()) warn("no folder of our own to keep progress in; it is kept for this run only");
  // The store opens on a thread of its own while the canvas or the window is made, unless the
  // window's place is kept in it.
  auto opening = std::async(std::launch::async, [store] {
    return store.empty() ? make_memory_prefs("no folder of our own to keep progress in")
                         : open_sqlite_prefs(store);
  });
  std::optional<WindowPlace> place;
  if (!options_.headless && options_.width == 0) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!prefs_) prefs_ = opening.get();
    place = stored_window_place(*prefs_);
  }
  if (place) {
    options_.width = place->width;
    options_.height = place->height;
  } else if (!options_.headless && options_.width == 0) {
    // A window of the shape of the canvas nearest the display's, at most its size, 85 % of the
    // display's height and 90 % of its width.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_DisplayMode mode;
    int h = 960, max_w = 1 << 14;
    Vec2 shape = canvas;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
      h = mode.h * 85 / 100;
      max_w = mode.w * 90 / 100;
      const float display = static_cast<float>(mode.w) / static_cast<float>(mode.h);
      auto distance = [display](Vec2 c) { return std::fabs(std::log(display * c.y / c.x)); };
      for (const Vec2& other : options_.other_canvases)
        if (has_canvas && other.x >= 1 && other.y >= 1 && distance(other) < distance(shape))
          shape = other;
    }
    if (has_canvas) {
      h = std::min(static_cast<int>(shape.y), h);
      h = std::min(h, static_cast<int>(static_cast<float>(max_w) * shape.y / shape.x));
    }
    options_.height = std::max(h, 400);
    options_.width =
        has_canvas
            ? static_cast<int>(std::lround(static_cast<float>(options_.height) * shape.x / shape.y))
            : options_.height * 4 / 3;
  }
  if (!has_canvas)
    canvas = {static_cast<float>(options_.width), static_cast<float>(options_.height)};
  // The program's set-up, while the window is made: a scene it reads ahead is read meanwhile.
  if (options_.set_up) {
    auto set_up = std::move(options_.set_up);
    options_.set_up = nullptr;
    set_up(*this);
  }
  std::string error;
  renderer_ = Renderer::create(options_.headless, options_.width, options_.height, options_.title,
                               options_.data_dir, options_.fonts, error, place ? &*place : nullptr);
  if (!renderer_) {
    // Without a display the game can still run its logic; the caller decides whether to go on.
    display_error_ = error;
    std::string again;
    renderer_ = Renderer::create(true, options_.width, options_.height, "", options_.data_dir,
                                 options_.fonts, again);
  }
  if (!prefs_) prefs_ = opening.get();
  canvas_ = canvas;
  renderer_->set_canvas(canvas);
  audio_ = options_.headless || !display_error_.empty() ? make_null_audio() : make_sdl_audio();
  resources_->set_audio(*audio_);
  // A sheet decoded in the background ends a rest: a routine may be waiting for it.
  wake_event_ = SDL_RegisterEvents(1);
  if (wake_event_ != static_cast<std::uint32_t>(-1))
    resources_->on_decoded([type = wake_event_] {
      SDL_Event e{};
      e.type = type;
      SDL_PushEvent(&e);
    });
  if (!options_.headless && display_error_.empty() && !options_.icon.empty())
    renderer_->set_icon(join_path(options_.data_dir, options_.icon));
  // Game controllers, on a desktop: each one is opened as SDL reports it.
  if (!options_.headless && display_error_.empty()) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (prefs_->get(kWindowFullscreenKey) == 1) toggle_window_fullscreen();
  auto notice = [this](std::string t) { show_notice(std::move(t)); };
  if (options_.headless)
    system_ = make_headless_system(notice);
  else
    system_ = make_desktop_system(notice);
}

App::~App() {
  if (renderer_) {
    if (auto p = renderer_->window_place()) window_place_ = p;
  }
  if (window_place_ && prefs_) {
    const WindowPlace& p = *window_place_;
    prefs_->set_many({{std::string(kWindowXKey), p.x},
                      {std::string(kWindowYKey), p.y},
                      {std::string(kWindowWidthKey), p.width},
                      {std::string(kWindowHeightKey), p.height}});
  }
  routines_.clear();
  scene_.reset();
  renderer_.reset();
  resources_.reset();
  audio_.reset();
  SDL_Quit();
}

void App::register_scene(std::string name, std::string layout_file) {
  scene_files_.emplace_back(std::move(name), std::move(layout_file));
}

void App::register_scene_layout(std::string name, std::string layout_file, Vec2 canvas) {
  scene_layouts_.push_back({std::move(name), SceneLayout{std::move(layout_file), canvas}});
}

namespace {
// Whether two trees hold the same objects by name in the same places; the first difference.
// The live tree may hold one more object last under its root (the focus highlight).
std::string tree_difference(const Object& a, const Object& b, bool root = true) {
  if (a.name() != b.name()) return a.path() + " stands where " + b.path() + " does";
  const auto& ka = a.children();
  const auto& kb = b.children();
  if (ka.size() != kb.size() && !(root && ka.size() == kb.size() + 1))
    return a.path() + " holds " + std::to_string(ka.size()) + " objects, not " +
           std::to_string(kb.size());
  for (std::size_t i = 0; i < kb.size(); ++i)
    if (std::string d = tree_difference(*ka[i], *kb[i], false); !d.empty()) return d;
  return {};
}

// Takes the new layout's measures wherever the live object still has the old layout's; what
// code has moved, sized or reflowed it keeps, for its components to place again.
void take_layout(Object& live, const Object& from, const Object& to) {
  // Each coordinate on its own: code that sets a text's height keeps the layout's width.
  auto take = [](float& v, float was, float now) {
    if (v == was) v = now;
  };
  take(live.position.x, from.position.x, to.position.x);
  take(live.position.y, from.position.y, to.position.y);
  take(live.position.z, from.position.z, to.position.z);
  take(live.size.x, from.size.x, to.size.x);
  take(live.size.y, from.size.y, to.size.y);
  if (live.rotation == from.rotation) live.rotation = to.rotation;
  if (live.clip_children == from.clip_children) live.clip_children = to.clip_children;
  if (live.label && from.label && to.label) {
    Label& l = *live.label;
    if (l.size == from.label->size) l.size = to.label->size;
    if (l.wrap == from.label->wrap) l.wrap = to.label->wrap;
    if (l.align == from.label->align) l.align = to.label->align;
    if (l.line_spacing == from.label->line_spacing) l.line_spacing = to.label->line_spacing;
  }
  if (live.image && from.image && to.image) {
    Image& i = *live.image;
    if (i.shape == from.image->shape) i.shape = to.image->shape;
    if (i.radius == from.image->radius) i.radius = to.image->radius;
  }
  for (std::size_t k = 0; k < to.children().size(); ++k)
    take_layout(*live.children()[k], *from.children()[k], *to.children()[k]);
}

// How far apart two shapes are: the ratio of their width-to-height ratios, either way round.
float shape_distance(float w1, float h1, float w2, float h2) {
  return std::fabs(std::log((w1 / h1) / (w2 / h2)));
}
}  // namespace

std::vector<App::SceneLayout> App::layouts_of(std::string_view scene) const {
  std::vector<SceneLayout> out;
  for (auto& [n, f] : scene_files_)
    if (n == scene) out.push_back({f, options_.canvas});
  if (out.empty()) return out;
  for (auto& [n, l] : scene_layouts_)
    if (n == scene && l.canvas.x >= 1 && l.canvas.y >= 1) out.push_back(l);
  return out;
}

std::size_t App::layout_for_window(const std::vector<SceneLayout>& layouts) const {
  // Before the window is made, the size it is asked for.
  const float w = static_cast<float>(std::max(renderer_ ? renderer_->width() : options_.width, 1));
  const float h =
      static_cast<float>(std::max(renderer_ ? renderer_->height() : options_.height, 1));
  std::size_t best = 0;
  for (std::size_t i = 1; i < layouts.size(); ++i) {
    if (broken_layouts_.count(layouts[i].file)) continue;
    const Vec2 c = layouts[i].canvas, b = layouts[best].canvas;
    if (shape_distance(w, h, c.x, c.y) < shape_distance(w, h, b.x, b.y)) best = i;
  }
  return best;
}

std::string App::validate_layouts() {
  std::string errors;
  for (auto& [name, file] : scene_files_) {
    LoadedLayout l = load_layout(file, registry_);
    for (auto& e : l.errors) errors += e + "\n";
    if (l && l.scene_name != name)
      errors += file + ": names scene \"" + l.scene_name + "\", registered as \"" + name + "\"\n";
    for (auto& [other_name, other] : scene_layouts_) {
      if (other_name != name) continue;
      LoadedLayout v = load_layout(other.file, registry_);
      for (auto& e : v.errors) errors += e + "\n";
      if (v && v.scene_name != name)
        errors +=
            other.file + ": names scene \"" + v.scene_name + "\", registered as \"" + name + "\"\n";
      if (l && v)
        if (std::string d = tree_difference(*v.root, *l.root, false); !d.empty())
          errors += other.file + ": not the same objects as " + file + ": " + d + "\n";
    }
  }
  for (auto& [name, other] : scene_layouts_) {
    bool known = false;
    for (auto& [n, f] : scene_files_) known = known || n == name;
    if (!known) errors += other.file + ": another layout of \"" + name + "\", no scene\n";
  }
  return errors;
}

void App::load_scene(std::string_view name) {
  pending_scene_ = name;
}

void App::read_ahead_scene(std::string_view name) {
  auto layouts = layouts_of(name);
  if (layouts.empty()) return;
  std::string file = layouts[layout_for_window(layouts)].file;
  if (ahead_.valid() && ahead_name_ == file) return;
  if (ahead_.valid()) ahead_.wait();  // one at a time; an unclaimed one is dropped
  ahead_name_ = file;
  ahead_ = std::async(std::launch::async,
                      [this, file = std::move(file)] { return load_layout(file, registry_); });
}

const Object* App::layout_tree(const std::string& file) {
  auto it = layout_trees_.find(file);
  if (it != layout_trees_.end()) return it->second.get();
  LoadedLayout l = load_layout(file, registry_);
  for (auto& e : l.errors) warn(e);
  return layout_trees_.emplace(file, std::move(l.root)).first->second.get();
}

const Object* App::laid_out(const Object& o) {
  if (!scene_ || layout_file_.empty()) return nullptr;
  const Object* tree = layout_tree(layout_file_);
  if (!tree || o.name().empty()) return nullptr;
  return find_named(*tree, o.name());
}

// When the window's shape comes nearer another layout of the scene than the one in force, the
// scene takes that layout's measures and canvas, keeping everything else: shown screens, texts,
// colours, the focus, the components' state and, by their share, the scroll places.
void App::follow_window_shape() {
  if (!scene_ || layout_file_.empty()) return;
  // Looked into only when the window's size or the scene changed.
  renderer_->fit_window();
  const WindowCheck now{renderer_->width(), renderer_->height(), scene_.get()};
  if (now == window_checked_) return;
  window_checked_ = now;
  auto layouts = layouts_of(scene_->name());
  if (layouts.size() < 2) return;
  const SceneLayout want = layouts[layout_for_window(layouts)];
  if (want.file == layout_file_) return;
  const Object* from = layout_tree(layout_file_);
  const Object* to = layout_tree(want.file);
  std::string fault = !from || !to ? "it does not load" : tree_difference(*to, *from, false);
  if (fault.empty()) fault = tree_difference(scene_->root(), *from);
  if (!fault.empty()) {
    warn(want.file + ": not taken for this window: " + fault);
    broken_layouts_.insert(want.file);
    return;
  }
  // Scroll places, as shares of how far each view scrolls.
  std::vector<float> shares;
  for (Object* view : ui_->scroll_views) {
    float share = 0;
    if (view->scroll && view->scroll->content) {
      const float hv = view->size.y, hc = view->scroll->content->size.y;
      if (hc > hv) share = (view->scroll->content->position.y - (hv - hc) / 2) / (hc - hv);
    }
    shares.push_back(std::clamp(share, 0.0f, 1.0f));
  }
  take_layout(scene_->root(), *from, *to);
  layout_file_ = want.file;
  canvas_ = want.canvas;
  renderer_->set_canvas(canvas_);
  renderer_->forget_all();
  ++layout_changes_;
  // A touch that began in the old layout ends here, its drag with it.
  ui_->touches.clear();
  input_layer_.forget_touches();
  for (std::size_t i = 0; i < scene_->components_.size(); ++i)
    if (scene_->components_[i].on_layout) scene_->components_[i].on_layout();
  for (std::size_t i = 0; i < ui_->scroll_views.size(); ++i) {
    Object* view = ui_->scroll_views[i];
    if (!view->scroll || !view->scroll->content) continue;
    view->scroll->velocity = 0;
    view->scroll->dragging = false;
    const float hv = view->size.y, hc = view->scroll->content->size.y;
    view->scroll->content->position.y =
        hc > hv ? (hv - hc) / 2 + shares[i] * (hc - hv) : (hv - hc) / 2;
    clamp_scroll(*view);
  }
}

bool App::load_scene_now(std::string_view name) {
  std::string file;
  for (auto& [n, f] : scene_files_)
    if (n == name) file = f;
  if (file.empty()) {
    warn("no scene named \"" + std::string(name) + "\"");
    return false;
  }
  // The layout for the window's shape, and its canvas.
  auto layouts = layouts_of(name);
  const SceneLayout chosen = layouts[layout_for_window(layouts)];
  file = chosen.file;
  LoadedLayout layout =
      ahead_.valid() && ahead_name_ == file ? ahead_.get() : load_layout(file, registry_);
  if (!layout) {
    for (auto& e : layout.errors) warn(e);
    warn("cannot load the scene \"" + std::string(name) + "\" from " + file);
    return false;
  }
  // The old scene goes: its routines, its sounds, its textures, then its objects.
  routines_.clear();
  if (scene_) {
    std::vector<Object*> stack{&scene_->root()};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      for (auto& s : o->sounds) audio_->stop(s);
      for (auto& c : o->children()) stack.push_back(c.get());
    }
  }
  renderer_->forget_all();
  renderer_->redraw_all();
  ui_->touches.clear();
  ui_->scroll_views.clear();
  input_layer_.forget_touches();
  scene_.reset();
  add_highlight(*layout.root);
  scene_ = std::make_unique<Scene>(std::string(name), std::move(layout.root));
  layout_trees_.clear();
  layout_file_ = file;
  window_checked_ = {};
  bands_ = layout.bands.empty() ? nullptr : scene_->find_any(layout.bands);
  if (canvas_ != chosen.canvas) {
    canvas_ = chosen.canvas;
    renderer_->set_canvas(canvas_);
  }

  // Sprites named in the layout, and the scroll views. Every sheet is asked for first, so that
  // the decoder reads the later ones while this thread reads the first.
  auto sheet_of = [](const std::string& ref) {
    auto hash = ref.rfind('#');
    return hash == std::string::npos ? ref : ref.substr(0, hash);
  };
  std::vector<Object*> stack{&scene_->root()};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->image && !o->image->sprite.name.empty())
      resources_->prefetch(sheet_of(o->image->sprite.name));
    for (auto& c : o->children()) stack.push_back(c.get());
  }
  // While a sheet is still being decoded, this thread opens the fonts of every text, each font
  // and size once (the scene's start may show any screen), then makes the textures of the shown
  // texts, in tree order (the first screen's come first), that the first frame would make.
  std::vector<Object*> texts, font_users;
  std::set<std::pair<std::string, float>> fonts_seen;
  stack = {&scene_->root()};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->label && fonts_seen.emplace(o->label->font, o->label->size).second)
      font_users.push_back(o);
    if (o->shown() && o->label && !o->label->text.empty()) texts.push_back(o);
    for (auto c = o->children().rbegin(); c != o->children().rend(); ++c) stack.push_back(c->get());
  }
  std::size_t next_text = 0, next_font = 0;
  const auto use_wait = [&](const std::string& path) {
    while (!resources_->ready(path)) {
      if (next_font < font_users.size())
        renderer_->open_fonts(*font_users[next_font++]);
      else if (next_text < texts.size())
        renderer_->text_size(*texts[next_text++]);
      else
        break;
    }
  };
  stack = {&scene_->root()};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->image && !o->image->sprite.name.empty()) {
      const std::string& ref = o->image->sprite.name;
      const std::string path = sheet_of(ref);
      std::size_t index = 0;
      if (path.size() < ref.size())
        std::from_chars(ref.data() + path.size() + 1, ref.data() + ref.size(), index);
      use_wait(path);
      SpriteList list = resources_->load_sprites(path);
      if (index < list.size())
        o->image->sprite = list[index];
      else
        o->image->sprite = Sprite{};
    }
    if (o->scroll) ui_->scroll_views.push_back(o);
    for (auto& c : o->children()) stack.push_back(c.get());
  }

  for (auto& att : layout.components) {
    const auto* info = registry_.find(att.type);
    ComponentContext ctx{*this, *scene_, *att.object};
    scene_->components_.push_back(info->make(ctx));
    scene_->components_.back().object = att.object;
  }

  // Buttons call the first component that offers their operation; drag areas notify the
  // components on their own object.
  stack = {&scene_->root()};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->button) {
      Button& b = *o->button;
      for (auto& c : scene_->components_) {
        if (b.arg) {
          if (auto it = c.int_ops.find(b.call); it != c.int_ops.end()) {
            b.invoke = [f = it->second, a = *b.arg] { f(a); };
            break;
          }
        } else if (auto it = c.plain_ops.find(b.call); it != c.plain_ops.end()) {
          b.invoke = it->second;
          break;
        }
      }
    }
    if (o->drag) {
      for (auto& c : scene_->components_) {
        if (c.object != o) continue;
        if (auto it = c.plain_ops.find("OnDrag"); it != c.plain_ops.end())
          o->drag->on_drag = it->second;
        if (auto it = c.plain_ops.find("OnEndDrag"); it != c.plain_ops.end())
          o->drag->on_end_drag = it->second;
      }
    }
    for (auto& c : o->children()) stack.push_back(c.get());
  }
  scene_started_ = false;
  scene_frames_ = 0;
  return true;
}

void App::begin_scene() {
  scene_started_ = true;
  if (!scene_) return;
  for (std::size_t i = 0; i < scene_->components_.size(); ++i)
    if (scene_->components_[i].on_start) scene_->components_[i].on_start();
}

void App::apply_pending_scene() {
  if (pending_scene_.empty()) return;
  std::string name = std::move(pending_scene_);
  pending_scene_.clear();
  if (!load_scene_now(name)) {
    failed_ = true;
    quit();
  }
}

void App::toggle_window_fullscreen() {
  window_fullscreen_ = !window_fullscreen_;
  if (renderer_) renderer_->set_fullscreen(window_fullscreen_);
  prefs_->set(kWindowFullscreenKey, window_fullscreen_ ? 1 : 0);
}

// [SECTION] The frame

void App::step_frame() {
  Uint64 now = SDL_GetPerformanceCounter();
  // After a rest the frame counts as one frame, so that what it starts moves smoothly from
  // its first step; the time rested still passes for the clock and the notice.
  float rested = 0;
  if (options_.headless || frame_ == 0) {
    delta_time_ = 1.0f / 60;
  } else {
    double dt = static_cast<double>(now - last_counter_) /
                static_cast<double>(SDL_GetPerformanceFrequency());
    delta_time_ = static_cast<float>(std::min(dt, 0.1));
    if (rested_) {
      delta_time_ = 1.0f / 60;
      rested = std::max(0.0f, static_cast<float>(dt) - delta_time_);
    }
  }
  rested_ = false;
  last_counter_ = now;
  ++frame_;
  time_ += delta_time_ + rested;

  if (!scene_started_) begin_scene();
  // What another copy of the program saved shows within a tenth of a second: a look at the
  // store takes a lock on its file, too dear for every frame.
  if (time_ >= next_refresh_) {
    prefs_->refresh();
    next_refresh_ = time_ + 0.1f;
  }
  if (frame_ % 30 == 1) check_store();
  system_->poll();

  // Input
  gather_input();
  follow_window_shape();
  dispatch_ui();

  // Component hooks
  if (scene_)
    for (std::size_t i = 0; i < scene_->components_.size(); ++i)
      if (scene_->components_[i].on_frame) scene_->components_[i].on_frame();
  // The keys' focus, with what the scene's hooks left of the frame's actions.
  handle_focus();

  // Timed routines
  step_routines(Wait::NextFrame);

  // Drawing
  place_highlight();
  renderer_->tick(delta_time_ + rested);
  renderer_->set_band_colour(bands_ && bands_->image ? bands_->image->color : Color{0, 0, 0, 255});
  renderer_->draw(scene_.get());

  // End of frame
  step_routines(Wait::EndOfFrame);
  renderer_->present();
  // For measurements: say when a scene's first frame is on screen.
  if (++scene_frames_ == 1 && scene_ && std::getenv(env("REPORT_FIRST_FRAME").c_str())) {
    std::printf("first frame of %s\n", scene_->name().c_str());
    std::fflush(stdout);
  }
  apply_pending_scene();
}

bool App::load_first_scene() {
  // The text library loads on a thread of its own while the first scene loads and shows; the
  // first text waits for it. (Sooner, it would share the processor with the set-up above.)
  load_ttf_ahead();
  std::string first = options_.first_scene;
  if (first.empty() && !scene_files_.empty()) first = scene_files_.front().first;
  return load_scene_now(first);
}

namespace {
// For measurements: the process's peak resident memory (this program's own, not counting the
// process that started it) into the file <prefix>_PEAK_MEMORY_FILE names, in kB.
void report_peak_memory(const std::string& variable) {
  const char* out = std::getenv(variable.c_str());
  if (!out) return;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) std::ofstream(out) << std::stol(line.substr(6)) << "\n";
}
}  // namespace

int App::run() {
  if (!scene_ && !load_first_scene()) return 1;
  if (!options_.script.empty()) {
    int rc = run_script(*this, options_.script);
    report_peak_memory(env("PEAK_MEMORY_FILE"));
    return rc == 0 && failed_ ? 1 : rc;
  }
  while (!quit_) {
    if (options_.frames > 0 && frame_ >= options_.frames) break;
    live_frame(-1);
  }
  report_peak_memory(env("PEAK_MEMORY_FILE"));
  return failed_ ? 1 : 0;
}

void App::run_for(double seconds) {
  if (options_.headless) {
    for (long n = std::lround(seconds * 60); n > 0 && !quit_; --n) step_frame();
    return;
  }
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * freq);
  for (Uint64 now; !quit_ && (now = SDL_GetPerformanceCounter()) < end;)
    live_frame(static_cast<double>(end - now) / freq);
}

void App::live_frame(double longest_rest) {
  const Uint64 start = SDL_GetPerformanceCounter();
  step_frame();
  if (options_.headless) return;
  if (at_rest()) {
    frame_due_ = 0;
    rest(longest_rest);
    return;
  }
  // Pace the loop to the target frame rate when the display does not: each frame is due a
  // frame's time after the last was, so that a sleep that ends late or early evens out and the
  // loop draws as many frames a second as it should, no more.
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 budget = freq / static_cast<Uint64>(std::max(target_fps_, 1));
  frame_due_ = (frame_due_ == 0 ? start : frame_due_) + budget;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (frame_due_ <= now) {
    frame_due_ = now;  // late: the next frame counts from now, with no burst to catch up
    return;
  }
  std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<std::int64_t>(
      static_cast<double>(frame_due_ - now) * 1e9 / static_cast<double>(freq))));
}

bool App::at_rest() const {
  if (!scene_ || !scene_started_ || !pending_scene_.empty() || quit_) return false;
  if (renderer_->redrawn_pixels() != 0 || input_layer_.busy() || !input_.touches().empty() ||
      !input_.actions().empty())
    return false;
  for (const RunningRoutine& r : routines_)
    if (!r.routine.done() && r.routine.waiting_for() == Wait::EndOfFrame) return false;
  return true;
}

// Waits for the next event (input, the window, a sheet decoded) or the next timed change on
// screen, whichever comes first.
void App::rest(double longest) {
  // The store's trouble, if any, is told before the screen goes still.
  check_store();
  if (renderer_->seconds_to_change() == 0 || !at_rest()) return;
  // With a joystick plugged in SDL polls it rather than waiting: pace as when animating.
  if (SDL_NumJoysticks() > 0) {
    SDL_Delay(static_cast<Uint32>(1000 / std::max(target_fps_, 1)));
    return;
  }
  double next = renderer_->seconds_to_change();
  if (longest >= 0 && (next < 0 || longest < next)) next = longest;
  const int ms = next < 0 ? -1 : static_cast<int>(std::ceil(next * 1000));
  if (ms < 0)
    SDL_WaitEvent(nullptr);
  else
    SDL_WaitEventTimeout(nullptr, ms);
  rested_ = true;
}

// [SECTION] Routines, screen and synthetic input

void App::start_routine(Routine r) {
  r.step();
  if (!r.done()) routines_.push_back({std::move(r), frame_});
}

void App::step_routines(Wait which) {
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    if (routines_[i].routine.done() || routines_[i].routine.waiting_for() != which) continue;
    if (which == Wait::NextFrame && routines_[i].last_step_frame >= frame_) continue;
    routines_[i].last_step_frame = frame_;
    routines_[i].routine.step();
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return r.routine.done(); });
}

void App::resize_window(int width, int height) {
  width = std::clamp(width, kMinWindowWidth, 16384);
  height = std::clamp(height, kMinWindowHeight, 16384);
  if (!options_.headless && display_error_.empty()) {
    renderer_->resize(width, height);
    return;
  }
  // The offscreen canvas has one size: a canvas of the new size takes its place.
  std::string error;
  auto fresh = Renderer::create(true, width, height, "", options_.data_dir, options_.fonts, error);
  if (!fresh) {
    warn("cannot resize the canvas: " + error);
    return;
  }
  renderer_ = std::move(fresh);
  renderer_->set_canvas(canvas_);
  renderer_->set_full_redraw(full_redraw_);
}

int App::screen_width() const {
  return renderer_->width();
}
int App::screen_height() const {
  return renderer_->height();
}
Picture App::read_frame() {
  return renderer_->read_pixels();
}

void App::set_full_redraw(bool always) {
  full_redraw_ = always;
  renderer_->set_full_redraw(always);
}

long App::redrawn_pixels() const {
  return renderer_->redrawn_pixels();
}
void App::prepare_sprites(const SpriteList& sprites) {
  const SheetPixels* last = nullptr;
  for (const Sprite& s : sprites) {
    if (!s.sheet || s.sheet.get() == last) continue;
    last = s.sheet.get();
    renderer_->prepare(s);
  }
}
Vec2 App::canvas_to_pixels(Vec2 c) const {
  return renderer_->canvas_to_pixels(c);
}
Vec2 App::pixels_to_canvas(Vec2 px) const {
  return renderer_->pixels_to_canvas(px);
}

Vec2 App::screen_centre(const Object& o) const {
  std::vector<const Object*> chain;
  for (const Object* x = &o; x; x = x->parent()) chain.push_back(x);
  // The root stands at the canvas origin, as when drawing.
  Placement p;
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) p = place_child(p, **it);
  return p.centre;
}

Vec2 App::text_size(Object& o) {
  return renderer_ ? renderer_->text_size(o) : Vec2{};
}

std::vector<std::string> App::text_lines(Object& o) {
  return renderer_ ? renderer_->text_lines(o) : std::vector<std::string>{};
}

void App::fit_scroll_text(Object& content) {
  Object* view = content.parent();
  if (!view || !view->scroll || view->scroll->content != &content) return;
  content.size.y = view->size.y;
  content.size.y = std::max(view->size.y, text_size(content).y);
  content.position.y = (view->size.y - content.size.y) / 2;
  view->scroll->velocity = 0;
}

void App::show_notice(std::string text, float seconds) {
  last_notice_ = text;
  if (renderer_) renderer_->show_notice(std::move(text), seconds);
}

// Tells the player on screen when progress stops being saved, and why (the store has said so
// on stderr).
void App::check_store() {
  if (!store_notice_told_) {
    store_notice_told_ = true;
    const std::string notice = prefs_->open_notice();
    // A problem to save, told below, is the more pressing news.
    if (!notice.empty() && prefs_->save_problem().empty()) show_notice(notice, 8);
  }
  std::string problem = prefs_->save_problem();
  if (problem == save_problem_) return;
  save_problem_ = std::move(problem);
  if (save_problem_.empty()) return;
  show_notice(
      "Progress cannot be saved\n(" + save_problem_ + ")\nWhat you play now lasts until you quit",
      8);
}

}  // namespace engine
