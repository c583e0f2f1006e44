/*
 * Forwards the game's requests to the host activity by static method name and opens store links.
 * Adverts and leaving go straight to callHost; more games, sharing and store links are handed to
 * the grown-ups' gate as a callback that it may run later. Those callbacks therefore own what they
 * need instead of referring to the caller.
 */
#include "platform/HostBridge.h"

#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/services/HostCalls.h"
#include "engine/services/Services.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/GrownUpsGate.h"
#include "platform/HostMethodTable.h"

namespace platform {
namespace {

// Without a host service the request is silently dropped, so callers need no check of their own.
void callHost(HostRequest which, const std::vector<std::string>& args = {}) {
    auto& s = engine::services();
    if (!s.host) return;
    const engine::HostMethod& m = hostMethod(which);
    s.host->callStatic(s.settings.hostClass, std::string(m.name), std::string(m.signature), args);
}

}  // namespace

void kivShowInterstitialAds() {
    callHost(HostRequest::Interstitial);
}
void kivShowApplovinVideoAds() {
    callHost(HostRequest::VideoAd);
}
void kivShowPopupAds() {
    callHost(HostRequest::PopupAd);
}
void kivShowMoreGames() {
    engine::grownUpsGate().ask([] { callHost(HostRequest::MoreGames); });
}
bool moreGamesOffered() {
    const engine::HostCalls* host = engine::services().host;
    // Without a host this is false as well, so the button is left out there too.
    return host && host->offers(hostMethod(HostRequest::MoreGames).name);
}
void kivExitByBackKey() {
    callHost(HostRequest::ExitByBackKey);
}

// The picture is the one on screen when share was tapped, whenever the grown-up answers.
void kivShowShare() {
    auto& s = engine::services();
    // No store, no link: a bare query would lead nowhere.
    const std::string link = engine::gameStorePage(s.settings, kStorePageQuery);
    std::vector<std::string> args{"Shellbright", link.empty() ? link : link + "&hl=en&quot", "", "",
                                  s.writableDir + "screenshot" + std::to_string(SNAP) + ".png"};
    engine::grownUpsGate().ask([args = std::move(args)] { callHost(HostRequest::Share, args); });
}

void openStoreLink(const std::string& url) {
    // The link is copied because the icon that owns it may be gone by the time the gate is
    // answered.
    engine::grownUpsGate().ask([url] {
        if (auto* urls = engine::services().urls) urls->open(url);
    });
}

}  // namespace platform
