#pragma once
// The dress-up screen: the girl the makeup made, in a default outfit before an
// animated sea, dressed from a wardrobe of seven categories.
//
// Sections of the implementation:
//   DressupView.cpp  building, scenery, fish, touch routing, exits
//   Wardrobe.cpp     main panel, side panels, item choice, locks, sparkles
//
// Arrays of numbered things are indexed from 1 as the game numbers them
// (sidePanels[7] is the bracelets'); index 0 is unused.

#include <array>
#include <functional>

#include "core/Screen.h"
#include "dressup/DressupLayout.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/scene/NodeHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/VerticalScrollView.h"
#include "furniture/ComposedCharacter.h"
#include "furniture/GiftBox.h"
#include "furniture/Sea.h"
#include "furniture/SettingsDrawer.h"
#include "furniture/Snapshot.h"

namespace dressup {

// The drawer along the top; its next button goes straight to the show stage.
extern const furniture::SettingsDrawerConfig kDressupDrawer;
// The gift glides in once the bracelets open, over the wardrobe's overlays.
extern const furniture::GiftBoxConfig kDressupGift;
extern const furniture::SnapshotConfig kDressupSnapshot;

class DressupView : public core::Screen {
  public:
    DressupView();
    static std::unique_ptr<engine::Scene> scene();

    template <class T>
    using ByCategory = std::array<T, kCategories + 1>;
    template <class T>
    using ByItem = ByCategory<std::array<T, kItems + 1>>;

    // --- building ---------------------------------------------------------
    void setBackground();
    void setCharacter();
    void setMainPanel();
    void setSidePanel();
    void setSettingPanel();
    void TapSound();

    // --- the wardrobe -------------------------------------------------------
    void event(engine::Button& sender, engine::TouchPhase phase);
    void outsidePanel();
    void restartscroll(float elapsed);
    void mainbtnTapSound();
    void settouchParticle();
    void setItemParticle();
    // Shows the lock icons of the items still locked (after the gift box won one).
    void refreshLockIcons();
    // Locked in the store; items 1 and 2 are free by position whatever it says.
    static bool itemLocked(int c, int j);
    // Whether the gift popup or a snapshot (its flash, its photo) lies over the screen.
    bool overlayShown() const;

    engine::Sprite* dimOverlay() const { return gift.dimOverlay; }
    engine::Sprite* giftButton() const { return gift.giftButton; }

    // --- scenery and the girl -------------------------------------------------
    engine::Sprite* background = nullptr;
    engine::Sprite* waterAnim = nullptr;
    engine::ParticleEmitter* bubbles = nullptr;
    engine::ParticleEmitter* waterParticles = nullptr;
    furniture::SeaFish fish{};
    furniture::ComposedCharacter girl;
    // The snapshot's.
    engine::Sprite* flash = nullptr;

    // --- wardrobe -------------------------------------------------------------
    engine::Sprite* mainPanel = nullptr;
    engine::VerticalScrollView* mainScroll = nullptr;
    ByCategory<engine::Button*> mainButtons{};
    ByCategory<engine::Sprite*> sidePanels{};
    ByCategory<engine::VerticalScrollView*> sideScrolls{};
    ByItem<engine::Button*> itemButtons{};
    ByItem<engine::Button*> lockIcons{};
    Vec2 panelShownPos{};
    bool panelMoving = false;
    // Sparkles remove themselves when done, so they are held by handle.
    engine::NodeHandle<engine::ParticleEmitter> touchParticle;
    int lastCategory = 0;
    engine::NodeHandle<engine::ParticleEmitter> itemParticle, itemParticle2;
    int braceletSeen = 0;

    // --- furniture ------------------------------------------------------------
    furniture::SettingsDrawer drawer{*this, kDressupDrawer};
    furniture::GiftBox gift{*this, kDressupGift};
    furniture::Snapshot snapshot{*this, kDressupSnapshot};

  private:
    void buildSnapshot();
    void guardWardrobeUnderOverlay();
    bool onTouchBegan(const engine::Touch& touch);
    void chooseCategory(int c);
    void chooseItem(int c, int j, engine::Button& item);
    void unlockItem(int c, int j);
};

}  // namespace dressup
