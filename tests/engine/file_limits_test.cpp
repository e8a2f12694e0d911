// Files that are too large, or claim to be, are refused before they are read or decoded: a
// warning with the reason and a blank picture, a silent clip or a layout error, never a crash,
// gigabytes of memory or seconds of parsing.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/media.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "layout_registry.h"
#include "test_app.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}
// Makes a file `size` bytes long without writing them (a sparse file takes no disk).
void extend(const fs::path& p, std::uintmax_t size) {
  fs::resize_file(p, size);
}

// A PNG of 8 x 4 pixels, and the same with its header claiming another size.
std::string small_png(const fs::path& dir) {
  engine::Picture p{8, 4, std::vector<std::uint8_t>(8 * 4 * 3, 200)};
  EXPECT_TRUE(engine::write_png((dir / "small.png").string(), p));
  return read(dir / "small.png");
}
std::string claiming(std::string png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
  }
  return png;
}

// A WAV header for `data` bytes of sound (16-bit stereo at 44.1 kHz unless told), followed by
// the bytes given.
std::string wav(std::uint32_t data, const std::string& sound, std::uint32_t channels = 2,
                std::uint32_t rate = 44100, std::uint32_t bits = 16) {
  auto le = [](std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
  };
  const std::uint32_t frame = channels * bits / 8;
  return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(channels, 2) +
         le(rate, 4) + le(rate * frame, 4) + le(frame, 2) + le(bits, 2) + "data" + le(data, 4) +
         sound;
}

class FileLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::temp_dir(); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FileLimitsTest, PicturesBeyondWhatCanBeDrawnAreBlankWithTheirReason) {
  const std::string png = small_png(dir_);
  struct Case {
    const char* name;
    std::string bytes;
    std::uintmax_t file_size;  // 0: as written
    const char* reason;        // null: the picture loads
  } cases[] = {
      {"Fine", png, 0, nullptr},
      {"Wide", claiming(png, 23200, 23200), 0, "23200 x 23200 pixels, more than 8192 a side"},
      {"Tall", claiming(png, 4, 8193), 0, "more than 8192 a side"},
      {"Many", claiming(png, 8000, 8000), 0, "8000 x 8000 pixels, more than 16 million in all"},
      {"Huge", png, 11u << 20, "it holds 11 MB, more than the 10 MB"},
      {"NotAPicture", "GIF89a" + std::string(100, '\1'), 0, "it is not a PNG or WebP picture"},
      // A chunk claiming 2 GB: the decoder would read on past the end for many seconds.
      {"Cut", png.substr(0, 33) + std::string("\x7f\0\0\0gAMA", 8) + png.substr(41), 0,
       "it is cut short or damaged"},
      {"Folder", "", 0, "it is not a regular file"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / (std::string(c.name) + ".png");
    if (std::string(c.name) == "Folder") {
      fs::create_directory(file);
    } else {
      write(file, c.bytes);
      if (c.file_size) extend(file, c.file_size);
    }
  }
  auto audio = engine::make_null_audio();
  engine::Resources res(dir_.string(), *audio);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    const auto sprites = res.load_sprites(c.name);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (!c.reason) {
      ASSERT_EQ(sprites.size(), 1u) << errors;
      EXPECT_EQ(sprites[0].w, 8);
      EXPECT_EQ(errors, "");
      continue;
    }
    EXPECT_TRUE(sprites.empty());
    EXPECT_NE(errors.find("the picture " + (dir_ / c.name).string() + ".png is left blank"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
  }
}

// A picture that passes its checks but does not decode, read ahead as the game reads its
// sheets: blank, with the decoder's reason, and the decoder threads leave nothing behind (the
// sanitizer build fails a test that leaks at its end).
TEST_F(FileLimitsTest, ADamagedPictureReadAheadIsBlankAndLeavesNothing) {
  std::string png = small_png(dir_);
  const std::size_t data = png.find("IDAT") + 6;
  ASSERT_LT(data + 8, png.size());
  png.replace(data, 8, std::string(8, '\xff'));  // the compressed pixels, not their lengths
  write(dir_ / "Damaged.png", png);
  auto audio = engine::make_null_audio();
  testing::internal::CaptureStderr();
  {
    engine::Resources res(dir_.string(), *audio);
    res.prefetch("Damaged");
    for (int i = 0; i < 500 && !res.ready("Damaged"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(res.ready("Damaged"));
    EXPECT_TRUE(res.load_sprites("Damaged").empty());
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Damaged.png is left blank: it cannot be decoded"), std::string::npos)
      << errors;
}

// The header is read before any pixel: a picture of 23200 x 23200 pixels with all its data
// decodes nothing, where the decoder would crash on it.
TEST_F(FileLimitsTest, ThePictureHeaderIsCheckedBeforeDecoding) {
  const std::string png = small_png(dir_);
  std::string error;
  SDL_Surface* s = engine::decode_picture(png, &error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_EQ(s->format->BytesPerPixel, 4);
  SDL_FreeSurface(s);
  EXPECT_EQ(engine::decode_picture(claiming(png, 23200, 23200), &error), nullptr);
  EXPECT_NE(error.find("more than 8192 a side"), std::string::npos) << error;
  // WebP headers of each kind, as the three encodings write them.
  struct Case {
    std::string bytes;
    int w, h;
  } webp[] = {
      {"RIFF\0\0\0\0WEBPVP8X\x0a\0\0\0\0\0\0\0\x0f\0\0\x07\0\0"s, 16, 8},
      {"RIFF\0\0\0\0WEBPVP8L\0\0\0\0\x2f\x0f\xc0\x01\0\0\0\0\0\0"s, 16, 8},
      {"RIFF\0\0\0\0WEBPVP8 \0\0\0\0\0\0\0\x9d\x01\x2a\x10\0\x08\0"s, 16, 8},
  };
  for (const Case& c : webp) {
    const auto size = engine::picture_size(c.bytes);
    ASSERT_TRUE(size) << c.bytes.substr(12, 4);
    EXPECT_EQ(size->width, c.w) << c.bytes.substr(12, 4);
    EXPECT_EQ(size->height, c.h) << c.bytes.substr(12, 4);
    EXPECT_STREQ(size->type, "WEBP");
  }
  EXPECT_FALSE(engine::picture_size(png.substr(0, 20))) << "cut inside the header";
}

// A 2 GB sound is not read: it plays silently, with a warning, as a missing sound would not.
TEST_F(FileLimitsTest, ASoundTooLargeIsSilentWithItsReason) {
  fs::create_directories(dir_ / "Sounds");
  write(dir_ / "Sounds" / "Big.wav", wav(2'000'000'000u, ""));
  extend(dir_ / "Sounds" / "Big.wav", 2'000'000'044u);
  write(dir_ / "Sounds" / "Tap.wav", wav(4 * 441, std::string(4 * 441, '\0')));
  // Not a WAV: the mixer would hand it to its music decoders, where a looping module never ends.
  write(dir_ / "Sounds" / "Noise.wav", std::string(200, 'x'));
  std::string unknown = wav(4 * 441, std::string(4 * 441, '\0'));
  unknown[20] = '\x99';  // a format the mixer does not know
  write(dir_ / "Sounds" / "Unknown.wav", unknown);
  // A few bytes claiming 4 GB of sound, which the mixer would first ask memory for.
  write(dir_ / "Sounds" / "Claims.wav", wav(0xFFFF0000u, std::string(100, '\x80')));
  write(dir_ / "Sounds" / "NoRiff.wav", wav(0xFFFF0000u, std::string(100, '\x80')).substr(8));
  {
    auto audio = engine::make_sdl_audio();
    ASSERT_TRUE(audio->available());
    engine::Resources res(dir_.string(), *audio);
    struct Case {
      const char* name;
      const char* reason;  // null: it plays
    } cases[] = {
        {"Sounds/Tap", nullptr},
        {"Sounds/Big", "it holds 1.9 GB, more than the 16 MB a file of its kind may hold"},
        {"Sounds/Noise", "it is not a WAV or Ogg sound"},
        {"Sounds/Unknown", "it cannot be decoded"},
        {"Sounds/Claims", "it is cut short or damaged: a part of it runs past its end"},
        {"Sounds/NoRiff", "it is not a whole WAV: its header is missing or damaged"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      testing::internal::CaptureStderr();
      const auto clip = res.load_clip(c.name);
      const std::string errors = testing::internal::GetCapturedStderr();
      ASSERT_NE(clip, nullptr) << "a clip, silent or not";
      EXPECT_EQ(clip->name, c.name);
      EXPECT_EQ(clip->handle != nullptr, c.reason == nullptr) << errors;
      if (c.reason) {
        EXPECT_NE(errors.find("plays silently"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
      }
    }
  }
}

// A clip that decodes to more than a clip may hold is let go of, though its file is small.
TEST_F(FileLimitsTest, ASoundThatDecodesTooLargeIsRefused) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  std::string error;
  Mix_Chunk* tap = engine::decode_sound(wav(4 * 441, std::string(4 * 441, '\0')), &error);
  EXPECT_NE(tap, nullptr) << error;
  if (tap) Mix_FreeChunk(tap);
  // 8-bit mono at 8 kHz, which the mixer widens to 16-bit stereo at 44.1 kHz: 22 times more.
  const std::uint32_t data = 4'000'000;
  Mix_Chunk* wide = engine::decode_sound(wav(data, std::string(data, '\x80'), 1, 8000, 8), &error);
  EXPECT_EQ(wide, nullptr);
  if (wide) Mix_FreeChunk(wide);
  EXPECT_NE(error.find("more than the 64 MB a clip may"), std::string::npos) << error;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A slicing file of 100 MB, or a layout of 2 MB, is refused at once by its size; a named pipe
// in the data folder is refused without waiting for a writer.
TEST_F(FileLimitsTest, SlicingAndLayoutFilesBeyondTheirLimitsAreRefusedAtOnce) {
  engine::Picture p{8, 4, std::vector<std::uint8_t>(8 * 4 * 3, 200)};
  ASSERT_TRUE(engine::write_png((dir_ / "Sheet.png").string(), p));
  std::string frames = R"({"frames": [{"rect": [0, 0, 4, 4]})";
  frames += std::string(100 << 10, ' ') + "]}";  // valid, and larger than any slicing file
  write(dir_ / "Sheet.json", frames);
  auto audio = engine::make_null_audio();
  {
    engine::Resources res(dir_.string(), *audio);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(res.load_sheet("Sheet").empty());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("bad slicing file for \"Sheet\": it holds 100 KB, more than the 64 KB"),
              std::string::npos)
        << errors;
  }
  write(dir_ / "Big.layout.json", R"({"scene": "Big", "root": {"name": "Root"}})");
  extend(dir_ / "Big.layout.json", 2u << 20);
  ASSERT_EQ(mkfifo((dir_ / "Pipe.layout.json").c_str(), 0600), 0);
  auto registry = testing_support::layout_registry();
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"Big.layout.json", "cannot be read: it holds 2 MB, more than the 1 MB"},
      {"Pipe.layout.json", "cannot be read: it is not a regular file"},
  };
  for (const Case& c : cases) {
    const auto l = engine::load_layout((dir_ / c.file).string(), registry);
    ASSERT_EQ(l.errors.size(), 1u) << c.file;
    EXPECT_NE(l.errors[0].find(c.reason), std::string::npos) << l.errors[0];
  }
}

// Nothing the game ships is refused: every file of the built data is within its kind's limit,
// and every picture within the size drawn.
TEST(ShippedFiles, AreAllWithinTheLimits) {
  int checked = 0;
  for (const auto& e : fs::recursive_directory_iterator(LOGOQUIZ_DATA_DIR)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string(), ext = e.path().extension().string();
    std::size_t limit = 0;
    if (ext == ".png" || ext == ".webp")
      limit = engine::kMaxPictureFileBytes;
    else if (ext == ".wav" || ext == ".ogg")
      limit = engine::kMaxSoundFileBytes;
    else if (ext == ".ttf" || ext == ".otf")
      limit = engine::kMaxFontFileBytes;
    else if (name.ends_with(".layout.json") || name == "pack.json")
      limit = engine::kMaxLayoutFileBytes;
    else if (ext == ".json")
      limit = engine::kMaxSlicingFileBytes;
    else
      continue;
    ++checked;
    EXPECT_EQ(engine::file_problem(e.path().string(), limit), "") << e.path();
    if (limit == engine::kMaxPictureFileBytes) {
      const auto size = engine::picture_file_size(e.path().string());
      ASSERT_TRUE(size) << e.path();
      EXPECT_EQ(engine::picture_size_problem(*size), "") << e.path();
    }
  }
  EXPECT_GT(checked, 100) << "the built data";
}

}  // namespace
