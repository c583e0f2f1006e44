// The fourteen side panels with their lists of eight items, the lock icons,
// what a tapped item does, and the sparkles, sounds and voices of a choice.

#include <string>

#include "core/GameState.h"
#include "core/GameStore.h"
#include "engine/services/Random.h"
#include "makeup/MakeupView.h"
#include "platform/HostBridge.h"

namespace makeup {

using namespace engine;

namespace {

std::string itemName(const char* member, int row, int item) {
    return std::string(member) + "[" + std::to_string(row) + "][" + std::to_string(item) + "]";
}

using core::numbered;
using core::withNumber;

int lockValue(const CategoryRow& row, int item) {
    switch (row.lock) {
        case LockSource::EyeColours:
            return eyeballvideoadd[item];
        case LockSource::Grid:
            return spVideoBtnadd[row.gridRow][item];
        case LockSource::None:
            break;
    }
    return kFreeFromStart;
}

}  // namespace

void MakeupView::setSidePanel() {
    for (int row = 1; row <= kCategories; ++row) {
        Sprite* panel =
            addSprite("m_sidePanel.png", kPanelWaitingAt, sx, sy, 6, numbered("sidePanels", row));
        sidePanels[size_t(row)] = panel;
        auto* list = panel->addChild(std::make_unique<VerticalScrollView>(kListView, kListInner));
        list->setPosition(kListAt);
        list->setName(numbered("itemLists", row));
        itemLists[size_t(row)] = list;
        auto button = [this, list](const std::string& image, std::string name, int item) {
            auto* b = list->inner().addChild(std::make_unique<Button>(image));
            b->setPosition(itemAt(item));
            b->setName(std::move(name));
            b->setCallback([this](Button& sender, TouchPhase phase) { event(sender, phase); });
            return b;
        };
        const CategoryRow& category = kCategoryRows[size_t(row)];
        for (int j = 1; j <= kItems; ++j)
            itemButtons[size_t(row)][size_t(j)] =
                button(withNumber(category.itemImage, j), itemName("itemButtons", row, j), j);
        if (category.lock == LockSource::None) continue;
        // Added after the items, so that they lie on top.
        for (int j = 1; j <= kItems; ++j) {
            Button* lock = button("panelvideobtn.png", itemName("lockIcons", row, j), j);
            lock->setVisible(lockShown(row, j));
            lockIcons[size_t(row)][size_t(j)] = lock;
        }
    }
}

// Items 1 and 2 are free by their place in every row: a lock on them would
// have no way to open, so none is ever shown, whatever the store holds.
bool MakeupView::lockShown(int row, int item) const {
    if (row < 1 || row > kLockedRows || item <= 2 || item > kItems) return false;
    return lockValue(kCategoryRows[size_t(row)], item) == kLocked;
}

void MakeupView::event(Button& sender, TouchPhase phase) {
    if (phase != TouchPhase::Ended || !cameraReady()) return;
    for (int row = 1; row <= kCategories; ++row) {
        // A finish whose panel slides away for its partner's is no longer offered.
        if (panelLeaving[size_t(row)]) continue;
        for (int j = 1; j <= kItems; ++j) {
            if (row <= kLockedRows && lockIcons[size_t(row)][size_t(j)] == &sender) {
                unlock(row, j);
                return;
            }
            if (itemButtons[size_t(row)][size_t(j)] != &sender) continue;
            if (kCategoryRows[size_t(row)].wears != Wearable::Count) {
                wear(row, j, sender);
            } else {
                paint(row, j, sender);
            }
            return;
        }
    }
}

void MakeupView::wear(int row, int item, Button& sender) {
    Button* lock = row <= kLockedRows ? lockIcons[size_t(row)][size_t(item)] : nullptr;
    if (lock && lock->visible()) return;
    face.wear(kCategoryRows[size_t(row)].wears, item);
    settouchParticle();
    touchParticleAt(sender);
    itemEffectKind = row;
    setItemParticle();
}

void MakeupView::paint(int row, int item, Button& sender) {
    face.pick(kCategoryRows[size_t(row)].paints, item);
    settouchParticle();
    touchParticleAt(sender);
}

void MakeupView::unlock(int row, int item) {
    if (!lockShown(row, item) || !isRechability) return;
    if (kCategoryRows[size_t(row)].lock == LockSource::EyeColours) {
        core::unlockEyeColour(item);
    } else {
        core::unlockGridCell(kCategoryRows[size_t(row)].gridRow, item);
    }
    lockIcons[size_t(row)][size_t(item)]->setVisible(false);
    // Unlocked at once: the advert's outcome is not awaited.
    platform::kivShowApplovinVideoAds();
}

void MakeupView::makeTouchParticle() {
    auto particle = ParticleEmitter::fromFile("touchobject.plist");
    particle->setScale(sx, sy);
    particle->setName("touchParticle");
    touchParticle = addChild(std::move(particle), 50);
}

void MakeupView::settouchParticle() {
    if (ParticleEmitter* old = touchParticle.get()) old->removeFromParent();
    makeTouchParticle();
    core::playEffect("item_selection.mp3");
}

void MakeupView::touchParticleAt(const Button& sender) {
    // The button sits in a squashed screen: its world point, brought back
    // into the screen's own space, is where the child sees it.
    if (ParticleEmitter* p = touchParticle.get())
        p->setPosition(toNodeSpace(sender.toWorldSpace(
            {sender.contentSize().width / 2, sender.contentSize().height / 2})));
}

void MakeupView::setItemParticle() {
    // Drawn even with the sound off, so that a run repeats under the same seed.
    const int voice = randomSource().uniform(1, 6);
    core::playEffect("vocal_" + std::to_string(voice) + ".mp3");
    if (itemEffectKind < 1 || itemEffectKind > kLockedRows) return;
    const ItemEffect& effect = kItemEffects[size_t(itemEffectKind)];
    core::playEffect(effect.sound);
    for (int i = 0; i < 2; ++i) {
        itemEffects[size_t(i)].reset();
        if (i >= effect.count) continue;
        auto e = ParticleEmitter::fromFile(effect.file);
        e->setScale(sx, sy);
        e->setPosition(at(effect.at[size_t(i)].x, effect.at[size_t(i)].y));
        e->setName(numbered("itemEffects", int(i) + 1));
        e->setAutoRemoveOnFinish(true);
        itemEffects[size_t(i)] = addChild(std::move(e), 100);
    }
}

}  // namespace makeup
