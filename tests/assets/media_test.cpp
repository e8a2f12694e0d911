// The rest of the built data: button icons, the studio logo, the six clips, the fonts with
// their licence, and the notice.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "engine/utf8.h"
#include "pictures.h"

namespace {

using assets_test::Loader;
using assets_test::picture;

const std::string kData = LOGOQUIZ_DATA_DIR;

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Media, EveryScreenIconIsDrawn) {
  Loader loader(kData);
  for (const char* name :
       {"play", "settings",  "share",      "rate",     "reset",      "other_games", "info",
        "exit", "help_bulb", "help_light", "solution", "ask_friend", "read_more",   "replay",
        "knob", "yes",       "no",         "music",    "sound",      "lock",        "back",
        "next", "delete",    "palette",    "heart",    "tick"}) {
    const auto sprites = loader.sheet(std::string("Icons/") + name);
    ASSERT_EQ(sprites.size(), 1u) << name;
    const auto p = picture(sprites[0]);
    int opaque = 0, clear = 0;
    for (const auto& px : p.px) {
      opaque += px.a > 200;
      clear += px.a == 0;
    }
    // A glyph on a transparent ground, neither empty nor a filled square.
    EXPECT_GT(opaque, p.w * p.h / 20) << name;
    EXPECT_GT(clear, p.w * p.h / 5) << name;
  }
  const auto logo = loader.sheet("Splash/studio_logo");
  ASSERT_EQ(logo.size(), 1u);
  EXPECT_GE(logo[0].w, 256);
}

struct Clip {
  SDL_AudioSpec spec{};
  std::vector<Sint16> samples;
  double seconds() const { return double(samples.size()) / spec.freq / spec.channels; }
};

Clip load_wav(const std::string& path) {
  Clip c;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &c.spec, &buf, &len)) return c;
  if (c.spec.format == AUDIO_S16LSB) {
    c.samples.assign(reinterpret_cast<Sint16*>(buf), reinterpret_cast<Sint16*>(buf + len));
  }
  SDL_FreeWAV(buf);
  return c;
}

TEST(Media, TheSixClipsAreThereAndSoundRight) {
  struct Case {
    const char* path;
    double min_s, max_s;
  };
  for (Case k : {Case{"Tk_Wimbler_Bkgnd_Music", 30, 120}, Case{"Tk_Wimbler_TapSound", 0.03, 0.5},
                 Case{"TkWimbler_TreeGrowSound", 0.3, 4}, Case{"TkWimbler_FailSound", 0.2, 2},
                 Case{"TkWimbler_CmpltdSound", 0.3, 4}, Case{"Tk_Wimbler_ShootSound", 0.1, 2}}) {
    const Clip c = load_wav(kData + "/Sounds/" + k.path + ".wav");
    ASSERT_FALSE(c.samples.empty()) << k.path << ": not 16-bit PCM";
    EXPECT_GE(c.seconds(), k.min_s) << k.path;
    EXPECT_LE(c.seconds(), k.max_s) << k.path;
    int peak = 0;
    for (Sint16 s : c.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 3000) << k.path << ": too quiet";
    EXPECT_LT(peak, 32767) << k.path << ": clipped";
    // Effects start and end in silence, so that they never click.
    if (std::string(k.path) != "Tk_Wimbler_Bkgnd_Music") {
      EXPECT_LT(std::abs(int(c.samples.front())), 200) << k.path;
      EXPECT_LT(std::abs(int(c.samples.back())), 200) << k.path;
    }
  }
}

// The music loops: the step from its last sample back to its first is no larger than the
// steps inside the clip, so the seam makes no click.
TEST(Media, TheMusicLoopsWithoutASeam) {
  const Clip c = load_wav(kData + "/Sounds/Tk_Wimbler_Bkgnd_Music.wav");
  ASSERT_GT(c.samples.size(), 2u);
  int largest_step = 0;
  for (std::size_t i = 1; i < c.samples.size(); ++i) {
    largest_step = std::max(largest_step, std::abs(c.samples[i] - c.samples[i - 1]));
  }
  EXPECT_LE(std::abs(c.samples.front() - c.samples.back()), largest_step);
}

// Code points of a UTF-8 text.
std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> out;
  for (std::string_view ch : engine::utf8_chars(text)) {
    const auto b0 = static_cast<unsigned char>(ch[0]);
    char32_t cp = ch.size() == 1   ? b0
                  : ch.size() == 2 ? b0 & 0x1F
                  : ch.size() == 3 ? b0 & 0x0F
                                   : b0 & 0x07;
    for (std::size_t i = 1; i < ch.size(); ++i) cp = (cp << 6) | (ch[i] & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// Every character of the catalogue has a glyph in the shipped fonts: the names in the bold face
// of the letter slots, the info texts and game texts in the regular face or its Thai fallback.
TEST(Media, TheFontsCoverEveryCharacterOfTheCatalogue) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* regular = TTF_OpenFont((kData + "/fonts/NotoSans-Regular.ttf").c_str(), 16);
  TTF_Font* bold = TTF_OpenFont((kData + "/fonts/NotoSans-Bold.ttf").c_str(), 16);
  TTF_Font* thai = TTF_OpenFont((kData + "/fonts/NotoSansThai-Regular.ttf").c_str(), 16);
  ASSERT_TRUE(regular && bold && thai);
  auto covered = [](TTF_Font* f, char32_t cp) { return TTF_GlyphIsProvided32(f, Uint32(cp)); };
  std::set<char32_t> missing_name, missing_text;
  LogosGm_Common_Scrpt cat;
  cat.Read_ShareTxtAndRateLink();
  for (int c = 1; c <= cat.Num_of_LogoGms; ++c) {
    cat.Read_NumOfLvlsInGm(c);
    for (int l = 1; l <= cat.NumOfGmLevels; ++l) {
      cat.Read_LogosGmInfo(c, l);
      for (char32_t cp : code_points(cat.Gm_LogoNamesTxt)) {
        if (cp != U' ' && !covered(bold, cp)) missing_name.insert(cp);
      }
      for (char32_t cp : code_points(cat.Gm_LogoInfoTxt)) {
        if (cp != U' ' && !covered(regular, cp) && !covered(thai, cp)) missing_text.insert(cp);
      }
    }
  }
  for (int i = 1; i <= cat.Num_of_OtherLogoGms; ++i) {
    cat.Read_OtherGames_Data(i);
    for (auto text : {cat.Gm_LogosGm_OtherGamesTitleTxt, cat.Gm_LogosGm_OtherGamesDscrptnTxt}) {
      for (char32_t cp : code_points(text)) {
        if (cp != U' ' && !covered(regular, cp) && !covered(thai, cp)) missing_text.insert(cp);
      }
    }
  }
  EXPECT_TRUE(missing_name.empty()) << "first missing in names: U+" << std::hex
                                    << (missing_name.empty() ? 0 : int(*missing_name.begin()));
  EXPECT_TRUE(missing_text.empty()) << "first missing in texts: U+" << std::hex
                                    << (missing_text.empty() ? 0 : int(*missing_text.begin()));
  TTF_CloseFont(regular);
  TTF_CloseFont(bold);
  TTF_CloseFont(thai);
  TTF_Quit();
}

// The game's notice names its own sources and no brand mark's; the brand pack's notice, where the
// build makes the pack, names the marks' sources and licences.
TEST(Media, FontsShipWithTheirLicenceAndTheNoticeNamesEverySource) {
  const std::string ofl = read(kData + "/fonts/LICENSE-OFL.txt");
  EXPECT_NE(ofl.find("PREAMBLE"), std::string::npos);
  EXPECT_NE(ofl.find("PERMISSION & CONDITIONS"), std::string::npos);
  const std::string notice = read(kData + "/NOTICE");
  for (const char* part :
       {"Noto Sans", "SIL Open Font License", "flag-icons", "synthesised", "Trademarks"}) {
    EXPECT_NE(notice.find(part), std::string::npos) << part;
  }
  for (const char* part : {"simple-icons", "Arcticons", "CC BY-SA", "# Disclaimer"}) {
    EXPECT_EQ(notice.find(part), std::string::npos) << part;
  }
  if (!LOGOQUIZ_BRAND_PACK) return;
  const std::string pack = read(kData + "/packs/brands/NOTICE");
  for (const char* part : {"simple-icons", "CC0-1.0", "# Disclaimer", "Arcticons", "CC BY-SA 4.0",
                           "trademarks of their"}) {
    EXPECT_NE(pack.find(part), std::string::npos) << part;
  }
}

}  // namespace
