// Sharing the game's text or the frame on screen.
#include "scenes/common/sharing.h"

#include <string>

#include "store/keys.h"

namespace sharing {

bool ShareText(engine::App& app, const LogosGm_Common_Scrpt& catalogue, bool record) {
  const bool taken = app.system().share(
      {std::string(catalogue.ShareSubject), std::string(catalogue.ShareText), ""});
  if (taken && record) app.prefs().set(store::kSharedKey, 1);
  return taken;
}

engine::Routine ShareFrame(engine::App& app, const LogosGm_Common_Scrpt& catalogue, bool record) {
  const std::string subject(catalogue.ShareSubject), text(catalogue.ShareText);
  co_await engine::end_of_frame();
  const std::string dir = engine::cache_dir();
  const std::string path = dir.empty() ? "" : engine::join_path(dir, "shared img.png");
  {
    const engine::Picture picture = app.read_frame();
    if (!engine::write_png(path, picture)) {
      app.show_notice("Could not share: the screenshot could not be saved");
      co_return;
    }
  }
  if (app.system().share({subject, text, path}) && record) app.prefs().set(store::kSharedKey, 1);
}

bool RateTheGame(engine::App& app, const LogosGm_Common_Scrpt& catalogue) {
  return app.system().open_url("appstream:" + std::string(kAppStreamId),
                               catalogue.GameLink_PlayStore);
}

}  // namespace sharing
