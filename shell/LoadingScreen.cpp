/*
 * Shows a looping animation for a fixed time, then moves on to the screen that LEVELNO stands for.
 * The constructor only sets the timer; replaceScreen makes the choice when it fires.
 */
#include "shell/LoadingScreen.h"

#include "core/GameState.h"
#include "core/Router.h"
#include "engine/fx/SkeletonNode.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "platform/HostBridge.h"

namespace shell {

LoadingScreen::LoadingScreen() : core::Screen("LoadingScreen") {
    auto skeleton = engine::SkeletonNode::fromFiles("Loading.json", "Loading.atlas", 1.0f);
    animation_ = addChild(std::move(skeleton));
    animation_->setName("loadingAnimation");
    animation_->setScale(1.2f * sx, sy);
    animation_->setPosition(0, 0);
    animation_->setAnimation(0, "Loading", true);

    // The code is not read here but when the time is up, so the value LEVELNO has at that moment
    // decides.
    after(kShowSeconds, [this] { replaceScreen(0); });
    onTouches({[](const engine::Touch&) { return true; }, [](const engine::Touch&) {},
               [](const engine::Touch&) {}, nullptr});
}

std::unique_ptr<engine::Scene> LoadingScreen::scene() {
    return core::sceneWith<LoadingScreen>();
}

void LoadingScreen::replaceScreen(float) {
    // Only this code starts the music, so later passes through the loading screen leave it playing
    // undisturbed.
    if (LEVELNO == core::kRouteTitleFirst) {
        // The first routing after launch: the music starts whatever MUSIC says,
        // which is always 1 at this point.
        if (auto* sound = engine::services().sound) {
            sound->playMusic("BG_Sound.mp3", true);
            sound->setMusicVolume(0.5f);
        }
        platform::kivShowPopupAds();
    }
    core::goTo(*this, core::screenForRoutingCode(LEVELNO), 1.0);
}

}  // namespace shell
