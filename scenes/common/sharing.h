// Sharing the game, as every scene does it: the game's text alone, or the frame on screen with
// it. A share the system takes is recorded as "GmShared" = 1 where the scene asks for that.
#pragma once

#include <string_view>

#include "catalogue/LogosGm_Common_Scrpt.h"
#include "engine/app.h"
#include "engine/routine.h"

namespace sharing {

// Shares the app's share subject and text; true when the system took the share.
bool ShareText(engine::App& app, const LogosGm_Common_Scrpt& catalogue, bool record);

// Waits for the end of this frame, so the picture shows the screen the player tapped on, then
// writes it as "shared img.png" in the cache folder and shares it with the app's subject and
// text. The picture lives only within that step; a picture that cannot be written is said.
engine::Routine ShareFrame(engine::App& app, const LogosGm_Common_Scrpt& catalogue, bool record);

// The game's id in the desktop's software centres (its AppStream metadata).
inline constexpr std::string_view kAppStreamId = "com.ironwoodgames.logoquiz";

// Opens the game's page to rate it: in the desktop's software centre, else its store page on
// the web. True when the system was asked.
bool RateTheGame(engine::App& app, const LogosGm_Common_Scrpt& catalogue);

}  // namespace sharing
