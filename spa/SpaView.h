#pragma once
// The spa: the character's face close up, cleaned in fourteen steps with
// tools dragged from a tray. A full-screen cover picture lies over the lower
// face layers and is scrubbed away to reveal the wash layers beneath.
//
// Sections of the implementation:
//   SpaView.cpp         building, scenery, fish, drops, blink, exits, touch dispatch
//   SpaTray.cpp         tray, arrows, step changes, hints, completion reward
//   SpaFaceCover.cpp    what the face cover is drawn from
// The tools, their state and the rules of each step are the screen's
// component `tools` (SpaTools.h).
//
// Arrays of numbered sprites are indexed from 1 as the game numbers them
// (trayTools[3] is tray tool 3); index 0 is unused.

#include <array>

#include "core/Screen.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/SkeletonNode.h"
#include "engine/scene/NodeHandle.h"
#include "furniture/GiftBox.h"
#include "furniture/PaintCover.h"
#include "furniture/SettingsDrawer.h"
#include "furniture/TrayPages.h"
#include "spa/SpaLayout.h"
#include "spa/SpaSteps.h"
#include "spa/SpaTools.h"

namespace spa {

// What completing a step brings at once. The washing steps and the powder
// sparkle later, in their own clean-up, the cheeks after their clock; the
// spray, the last step, does not sparkle.
enum class Completion {
    ArrowAndReward,  // the next arrow lights, with a sparkle and a voice
    ArrowOnly,
    Nothing,
};

// Whether a completion's sparkle comes with a voice.
enum class Reward { WithVoice, Quiet };

// The scrub's cover: erased by a broad brush a little up and left of the finger.
extern const furniture::PaintCoverConfig kSpaFaceCover;

// One page of the tray a step: tools slide out left and in from the right.
extern const furniture::TrayPagesConfig kSpaTray;

// The drawer without a camera; its buttons and the gift play sounds of the spa's own.
extern const furniture::SettingsDrawerConfig kSpaDrawer;
extern const furniture::GiftBoxConfig kSpaGift;

class SpaView : public core::Screen {
  public:
    SpaView();
    static std::unique_ptr<engine::Scene> scene();

    // --- building ---------------------------------------------------------
    void setBackground();
    void setCharacter();
    void setBottomPanel();
    void setSettingPanel();
    void setUseTool();
    void eyeAnimation(float elapsed);

    // --- sounds -----------------------------------------------------------
    void TapSound();
    void toolTouchSound();
    void vocalSound();

    // --- steps ------------------------------------------------------------
    // After a tap on an arrow, with the step already changed.
    void NextAction(const furniture::PageTurn& turn);
    void PrevAction(const furniture::PageTurn& turn);
    int stepIndex() const { return pages.page(); }
    void showHint();
    void hideHint();
    void hintRequest(int step);
    void completeStep(int step, Completion brings);
    void completionReward(Reward reward);

    // --- the eyes, which the washing tools shut -------------------------------
    void shutEyes();
    void reopenEyes();
    // Shut now, then blinking again.
    void restartBlinkShut();

    // --- the face cover ---------------------------------------------------
    // Redraws the cover from the face as it is now and starts both washes over.
    void clearTexture();

    engine::Sprite* dimOverlay() const { return gift.dimOverlay; }

    // --- scenery and face ---------------------------------------------------
    engine::Sprite* background = nullptr;
    engine::ParticleEmitter* leftWater = nullptr;
    engine::ParticleEmitter* rightWater = nullptr;
    std::array<engine::ParticleEmitter*, kSideBubbles + 1> sideBubbles{};
    std::array<engine::Sprite*, kFish + 1> fish{};
    engine::Sprite* character = nullptr;
    engine::Sprite* closedEyes = nullptr;
    engine::Sprite* towelLayer = nullptr;
    std::array<engine::Sprite*, kPimples + 1> pimples{};
    std::array<engine::Sprite*, kPimples + 1> creamDots{};
    engine::Sprite* dirtMask = nullptr;
    std::array<engine::Sprite*, kStrayHairs + 1> strayHairs{};
    std::array<engine::Sprite*, kWashRounds + 1> masks{};
    std::array<engine::Sprite*, kEyes + 1> eyeMasks{};
    std::array<engine::Sprite*, kEyes + 1> eyePads{};
    std::array<engine::Sprite*, kCheeks + 1> cheekMarks{};
    engine::Sprite* heldCheekMark = nullptr;
    engine::Sprite* powderLayer = nullptr;
    engine::Sprite* powderArea = nullptr;
    std::array<engine::Sprite*, kWaterDrops + 1> waterDrops{};
    std::array<engine::Sprite*, kCoverageMarkers + 1> coverageMarkers{};
    engine::Sprite* collider = nullptr;
    furniture::PaintCover faceCover{*this, kSpaFaceCover};
    engine::SkeletonNode* clock = nullptr;
    bool inputLocked = false;

    // --- tray ---------------------------------------------------------------
    engine::Sprite* tray = nullptr;
    std::array<engine::Sprite*, kTrayTools + 1> trayTools{};
    std::array<engine::Sprite*, kUseTools + 1> useTools{};
    // Only the latest sparkle is kept; it removes itself when done.
    engine::NodeHandle<engine::ParticleEmitter> rewardEmitter;
    // The steps as pages, with the next and previous arrows.
    furniture::TrayPages pages{*this, kSpaTray};
    std::array<bool, kSteps> stepDone{};
    std::array<engine::Sprite*, kHintHands + 1> hintHands{};
    int hintIndex = 0;

    // --- the tools -------------------------------------------------------------
    SpaTools tools{*this};

    // --- furniture ------------------------------------------------------------
    furniture::SettingsDrawer drawer{*this, kSpaDrawer};
    furniture::GiftBox gift{*this, kSpaGift};

  private:
    // building
    void buildFaceLayers();
    void buildCoverAndBrush();
    void buildHintHands();
    void startWaterDrops();
    void onBackKey();

    // touch dispatch
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    void startBlink();
};

}  // namespace spa
