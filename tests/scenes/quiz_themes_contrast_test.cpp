// Contrast in every colour theme, screen by screen: each control and each state of a letter
// slot stands out at least 3:1 from what it sits on, and each text reads at least 4.5:1
// (relative luminance as WCAG 2 defines it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/constants.h"
#include "engine/render.h"
#include "tests/scenes/quiz_play_fixture.h"

namespace {

double Linear(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(engine::Color c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(engine::Color a, engine::Color b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// A colour laid over an opaque one.
engine::Color Over(engine::Color top, engine::Color under) {
  const double a = top.a / 255.0;
  auto mix = [a](std::uint8_t t, std::uint8_t u) {
    return static_cast<std::uint8_t>(std::lround(t * a + u * (1 - a)));
  };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

std::string Hex(engine::Color c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.r, c.g, c.b);
  return s;
}

TEST(Contrast, MatchesTheWcagFormula) {
  EXPECT_NEAR(Contrast({255, 255, 255, 255}, {0, 0, 0, 255}), 21.0, 1e-9);
  EXPECT_NEAR(Contrast({0, 0, 0, 255}, {0, 0, 0, 255}), 1.0, 1e-9);
  EXPECT_NEAR(Contrast({118, 118, 118, 255}, {255, 255, 255, 255}), 4.54, 0.01);
  EXPECT_EQ(Over({255, 255, 255, 128}, {0, 0, 0, 255}), (engine::Color{128, 128, 128, 255}));
}

struct Pair {
  std::string what;  // theme, screen and object
  engine::Color fg, bg;
  double ratio, needed;
};

bool Blank(const std::string& s) {
  return s.find_first_not_of(' ') == std::string::npos;
}

bool IsIcon(const engine::Image& img) {
  return img.sprite && img.sprite.name.rfind("Icons", 0) == 0;
}

// Controls whose shape alone shows them: letter slots, keys and switches. Other controls may
// be a faint tile whose icon or text shows it.
bool ShapeMustShow(const std::string& name) {
  auto digits_after = [&](std::string_view prefix) {
    return name.size() > prefix.size() && name.rfind(prefix, 0) == 0 &&
           name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
  };
  return digits_after("Let") || (name.rfind("Let_", 0) == 0 && name.size() == 5) ||
         name == "Let_Del" || name.find("Slider") != std::string::npos;
}

// Every pair of a screen as drawn now: what each control, icon and text shows against.
class ContrastMeter {
 public:
  void Measure(engine::App& app, const std::string& where) {
    std::vector<Drawn> drawn;
    engine::walk_shown(app.scene()->root(), engine::Placement{},
                       [&](engine::Object& o, const engine::Placement& p) {
                         drawn.push_back({&o, p});
                       });
    auto add = [&](const Drawn& d, engine::Color fg, engine::Color bg, double needed,
                   const std::string& kind) {
      pairs_.push_back({where + ": " + d.o->name() + " " + kind, fg, bg, Contrast(fg, bg), needed});
    };
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const Drawn& d = drawn[i];
      if (!InView(d)) continue;
      const engine::Object& o = *d.o;
      const engine::Color under = Backdrop(drawn, i, d.p.centre);
      const bool shape = o.image && !o.image->sprite && o.image->color.a > 0;
      if (o.image && IsIcon(*o.image) && o.image->color.a > 0)
        add(d, Over(o.image->color, under), under, 3.0, "icon");
      if (shape && (o.button || ShapeMustShow(o.name()))) {
        const engine::Color surface = Over(o.image->color, under);
        if (ShapeMustShow(o.name()) || !CarriesContent(o)) add(d, surface, under, 3.0, "control");
      }
      if (o.label && !Blank(o.label->text) && o.label->color.a > 0 &&
          !(o.image && o.image->sprite)) {
        const engine::Color bg = shape ? Over(o.image->color, under) : under;
        add(d, Over(o.label->color, bg), bg, 4.5, "text");
      }
    }
  }

  // The pairs below their needed contrast, faintest first, one a line.
  std::string Failures(std::size_t& count) const {
    std::vector<const Pair*> failing;
    for (const Pair& p : pairs_)
      if (p.ratio < p.needed) failing.push_back(&p);
    std::sort(failing.begin(), failing.end(), [](const Pair* a, const Pair* b) {
      return a->ratio / a->needed < b->ratio / b->needed;
    });
    std::string report;
    for (const Pair* p : failing) {
      char line[64];
      std::snprintf(line, sizeof line, " %.2f:1 (needs %.1f)", p->ratio, p->needed);
      report += p->what + " " + Hex(p->fg) + " on " + Hex(p->bg) + line + "\n";
    }
    count = failing.size();
    return report;
  }
  bool empty() const { return pairs_.empty(); }

 private:
  struct Drawn {
    engine::Object* o;
    engine::Placement p;
  };
  static bool InShape(const Drawn& d, engine::Vec2 q) {
    if (!d.p.contains(q, d.o->size)) return false;
    const auto& img = *d.o->image;
    const float hw = std::fabs(d.o->size.x * d.p.scale.x) / 2;
    const float hh = std::fabs(d.o->size.y * d.p.scale.y) / 2;
    const float dx = std::fabs(q.x - d.p.centre.x), dy = std::fabs(q.y - d.p.centre.y);
    if (img.shape == engine::Shape::Circle)
      return (dx * dx) / (hw * hw) + (dy * dy) / (hh * hh) <= 1;
    if (img.shape == engine::Shape::Rounded) {
      const float r = std::min({img.radius * std::fabs(d.p.scale.x), hw, hh});
      const float cx = dx - (hw - r), cy = dy - (hh - r);
      if (cx > 0 && cy > 0) return cx * cx + cy * cy <= r * r;
    }
    return true;
  }

  static bool InView(const Drawn& d) {
    const engine::Vec2 c = d.p.centre;
    return d.p.scale.x != 0 && d.p.scale.y != 0 && std::fabs(c.x) < game::kCanvasWidth / 2 &&
           std::fabs(c.y) < game::kCanvasHeight / 2 && c.x >= d.p.clip_left &&
           c.x <= d.p.clip_right && c.y >= d.p.clip_bottom && c.y <= d.p.clip_top;
  }

  // What is drawn under a point before object `i`: the shapes that cover it, over black.
  static engine::Color Backdrop(const std::vector<Drawn>& drawn, std::size_t i, engine::Vec2 q) {
    engine::Color c{0, 0, 0, 255};
    for (std::size_t j = 0; j < i; ++j) {
      const Drawn& d = drawn[j];
      if (!d.o->image || d.o->image->sprite || d.o->image->color.a == 0) continue;
      if (InShape(d, q)) c = Over(d.o->image->color, c);
    }
    return c;
  }

  // A control shown by its own text or an icon inside it.
  static bool CarriesContent(const engine::Object& o) {
    if (o.label && !Blank(o.label->text)) return true;
    for (const auto& c : o.children()) {
      if (!c->shown()) continue;
      if ((c->image && IsIcon(*c->image)) || CarriesContent(*c)) return true;
    }
    return false;
  }

  std::vector<Pair> pairs_;
};

class QuizContrastTest : public QuizPlayTest {
 protected:
  void VisitEveryScreen(int theme) {
    const std::string t = "theme " + std::to_string(theme);
    Quiz& q = quiz();
    prefs().set(store::LevelSetKey(kCars, 1), 0);  // the level of the question screens unsolved
    auto at = [&](const std::string& screen, const std::function<void()>& go) {
      go();
      settle();
      meter_.Measure(*app_, t + ", " + screen);
    };
    at("main menu", [&] { q.Disply_Main_Menu_Panel(); });
    at("categories", [&] { q.Disply_GameTypSel_Scroll_View_Panel(); });
    at("sets", [&] { q.Disply_LvlSel_Scroll_View_Panel(kCars); });
    at("levels", [&] { q.Disply_LvlButtons_Scroll_View_Panel(1); });
    // MERCEDES-BENZ: a given hyphen among letters, on two lines.
    at("question, empty and given slots", [&] { tap("Lvl_But_4"); });
    at("question, typed slots", [&] { type("MER"); });
    at("question, wrong name", [&] { type("AAAAAAAAA"); });
    at("question, help letters", [&] {
      q.DelLetter();
      q.Show_HelpLetters();
    });
    at("answer", [&] { q.RevealAnswer(); });
    at("feedback prompt, rate", [&] {
      engine::set_shown(q.FeedbackPanel, true);
      engine::set_shown(q.RateUs_in_FeedbackPanel, true);
      engine::set_shown(q.ShareUs_in_FeedbackPanel, false);
    });
    at("feedback prompt, share", [&] {
      engine::set_shown(q.RateUs_in_FeedbackPanel, false);
      engine::set_shown(q.ShareUs_in_FeedbackPanel, true);
    });
    at("levels, one solved", [&] {
      engine::set_shown(q.FeedbackPanel, false);
      q.Disply_LvlButtons_Scroll_View_Panel(1);
    });
    at("settings", [&] { q.Disply_Settings_Panel(); });
    at("support", [&] { q.Disply_SupportUs_Panel(); });
    at("other games", [&] { q.Disply_OtherGames_Panel(); });
    at("reset", [&] { q.Disply_ResetGameLevels_Panel(); });
    at("reset, asked to confirm", [&] { q.Reset_CompltdGmLvls(kCars); });
    at("info", [&] {
      q.Reset_Confirmation_CompltdGmLvls(0);
      q.Disply_GameInfo_Panel();
    });
    at("exit", [&] { q.Disply_Exit_Panel(); });
  }

  ContrastMeter meter_;
};

// Both layouts, the portrait one and the wide one a landscape window takes.
using QuizContrastLayoutsTest = InBothLayouts<QuizContrastTest>;

INSTANTIATE_TEST_SUITE_P(Layouts, QuizContrastLayoutsTest, ::testing::Values(false, true),
                         LayoutName);

TEST_P(QuizContrastLayoutsTest, EveryControlAndTextStandsOutInEveryTheme) {
  for (int theme = 1; theme <= 7; ++theme) {
    quiz().Disply_Settings_Panel();  // themes are chosen where their swatches are shown
    settle();
    quiz().Assign_ColorTheme(theme);
    settle();
    VisitEveryScreen(theme);
  }
  ASSERT_FALSE(meter_.empty());
  std::size_t failing = 0;
  const std::string report = meter_.Failures(failing);
  EXPECT_EQ(failing, 0u) << "pairs too faint:\n" << report;
}

// The older scenes have one look of their own; it holds to the same measures.
TEST_F(QuizContrastTest, EveryControlAndTextStandsOutInTheOlderScenes) {
  auto at = [&](const std::string& screen, const std::function<void()>& go) {
    go();
    frames(40);
    meter_.Measure(*app_, screen);
  };
  prefs().set(store::kSelectedCategoryKey, kCars);
  prefs().set(store::kCarsCompletedKey, 2);
  at("older menu", [&] { app_->load_scene_now("LogoGm_MenuScn"); });
  at("older settings", [&] { tap("Settings_But"); });
  at("older exit", [&] {
    tap("Setting_Close_But");
    frames(40);
    app_->inject_key("Escape");
  });
  at("older level select", [&] { app_->load_scene_now("LogoGm_LvlSelScn"); });
  prefs().set(store::kSelectedLevelKey, 3);
  at("older question", [&] { app_->load_scene_now("LogoGm_Levels"); });
  at("older typed", [&] { type("F"); });
  at("older wrong", [&] { type("XXX"); });
  at("older help", [&] { tap("Help1But"); });
  prefs().set(store::kSelectedLevelKey, 1);
  at("older answer", [&] { app_->load_scene_now("LogoGm_Levels"); });
  ASSERT_FALSE(meter_.empty());
  std::size_t failing = 0;
  const std::string report = meter_.Failures(failing);
  EXPECT_EQ(failing, 0u) << "pairs too faint:\n" << report;
}

}  // namespace

namespace {

// The keys' focus stands out on every ground it is drawn on, in every theme: its band or its
// line at least 3:1 against the screen's colour, a white card and a prompt's dimmed screen, and
// the two apart from each other so that the ring reads as one.
TEST_F(QuizContrastTest, TheFocusRingStandsOutOnEveryGroundInEveryTheme) {
  std::string faint;
  for (int theme = 1; theme <= 7; ++theme) {
    quiz().Disply_Settings_Panel();
    settle();
    quiz().Assign_ColorTheme(theme);
    settle();
    const engine::Object* highlight = find("FocusHighlight");
    ASSERT_NE(highlight, nullptr);
    ASSERT_EQ(highlight->children().size(), 2u);
    const engine::Color line = highlight->children()[0]->image->color;
    const engine::Color band = highlight->children()[1]->image->color;
    const engine::Color screen = engine::color_of(find("MainScreen_Panel"));
    const engine::Color grounds[] = {screen, {255, 255, 255, 255}, Over({11, 18, 32, 179}, screen)};
    for (const engine::Color& ground : grounds) {
      const double best = std::max(Contrast(band, ground), Contrast(line, ground));
      if (best < 3.0)
        faint += "theme " + std::to_string(theme) + ": " + Hex(band) + "/" + Hex(line) + " on " +
                 Hex(ground) + "\n";
    }
    if (Contrast(band, line) < 3.0)
      faint += "theme " + std::to_string(theme) + ": band " + Hex(band) + " and line " + Hex(line) +
               "\n";
  }
  EXPECT_EQ(faint, "");
}

}  // namespace

namespace {

// A colour's hue in degrees, 0 to 360.
double Hue(engine::Color c) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), span = hi - lo;
  if (span == 0) return 0;
  double h = hi == r   ? std::fmod((g - b) / span, 6.0)
             : hi == g ? (b - r) / span + 2
                       : (r - g) / span + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

double HueApart(engine::Color a, engine::Color b) {
  const double d = std::fabs(Hue(a) - Hue(b));
  return std::min(d, 360 - d);
}

TEST(Contrast, HueApartGoesRoundTheWheel) {
  EXPECT_NEAR(Hue({255, 0, 0, 255}), 0, 1e-9);
  EXPECT_NEAR(Hue({0, 0, 255, 255}), 240, 1e-9);
  EXPECT_NEAR(HueApart({255, 0, 20, 255}, {255, 20, 0, 255}), 9.4, 0.1);  // across 0
}

// Every slot state that has a colour (given, solved, wrong) differs from the screen's ground in
// hue, not only in lightness: a light slot of the ground's own hue reads as a tint of it, and
// the state is missed. Each stands 3:1 on the ground too.
TEST_F(QuizContrastTest, SlotStatesStandApartFromTheGroundInHueInEveryTheme) {
  constexpr double kMinHueApart = 30;
  std::string alike;
  for (int theme = 1; theme <= 7; ++theme) {
    quiz().Disply_Settings_Panel();
    settle();
    quiz().Assign_ColorTheme(theme);
    settle();
    const auto slot = [&](int k) {
      return engine::color_of(quiz().BrndNameLetsBkgndGmObj[static_cast<std::size_t>(k)]);
    };
    // BMW, unsolved: help gives B and W; a wrong M then shows a given slot beside a wrong one;
    // the solution shows the solved name.
    prefs().set(store::LevelSetKey(kCars, 1), 0);
    open_level(kCars, 1, 3);
    ASSERT_EQ(std::string(quiz().LogosGm_Common_Scrpt->Gm_LogoNamesTxt), "BMW");
    quiz().Show_HelpLetters();
    settle();
    type("X");
    settle();
    struct State {
      const char* name;
      engine::Color colour;
    };
    const State states[] = {{"given", slot(1)}, {"wrong", slot(2)}};
    quiz().RevealAnswer();
    settle();
    const State solved{"solved", slot(1)};
    const engine::Color ground = engine::color_of(find("MainScreen_Panel"));
    // A grey ground has no hue to be confused with.
    const bool grey =
        std::max({ground.r, ground.g, ground.b}) - std::min({ground.r, ground.g, ground.b}) < 40;
    for (const State& st : {states[0], states[1], solved}) {
      EXPECT_NE(st.colour, quiz().ClrQstnButtons) << "theme " << theme << ": " << st.name;
      if (!grey && HueApart(st.colour, ground) < kMinHueApart)
        alike += "theme " + std::to_string(theme) + " " + st.name + ": " + Hex(st.colour) + " on " +
                 Hex(ground) + "\n";
      EXPECT_GE(Contrast(st.colour, ground), 3.0) << "theme " << theme << " " << st.name;
    }
    EXPECT_NE(states[0].colour, states[1].colour) << "theme " << theme << ": given and wrong";
    quiz().Go_Back();
    settle();
  }
  EXPECT_EQ(alike, "");
}

}  // namespace
