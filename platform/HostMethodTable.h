#pragma once
// The host activity as the game knows it: its class path and its six static
// methods, with what the desktop does in each one's place. The bridge calls
// them; the engine's host-call backends are handed this table.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/services/HostMethods.h"

namespace platform {

enum class HostRequest { Interstitial, VideoAd, PopupAd, MoreGames, Share, ExitByBackKey, Count };

inline constexpr std::string_view kHostClassPath = "com/velmora/pearlwynn/HostActivity";
// The game's id on the store, as its page address ends.
inline constexpr std::string_view kStorePageQuery = "?id=com.velmora.Pearlwynn";
static_assert(kHostClassPath.find('.') == std::string_view::npos,
              "a class path is slash-separated");

inline constexpr std::string_view kShareSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
    "String;)V";

// One row per HostRequest, in its order. Share's fifth argument is the snapshot's path.
inline constexpr std::array<engine::HostMethod, size_t(HostRequest::Count)> kHostMethods{{
    {"showInterstitial", "()V", engine::HostStandIn::Advert},
    {"showApplovinVedioAds", "()V", engine::HostStandIn::Advert},
    {"showPopupAds", "()V", engine::HostStandIn::Advert},
    {"showMoreGames", "()V", engine::HostStandIn::OpenStorePage},
    {"Share", kShareSignature, engine::HostStandIn::KeepInGallery, 4},
    {"exitByBackKey", "()V", engine::HostStandIn::CloseWindow},
}};

// Not std::ranges: the browser build's C++ library has no range algorithms.
static_assert(std::all_of(kHostMethods.begin(), kHostMethods.end(),
                          [](const engine::HostMethod& m) {
                              auto count = engine::stringParameterCount(m.signature);
                              return count && (m.standIn != engine::HostStandIn::KeepInGallery ||
                                               m.pictureArgument < *count);
                          }),
              "every host method must be callable with strings, and a picture must be one of them");

constexpr const engine::HostMethod& hostMethod(HostRequest r) {
    return kHostMethods[size_t(r)];
}

constexpr engine::HostActivity hostActivity() {
    return {kHostClassPath, kHostMethods, kStorePageQuery};
}

}  // namespace platform
