// The older quiz scene: read-more, sharing a screenshot or a text, rating, and the feedback
// counter.
#include <string>

#include "scenes/common/sharing.h"
#include "scenes/legacy/LogosGm_GmScrpt.h"
#include "store/keys.h"

using C = LogosGm_GmScrpt;

void C::ReadMoreInfo() {
  Play_Tap_Sound();
  if (LogosGm_Common_Scrpt->Gm_LogoLinksTxt == "NA") return;
  ctx_.app.system().open_url(LogosGm_Common_Scrpt->Gm_LogoLinksTxt);
}

void C::ShareScreenshot() {
  Play_Tap_Sound();
  ctx_.app.start_routine(captureScreenshot());
}

engine::Routine C::captureScreenshot() {
  return sharing::ShareFrame(ctx_.app, *LogosGm_Common_Scrpt, /*record=*/true);
}

void C::Rate_the_Game() {
  Play_Tap_Sound();
  ctx_.app.prefs().set(store::kRatedKey, 1);
  sharing::RateTheGame(ctx_.app, *LogosGm_Common_Scrpt);
}

void C::Share_Game_withFrnds() {
  Play_Tap_Sound();
  sharing::ShareText(ctx_.app, *LogosGm_Common_Scrpt, /*record=*/true);
}

void C::Close_FeedbackPanels() {
  Play_Tap_Sound();
}

// Counts answer panels toward a prompt that this scene never opens, until the game has been
// both shared and rated.
void C::Show_FeedbackPanels() {
  auto& prefs = ctx_.app.prefs();
  if (prefs.get(store::kSharedKey) == 1 && prefs.get(store::kRatedKey) == 1) return;
  // 1 to 10, then 0 again; a stored value outside 0 to 10 starts again at 0.
  const int stored = prefs.get(store::kLegacyFeedbackTriesKey);
  const int tries = stored >= 0 && stored < 10 ? stored + 1 : 0;
  prefs.set(store::kLegacyFeedbackTriesKey, tries);
}
