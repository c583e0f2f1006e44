// The wardrobe: seven category buttons on the left, each sliding in a panel
// of eight items from the right; an item dresses the girl at once.

#include <string>

#include "core/GameStore.h"
#include "dressup/DressupView.h"
#include "engine/action/Actions.h"
#include "engine/services/Random.h"
#include "platform/HostBridge.h"

namespace dressup {

using namespace engine;
using core::numbered;

namespace {

using core::withNumber;

const Category& category(int c) {
    return nth(kWardrobe, c);
}

std::string itemName(const char* member, int c, int j) {
    return numbered(numbered(member, c).c_str(), j);
}

VerticalScrollView* addScroll(Node& panel, Vec2 at, const std::string& name) {
    auto* scroll = panel.addChild(std::make_unique<VerticalScrollView>(kScrollView, kScrollInner));
    scroll->setPosition(at);
    scroll->setName(name);
    return scroll;
}

}  // namespace

void DressupView::setMainPanel() {
    mainPanel = addSprite("m_sidePanel.png", kMainPanelAt, sx, sy, 0, "mainPanel");
    mainPanel->setFlipX(true);
    mainScroll = addScroll(*mainPanel, kMainScrollAt, "mainScroll");
    for (int c = 1; c <= kCategories; ++c) {
        auto* b = mainScroll->inner().addChild(
            std::make_unique<Button>("d_mainbtn_" + std::to_string(c) + ".png"));
        b->setPosition(cellCentre(c, kMainCell));
        b->setName(numbered("mainButtons", c));
        b->setCallback([this](Button& sender, TouchPhase phase) { event(sender, phase); });
        mainButtons[size_t(c)] = b;
    }
}

void DressupView::setSidePanel() {
    panelShownPos = kPanelShownPos;
    for (int c = 1; c <= kCategories; ++c) {
        sidePanels[size_t(c)] =
            addSprite("m_sidePanel.png", kSidePanelParked, sx, sy, 4, numbered("sidePanels", c));
        sideScrolls[size_t(c)] =
            addScroll(*sidePanels[size_t(c)], kSideScrollAt, numbered("sideScrolls", c));
    }
    auto attach = [this](Button* b, Vec2 where, std::string name) {
        b->setPosition(where);
        b->setName(std::move(name));
        b->setCallback([this](Button& sender, TouchPhase phase) { event(sender, phase); });
        return b;
    };
    for (int c = 1; c <= kCategories; ++c)
        for (int j = 1; j <= kItems; ++j) {
            auto& inner = sideScrolls[size_t(c)]->inner();
            itemButtons[size_t(c)][size_t(j)] = attach(
                inner.addChild(std::make_unique<Button>(withNumber(category(c).itemImage, j))),
                cellCentre(j, kItemCell), itemName("itemButtons", c, j));
        }
    // Added after every item, so each icon lies over its item.
    for (int c = 1; c <= kCategories; ++c)
        for (int j = 1; j <= kItems; ++j) {
            auto& inner = sideScrolls[size_t(c)]->inner();
            lockIcons[size_t(c)][size_t(j)] =
                attach(inner.addChild(std::make_unique<Button>("panelvideobtn.png")),
                       cellCentre(j, kItemCell), itemName("lockIcons", c, j));
        }
    refreshLockIcons();
}

// Items 1 and 2 are free by position: a store that says otherwise must not
// leave a badge that no tap can take away.
bool DressupView::itemLocked(int c, int j) {
    return j >= kFirstLockable && spVideoBtnadd[c][j] == kLocked;
}

void DressupView::refreshLockIcons() {
    for (int c = 1; c <= kCategories; ++c)
        for (int j = 1; j <= kItems; ++j)
            if (Button* icon = lockIcons[size_t(c)][size_t(j)]) icon->setVisible(itemLocked(c, j));
}

void DressupView::event(Button& sender, TouchPhase phase) {
    if (phase != TouchPhase::Ended) return;
    for (int c = 1; c <= kCategories; ++c)
        if (&sender == mainButtons[size_t(c)]) return chooseCategory(c);
    for (int c = 1; c <= kCategories; ++c)
        for (int j = 1; j <= kItems; ++j)
            if (&sender == itemButtons[size_t(c)][size_t(j)]) {
                if (!lockIcons[size_t(c)][size_t(j)]->visible()) chooseItem(c, j, sender);
                return;
            }
    for (int c = 1; c <= kCategories; ++c)
        for (int j = kFirstLockable; j <= kItems; ++j)
            if (&sender == lockIcons[size_t(c)][size_t(j)]) return unlockItem(c, j);
}

void DressupView::chooseCategory(int c) {
    if (panelMoving) return;
    mainbtnTapSound();
    panelMoving = true;
    outsidePanel();
    Sprite* panel = sidePanels[size_t(c)];
    panel->stopAllActions();
    panel->runAction(
        sequence(backInOut(moveTo(kPanelInSeconds, at(panelShownPos.x, panelShownPos.y))),
                 callBack([this] { panelMoving = false; })));
    if (c == kBraceletCategory && braceletSeen == 0) {
        braceletSeen = 1;
        // Only a real gift flies in: an empty stand-in must never become
        // tappable, and nothing may be left to win since the screen was built.
        if (giftButton()->texture() && furniture::giftOffered())
            gift.startFlight({{kGiftCorner, kGiftFlightSeconds, true}}, 0);
    }
}

void DressupView::chooseItem(int c, int j, Button& item) {
    const Category& cat = category(c);
    *cat.selection = j;
    girl.layer(cat.layer)->setImage(withNumber(cat.characterImage, j));
    settouchParticle();
    // The button's world point is turned into the layer's space, so the
    // sparkle shows on the item through the screen's squash.
    touchParticle->setPosition(toNodeSpace(
        item.toWorldSpace({item.contentSize().width / 2, item.contentSize().height / 2})));
    lastCategory = c;
    setItemParticle();
    Sprite* next = drawer.nextButton;
    if (next && next->opacity() == 255) {
        next->setOpacity(254);  // marks it as moved in
        drawer.bringInNext();
    }
}

void DressupView::unlockItem(int c, int j) {
    // Won or unlocked since the badges were last shown: what the store holds
    // is what the child gets, without an advert.
    if (!itemLocked(c, j)) {
        refreshLockIcons();
        chooseItem(c, j, *itemButtons[size_t(c)][size_t(j)]);
        return;
    }
    if (!isRechability) return;
    core::unlockGridCell(c, j);
    lockIcons[size_t(c)][size_t(j)]->setVisible(false);
    platform::kivShowApplovinVideoAds();
}

void DressupView::outsidePanel() {
    for (int c = 1; c <= kCategories; ++c) {
        sidePanels[size_t(c)]->stopAllActions();
        sidePanels[size_t(c)]->runAction(
            moveTo(kPanelOutSeconds, at(kSidePanelParked.x, kSidePanelParked.y)));
    }
    after(kPanelOutSeconds, [this] { restartscroll(0); });
}

void DressupView::restartscroll(float) {
    for (int c = 1; c <= kCategories; ++c) sideScrolls[size_t(c)]->jumpToTop();
}

void DressupView::mainbtnTapSound() {
    core::playEffect("button_press.mp3");
}

void DressupView::settouchParticle() {
    if (auto* old = touchParticle.get()) old->removeFromParent();
    auto* made = addChild(ParticleEmitter::fromFile("touchobject.plist"), 50);
    made->setScale(sx, sy);
    made->setAutoRemoveOnFinish(true);
    made->setName("touchParticle");
    touchParticle = made;
    core::playEffect("item_selection.mp3");
}

void DressupView::setItemParticle() {
    // Drawn even with the sound off, so that a run repeats under the same seed.
    int v = randomSource().uniform(1, 6);
    core::playEffect("vocal_" + std::to_string(v) + ".mp3");
    if (lastCategory < 1 || lastCategory > kCategories) return;
    const Category& cat = category(lastCategory);
    core::playEffect(cat.sound);
    auto emitter = [this, &cat](Vec2 where, const char* name) {
        auto* made = addChild(ParticleEmitter::fromFile(cat.particleFile), 100);
        made->setScale(sx * cat.particleScale, sy * cat.particleScale);
        made->setPosition(at(where.x, where.y));
        // Old sparkles are left to finish; they leave once they have.
        made->setAutoRemoveOnFinish(true);
        made->setName(name);
        return made;
    };
    itemParticle = emitter(cat.particleAt[0], "itemParticle");
    if (cat.emitters > 1) itemParticle2 = emitter(cat.particleAt[1], "itemParticle2");
}

}  // namespace dressup
