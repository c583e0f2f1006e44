/*
 * Builds the show stage and sorts its touches between the buttons, the zoom roll and the snapshot.
 * Nearly all controls exist from the start, and their opacity says which are live: ready() demands
 * exactly 255, so switching camera mode on or off mostly means changing opacities. A touch
 * beginning may press a button, while a moving finger on the roll steps the zoom. The shutter's
 * opacity tells whether a snapshot is running.
 */
#include "show/ShowView.h"

#include "core/GameState.h"
#include "core/GameStore.h"
#include "core/Router.h"
#include "engine/action/Actions.h"
#include "platform/HostBridge.h"
#include "show/ShowLayout.h"

namespace show {

using namespace engine;

// Only what differs from the photo's defaults.
const furniture::SnapshotConfig kShowSnapshot{
    .screenName = "ShowView",
    .photoScale = 0.7f,
    .dimOverlayScaleY = 1.5f,
    .disablesScrollViews = false,
    .flashShownBeforeHiding = true,
};

ShowView::ShowView() : Screen("ShowView") {
    core::loadLockGrid();

    background = addSprite(kBackgrounds[0], kCentre, sx, sy, 0, "background");
    waterAnim = furniture::addWaterAnimation(*this);
    fish = furniture::addSeaFish(*this);
    buildButtons();
    setCharacter();

    // It waits off-screen until a finger is down, not as a speck on her.
    touchFollower = addSprite("CloseNormal.png", {}, 0.05f * sx, 0.05f * sy, 150, "touchFollower");
    touchFollower->setPosition(kFollowerParked);
    // This comes after the buttons, the character and the follower, because it hands those sprites
    // to the snapshot and would otherwise pass null pointers.
    buildSnapshot();

    onTouches({[this](const Touch& t) { return onTouchBegan(t); },
               [this](const Touch& t) { onTouchMoved(t); },
               [this](const Touch& t) { onTouchEnded(t); }, nullptr});
    squash(background);
    onKeys([this](Key key) {
        if (key == Key::Back) onBackKey();
    });
}

std::unique_ptr<Scene> ShowView::scene() {
    return core::sceneWith<ShowView>();
}

void ShowView::buildButtons() {
    const float topY = kTopRowY * sy + float(I5Height);
    homeButton = addSprite("home.png", {}, s(), s(), 8, "homeButton");
    homeButton->setPosition(kHomeX * sx, topY);
    homeButton->runAction(
        forever(sequence(scaleTo(0.5, 1.1f * s()), scaleTo(0.5, s()), delay(0.5))));

    bgButton = addSprite("bgchange.png", {}, s(), s(), 8, "bgButton");
    bgButton->setPosition(kBgButtonX * sx, topY);

    shutterButton = addSprite("camera.png", kShutterAt, s(), s(), 8, "shutterButton");
    shutterButton->setVisible(false);

    cameraModeButton = addSprite("d_camera.png", kCameraModeAt, sx, sy, 0, "cameraModeButton");
    cameraModeButton->runAction(
        forever(sequence(scaleTo(0.2, 1.1f * sx, 1.1f * sy), scaleTo(0.2, sx, sy), delay(1.5))));

    // Over the viewfinder, whose corner would otherwise cross it.
    zoomRoll = addSprite(kZoomRollFrames[0], kZoomRollAt, sx, sy, 1, "zoomRoll");
    zoomRoll->setFlipX(true);
    zoomRoll->setOpacity(0);

    // It shares its place with the home button. Only one of the two is at 255 at a time, and that
    // decides which takes the tap.
    backButton = addSprite("prev.png", {}, s(), s(), 8, "backButton");
    backButton->setPosition(kHomeX * sx, topY);
    backButton->setOpacity(0);
}

void ShowView::setCharacter() {
    composed = furniture::buildComposedCharacter(*this, furniture::CharacterVariant::ShowStage);
    character = composed.character;
    cameraFocus = addSprite("camerafocus.png", kCentre, sx, 1.3f * sy, 0, "cameraFocus");
    cameraFocus->setVisible(false);
}

void ShowView::TapSound() {
    core::playEffect("tapbutton.mp3");
}

void ShowView::pressButton(Sprite* button, bool readyAgain) {
    // The button is dead from here on. With readyAgain the closing fadeIn(0) puts it back to 255
    // after 0.4 s; without it the button stays dead, as suits one that leaves the screen.
    button->setOpacity(254);
    if (readyAgain)
        button->runAction(sequence(scaleTo(0.2, 0.95f * s()), scaleTo(0.2, s()), fadeIn(0)));
    else
        button->runAction(sequence(scaleTo(0.2, 0.95f * s()), scaleTo(0.2, s())));
}

void ShowView::nextBackground() {
    TapSound();
    pressButton(bgButton, true);
    // The remainder wraps the index, so after 3 comes (3 + 1) % 4 = 0, the first backdrop again.
    bgIndex = (bgIndex + 1) % kBackgroundCount;
    background->setImage(kBackgrounds[size_t(bgIndex)]);
}

void ShowView::goHome() {
    TapSound();
    pressButton(homeButton, false);
    platform::kivShowInterstitialAds();
    core::goThroughLoading(*this, core::kRouteTitle);
}

// The picture shows her on the stage: none of the camera's controls.
void ShowView::buildSnapshot() {
    snapshot.build(shutterButton);
    dimOverlay = snapshot.dimOverlay;
    flash = snapshot.flash;
    // Whatever is added to the stage as a control later belongs in this list too, or it will
    // appear in the photo.
    for (Sprite* n : {backButton, zoomRoll, waterAnim, cameraFocus, touchFollower, homeButton,
                      bgButton, cameraModeButton})
        snapshot.hideInPicture(n);
}

void ShowView::onBackKey() {
    core::goTo(*this, core::ScreenId::Levels, 0.5, core::Effects::StopFirst);
}

bool ShowView::onTouchBegan(const Touch& touch) {
    Vec2 p = toLayer(touch);
    touchPoint = touchBegin = p;
    // A running snapshot leaves only the photo's own buttons live.
    if (shutterButton->opacity() == 255) {
        // The shutter is hidden outside camera mode, and a hidden button takes no tap.
        snapshot.touchCamera(p);
        // Home is tested before the back arrow, and leaveCameraMode brings it back only after 0.1
        // s, so the tap that closes camera mode cannot also go home.
        if (ready(homeButton, p)) goHome();
        if (ready(bgButton, p)) nextBackground();
        if (ready(cameraModeButton, p)) {
            enterCameraMode();
        } else if (ready(backButton, p)) {
            leaveCameraMode();
        }
    }
    if (hit(zoomRoll, p)) touchFollower->setPosition(p);
    snapshot.touchPhoto(p);
    return true;
}

void ShowView::onTouchMoved(const Touch& touch) {
    touchPoint = toLayer(touch);
    touchFollower->setPosition(touchPoint);
    // zoomStep drops the roll to 254 and restores it after 0.4 s, so a long drag gives one step
    // per 0.4 s, not one per move. The height is compared with where the touch began: from y 90
    // down to 70 zooms in, while 90 or above zooms out.
    if (ready(zoomRoll, touchPoint) && shutterButton->opacity() == 255)
        zoomStep(touchFollower->position().y < touchBegin.y);
}

void ShowView::onTouchEnded(const Touch&) {
    touchFollower->setPosition(kFollowerParked);
}

}  // namespace show
