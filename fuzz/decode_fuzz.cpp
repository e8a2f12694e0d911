// Pictures, fonts and sounds as the game reads them: any bytes are checked and decoded as a
// sheet's picture, opened as a font and checked by drawing its own characters, and decoded as
// a sound clip, through the loader's own functions. A picture that decodes is within the
// limits its header was checked against.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/media.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || TTF_Init() != 0 ||
      Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    __builtin_trap();
  IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
  Mix_Init(MIX_INIT_OGG);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;

  if (SDL_Surface* s = engine::decode_picture(bytes, &error)) {
    if (s->w > engine::kMaxPictureSide || s->h > engine::kMaxPictureSide ||
        std::int64_t{s->w} * s->h > engine::kMaxPicturePixels || s->format->BytesPerPixel != 4)
      __builtin_trap();
    SDL_FreeSurface(s);
  }

  if (TTF_Font* font = engine::open_font_from(bytes, 24, &error)) {
    if (engine::font_problem(font, 24).empty()) {
      // A font that passed draws a text as a label would.
      if (SDL_Surface* t = TTF_RenderUTF8_Blended(font, "Ag 9", SDL_Color{255, 255, 255, 255}))
        SDL_FreeSurface(t);
    }
    engine::close_font(font);
  }

  if (Mix_Chunk* clip = engine::decode_sound(bytes, &error)) {
    if (clip->alen > engine::kMaxSoundBytes) __builtin_trap();
    Mix_FreeChunk(clip);
  }
  return 0;
}
