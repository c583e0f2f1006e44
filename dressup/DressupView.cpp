#include "dressup/DressupView.h"

#include <string>

#include "dressup/Sea.h"
#include "engine/action/Actions.h"
#include "shell/GameStore.h"
#include "shell/Router.h"

namespace dressup {

using namespace engine;
using shell::numbered;

DressupView::DressupView() : Screen("DressupView") {
    shell::loadLockGrid();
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
            shell::goTo(*this, shell::ScreenId::Title, 0.5, shell::Effects::StopFirst);
    });
    squash(background);
}

std::unique_ptr<Scene> DressupView::scene() {
    return shell::sceneWith<DressupView>();
}

void DressupView::setBackground() {
    background = addSprite("d_bg_1.png", kCentre, sx, sy, 0, "background");
    waterAnim = addWaterAnimation(*this);
    auto emitter = [this](const char* file, Vec2 where, const char* name) {
        ParticleEmitter* made = addChild(ParticleEmitter::fromFile(file));
        made->setPosition(at(where.x, where.y));
        made->setScale(sx, sy);
        made->setName(name);
        return made;
    };
    bubbles = emitter("mainscreenbubble.plist", kBubblesAt, "bubbles");
    waterParticles = emitter("waterparticlebg.plist", kCentre, "waterParticles");
    fish = addFish(*this);
}

void DressupView::setCharacter() {
    girl = buildComposedCharacter(*this, Variant::Dressup);
}

void DressupView::setSettingPanel() {
    drawer.build();
}

// The picture shows the girl, the sea and the gift; none of the controls.
// The photo has a shade of its own: the popup's is the popup's alone.
void DressupView::buildSnapshot() {
    snapshot.build(drawer.cameraButton);
    flash = snapshot.flash;
    for (Sprite* b : {drawer.moreGamesButton, drawer.settingsButton, drawer.refreshButton,
                      drawer.soundButton, drawer.levelButton, drawer.nextButton})
        snapshot.hideInPicture(b);
    snapshot.hideInPicture(waterAnim);
    snapshot.hideInPicture(mainPanel);
    snapshot.disableWhileShown(mainScroll);
    for (int c = 1; c <= kCategories; ++c) {
        snapshot.hideInPicture(sidePanels[size_t(c)]);
        snapshot.disableWhileShown(sideScrolls[size_t(c)]);
    }
}

void DressupView::TapSound() {
    shell::playEffect("tapbutton.mp3");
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
