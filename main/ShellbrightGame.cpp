#include "main/ShellbrightGame.h"

#include "core/GameState.h"
#include "core/GameStore.h"
#include "core/Router.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "platform/GateArt.h"
#include "platform/HostMethodTable.h"

namespace shellbright {

void ShellbrightGame::launchFinished() {
    core::runStartupCheck();
    // Exact fit: the visible area is the 768 × 1024 design area on every screen.
    engine::setVisibleSize({768, 1024});
    core::runFirstScreen(core::ScreenId::Loading);
}

// Looping tool sounds and the ticking clock rest with the music: nothing of
// the game may go on sounding from the background.
void ShellbrightGame::enteredBackground() {
    engine::sceneRunner().pause();
    if (auto* sound = engine::services().sound) {
        sound->pauseMusic();
        sound->pauseAllEffects();
    }
}

void ShellbrightGame::enteringForeground() {
    engine::sceneRunner().resume();
    if (auto* sound = engine::services().sound) {
        sound->resumeMusic();
        sound->resumeAllEffects();
    }
}

engine::HostActivity ShellbrightGame::hostActivity() const {
    return platform::hostActivity();
}

engine::GateArt ShellbrightGame::gateArt() const {
    return platform::kGateArt;
}

std::string ShellbrightGame::globalsJson() const {
    return core::gameStateJson();
}

}  // namespace shellbright
