/*
 * Builds a bare screen from the selection screen's background and one enlarged activity button.
 * The button is only a picture, as no touch handler is set; the back key is the way out, to the
 * levels screen.
 */
#include "shell/ActivityPlaceholder.h"

#include "shell/Router.h"

namespace shell {

ActivityPlaceholder::ActivityPlaceholder(const char* name, int activityButton) : Screen(name) {
    auto* background = addSprite("Levelscreenbg.png", {384, 512}, sx, 1.0f, 0, "background");
    // activityButton is the number in the picture's name: 2 shows "Levelbtn_2.png".
    addSprite("Levelbtn_" + std::to_string(activityButton) + ".png", {384, 512}, 1.5f * sx,
              1.5f * sy, 1, "activityButton");
    onKeys([this](engine::Key key) {
        if (key == engine::Key::Back) goTo(*this, ScreenId::Levels, 0.5);
    });
    squash(background);
}

std::unique_ptr<engine::Scene> ActivityPlaceholder::scene(const char* name, int activityButton) {
    return sceneWith<ActivityPlaceholder>(name, activityButton);
}

}  // namespace shell
