// Sound slots, the sound and music switches, and the colour themes.
#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "store/keys.h"

using C = LogosGm_AllGmsScn_Scrpt;

namespace {

constexpr engine::Vec3 kKnobOn{27.5f, 0, 0};
constexpr engine::Vec3 kKnobOff{-27.5f, 0, 0};
constexpr float kKnobSlideSeconds = 0.15f;

// Slot roles.
constexpr std::size_t kMusicSlot = 0, kTapSlot = 1, kTreeGrowSlot = 2, kFailSlot = 3,
                      kCompletedSlot = 4;

}  // namespace

namespace {

void play_slot(engine::App& app, const std::vector<engine::SoundPlayer*>& slots, std::size_t k) {
  if (k < slots.size()) app.audio().play(*slots[k]);
}

void mute_slot(engine::App& app, const std::vector<engine::SoundPlayer*>& slots, std::size_t k,
               bool muted) {
  if (k >= slots.size()) return;
  slots[k]->muted = muted;
  app.audio().apply_mute(*slots[k]);
}

// Moves `knob` to endpos1 and, when given, `other` to the opposite end, in 0.15 s.
engine::Routine slide_knobs(engine::App& app, engine::Object* knob, engine::Vec3 endpos1,
                            engine::Object* other) {
  float slide_time = 0;
  engine::Vec3 startpos1 = engine::position_of(knob);
  engine::Vec3 startpos2 = engine::position_of(other);
  while (slide_time <= 1) {
    slide_time += app.delta_time() / kKnobSlideSeconds;
    float f = engine::smoothstep01(slide_time);
    engine::set_position(knob, startpos1 + (endpos1 - startpos1) * f);
    if (other) engine::set_position(other, startpos2 + (-endpos1 - startpos2) * f);
    co_await engine::next_frame();
  }
}

}  // namespace

void C::Play_Tap_Sound() {
  play_slot(app(), Sound_Source, kTapSlot);
}
void C::Play_TreeGrow_Sound() {
  play_slot(app(), Sound_Source, kTreeGrowSlot);
}
void C::Play_Failed_Sound() {
  play_slot(app(), Sound_Source, kFailSlot);
}
void C::Play_Cmpltd_Sound() {
  play_slot(app(), Sound_Source, kCompletedSlot);
}

void C::Init_Music_Control() {
  bool sound_off = prefs().get(store::kSoundEffectsMuteKey) == 1;
  bool music_off = prefs().get(store::kMusicMuteKey) == 1;
  for (std::size_t k = kTapSlot; k <= kCompletedSlot; ++k)
    mute_slot(app(), Sound_Source, k, sound_off);
  app().start_routine(SlideSoundSlider(sound_off ? kKnobOff : kKnobOn));
  engine::set_color(SoundSliderBkgnd, sound_off ? GreyClrForSlider : GreenClrForSlider);
  mute_slot(app(), Sound_Source, kMusicSlot, music_off);
  app().start_routine(SlideMusicSlider(music_off ? kKnobOff : kKnobOn));
  engine::set_color(MusicSliderBkgnd, music_off ? GreyClrForSlider : GreenClrForSlider);
}

void C::Sound_Control() {
  int was_muted = prefs().get(store::kSoundEffectsMuteKey);
  Play_Tap_Sound();
  bool mute = was_muted == 0;
  for (std::size_t k = kTapSlot; k <= kCompletedSlot; ++k) mute_slot(app(), Sound_Source, k, mute);
  prefs().set(store::kSoundEffectsMuteKey, mute ? 1 : 0);
  app().start_routine(SlideSoundSlider(mute ? kKnobOff : kKnobOn));
  engine::set_color(SoundSliderBkgnd, mute ? GreyClrForSlider : GreenClrForSlider);
}

void C::Music_Control() {
  int was_muted = prefs().get(store::kMusicMuteKey);
  Play_Tap_Sound();
  bool mute = was_muted == 0;
  mute_slot(app(), Sound_Source, kMusicSlot, mute);
  prefs().set(store::kMusicMuteKey, mute ? 1 : 0);
  app().start_routine(SlideMusicSlider(mute ? kKnobOff : kKnobOn));
  engine::set_color(MusicSliderBkgnd, mute ? GreyClrForSlider : GreenClrForSlider);
}

void C::Assign_ColorTheme(int ClrThmNum) {
  // The theme in force, read before a bad number is replaced: storing 1 first would lose it,
  // and its knob would stay on beside theme 1's. A stored value outside 1 to 7 names no knob.
  int old = prefs().get(store::kColorThemeKey);
  int n = ClrThmNum;
  if (n < 1 || n > 7) {
    n = 1;
    prefs().set(store::kColorThemeKey, 1);
  }
  if (old < 1 || old > 7) old = n;
  // A knob standing on the on side means its theme is already in force.
  if (engine::position_of(ColorTheme_Slider_GmObj[n]).x >= 0) return;

  prefs().set(store::kColorThemeKey, n);
  if (n != old) Play_Tap_Sound();
  engine::set_color(ColorTheme_Bkgnd_GmObj[n], GreenClrForSlider);
  // Re-applying the stored theme (at start-up) switches a neighbour off instead.
  if (n == old) old = n < 7 ? n + 1 : 6;
  engine::set_color(ColorTheme_Bkgnd_GmObj[old], GreyClrForSlider);
  app().start_routine(SlideClrThemeSlider(kKnobOn, n, old));

  engine::Object* swatch = scene().find("Color_Theme_" + std::to_string(n));
  if (!swatch || !swatch->image) return;
  engine::Color c = swatch->image->color;
  for (const char* target : {"MainScreen_Panel", "Bkgnd_TopRibbon", "MusicSelBut", "SoundSelBut"})
    engine::set_color(scene().find(target), c);
  for (int k = 1; k <= 26; ++k) engine::set_color(KeyBoardButtonsdGmObj[k], c);
  ClrWrngAnsButtons = n == kRedTheme      ? kWrongSlotsOnRed
                      : n == kOrangeTheme ? kWrongSlotsOnOrange
                                          : kWrongSlots;
  ClrPreFilledButtons = ClrCorrctAnsButtons = n == kGreenTheme ? kGivenSlotsOnGreen : kGivenSlots;
  // The keys' focus: a band of the theme's colour, darkened to stand out on it and on the white
  // cards alike, round a white line.
  app().set_focus_colours(
      {static_cast<uint8_t>(c.r * 45 / 100), static_cast<uint8_t>(c.g * 45 / 100),
       static_cast<uint8_t>(c.b * 45 / 100), 255},
      {255, 255, 255, 255});
  // The accents wear the theme too: the prompt's share button, the share marks of the support
  // and information screens, and the exit mark. Their screens may be hidden now.
  for (const char* accent : {"ShareUs_in_FeedbackPanel", "ShareTheGameButtonImg_SupUsPanel",
                             "ShareTheGameButtonImg_GameInfoPanel", "Exit_Icon"})
    engine::set_color(scene().find_any(accent), c);
}

engine::Routine C::SlideSoundSlider(engine::Vec3 endpos1) {
  return slide_knobs(app(), Sound_Slider, endpos1, nullptr);
}

engine::Routine C::SlideMusicSlider(engine::Vec3 endpos1) {
  return slide_knobs(app(), Music_Slider, endpos1, nullptr);
}

engine::Routine C::SlideClrThemeSlider(engine::Vec3 endpos1, int ClrThmNum, int OldClrThmNum) {
  auto knob = [this](int k) { return k >= 1 && k <= 7 ? ColorTheme_Slider_GmObj[k] : nullptr; };
  return slide_knobs(app(), knob(ClrThmNum), endpos1, knob(OldClrThmNum));
}
