#pragma once
// The six fire-and-forget requests the game makes of the host activity:
// adverts, the more-games page, the share sheet and leaving the app. Nothing
// comes back; a host without the method ignores the call. The more-games page
// and the share sheet, like a store link of the game's own, are reached only
// through the grown-ups' gate; adverts and leaving are the host's to handle.

#include <string>

namespace platform {

void kivShowInterstitialAds();
void kivShowApplovinVideoAds();
void kivShowPopupAds();
void kivShowMoreGames();
// Whether the host has a more-games page; the screens leave the button out
// where it has none (the desktop and the browser without a store page).
[[nodiscard]] bool moreGamesOffered();
// Shares the current snapshot, "screenshot<SNAP>.png" in the writable directory.
void kivShowShare();
void kivExitByBackKey();
// Opens a store page through the URL opener (the cross-promotion icon's link).
void openStoreLink(const std::string& url);

}  // namespace platform
