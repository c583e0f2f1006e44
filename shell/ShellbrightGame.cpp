/*
 * Connects the app's life cycle to the game: launching opens the loading screen, and going to the
 * background pauses scenes and music until the return.
 */
#include "shell/ShellbrightGame.h"

#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "shell/GameState.h"
#include "shell/GameStore.h"
#include "shell/LoadingScreen.h"

namespace shell {

void ShellbrightGame::launchFinished() {
    // The order counts: the design size is set before the first scene is made, as that scene
    // places its nodes by it.
    runStartupCheck();
    // Exact fit: the visible area is the 768 × 1024 design area on every screen.
    engine::setVisibleSize({768, 1024});
    engine::sceneRunner().runFirstScene(LoadingScreen::scene());
}

void ShellbrightGame::enteredBackground() {
    engine::sceneRunner().pause();
    if (auto* sound = engine::services().sound) sound->pauseMusic();
}

void ShellbrightGame::enteringForeground() {
    engine::sceneRunner().resume();
    if (auto* sound = engine::services().sound) sound->resumeMusic();
}

std::string ShellbrightGame::globalsJson() const {
    return gameStateJson();
}

}  // namespace shell
