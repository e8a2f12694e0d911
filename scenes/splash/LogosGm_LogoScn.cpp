// The splash scene.
#include "scenes/splash/LogosGm_LogoScn.h"

#include "engine/app.h"

void LogosGm_LogoScn::on_create() {
  ctx_.app.set_fullscreen(false);
  // The game scene's layout is read in the background while the splash shows. The icon sheets
  // wait for the menu to be on screen.
  ctx_.app.read_ahead_scene("LogoGm_AllGms");
}

void LogosGm_LogoScn::on_start() {
  ctx_.app.set_target_frame_rate(60);
  ctx_.app.load_scene("LogoGm_AllGms");
}
