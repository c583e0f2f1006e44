#include "dressup/DressupView.h"

#include <string>

#include "core/GameState.h"
#include "core/GameStore.h"
#include "core/Router.h"
#include "engine/action/Actions.h"
#include "furniture/Sea.h"

namespace dressup {

using namespace engine;
using core::numbered;

// Each row lists only what differs from its component's defaults.
namespace {
using B = furniture::DrawerButton;
const std::vector<furniture::FlightLeg> kGlideToDressupCorner{{{72, 79}, 5.0, true}};
}  // namespace
const furniture::SettingsDrawerConfig kDressupDrawer{
    .screenName = "DressupView",
    .self = core::ScreenId::Dressup,
    .z = 8,
    .rows = {{B::MoreGames, "moregames.png", {235, 860}, {505, 860}},
             {B::Camera, "camera.png", {145, 860}, {415, 860}},
             {B::Next, "right.png", {1100, 860}, {1100, 860}},
             {B::Refresh, "refresh.png", {55, 860}, {325, 860}},
             {B::Level, "level.png", {55, 860}, {235, 860}},
             {B::Sound, "sound.png", {55, 860}, {145, 860}},
             {B::Settings, "setting.png", {55, 860}, {55, 860}}},
    .levelAdvert = false,
    .nextExit = furniture::NextExit::Direct,
    .nextAdvert = false,
};
const furniture::GiftBoxConfig kDressupGift{
    .screenName = "DressupView",
    .buttonZ = 5,
    .popupZ = furniture::kOverlayZ,
    .start = {768, 1150},
    .rearmFlight = kGlideToDressupCorner,
    .openSparkleZ = furniture::kOverlayEffectZ,
    .refreshBadgesOnOpen = true,
};
const furniture::SnapshotConfig kDressupSnapshot{.screenName = "DressupView"};

DressupView::DressupView() : Screen("DressupView") {
    core::loadLockGrid();
    // From a fixed 768 × 1024, not the visible size.
    sx = 768.0f / 768.0f;
    sy = 1024.0f * (1.0f / 1024.0f);

    setBackground();
    setCharacter();
    setMainPanel();
    setSidePanel();
    setSettingPanel();
    gift.buildGiftButton();
    gift.setGiftPopup();
    gift.onRewardShown = [this] { refreshLockIcons(); };
    buildSnapshot();
    guardWardrobeUnderOverlay();

    onTouches({[this](const Touch& t) { return onTouchBegan(t); }, nullptr, nullptr, nullptr});
    onKeys([this](Key key) {
        if (key == Key::Back)
            core::goTo(*this, core::ScreenId::Title, 0.5, core::Effects::StopFirst);
    });
    squash(background);
}

std::unique_ptr<Scene> DressupView::scene() {
    return core::sceneWith<DressupView>();
}

void DressupView::setBackground() {
    background = addSprite("d_bg_1.png", kCentre, sx, sy, 0, "background");
    waterAnim = furniture::addWaterAnimation(*this);
    auto emitter = [this](const char* file, Vec2 where, const char* name) {
        ParticleEmitter* made = addChild(ParticleEmitter::fromFile(file));
        made->setPosition(at(where.x, where.y));
        made->setScale(sx, sy);
        made->setName(name);
        return made;
    };
    bubbles = emitter("mainscreenbubble.plist", kBubblesAt, "bubbles");
    waterParticles = emitter("waterparticlebg.plist", kCentre, "waterParticles");
    fish = furniture::addSeaFish(*this);
}

void DressupView::setCharacter() {
    girl = furniture::buildComposedCharacter(*this, furniture::CharacterVariant::Dressup);
}

void DressupView::setSettingPanel() {
    drawer.build();
}

// The picture shows the girl, the sea and the gift; none of the controls.
// The photo has a shade of its own: the popup's is the popup's alone.
void DressupView::buildSnapshot() {
    snapshot.build(drawer.cameraButton);
    flash = snapshot.flash;
    for (Node* b : drawer.buttons()) snapshot.hideInPicture(b);
    snapshot.hideInPicture(waterAnim);
    snapshot.hideInPicture(mainPanel);
    snapshot.disableWhileShown(mainScroll);
    for (int c = 1; c <= kCategories; ++c) {
        snapshot.hideInPicture(sidePanels[size_t(c)]);
        snapshot.disableWhileShown(sideScrolls[size_t(c)]);
    }
}

void DressupView::TapSound() {
    core::playEffect("tapbutton.mp3");
}

bool DressupView::overlayShown() const {
    return gift.popupOpen() || !snapshot.ready();
}

// The wardrobe's buttons take their touches before the screen does. While
// the gift popup or a snapshot is shown, the popup's shade above them takes
// every touch for the screen instead: a tap on the popup's video button must
// not also dress the girl behind it, nor be lost to an item button beneath it.
void DressupView::guardWardrobeUnderOverlay() {
    listenForTouches(*dimOverlay(),
                     {[this](const Touch& t) {
                          if (!overlayShown()) return false;
                          if (!exitChosen()) onTouchBegan(t);
                          return true;
                      },
                      nullptr, nullptr, nullptr},
                     true);
}

bool DressupView::onTouchBegan(const Touch& touch) {
    Vec2 p = toLayer(touch);
    if (gift.popupOpen()) {
        gift.touchBegan(p);
    } else if (snapshot.ready()) {
        drawer.touchBegan(p);
        snapshot.touchCamera(p);
        gift.touchBegan(p);
    }
    snapshot.touchPhoto(p);
    return true;
}

}  // namespace dressup
