// SDL_mixer, loaded the first time sound is opened or decoded: a run without sound (headless,
// or with no audio device) never loads it, nor the many codec libraries it brings along.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine {

// The mixer's functions that the engine uses.
struct Mixer {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_GetChunk) GetChunk;
};

// The mixer, loaded once; null when the library or one of its functions cannot be found, with
// the reason in `why`.
const Mixer* mixer(std::string* why = nullptr);

}  // namespace engine
