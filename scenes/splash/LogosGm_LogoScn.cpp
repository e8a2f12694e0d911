// The splash scene.
#include "scenes/splash/LogosGm_LogoScn.h"

#include "engine/app.h"

void LogosGm_LogoScn::on_create() {
  ctx_.app.set_fullscreen(false);
  // The game scene's layout is read, and the menu's icon sheet decodes, in the background while
  // the splash shows. The other games' icons wait for their panel.
  ctx_.app.read_ahead_scene("LogoGm_AllGms");
  ctx_.app.resources().prefetch("LogoGmsIcons");
}

void LogosGm_LogoScn::on_start() {
  ctx_.app.set_target_frame_rate(60);
  ctx_.app.load_scene("LogoGm_AllGms");
}
