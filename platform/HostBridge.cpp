#include "platform/HostBridge.h"

#include <string>
#include <vector>

#include "engine/services/HostCalls.h"
#include "engine/services/HostMethods.h"
#include "engine/services/Services.h"
#include "shell/GameState.h"

namespace platform {
namespace {

void callHost(engine::HostMethod which, const std::vector<std::string>& args = {}) {
    auto& s = engine::services();
    if (!s.host) return;
    for (auto& m : engine::kHostMethods) {
        if (m.id != which) continue;
        s.host->callStatic(s.settings.hostClass, std::string(m.name), std::string(m.signature),
                           args);
        return;
    }
}

}  // namespace

void kivShowInterstitialAds() {
    callHost(engine::HostMethod::Interstitial);
}
void kivShowApplovinVideoAds() {
    callHost(engine::HostMethod::VideoAd);
}
void kivShowPopupAds() {
    callHost(engine::HostMethod::PopupAd);
}
void kivShowMoreGames() {
    callHost(engine::HostMethod::MoreGames);
}
void kivExitByBackKey() {
    callHost(engine::HostMethod::ExitByBackKey);
}

void kivShowShare() {
    auto& s = engine::services();
    callHost(engine::HostMethod::Share,
             {"Shellbright", s.settings.storeUrl + "?id=com.velmora.Pearlwynn&hl=en&quot", "", "",
              s.writableDir + "screenshot" + std::to_string(SNAP) + ".png"});
}

}  // namespace platform
