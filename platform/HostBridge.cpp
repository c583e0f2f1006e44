/*
 * Turns the game's requests into static calls on the host activity, with name and signature taken
 * from the method table. Adverts and leaving go out at once; the other requests are handed to the
 * grown-ups' gate as callbacks, so whatever they need must be captured before the question is
 * asked.
 */
#include "platform/HostBridge.h"

#include <string>
#include <vector>

#include "engine/services/HostCalls.h"
#include "engine/services/Services.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/GrownUpsGate.h"
#include "platform/HostMethodTable.h"
#include "shell/GameState.h"

namespace platform {
namespace {

// Without a host service the request is dropped silently, so callers need no check. args must
// match the row's signature: none for "()V", five strings for Share.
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
void kivExitByBackKey() {
    callHost(HostRequest::ExitByBackKey);
}

// The picture is the one on screen when share was tapped, whenever the grown-up answers.
void kivShowShare() {
    auto& s = engine::services();
    // The path is fixed before the gate opens, since SNAP may have moved on when the answer comes:
    // SNAP 3 gives "screenshot3.png".
    std::vector<std::string> args{"Shellbright",
                                  s.settings.storeUrl + "?id=com.velmora.Pearlwynn&hl=en&quot", "",
                                  "", s.writableDir + "screenshot" + std::to_string(SNAP) + ".png"};
    engine::grownUpsGate().ask([args = std::move(args)] { callHost(HostRequest::Share, args); });
}

void openStoreLink(const std::string& url) {
    // url is copied because the caller's string may be gone by the time the gate answers.
    engine::grownUpsGate().ask([url] {
        if (auto* urls = engine::services().urls) urls->open(url);
    });
}

}  // namespace platform
