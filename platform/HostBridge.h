#pragma once
// The six fire-and-forget requests the game makes of the host activity:
// adverts, the more-games page, the share sheet and leaving the app. Nothing
// comes back; a host without the method ignores the call.

namespace platform {

void kivShowInterstitialAds();
void kivShowApplovinVideoAds();
void kivShowPopupAds();
void kivShowMoreGames();
// Shares the current snapshot, "screenshot<SNAP>.png" in the writable directory.
void kivShowShare();
void kivExitByBackKey();

}  // namespace platform
