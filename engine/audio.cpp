// Sound playback with SDL_mixer, and the silent stand-in used headless or without a device.
#include <SDL.h>

#include "media.h"
#include "mixer.h"
#include "services.h"

namespace engine {
namespace {

class NullAudio final : public Audio {
 public:
  bool available() const override { return false; }
  std::shared_ptr<const Clip> load(const std::string&, std::string name) override {
    auto c = std::make_shared<Clip>();
    c->name = std::move(name);
    return c;
  }
  void play(SoundPlayer& p) override {
    ++p.plays;
    if (!p.muted) ++p.audible_plays;
  }
  void stop(SoundPlayer&) override {}
  void apply_mute(SoundPlayer&) override {}
};

class SdlAudio final : public Audio {
 public:
  SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      warn(std::string("no audio device, playing silently: ") + SDL_GetError());
      return;
    }
    std::string why;
    mix_ = mixer(&why);
    if (!mix_) {
      warn("no sound library, playing silently: " + why);
      // The audio driver would go on watching for devices on a thread of its own.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    if (mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      warn(std::string("no audio device, playing silently: ") + SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    mix_->AllocateChannels(16);
    open_ = true;
  }
  ~SdlAudio() override {
    if (!open_) return;
    mix_->HaltChannel(-1);
    for (auto* c : chunks_) mix_->FreeChunk(c);
    mix_->CloseAudio();
  }
  bool available() const override { return open_; }

  std::shared_ptr<const Clip> load(const std::string& file, std::string name) override {
    auto c = std::make_shared<Clip>();
    c->name = std::move(name);
    if (open_) {
      std::string why;
      const std::optional<std::string> bytes = read_file(file, kMaxSoundFileBytes, &why);
      Mix_Chunk* chunk = bytes ? decode_sound(*bytes, &why) : nullptr;
      if (!chunk)
        warn("the sound " + file + " plays silently: " + why);
      else
        chunks_.push_back(chunk);
      c->handle = chunk;
    }
    return c;
  }

  void play(SoundPlayer& p) override {
    ++p.plays;
    if (!p.muted) ++p.audible_plays;
    if (!open_ || !p.clip || !p.clip->handle) return;
    auto* chunk = static_cast<Mix_Chunk*>(p.clip->handle);
    if (owns_channel(p)) mix_->HaltChannel(p.channel);
    p.channel = mix_->PlayChannel(-1, chunk, p.loop ? -1 : 0);
    apply_mute(p);
  }

  void stop(SoundPlayer& p) override {
    if (owns_channel(p)) mix_->HaltChannel(p.channel);
    p.channel = -1;
  }

  // A muted player keeps playing at volume 0, so unmuting music resumes it where it is.
  void apply_mute(SoundPlayer& p) override {
    if (owns_channel(p)) mix_->Volume(p.channel, p.muted ? 0 : MIX_MAX_VOLUME);
  }

 private:
  bool owns_channel(const SoundPlayer& p) const {
    return open_ && p.channel >= 0 && p.clip && mix_->Playing(p.channel) &&
           mix_->GetChunk(p.channel) == p.clip->handle;
  }
  const Mixer* mix_ = nullptr;
  bool open_ = false;
  std::vector<Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<Audio> make_sdl_audio() {
  return std::make_unique<SdlAudio>();
}
std::unique_ptr<Audio> make_null_audio() {
  return std::make_unique<NullAudio>();
}

}  // namespace engine
