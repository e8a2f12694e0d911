// Loads SDL_ttf and fontconfig by their library names, the ones the game was built against.
#include "text_libraries.h"

#include <SDL.h>

#include <future>
#include <mutex>
#include <string>

#include "library.h"

namespace engine {
namespace {

LoadedLibrary<Ttf> load_ttf() {
  LoadedLibrary<Ttf> out;
  LibraryLoader find(LOGOQUIZ_TTF_LIBRARY, out.problem);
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
std::shared_future<LoadedLibrary<Ttf>> g_ahead;
bool g_resolved = false;  // under g_ahead_mutex: ttf() has taken it, ahead or not

LoadedLibrary<Fontconfig> load_fontconfig() {
  LoadedLibrary<Fontconfig> out;
  LibraryLoader find(LOGOQUIZ_FONTCONFIG_LIBRARY, out.problem);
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
  static const LoadedLibrary<Ttf> loaded = [] {
    std::shared_future<LoadedLibrary<Ttf>> ahead;
    {
      std::lock_guard lock(g_ahead_mutex);
      ahead = g_ahead;
      g_resolved = true;
    }
    return ahead.valid() ? ahead.get() : load_ttf();
  }();
  return loaded.get(why);
}

const Fontconfig* fontconfig(std::string* why) {
  static const LoadedLibrary<Fontconfig> loaded = load_fontconfig();
  return loaded.get(why);
}

}  // namespace engine
