// The older menu scene: stored settings at start, choosing a category, the panels and the back
// key, the settings switches, sharing and rating, and the frame animations.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/scenes/legacy_fixture.h"

namespace {

using ::testing::ElementsAre;

class LegacyMenuTest : public LegacyTest {
 protected:
  // The scene after its overlay has faded and the button bounce has settled.
  void start_menu() {
    start("LogoGm_MenuScn");
    frames(60);
  }
  Menu& menu() { return ctl<Menu>(); }
};

// Every older scene normalises the two stored switches at start and mutes its players by them;
// only the quiz scene mutes the shoot slot with the sound effects.
TEST_F(LegacyMenuTest, EveryScenesStartNormalisesTheStoredSwitches) {
  struct Case {
    int sound, music;  // stored; -100 leaves the key missing
    int sound_after, music_after;
  };
  const Case cases[] = {
      {-100, -100, 0, 0}, {1, 1, 1, 1}, {7, -1, 0, 0}, {0, 1, 0, 1}, {1, 2, 1, 0}};
  int run = 0;
  for (const char* scene : {"LogoGm_MenuScn", "LogoGm_LvlSelScn", "LogoGm_Levels"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(scene) + " sound " + std::to_string(c.sound) + " music " +
                   std::to_string(c.music));
      reopen("switches" + std::to_string(++run) + ".sqlite3");
      if (c.sound != -100) prefs().set(store::kSoundEffectsMuteKey, c.sound);
      if (c.music != -100) prefs().set(store::kMusicMuteKey, c.music);
      start(scene);
      EXPECT_EQ(prefs().get(store::kSoundEffectsMuteKey), c.sound_after);
      EXPECT_EQ(prefs().get(store::kMusicMuteKey), c.music_after);
      auto& slots = std::string(scene) == "LogoGm_MenuScn"     ? menu().Sound_Source
                    : std::string(scene) == "LogoGm_LvlSelScn" ? ctl<LvlSel>().Sound_Source
                                                               : ctl<Quiz>().Sound_Source;
      ASSERT_EQ(slots.size(), 6u);
      EXPECT_EQ(slots[0]->muted, c.music_after == 1);
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(slots[i]->muted, c.sound_after == 1) << i;
      const bool shoot_muted = std::string(scene) == "LogoGm_Levels" && c.sound_after == 1;
      EXPECT_EQ(slots[5]->muted, shoot_muted);
      // The music loops and starts at once.
      EXPECT_TRUE(slots[0]->loop);
      EXPECT_EQ(slots[0]->plays, 1);
      if (std::string(scene) == "LogoGm_MenuScn") {
        EXPECT_EQ(shown("Sound_Dsbl_Icon"), false);  // inside the closed settings panel
        EXPECT_EQ(find("Sound_Dsbl_Icon")->shown(), c.sound_after == 1);
        EXPECT_EQ(find("Music_Dsbl_Icon")->shown(), c.music_after == 1);
      }
    }
  }
}

TEST_F(LegacyMenuTest, LabelsTheTitleAndOneButtonPerCategory) {
  start_menu();
  EXPECT_EQ(text("LogoGameName"), "Logo Quiz: Motors & Machines");
  EXPECT_EQ(text("Open_Game_But_Text_1"), "Car Brands");
  EXPECT_EQ(text("Open_Game_But_Text_5"), "Automotive Suppliers");
  EXPECT_EQ(text("Open_Game_But_Text_12"), "Bicycle (Bike) Brands");
  for (int n = 1; n <= 12; ++n)
    EXPECT_EQ(menu().Open_Game_But_GmObjs[n], find("Open_Game_But_" + std::to_string(n)));
  EXPECT_EQ(menu().Open_Game_But_GmObjs[0], nullptr);
  EXPECT_FALSE(shown("Setting_Panel"));
  EXPECT_FALSE(shown("Exit_Panel"));
}

// Choosing stores the category even when it was already stored, then the level select starts
// on it.
TEST_F(LegacyMenuTest, ChoosingACategoryStoresItAndOpensTheLevelSelect) {
  prefs().set(store::kSelectedCategoryKey, 9);
  start_menu();
  tap("Open_Game_But_9");
  EXPECT_EQ(prefs().get(store::kSelectedCategoryKey), 9);
  frames(1);
  ASSERT_EQ(scene_name(), "LogoGm_LvlSelScn");
  EXPECT_EQ(ctl<LvlSel>().SelectedLogosGmTyp, 9);
  EXPECT_EQ(text("LogoNames_Txt"), "Aerospace Companies");

  start_menu();
  tap("Open_Game_But_2");
  EXPECT_EQ(prefs().get(store::kSelectedCategoryKey), 2);
}

TEST_F(LegacyMenuTest, BackKeyOpensTheExitPanelAndClosesWhicheverPanelIsOpen) {
  start_menu();
  back_key();
  EXPECT_TRUE(shown("Exit_Panel"));
  EXPECT_FALSE(shown("Setting_Panel"));
  frames(30);
  back_key();
  EXPECT_FALSE(shown("Exit_Panel"));

  frames(30);
  tap("Settings_But");
  EXPECT_TRUE(shown("Setting_Panel"));
  frames(30);
  back_key();
  EXPECT_FALSE(shown("Setting_Panel"));
  EXPECT_FALSE(shown("Exit_Panel"));
  EXPECT_EQ(scene_name(), "LogoGm_MenuScn");
}

// Each opening or closing flashes the overlay: a light veil at once, never solid, clear after 26
// frames, hidden on the 27th.
TEST_F(LegacyMenuTest, PanelsSwapAndEveryChangeRestartsTheOverlayFade) {
  start_menu();
  EXPECT_FALSE(shown("Transparant_Panel"));
  back_key();  // the exit panel
  frames(10);
  menu().Opn_Settings_Panel();
  EXPECT_TRUE(shown("Setting_Panel"));
  EXPECT_FALSE(shown("Exit_Panel"));
  EXPECT_TRUE(shown("Transparant_Panel"));
  EXPECT_EQ(menu().PanelTrnsprncy, 0);
  std::vector<int> alpha;
  for (int i = 0; i < 27; ++i) {
    frames(1);
    alpha.push_back(shown("Transparant_Panel") ? find("Transparant_Panel")->image->color.a : -1);
  }
  const int veil = menu().OverlayAlpha;
  EXPECT_LT(veil, 128);
  EXPECT_EQ(alpha[0], veil);
  EXPECT_EQ(alpha[1], std::lround(veil * 245 / 255.0));
  EXPECT_EQ(alpha[25], std::lround(veil * 5 / 255.0));
  EXPECT_EQ(alpha[26], -1);
  EXPECT_EQ(find("Transparant_Panel")->image->color.a, veil);  // ready for the next flash

  tap("Setting_Close_But");
  EXPECT_FALSE(shown("Setting_Panel"));
  EXPECT_TRUE(shown("Transparant_Panel"));
}

// The switch plays the tap with the old setting, then flips it; the shoot slot keeps sounding.
TEST_F(LegacyMenuTest, SoundAndMusicSwitchesFlipTheirSettingAndIcon) {
  start_menu();
  tap("Settings_But");
  frames(30);
  auto& slots = menu().Sound_Source;
  const int heard = slots[1]->audible_plays;
  tap("Sound_But");
  EXPECT_EQ(slots[1]->audible_plays, heard + 1);
  EXPECT_EQ(prefs().get(store::kSoundEffectsMuteKey), 1);
  EXPECT_TRUE(shown("Sound_Dsbl_Icon"));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(slots[i]->muted) << i;
  EXPECT_FALSE(slots[5]->muted);
  EXPECT_FALSE(slots[0]->muted);

  tap("Music_But");
  EXPECT_EQ(slots[1]->audible_plays, heard + 1);  // tapped while muted
  EXPECT_EQ(prefs().get(store::kMusicMuteKey), 1);
  EXPECT_TRUE(slots[0]->muted);
  EXPECT_TRUE(shown("Music_Dsbl_Icon"));

  tap("Sound_But");
  tap("Music_But");
  EXPECT_EQ(prefs().get(store::kSoundEffectsMuteKey), 0);
  EXPECT_EQ(prefs().get(store::kMusicMuteKey), 0);
  EXPECT_FALSE(slots[1]->muted);
  EXPECT_FALSE(slots[0]->muted);
  EXPECT_FALSE(shown("Sound_Dsbl_Icon"));
  EXPECT_FALSE(shown("Music_Dsbl_Icon"));
}

// The menu's rate and share leave the live game's flags alone.
TEST_F(LegacyMenuTest, RateShareAndLikeOpenTheirPagesWithoutFlags) {
  start_menu();
  const int taps = plays<Menu>(1);
  tap("Share_But");
  tap("Like_But");
  tap("Settings_But");
  frames(30);
  tap("Rate_But");
  EXPECT_EQ(plays<Menu>(1), taps + 4);
  EXPECT_THAT(app_->system().requests(),
              ElementsAre("share Logo Quiz: Motors & Machines – how many logos do you know?",
                          "open " + std::string(Menu::kStudioPageLink),
                          "open appstream:com.ironwoodgames.logoquiz"));
  EXPECT_EQ(prefs().get(store::kSharedKey), 0);
  EXPECT_EQ(prefs().get(store::kRatedKey), 0);
}

TEST_F(LegacyMenuTest, YesOnTheExitPanelEndsTheAppAndNoClosesIt) {
  start_menu();
  back_key();
  frames(30);
  tap("No_But");
  EXPECT_FALSE(shown("Exit_Panel"));
  EXPECT_FALSE(app_->quitting());
  frames(30);
  back_key();
  frames(30);
  tap("Yes_But");
  EXPECT_TRUE(app_->quitting());
}

// One bounce from the start: up by 0.05 a frame past 1.1, down by 0.02 below 0.75, then up by
// 0.02 to rest at 1. The icons wobble by four times a value swinging between -1.25 and 1.25.
TEST_F(LegacyMenuTest, BigButtonsBounceOnceAndTheirIconsWobble) {
  start("LogoGm_MenuScn");  // frame 1
  std::vector<float> scale{find("Share_But")->scale.y}, rot{find("Like_But_Icon")->rotation};
  for (int f = 2; f <= 70; ++f) {
    frames(1);
    scale.push_back(find("Share_But")->scale.y);
    rot.push_back(find("Like_But_Icon")->rotation);
  }
  auto at = [&](int frame) { return scale[static_cast<std::size_t>(frame - 1)]; };
  EXPECT_NEAR(at(1), 0.05f, 1e-4);
  EXPECT_NEAR(at(23), 1.15f, 1e-4);
  EXPECT_NEAR(at(24), 1.13f, 1e-4);
  EXPECT_NEAR(at(44), 0.73f, 1e-4);
  EXPECT_NEAR(at(45), 0.75f, 1e-4);
  for (int f = 58; f <= 70; ++f) EXPECT_FLOAT_EQ(at(f), 1) << f;
  EXPECT_FLOAT_EQ(find("Settings_But")->scale.x, 1);
  EXPECT_FLOAT_EQ(find("Like_But")->scale.y, 1);

  EXPECT_THAT(std::vector<float>(rot.begin(), rot.begin() + 6),
              ElementsAre(2, 4, 6, 5, 4, 3));  // 0.5, 1, 1.5, 1.25, 1, 0.75
  for (float r : rot) EXPECT_LE(std::fabs(r), 6.0f);
  EXPECT_FLOAT_EQ(find("Settings_But_Icon")->rotation, rot.back());
}

// The exit panel's buttons and stars swing with the wobble; the settings switches in theirs.
TEST_F(LegacyMenuTest, OpenPanelsSwingTheirButtons) {
  start_menu();
  back_key();
  frames(3);
  const float w = menu().Gui_But_Rot1;
  EXPECT_FLOAT_EQ(find("Yes_But")->rotation, 5 * w);
  EXPECT_FLOAT_EQ(find("No_But")->rotation, -5 * w);
  EXPECT_FLOAT_EQ(find("Star1")->rotation, -8 * w);
  EXPECT_FLOAT_EQ(find("Star2")->rotation, 8 * w);
  EXPECT_FLOAT_EQ(find("Music_But")->rotation, 0);
  menu().Opn_Settings_Panel();
  frames(3);
  EXPECT_FLOAT_EQ(find("Music_But")->rotation, 5 * menu().Gui_But_Rot1);
  EXPECT_FLOAT_EQ(find("Sound_But")->rotation, -5 * menu().Gui_But_Rot1);
}

}  // namespace
