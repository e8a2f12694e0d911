// Sharing a screenshot or a text, and rating the game. A share is recorded in the store once
// the system has taken it; a rating once the store page has been asked for.
#include "scenes/common/sharing.h"

#include <string>

#include "scenes/quiz/LogosGm_AllGmsScn_Scrpt.h"
#include "store/keys.h"

using C = LogosGm_AllGmsScn_Scrpt;

void C::ShareScreenshot() {
  Play_Tap_Sound();
  app().start_routine(captureScreenshot());
}

engine::Routine C::captureScreenshot() {
  return sharing::ShareFrame(app(), *LogosGm_Common_Scrpt, /*record=*/true);
}

void C::Share_Game_NoScreenShot() {
  Play_Tap_Sound();
  sharing::ShareText(app(), *LogosGm_Common_Scrpt, /*record=*/true);
}

void C::Rate_the_Game() {
  Play_Tap_Sound();
  prefs().set(store::kRatedKey, 1);
  sharing::RateTheGame(app(), *LogosGm_Common_Scrpt);
}
