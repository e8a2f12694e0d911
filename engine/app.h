// The app: window or headless canvas, frame loop, scenes, timed routines and services.
#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fonts.h"
#include "input.h"
#include "layout.h"
#include "resources.h"
#include "routine.h"
#include "scene.h"
#include "services.h"

namespace engine {

struct Options {
  bool headless = false;
  int width = 0, height = 0;  // window pixels; 0 picks a size that fits the display
  std::string store_path;     // empty: the user's data folder
  std::string data_dir;       // built pictures, sounds, fonts and layouts
  std::string first_scene;
  std::string script;  // file of script commands, see script.h
  long frames = 0;     // with no script: quit after this many frames (0: run until quit)
  bool show_help = false, show_version = false;
  // Who the engine runs, given by the program: the engine itself names no game.
  std::string app_name = "app";  // messages, and the folder under the user's data and cache
  std::string title = "App";     // the window's title
  std::string icon;              // the window's icon, a PNG in the data folder
  std::string store_file = "prefs.sqlite3";  // in the user's data folder, unless --store
  std::string env_prefix;  // environment variables read: <prefix>_STORE, <prefix>_DATA
  // The canvas the program's layouts are written for, in layout units (origin at the centre,
  // y up). Not given: one unit a pixel of the window.
  Vec2 canvas;
  // Other canvases the program's layouts come in (see register_scene_layout): a first window,
  // with no place kept from before, takes the shape of the one nearest the display's.
  std::vector<Vec2> other_canvases;
  // The fonts the labels are drawn with, given by the program.
  FontList fonts;
  // The sheets of the first scene's pictures: they decode from the very start, while SDL, the
  // store and the window are set up. Not read when another scene is asked for first.
  std::vector<std::string> first_pictures;
  // The program's set-up of the app (its components and scenes), run by the app itself once the
  // window's size is chosen and before the window is made, so that a scene read ahead there is
  // read while the window opens. It registers and reads ahead only: nothing is drawn, stored or
  // loaded yet. A program may instead set the app up once it is made.
  std::function<void(App&)> set_up;
};

// Parses the command line (GNU long options; "--opt value" or "--opt=value") and the
// environment. Returns an error text for a bad command line.
std::optional<std::string> parse_options(int argc, char** argv, Options& out);

class Renderer;
struct UiState;

class App {
 public:
  explicit App(Options options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Set-up
  ComponentRegistry& components() { return registry_; }
  void register_scene(std::string name, std::string layout_file);
  // Another layout of a registered scene, written for a canvas of another shape (a variant of
  // the scene's own file, see layout.h). The scene takes the layout whose canvas is nearest the
  // window's shape when it loads, and again whenever the window changes shape; its own file
  // has the program's canvas.
  void register_scene_layout(std::string name, std::string layout_file, Vec2 canvas);
  // Loads and checks every registered layout; returns the errors, one per line.
  std::string validate_layouts();

  // Scenes
  void load_scene(std::string_view name);  // replaces the current scene at the end of the frame
  Scene* scene() { return scene_.get(); }
  bool load_scene_now(std::string_view name);  // for start-up and tests
  // Starts reading and checking the named scene's layout on a thread of its own, for the next
  // load of that scene to take instead of reading it then (a splash reads the game's scene
  // while it shows). Its faults are told when the scene loads, as without it.
  void read_ahead_scene(std::string_view name);
  bool load_first_scene();  // the --scene option's, else the first registered

  // Frame loop
  int run();          // until quit; runs the script when one was given
  void step_frame();  // one whole frame
  // The loop the program runs, for this many seconds (a script's "run"): in a window paced to
  // the frame rate and resting while nothing moves; headless, that many seconds of frames.
  void run_for(double seconds);
  // Whether the loop may wait for the next event or timer: the last frame drew nothing and
  // left nothing for the next one (no input under way, no scene to load, no routine at the
  // end of the frame). Its routines then wait on input or on sheets being decoded, which
  // wake the loop.
  bool at_rest() const;
  void set_target_frame_rate(int fps) { target_fps_ = fps; }
  int target_frame_rate() const { return target_fps_; }
  // The scene's full-screen mode (a phone's system bars). On the desktop the window is the
  // player's to toggle (F11, Alt+Enter), remembered in the store.
  void set_fullscreen(bool on) { fullscreen_ = on; }
  bool fullscreen() const { return fullscreen_; }
  void toggle_window_fullscreen();
  bool window_fullscreen() const { return window_fullscreen_; }
  float time() const { return time_; }              // seconds since start
  float delta_time() const { return delta_time_; }  // duration of the last frame
  long frame_count() const { return frame_; }
  void quit() { quit_ = true; }
  bool quitting() const { return quit_; }
  // A scene that could not be loaded stopped the game: run() then ends with 1, not 0.
  bool failed() const { return failed_; }
  bool headless() const { return options_.headless; }

  // Routines
  void start_routine(Routine r);
  std::size_t running_routines() const { return routines_.size(); }

  // Services
  Prefs& prefs() { return *prefs_; }
  Audio& audio() { return *audio_; }
  Resources& resources() { return *resources_; }
  System& system() { return *system_; }
  void use_system(std::unique_ptr<System> system) { system_ = std::move(system); }  // for tests
  const Input& input() const { return input_; }
  const Options& options() const { return options_; }
  // An environment variable of the program's: <prefix>_<name>.
  std::string env(std::string_view name) const {
    return options_.env_prefix.empty() ? std::string(name)
                                       : options_.env_prefix + "_" + std::string(name);
  }

  // Screen
  // Gives the window (or the headless canvas) this size in pixels, as a player's resize does;
  // the scene follows its new shape at the next frame.
  void resize_window(int width, int height);
  int screen_width() const;
  int screen_height() const;
  Picture read_frame();  // the frame just drawn
  // Frames are drawn again only where something changed; this draws each one whole instead,
  // the reference a partial redraw must match pixel for pixel.
  void set_full_redraw(bool always);
  long redrawn_pixels() const;  // pixels the last frame drew again: 0 when it stood still
  // Readies the sheets of these sprites for drawing now (one texture a sheet), so that the
  // frame that first shows them is not slowed by it. The work lasts while the sheets live.
  void prepare_sprites(const SpriteList& sprites);
  // The size of an object's text as drawn, in canvas units (wrapped at its width if it wraps).
  Vec2 text_size(Object& o);
  std::vector<std::string> text_lines(Object& o);  // the lines it is drawn in
  // Makes the text content of a scroll view as tall as its text (at least the view's height),
  // so the whole text scrolls, and shows its top.
  void fit_scroll_text(Object& content);
  Vec2 canvas() const { return canvas_; }  // the layout in force's, in layout units
  // Counts the scene's changes of layout: a routine moving objects by the old layout's measures
  // stops when it changes, leaving them where the new layout and the components put them.
  long layout_changes() const { return layout_changes_; }
  // The object as the layout in force places it, before code moved it; null if it has none.
  const Object* laid_out(const Object& o);
  Vec2 canvas_to_pixels(Vec2 canvas) const;  // window pixels, origin bottom-left
  Vec2 pixels_to_canvas(Vec2 px) const;
  // Centre of an object on screen, in canvas units, after every parent's placement.
  Vec2 screen_centre(const Object& o) const;

  // Synthetic input, as a script or a test gives it: applied at the next frame.
  void inject_touch(TouchPhase phase, Vec2 pixels, int id = 0);
  // A key by name, through the keyboard's bindings (see named_key_action); false for a name
  // that is no bound key.
  bool inject_key(std::string_view key);
  // A game controller's button by SDL's name ("a", "start", "dpup"...); false if unbound.
  bool inject_button(std::string_view button);
  // The mouse wheel at a canvas point, in SDL's steps (up, away from the player, positive):
  // the scroll views under the point scroll, within the same limits as a drag.
  void wheel(Vec2 canvas, float steps);
  // Moves a scroll view's content by this many canvas units (up positive), kept within its
  // ends: the one scroll model of the wheel, a drag and the keys.
  void scroll_by(Object& view, float units);
  void inject_action(ActionPress action) { input_layer_.push_action(action); }
  void show_notice(std::string text, float seconds = 2.5f);
  void check_store();
  const std::string& last_notice() const { return last_notice_; }  // for scripts and tests
  // Why no window could be opened; empty when one was (or when headless).
  const std::string& display_error() const { return display_error_; }
  Object* hit_test(Vec2 canvas);  // the topmost object a touch at this point lands on
  // Whether a tap on the object would reach it now: shown, at full scale, on the canvas, and
  // not under another object. Keys and controller buttons act for a control only then.
  bool could_tap(const Object& o);

  // Focus: the buttons a tap could press now form a ring in reading order (rows from the top,
  // each from the left; a button's "focus_order" in the layout goes first). Tab and the arrows
  // move the focus, Confirm presses the focused button as a tap does; a highlight shows it
  // from the first key until the pointer moves.
  std::vector<Object*> focus_ring();
  Object* focus() const;
  bool focus_shown() const;
  void set_focus(Object* button);  // and show the highlight
  // The highlight's colours: a band round the control and a thin line round the band.
  void set_focus_colours(Color band, Color line);
  // Takes an action of this frame away from the engine's own handling (a scene's arrows that
  // mean something else there); true if it was given.
  bool take_action(Action a);

 private:
  void begin_scene();
  void gather_input();
  void dispatch_ui();
  void handle_focus();
  void place_highlight();
  bool in_focus_ring(Object& o);
  Object* scrolled_text();
  void page(int direction);          // Page Down -1, Page Up 1
  void add_highlight(Object& root);  // a scene's, as the last child of its root
  void step_routines(Wait which);
  void apply_pending_scene();
  void clamp_scroll(Object& view);
  void show_scroll_place(Object& view);
  // One frame of the loop, then its pause or its rest of at most longest_rest seconds
  // (negative: until the next event or timed change).
  void live_frame(double longest_rest);
  void rest(double longest_rest);
  struct SceneLayout {
    std::string file;
    Vec2 canvas;
  };
  std::vector<SceneLayout> layouts_of(std::string_view scene) const;  // its own file first
  std::size_t layout_for_window(const std::vector<SceneLayout>& layouts) const;
  const Object* layout_tree(const std::string& file);  // built once a scene, for reference
  void follow_window_shape();

  Options options_;
  ComponentRegistry registry_;
  std::vector<std::pair<std::string, std::string>> scene_files_;
  std::vector<std::pair<std::string, SceneLayout>> scene_layouts_;  // the other shapes
  Vec2 canvas_;                                                     // of the layout in force
  std::string layout_file_;                                         // the scene's layout in force
  std::map<std::string, std::unique_ptr<Object>> layout_trees_;     // by file, for reference
  std::set<std::string> broken_layouts_;                            // told once, not taken
  Object* bands_ = nullptr;  // its colour fills the window beside the canvas
  long layout_changes_ = 0;
  struct WindowCheck {
    int width = 0, height = 0;
    const Scene* scene = nullptr;
    bool operator==(const WindowCheck&) const = default;
  };
  WindowCheck window_checked_;  // the window's size and the scene when last followed
  bool full_redraw_ = false;
  // A layout being read ahead and its file (after the registry, which it reads).
  std::string ahead_name_;
  std::future<LoadedLayout> ahead_;
  std::unique_ptr<Scene> scene_;
  bool scene_started_ = false;
  long scene_frames_ = 0;  // frames drawn since the scene loaded
  std::string pending_scene_;

  struct RunningRoutine {
    Routine routine;
    long last_step_frame;
  };
  std::vector<RunningRoutine> routines_;

  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<System> system_;
  std::unique_ptr<Renderer> renderer_;
  InputLayer input_layer_;
  Input input_;
  std::unique_ptr<UiState> ui_;

  int target_fps_ = 60;
  bool fullscreen_ = false;
  bool window_fullscreen_ = false;
  float time_ = 0;
  float next_refresh_ = 0;  // when the store is next looked at for another copy's saves
  float delta_time_ = 1.0f / 60;
  long frame_ = 0;
  bool quit_ = false;
  bool failed_ = false;
  std::uint64_t last_counter_ = 0;
  bool rested_ = false;           // the loop waited for an event before this frame
  std::uint64_t frame_due_ = 0;   // when the paced loop's next frame starts (0: none yet)
  std::uint32_t wake_event_ = 0;  // an event of ours that ends a rest
  std::string display_error_;
  std::optional<WindowPlace> window_place_;  // the plain window's last, kept for the next run
  std::string last_notice_;
  std::string save_problem_;        // the store's, as last told to the player
  bool store_notice_told_ = false;  // how the store was opened, told once
};

}  // namespace engine
