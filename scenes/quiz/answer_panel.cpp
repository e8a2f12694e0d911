// Checking the name, the answer panel and the quiz screen's ribbon, the logo shake, replay and
// read more.
#include <algorithm>
#include <string>

#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "store/level_sets.h"

using C = LogosGm_AllGmsScn_Scrpt;

void C::CheckGmAnswer() {
  CorrectAns = Name_Row.IsRight();
  if (CorrectAns) {
    Play_Cmpltd_Sound();
    Scale_Pic_and_Name = 0;
    Dsply_AnsPanel(SelLogoGmLvl);
    Count_CmpltdLvl();
    return;
  }
  Play_Failed_Sound();
  ShakeTheQstnLogo();
  Name_Row.ShowWrong();
}

void C::Dsply_AnsPanel(int SelLogoGmLvlTemp) {
  auto& cat = *LogosGm_Common_Scrpt;
  SelLogoGmLvl = SelLogoGmLvlTemp;
  cat.Read_LogosGmInfo(SelectedLogosGmTyp, store::LevelOfCategory(SelectedLvlsSet, SelLogoGmLvl));

  engine::set_shown(LogoQstnPanel, false);
  engine::set_shown(LogoAnsPanel, true);

  Name_Row.ShowAnswer(cat.Gm_LogoNamesTxt, /*show_gaps=*/false);

  const int sprite = SelLogoGmLvl + SpriteRefNumLvlSet - 1;
  Load_Level_Pictures(SelLogoGmLvl, true);
  engine::set_sprite(LogoAns, SpriteOf(Logo_Ans1_sprites, sprite));
  engine::set_sprite(LogoQstn2, SpriteOf(Logo_Qstn1_sprites, sprite));
  engine::set_text(BrandInfoText, cat.Gm_LogoInfoTxt);
  Fit_InfoCard();  // a long text scrolls in its card

  // Showing the answer is what records the level as solved.
  store::MarkLevelSolved(prefs(), SelectedLogosGmTyp, SelectedLvlsSet, SelLogoGmLvl);

  engine::set_shown(ReadMoreInfoBut_ActGmPanel, cat.Gm_LogoLinksTxt != "NA");
  ScaleAnsPanelButtons();
  Dsply_TopRibbonText_ActGmPanel();
}

// The brand's text card, where it stands below the name row, grows up to the row's last line
// (keeping its foot), so that the space between them is no wider than a margin and most texts
// fit whole; a longer one scrolls, its bar and its fading foot showing that more follows. A
// shorter one stands at the card's top, under the row.
void C::Fit_InfoCard() {
  Obj view = BrandInfoText ? BrandInfoText->parent() : nullptr;
  Obj card = scene().find_any("BrandInfo_Card");
  if (!view || !view->scroll || !card || card->parent() != view->parent()) return;
  const float parent_y = app().screen_centre(*card->parent()).y;
  float row_foot = 1e9f;
  for (int k = 1; k <= LengBrndName; ++k) {
    Obj slot = BrndNameLetsBkgndGmObj[static_cast<std::size_t>(k)];
    if (!slot || !slot->shown_in_tree()) continue;
    const float half = slot->size.y / 2 * (BrandName ? BrandName->scale.y : 1);
    row_foot = std::min(row_foot, app().screen_centre(*slot).y - half - parent_y);
  }
  Fit_InfoCardBelow(*card, view, row_foot);
  app().fit_scroll_text(*BrandInfoText);
  // A text shorter than its view is as tall as its lines, so it stands at the view's top.
  const float text = app().text_size(*BrandInfoText).y;
  if (text > 0 && text < view->size.y) {
    BrandInfoText->size.y = text;
    BrandInfoText->position.y = (view->size.y - text) / 2;
  }
}

// Sizes `card` (and its scroll view) from its layout foot up to a margin below `row_foot`, in
// the card's parent's units, when the layout puts the card below the row; else its layout
// place.
void C::Fit_InfoCardBelow(engine::Object& card, Obj view, float row_foot) {
  const engine::Object* laid_card = app().laid_out(card);
  const engine::Object* laid_view = view ? app().laid_out(*view) : nullptr;
  if (!laid_card || (view && !laid_view)) return;
  const float foot = laid_card->position.y - laid_card->size.y / 2;
  const float layout_top = laid_card->position.y + laid_card->size.y / 2;
  const float inset = laid_view ? (laid_card->size.y - laid_view->size.y) / 2 : 16;
  constexpr float kMargin = 36;
  float top = row_foot - kMargin;
  // Only a card below the row, in the layout's place for it, follows the row.
  if (row_foot > 1e8f || layout_top > row_foot || top <= foot + 2 * inset + 80) top = layout_top;
  card.size.y = top - foot;
  card.position.y = (top + foot) / 2;
  if (!view) return;
  view->size.y = card.size.y - 2 * inset;
  view->position.y = card.position.y;
  engine::ScrollView& sv = *view->scroll;
  if (engine::Object* more = sv.more) more->position.y = -view->size.y / 2 + more->size.y / 2;
  if (engine::Object* bar = sv.bar) {
    sv.bar_track = view->size.y - 8;
    sv.bar_top = sv.bar_track / 2;
    bar->size.y = sv.bar_track;
    bar->position.y = 0;
  }
}

// A stand-in panel's text card takes the height the quiz panel's card will have for `name`.
void C::Fit_StandInInfoCard(const std::string& panel, std::string_view name) {
  Obj card = scene().find_any(panel + "_InfoCard");
  Obj stand_in = scene().find_any(panel);
  Obj row = BrandName ? BrandName->parent() : nullptr;
  if (!card || !stand_in || !row || !card->parent() || !ActGm_Panel6) return;
  const float row_in_panel = app().screen_centre(*row).y - app().screen_centre(*ActGm_Panel6).y;
  const float parent_in_panel =
      app().screen_centre(*card->parent()).y - app().screen_centre(*stand_in).y;
  Fit_InfoCardBelow(*card, nullptr, row_in_panel + Name_Row.AnswerFoot(name) - parent_in_panel);
}

void C::Dsply_TopRibbonText_ActGmPanel() {
  const int solved = store::SolvedInMask(prefs().get(SelGmTypAndLvlSetNum_String));
  const std::string progress = "Level " + std::to_string(SelectedLvlsSet) + " (" +
                               std::to_string(solved) + "/" + std::to_string(NumOfButtonsInLvlSet) +
                               ")";
  for (Obj o : {TopRibbName_ActGm_Panel, TopRibbName_ActGmLeft_Panel, TopRibbName_ActGmRight_Panel})
    engine::set_text(o, LogosGm_Common_Scrpt->DsplyNameForLvlSel);
  for (Obj o :
       {TopRibbLvlNum_ActGm_Panel, TopRibbLvlNum_ActGmLeft_Panel, TopRibbLvlNum_ActGmRight_Panel})
    engine::set_text(o, progress);
  Dsply_LevelPlace("ActGm_Panel", SelLogoGmLvl);
}

// Which level of the set a quiz panel shows, beside the ribbon: "3 of 30".
void C::Dsply_LevelPlace(const std::string& panel, int level) {
  engine::set_text(scene().find_any("LvlPlace_" + panel),
                   std::to_string(level) + " of " + std::to_string(NumOfButtonsInLvlSet));
}

void C::ScaleAnsPanelButtons() {
  app().start_routine(AnsPanelGrowIn());
}

// The answer panel's controls and text grow in over 0.2 seconds; the logos and the name grow
// with them only when a solved level is opened (Scale_Pic_and_Name = 1).
engine::Routine C::AnsPanelGrowIn() {
  const bool grow_pictures = Scale_Pic_and_Name == 1;
  if (!grow_pictures) {
    for (int k = 1; k <= LengBrndName; ++k)
      engine::set_scale(BrndNameLetsBkgndGmObj[static_cast<std::size_t>(k)], 1);
    engine::set_scale(LogoQstn2, 1);
    engine::set_scale(LogoAns, 1);
  }
  float s = 0;
  for (;;) {
    if (s > 1) co_return;
    const float dt = app().delta_time();
    s = std::min(s + dt / 0.2f, 1.0f);
    if (Scale_Pic_and_Name == 1) {
      for (int k = 1; k <= LengBrndName; ++k)
        engine::set_scale(BrndNameLetsBkgndGmObj[static_cast<std::size_t>(k)], s);
      engine::set_scale(LogoQstn2, s);
      engine::set_scale(LogoAns, s);
    }
    for (Obj o :
         {ReadMoreInfoBut_ActGmPanel, ShareToFrnd_ActGmPanel, ReplayGame_ActGmPanel, BrandInfoText})
      engine::set_scale(o, s);
    if (s >= 1) s += dt / 0.1f;
    co_await engine::next_frame();
  }
}

void C::ShakeTheQstnLogo() {
  app().start_routine(ShakeRoutine());
}

// Six eased moves of the masked logo's backdrop, each from its place: -12, +12, -12, +12, -12
// and back. A shake started during another takes the same place, so the backdrop ends there.
engine::Routine C::ShakeRoutine() {
  constexpr float kShakeRate = 0.05f;
  constexpr float kAmplitude = 12;
  constexpr int kSteps = 6;
  Obj backdrop = scene().find("LogoQstnBkgnd");
  if (Shakes_Running++ == 0) Shake_Home = engine::position_of(backdrop);
  const engine::Vec3 p0 = Shake_Home;
  const long layout = app().layout_changes();
  for (int j = 1; j <= kSteps; ++j) {
    const float x = j == kSteps ? 0 : (j % 2 == 1 ? -kAmplitude : kAmplitude);
    const engine::Vec3 target{p0.x + x, p0.y, p0.z};
    float t = 0;
    while (t <= 1) {
      if (app().layout_changes() != layout) {
        // Another layout: the backdrop stands at its place there.
        if (const engine::Object* laid = backdrop ? app().laid_out(*backdrop) : nullptr)
          engine::set_position(backdrop, laid->position);
        --Shakes_Running;
        co_return;
      }
      t += app().delta_time() / kShakeRate;
      engine::set_position(backdrop, p0 + (target - p0) * engine::smoothstep01(t));
      co_await engine::next_frame();
    }
  }
  --Shakes_Running;
}

void C::ReplayTheLevel() {
  Play_Tap_Sound();
  Dsply_QstnPanel(SelLogoGmLvl);
}

void C::ReadMoreInfo() {
  Play_Tap_Sound();
  app().system().open_url(LogosGm_Common_Scrpt->Gm_LogoLinksTxt);
}
