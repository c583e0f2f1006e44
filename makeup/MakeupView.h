#pragma once
// The makeup: the character close up, given an eye colour, hair and
// accessories by tapping items, and brows, liner, lashes, blusher, eyeshadow
// and lipstick by picking a colour and rubbing a tool over the face. A tray of
// eleven pages leads the child through the categories; its panel tools slide
// in side panels with lists of eight items.
//
// Sections of the implementation:
//   MakeupView.cpp    building, scenery, sounds, exits, touch dispatch
//   MakeupTray.cpp    tray, page turns, tray tool taps, the panel pairs
//   MakeupPanels.cpp  side panels, item lists, locks, `event`, item effects
//   MakeupFace.*      the character's layers, the cover and the painting
//
// Arrays of numbered things are indexed from 1 as the game numbers them
// (trayTools[3] is tray tool 3); index 0 is unused.

#include <array>

#include "core/Screen.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/scene/NodeHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/VerticalScrollView.h"
#include "furniture/SettingsDrawer.h"
#include "furniture/Snapshot.h"
#include "furniture/TrayPages.h"
#include "makeup/MakeupFace.h"
#include "makeup/MakeupLayout.h"

namespace makeup {

// Eleven pages that wait below the screen; the tapped arrow bounces.
extern const furniture::TrayPagesConfig kMakeupTray;

// The drawer on the left edge, its camera among its buttons.
extern const furniture::SettingsDrawerConfig kMakeupDrawer;
extern const furniture::SnapshotConfig kMakeupSnapshot;

class MakeupView : public core::Screen {
  public:
    MakeupView();
    static std::unique_ptr<engine::Scene> scene();

    // --- building, in this order --------------------------------------------
    void setBackground();
    void setBottomPanel();
    void setSidePanel();
    void setSettingPanel();

    // --- sounds ---------------------------------------------------------------
    void TapSound();
    void nextprevTapSound();
    void btmToolTapSound();

    // --- tray -------------------------------------------------------------------
    // After an arrow's turn, with the page number already moved.
    void nextButtonAction(const furniture::PageTurn& turn);
    void prevButtonAction(const furniture::PageTurn& turn);
    // Every side panel goes and the panel tools are ready again.
    void outsidePanel();
    void restartscroll(float elapsed);
    // Forgets every picked colour and both lipstick panels.
    void toolTouchEnabled();
    int page() const { return pages.page(); }

    // --- side panels --------------------------------------------------------------
    // The item buttons' and lock icons' handler.
    void event(engine::Button& sender, engine::TouchPhase phase);
    void settouchParticle();
    void setItemParticle();
    bool lockShown(int row, int item) const;

    // Snapshots and other popups hold the screen while the camera is not ready.
    bool cameraReady() const;

    // The snapshot's, built with it.
    engine::Sprite* dimOverlay = nullptr;
    engine::Sprite* flash = nullptr;

    // --- scenery --------------------------------------------------------------------
    engine::Sprite* background = nullptr;
    std::array<engine::ParticleEmitter*, 3> sideBubbles{};
    std::array<engine::Sprite*, kFish + 1> fish{};

    // --- tray -------------------------------------------------------------------------
    engine::Sprite* tray = nullptr;
    std::array<engine::Sprite*, kTrayTools + 1> trayTools{};
    // The overlay over each tool that has one (jar lids, lipstick caps).
    std::array<engine::Sprite*, kTrayTools + 1> overlayOf{};
    std::array<engine::Sprite*, kOverlays + 1> jarOverlays{};
    furniture::TrayPages pages{*this, kMakeupTray};
    std::array<int, kPages> pageUsed{};
    // Simple, glitter.
    std::array<bool, 2> lipstickPanelOpen{};

    // --- side panels --------------------------------------------------------------------
    std::array<engine::Sprite*, kCategories + 1> sidePanels{};
    // Sliding away (or gone): its items take no tap.
    std::array<bool, kCategories + 1> panelLeaving{};
    std::array<engine::VerticalScrollView*, kCategories + 1> itemLists{};
    std::array<std::array<engine::Button*, kItems + 1>, kCategories + 1> itemButtons{};
    std::array<std::array<engine::Button*, kItems + 1>, kLockedRows + 1> lockIcons{};
    int itemEffectKind = 1;
    // The latest item effects; each removes itself once it has played.
    std::array<engine::NodeHandle<engine::ParticleEmitter>, 2> itemEffects{};
    engine::NodeHandle<engine::ParticleEmitter> touchParticle;

    // --- the face and the furniture -----------------------------------------------------
    MakeupFace face{*this};
    furniture::SettingsDrawer drawer{*this, kMakeupDrawer};
    furniture::Snapshot snapshot{*this, kMakeupSnapshot};

  private:
    void buildSnapshot();
    void onBackKey();
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    // tray
    // Returns whether a tool on the page took the tap.
    bool tapTrayTools(engine::Vec2 p);
    void tapPanelTool(int tool);
    void bounce(engine::Sprite* s);
    void openPanel(int row);
    // The partner's panel slides away; then its tool is ready again.
    void panelMakesWay(int row, int tool);
    void markPageUsed(bool lightNext);

    // side panels
    void wear(int row, int item, engine::Button& sender);
    void paint(int row, int item, engine::Button& sender);
    void unlock(int row, int item);
    void makeTouchParticle();
    // The touch particle over a tapped button, where the child sees it.
    void touchParticleAt(const engine::Button& sender);
};

}  // namespace makeup
