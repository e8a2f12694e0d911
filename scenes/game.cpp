// Registers the game's components and scenes with the engine.
#include "scenes/game.h"

#include <string>
#include <vector>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "catalogue/constants.h"
#include "engine/app.h"
#include "engine/services.h"
#include "game/font_list.h"
#include "scenes/common/packs.h"
#include "scenes/legacy/LogosGm_GmScrpt.h"
#include "scenes/legacy/LogosGm_LvlSel.h"
#include "scenes/legacy/LogosGm_MainScn_Scrpt.h"
#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "scenes/quiz/Swipe_Panels.h"
#include "scenes/splash/LogosGm_LogoScn.h"

namespace game {

engine::Options app_options() {
  engine::Options o;
  o.app_name = "logoquiz";
  LogosGm_Common_Scrpt catalogue;
  catalogue.Read_OvrAll_Game_Name();
  o.title = std::string(catalogue.OvrAllLogoGmName);
  o.icon = "icons/logoquiz-64.png";
  o.store_file = "progress.sqlite3";
  o.env_prefix = "LOGOQUIZ";
  o.canvas = {kCanvasWidth, kCanvasHeight};
  o.other_canvases = {{kWideCanvasWidth, kWideCanvasHeight}};
  o.fonts = font_list();
  o.first_pictures = {"Splash/studio_logo"};
  return o;
}

void register_game(engine::App& app) {
  auto& c = app.components();
  c.add<LogosGm_LogoScn>("LogosGm_LogoScn");
  c.add<LogosGm_Common_Scrpt>("LogosGm_Common_Scrpt");
  c.add<LogosGm_AllGmsScn_Scrpt>("LogosGm_AllGmsScn_Scrpt");
  c.add<Swipe_Panels>("Swipe_Panels");
  c.add<LogosGm_MainScn_Scrpt>("LogosGm_MainScn_Scrpt");
  c.add<LogosGm_LvlSel>("LogosGm_LvlSel");
  c.add<LogosGm_GmScrpt>("LogosGm_GmScrpt");

  // The picture packs beside the data and the player's own, read once when first needed; each
  // fault is said once.
  ReadLevelPacksWhenAsked([data_dir = app.options().data_dir] {
    std::vector<std::string> problems;
    Packs packs = Packs::Read(PackFolders(data_dir), GameCategories(), problems);
    for (const std::string& p : problems) engine::warn(p);
    return packs;
  });

  const std::string layouts = app.options().data_dir + "/layouts/";
  app.register_scene("LogoGm_Splash", layouts + "LogoGm_Splash.layout.json");
  app.register_scene("LogoGm_AllGms", layouts + "LogoGm_AllGms.layout.json");
  // The same screens for a window wider than it is tall.
  app.register_scene_layout("LogoGm_AllGms", layouts + "LogoGm_AllGms.wide.layout.json",
                            {kWideCanvasWidth, kWideCanvasHeight});
  // The older three-scene flow; nothing in the live game loads it.
  app.register_scene("LogoGm_MenuScn", layouts + "LogoGm_MenuScn.layout.json");
  app.register_scene("LogoGm_LvlSelScn", layouts + "LogoGm_LvlSelScn.layout.json");
  app.register_scene("LogoGm_Levels", layouts + "LogoGm_Levels.layout.json");
  // The game's scene is read in the background from here on, while the window opens and the
  // splash loads and shows.
  app.read_ahead_scene("LogoGm_AllGms");
}

}  // namespace game
