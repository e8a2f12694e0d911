// Loads SDL_mixer by its library name, the one the game was built against.
#include "mixer.h"

#include <SDL.h>

#include <string>
#include <type_traits>

namespace engine {
namespace {

struct Loaded {
  Mixer api{};
  std::string problem;
};

Loaded load() {
  Loaded out;
  void* library = SDL_LoadObject(LOGOQUIZ_MIXER_LIBRARY);
  if (!library) {
    out.problem = SDL_GetError();
    return out;
  }
  bool complete = true;
  auto find = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(library, name));
    if (!fn && complete) {
      complete = false;
      out.problem = std::string(LOGOQUIZ_MIXER_LIBRARY) + " has no " + name;
    }
  };
  Mixer& m = out.api;
  find(m.OpenAudio, "Mix_OpenAudio");
  find(m.CloseAudio, "Mix_CloseAudio");
  find(m.AllocateChannels, "Mix_AllocateChannels");
  find(m.LoadWAV_RW, "Mix_LoadWAV_RW");
  find(m.FreeChunk, "Mix_FreeChunk");
  find(m.PlayChannel, "Mix_PlayChannel");
  find(m.HaltChannel, "Mix_HaltChannel");
  find(m.Playing, "Mix_Playing");
  find(m.Volume, "Mix_Volume");
  find(m.GetChunk, "Mix_GetChunk");
  // One that lacks a function is let go; a whole one stays loaded for the rest of the run, since
  // the chunks and the device live in it.
  if (!complete) SDL_UnloadObject(library);
  return out;
}

}  // namespace

const Mixer* mixer(std::string* why) {
  static const Loaded loaded = load();
  if (loaded.problem.empty()) return &loaded.api;
  if (why) *why = loaded.problem;
  return nullptr;
}

}  // namespace engine
