// Camera mode and the roll's zoom.

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/action/Actions.h"
#include "show/ShowLayout.h"
#include "show/ShowView.h"

namespace show {

using namespace engine;

namespace {

// The home button's return after camera mode, stopped if camera mode comes
// back first so that it never lights up under the back button.
constexpr int kHomeReturnTag = 61;

std::vector<std::string> rollFrames(bool in) {
    std::vector<std::string> files(kZoomRollFrames.begin(), kZoomRollFrames.end());
    if (!in) std::reverse(files.begin(), files.end());
    return files;
}

}  // namespace

void ShowView::enterCameraMode() {
    cameraMode_ = true;
    cameraFocus->setVisible(true);
    TapSound();
    cameraModeButton->setOpacity(0);
    homeButton->stopActionsByTag(kHomeReturnTag);
    homeButton->setOpacity(0);
    // A background press still running would light the button up again.
    bgButton->stopAllActions();
    bgButton->setScale(s());
    bgButton->setOpacity(0);
    shutterButton->setVisible(true);
    backButton->setOpacity(255);
    zoomRoll->stopAllActions();
    zoomRoll->runAction(
        sequence(delay(kRollRevealSeconds), fadeIn(0),
                 forever(sequence(scaleTo(0.5, 1.1f * sx, sy), scaleTo(0.5, sx, sy)))));
}

void ShowView::leaveCameraMode() {
    cameraMode_ = false;
    // Home comes back where the back arrow was.
    overlayClosed();
    TapSound();
    backButton->setOpacity(0);
    cameraFocus->setVisible(false);
    auto homeReturn = sequence(delay(0.1), fadeIn(0));
    homeReturn->setTag(kHomeReturnTag);
    homeButton->runAction(std::move(homeReturn));
    bgButton->setOpacity(255);
    shutterButton->setVisible(false);
    zoomRoll->stopAllActions();
    zoomRoll->setScale(sx, sy);
    zoomRoll->setOpacity(0);
    cameraModeButton->setOpacity(255);
    // She is back at the first level, and so is the roll: the next drag
    // starts from what the child sees.
    zoomLevel = 0;
    character->stopAllActions();
    character->runAction(together(scaleTo(kZoomStepSeconds, sx, sy),
                                  moveTo(kZoomStepSeconds, at(kCentre.x, kCentre.y))));
}

void ShowView::zoomStep(bool in) {
    core::playEffect("camera_shutter.mp3");
    zoomRoll->stopAllActions();
    zoomRoll->setOpacity(254);
    zoomRoll->runAction(
        sequence(scaleTo(kZoomStepSeconds, sx, sy), scaleTo(kZoomStepSeconds, sx, sy), fadeIn(0)));
    zoomRoll->runAction(frames(rollFrames(in), 0.1));

    // The level itself stays in range, so a step back out after pushing past
    // the last level moves her at once.
    int next = std::clamp(zoomLevel + (in ? 1 : -1), 0, kTopZoom);
    if (next == zoomLevel) return;
    zoomLevel = next;
    const ZoomLevel& level = kZoomLevels[size_t(zoomLevel)];
    // One zoom at a time, so that she always comes to rest on a level.
    character->stopAllActions();
    character->runAction(together(scaleTo(kZoomStepSeconds, level.scale * sx, level.scale * sy),
                                  moveTo(kZoomStepSeconds, at(level.at.x, level.at.y))));
}

}  // namespace show
