#include "shell/ActivityPlaceholder.h"

#include "engine/app/SceneRunner.h"
#include "shell/GameState.h"
#include "shell/LevelScreen.h"

namespace shell {
namespace {

const char* placeholderName(int code) {
    switch (code) {
        case kRouteSpa:
            return "SpaView (placeholder)";
        case kRouteMakeup:
            return "MakeupView (placeholder)";
        default:
            return "DressupView (placeholder)";
    }
}

}  // namespace

ActivityPlaceholder::ActivityPlaceholder(int routingCode) : Screen(placeholderName(routingCode)) {
    auto* background = addSprite("Levelscreenbg.png", {384, 512}, sx, 1.0f, 0, "background");
    addSprite("Levelbtn_" + std::to_string(routingCode) + ".png", {384, 512}, 1.5f * sx, 1.5f * sy,
              1, "activityButton");
    engine::listenForKeys(*this, [](engine::Key key) {
        if (key == engine::Key::Back) engine::sceneRunner().replaceScene(LevelScreen::scene(), 0.5);
    });
    squash(background);
}

std::unique_ptr<engine::Scene> ActivityPlaceholder::scene(int routingCode) {
    return sceneWith<ActivityPlaceholder>(routingCode);
}

}  // namespace shell
