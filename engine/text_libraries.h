// The text libraries, loaded by their library names instead of linked, so that the game's
// first picture does not wait for them: SDL_ttf (with FreeType and HarfBuzz behind it) loads on a
// thread of its own as the game starts, and fontconfig only when a font must be looked for among
// the system's.
#pragma once

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace engine {

// SDL_ttf's functions that the engine uses.
struct Ttf {
  decltype(&TTF_OpenFontRW) OpenFontRW;
  decltype(&TTF_CloseFont) CloseFont;
  decltype(&TTF_SetFontHinting) SetFontHinting;
  decltype(&TTF_FontHeight) FontHeight;
  decltype(&TTF_FontAscent) FontAscent;
  decltype(&TTF_GlyphIsProvided32) GlyphIsProvided32;
  decltype(&TTF_GlyphMetrics32) GlyphMetrics32;
  decltype(&TTF_RenderGlyph32_Blended) RenderGlyph32_Blended;
  decltype(&TTF_SizeUTF8) SizeUTF8;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended;
};

// Starts loading SDL_ttf in the background; the first call of ttf() takes it over.
void load_ttf_ahead();

// SDL_ttf, loaded and started once; null when the library, one of its functions or its start
// fails, with the reason in `why`.
const Ttf* ttf(std::string* why = nullptr);

// The library of a font that is open: it cannot be missing then.
inline const Ttf& ttf_of_open_font() {
  return *ttf();
}

// fontconfig's functions that the engine uses.
struct Fontconfig {
  decltype(&FcInitLoadConfigAndFonts) InitLoadConfigAndFonts;
  decltype(&FcConfigDestroy) ConfigDestroy;
  decltype(&FcConfigSubstitute) ConfigSubstitute;
  decltype(&FcDefaultSubstitute) DefaultSubstitute;
  decltype(&FcFontMatch) FontMatch;
  decltype(&FcPatternCreate) PatternCreate;
  decltype(&FcPatternDestroy) PatternDestroy;
  decltype(&FcPatternAddString) PatternAddString;
  decltype(&FcPatternAddInteger) PatternAddInteger;
  decltype(&FcPatternGetString) PatternGetString;
  decltype(&FcStrCmpIgnoreCase) StrCmpIgnoreCase;
};

// fontconfig, loaded on first use; null when it cannot be, with the reason in `why`.
const Fontconfig* fontconfig(std::string* why = nullptr);

}  // namespace engine
