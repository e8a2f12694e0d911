// Pictures, fonts and sounds as the game reads them: any bytes are checked and decoded as a
// sheet's picture and a part of one, opened as a font and checked by drawing its own characters,
// and decoded as a sound clip, through the loader's own functions. A picture that decodes is within
// the limits its header was checked against.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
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

  // A part of it, as a level's picture is decoded: the rectangle asked for, or nothing. The
  // rectangle comes from the picture's own header, so that it lies inside pictures that have one.
  if (const auto size = engine::picture_size(bytes); size && size->width > 0 && size->height > 0) {
    const int x = size->width / 3, y = size->height / 2;
    const int w = std::max(1, size->width - x - 1), h = std::max(1, size->height - y);
    if (SDL_Surface* s = engine::decode_picture_region(bytes, x, y, w, h, &error)) {
      if (s->w != w || s->h != h || s->format->BytesPerPixel != 4) __builtin_trap();
      SDL_FreeSurface(s);
    }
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
