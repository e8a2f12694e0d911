// Loads SDL_ttf and fontconfig by their library names, the ones the game was built against.
#include "text_libraries.h"

#include <SDL.h>

#include <future>
#include <mutex>
#include <string>
#include <type_traits>

namespace engine {
namespace {

template <typename Api>
struct Loaded {
  Api api{};
  std::string problem;
};

// Finds each function of a library in turn; the first one missing is the problem.
class Finder {
 public:
  Finder(const char* library, std::string& problem)
      : name_(library), problem_(problem), handle_(SDL_LoadObject(library)) {
    if (!handle_) problem_ = SDL_GetError();
  }
  bool ok() const { return problem_.empty(); }
  template <typename Fn>
  void operator()(Fn& fn, const char* symbol) {
    if (!handle_) return;
    fn = reinterpret_cast<Fn>(SDL_LoadFunction(handle_, symbol));
    if (!fn && ok()) problem_ = std::string(name_) + " has no " + symbol;
  }
  // One that lacks a function is let go; a whole one stays loaded for the rest of the run.
  ~Finder() {
    if (handle_ && !ok()) SDL_UnloadObject(handle_);
  }
  void* handle() const { return handle_; }

 private:
  const char* name_;
  std::string& problem_;
  void* handle_;
};

Loaded<Ttf> load_ttf() {
  Loaded<Ttf> out;
  Finder find(LOGOQUIZ_TTF_LIBRARY, out.problem);
  Ttf& t = out.api;
  find(t.OpenFontRW, "TTF_OpenFontRW");
  find(t.CloseFont, "TTF_CloseFont");
  find(t.SetFontHinting, "TTF_SetFontHinting");
  find(t.FontHeight, "TTF_FontHeight");
  find(t.FontAscent, "TTF_FontAscent");
  find(t.GlyphIsProvided32, "TTF_GlyphIsProvided32");
  find(t.GlyphMetrics32, "TTF_GlyphMetrics32");
  find(t.RenderGlyph32_Blended, "TTF_RenderGlyph32_Blended");
  find(t.SizeUTF8, "TTF_SizeUTF8");
  find(t.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
  decltype(&TTF_WasInit) was_init = nullptr;
  decltype(&TTF_Init) init = nullptr;
  find(was_init, "TTF_WasInit");
  find(init, "TTF_Init");
  if (find.ok() && was_init() == 0 && init() != 0)
    out.problem = std::string("cannot start the font engine: ") + SDL_GetError();
  return out;
}

std::mutex g_ahead_mutex;
std::shared_future<Loaded<Ttf>> g_ahead;
bool g_resolved = false;  // under g_ahead_mutex: ttf() has taken it, ahead or not

Loaded<Fontconfig> load_fontconfig() {
  Loaded<Fontconfig> out;
  Finder find(LOGOQUIZ_FONTCONFIG_LIBRARY, out.problem);
  Fontconfig& f = out.api;
  find(f.InitLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
  find(f.ConfigDestroy, "FcConfigDestroy");
  find(f.ConfigSubstitute, "FcConfigSubstitute");
  find(f.DefaultSubstitute, "FcDefaultSubstitute");
  find(f.FontMatch, "FcFontMatch");
  find(f.PatternCreate, "FcPatternCreate");
  find(f.PatternDestroy, "FcPatternDestroy");
  find(f.PatternAddString, "FcPatternAddString");
  find(f.PatternAddInteger, "FcPatternAddInteger");
  find(f.PatternGetString, "FcPatternGetString");
  find(f.StrCmpIgnoreCase, "FcStrCmpIgnoreCase");
  return out;
}

}  // namespace

void load_ttf_ahead() {
  std::lock_guard lock(g_ahead_mutex);
  if (!g_resolved && !g_ahead.valid()) g_ahead = std::async(std::launch::async, load_ttf).share();
}

const Ttf* ttf(std::string* why) {
  static const Loaded<Ttf> loaded = [] {
    std::shared_future<Loaded<Ttf>> ahead;
    {
      std::lock_guard lock(g_ahead_mutex);
      ahead = g_ahead;
      g_resolved = true;
    }
    return ahead.valid() ? ahead.get() : load_ttf();
  }();
  if (loaded.problem.empty()) return &loaded.api;
  if (why) *why = loaded.problem;
  return nullptr;
}

const Fontconfig* fontconfig(std::string* why) {
  static const Loaded<Fontconfig> loaded = load_fontconfig();
  if (loaded.problem.empty()) return &loaded.api;
  if (why) *why = loaded.problem;
  return nullptr;
}

}  // namespace engine
