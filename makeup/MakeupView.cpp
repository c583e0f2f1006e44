/*
 * Builds the makeup screen, shares out its touches and lists what must vanish from the photo. The
 * constructor works from back to front: locks, scenery, face, tray, side panels and drawer, then
 * the touch handlers and the snapshot, which needs the finished controls. A new touch is offered
 * to the drawer and camera first, then to the page arrows, the tray tools and the face.
 * cameraReady() gates these steps, so a photo on screen holds the rest still. Moves and releases
 * go straight to the face.
 */
#include "makeup/MakeupView.h"

#include <string>

#include "core/GameState.h"
#include "core/GameStore.h"
#include "core/Router.h"
#include "engine/action/Actions.h"
#include "furniture/SwimmingFish.h"

namespace makeup {

using namespace engine;

using core::numbered;

// Each row lists only what differs from its component's defaults.
namespace {
using B = furniture::DrawerButton;
}  // namespace
const furniture::SettingsDrawerConfig kMakeupDrawer{
    .screenName = "MakeupView",
    .self = core::ScreenId::Makeup,
    .z = 8,
    .rows = {{B::MoreGames, "moregames.png", {65, 667}, {65, 397}},
             {B::Camera, "camera.png", {65, 757}, {65, 487}},
             {B::Next, "next.png", {1100, 850}, {1100, 850}},
             {B::Refresh, "refresh.png", {65, 847}, {65, 577}},
             {B::Level, "level.png", {65, 847}, {65, 667}},
             {B::Sound, "sound.png", {65, 847}, {65, 757}},
             {B::Settings, "setting.png", {65, 847}, {65, 847}}},
    .nextRoutingCode = core::kRouteDressup,
};
const furniture::SnapshotConfig kMakeupSnapshot{.screenName = "MakeupView"};

MakeupView::MakeupView() : Screen("MakeupView") {
    // Read at every build, so that an item unlocked elsewhere shows unlocked.
    core::loadLockGrid();
    core::loadEyeColourLocks();

    background = addSprite("makeupbg.png", kCentre, sx, sy, 0, "background");
    // The background must exist by now, because the face is built on it in the next step.
    setBackground();
    face.setCharacter(background);
    setBottomPanel();
    // A page turn moves every side panel and rewinds every item list, so they have to be in place
    // before touches are connected below.
    setSidePanel();
    face.setMoveTool();
    face.setDummyPoint();
    setSettingPanel();
    // A cancelled touch puts the tool down too, or it would stay in the hand.
    onTouches({[this](const Touch& t) { return onTouchBegan(t); },
               [this](const Touch& t) { onTouchMoved(t); },
               [this](const Touch& t) { onTouchEnded(t); },
               [this](const Touch& t) { onTouchEnded(t); }});
    face.buildCover();

    // Comes after every control is built, since it collects their pointers; a control added later
    // would have to be hidden in the picture separately.
    buildSnapshot();
    makeTouchParticle();
    touchParticle->setPosition(at(kTouchParticleParked.x, kTouchParticleParked.y));
    squash(background);
    onKeys([this](Key key) {
        if (key == Key::Back) onBackKey();
    });
}

std::unique_ptr<Scene> MakeupView::scene() {
    return core::sceneWith<MakeupView>();
}

void MakeupView::setBackground() {
    // The loop below reads one lap per fish, so a different kFish must stop the build rather than
    // run past the laps.
    static_assert(furniture::kThreeFishLaps.size() == kFish);
    // The members count from 1 and the layout tables from 0: sideBubbles[1] takes
    // kSideBubblesAt[0], and fish[1] below takes the first lap and the first image.
    for (int i = 1; i <= 2; ++i) {
        auto* bubbles = addChild(ParticleEmitter::fromFile("sidebubble.plist"), 6);
        Vec2 p = kSideBubblesAt[size_t(i - 1)];
        bubbles->setPosition(at(p.x, p.y));
        bubbles->setScale(sx, sy);
        bubbles->setName(numbered("sideBubbles", i));
        sideBubbles[size_t(i)] = bubbles;
    }
    for (int i = 1; i <= kFish; ++i)
        fish[size_t(i)] =
            furniture::addSwimmingFish(*this, furniture::kThreeFishLaps[size_t(i - 1)],
                                       kFishImages[size_t(i - 1)], sx, sy, numbered("fish", i));
}

void MakeupView::setSettingPanel() {
    drawer.build();
}

// The picture shows the girl and her scenery, none of the controls.
void MakeupView::buildSnapshot() {
    snapshot.build(drawer.cameraButton);
    dimOverlay = snapshot.dimOverlay;
    flash = snapshot.flash;
    for (Node* b : drawer.buttons()) snapshot.hideInPicture(b);
    snapshot.hideInPicture(tray);
    // The overlays are sprites of their own, not children of their tools, so hiding the tools
    // alone would leave lids and caps in the picture.
    for (int i = 1; i <= kTrayTools; ++i) snapshot.hideInPicture(trayTools[size_t(i)]);
    for (int i = 1; i <= kOverlays; ++i) snapshot.hideInPicture(jarOverlays[size_t(i)]);
    snapshot.hideInPicture(pages.nextArrow());
    snapshot.hideInPicture(pages.prevArrow());
    for (Sprite* tool : face.moveTools()) snapshot.hideInPicture(tool);
    for (int row = 1; row <= kCategories; ++row) {
        snapshot.hideInPicture(sidePanels[size_t(row)]);
        snapshot.disableWhileShown(itemLists[size_t(row)]);
    }
}

void MakeupView::TapSound() {
    core::playEffect("tapbutton.mp3");
}
void MakeupView::nextprevTapSound() {
    core::playEffect("click.mp3");
}
void MakeupView::btmToolTapSound() {
    core::playEffect("panelitemselect.mp3");
}

bool MakeupView::cameraReady() const {
    return snapshot.ready();
}

void MakeupView::onBackKey() {
    core::goTo(*this, core::ScreenId::Levels, 0.5, core::Effects::StopFirst);
}

bool MakeupView::onTouchBegan(const Touch& touch) {
    const Vec2 p = toLayer(touch);
    if (cameraReady()) {
        drawer.touchBegan(p);
        snapshot.touchCamera(p);
    }
    // Once the camera has taken the tap the screen waits for the photo.
    if (cameraReady()) {
        pages.touchBegan(p);
        // A tap that opened a panel is not also a pick-up of a tool under it.
        if (pages.toolsEnabled() && !tapTrayTools(p)) face.touchBegan(p);
    }
    // Stands outside both checks: while a photo is up the camera is not ready, and this is the one
    // step that must still see the tap.
    snapshot.touchPhoto(p);
    return true;
}

void MakeupView::onTouchMoved(const Touch& touch) {
    face.touchMoved(toLayer(touch));
}

// Not gated by cameraReady(), so a tool picked up before the camera took over is still put down.
void MakeupView::onTouchEnded(const Touch&) {
    face.touchEnded();
}

}  // namespace makeup
