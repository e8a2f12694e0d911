// Loads SDL_mixer by its library name, the one the game was built against.
#include "mixer.h"

#include "library.h"

namespace engine {
namespace {

LoadedLibrary<Mixer> load() {
  LoadedLibrary<Mixer> out;
  // A whole library stays loaded for the rest of the run: the chunks and the device live in it.
  LibraryLoader find(LOGOQUIZ_MIXER_LIBRARY, out.problem);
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
  return out;
}

}  // namespace

const Mixer* mixer(std::string* why) {
  static const LoadedLibrary<Mixer> loaded = load();
  return loaded.get(why);
}

}  // namespace engine
