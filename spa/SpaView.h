#pragma once
// The spa: the character's face close up, cleaned in fourteen steps with
// tools dragged from a tray. A full-screen cover picture lies over the lower
// face layers and is scrubbed away to reveal the wash layers beneath.
//
// Sections of the implementation:
//   SpaView.cpp         building, scenery, fish, drops, blink, exits, touch dispatch
//   SpaTray.cpp         tray, arrows, step changes, hints, completion reward
//   SpaToolFramework.cpp pick-up, follow and drop shared by every tool
//   SpaFaceCover.cpp    what the face cover is drawn from
//   SpaWashingTools.cpp scrub, shower, towel, steam
//   SpaBlemishTools.cpp pop, cream, eye pads, tweezers, cheek patches, powder, spray
//
// Arrays of numbered sprites are indexed from 1 as the game numbers them
// (trayTools[3] is tray tool 3); index 0 is unused.

#include <array>

#include "core/Screen.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/SkeletonNode.h"
#include "engine/scene/NodeHandle.h"
#include "engine/services/SoundPlayer.h"
#include "furniture/GiftBox.h"
#include "furniture/PaintCover.h"
#include "furniture/SettingsDrawer.h"
#include "furniture/TrayPages.h"
#include "spa/SpaLayout.h"
#include "spa/SpaSteps.h"

namespace spa {

// A looping tool sound: started once, stopped by its handle.
struct LoopingSound {
    bool playing = false;
    engine::SoundHandle handle = 0;
    void start(const char* file);
    void stop();
};

// One wash round: the shower makes drops, the towel wipes them.
struct WashCycle {
    bool dropsMade = false;
    int dropsVisible = 0;
    int dropsRemaining = 100;
};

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
    std::array<engine::Sprite*, kEyes + 1> eyePadIcons{};
    std::array<engine::Sprite*, kCheeks + 1> cheekIcons{};
    std::array<engine::Sprite*, kUseTools + 1> useTools{};
    engine::ParticleEmitter* showerEmitter = nullptr;
    engine::ParticleEmitter* steamEmitter = nullptr;
    engine::ParticleEmitter* powderEmitter = nullptr;
    engine::ParticleEmitter* sprayEmitter = nullptr;
    // Only the latest sparkle is kept; it removes itself when done.
    engine::NodeHandle<engine::ParticleEmitter> rewardEmitter;
    // The steps as pages, with the next and previous arrows.
    furniture::TrayPages pages{*this, kSpaTray};
    std::array<bool, kSteps> stepDone{};
    std::array<engine::Sprite*, kHintHands + 1> hintHands{};
    int hintIndex = 0;

    // --- tool state -----------------------------------------------------------
    std::array<bool, kSteps> held{};
    std::array<int, kWashRounds> scrubCounts{};
    std::array<WashCycle, kWashRounds> washCycles{};
    bool dirtCleaned = false;
    std::array<int, kPimples + 1> pimpleCleared{};
    std::array<int, kStrayHairs + 1> hairPlucked{};
    std::array<int, kEyes + 1> eyeMarkRemoved{};
    std::array<int, kCheeks + 1> cheekApplied{};
    int selectedPad = 1;
    int selectedCheekIcon = 1;
    bool clockStarted = false;
    LoopingSound scrubSound, showerSound, towelSound, steamSound, powderSound, spraySound;
    engine::SoundHandle tickingHandle = 0;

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

    // the common tool framework
    void pickUpTools(engine::Vec2 p);
    bool pickUp(int step, engine::Vec2 p);
    bool pickUpByIcon(int step, engine::Vec2 p);
    void follow(int step, engine::Vec2 p);
    void drop(int step);
    void returnOnCompletion(int step);
    // The thing under the finger in a step: a use tool or a face layer.
    engine::Sprite* inHand(int step) const;
    void sendHome(engine::Sprite* thing, int trayTool);
    // Makes a sprite opaque again after a wait (a tool back in the tray).
    static void restoreLater(engine::Sprite* sprite, double seconds);
    void shutEyes();
    void reopenEyes();
    void restartBlinkShut();
    void startBlink();
    bool overlaps(const engine::Node* a, const engine::Node* b) const;

    // the rules of each step, run on every move while the tool is held
    // The mask a wash round works on: mask 1 for round 0, mask 2 for round 1.
    engine::Sprite* maskOfRound(int cycle) const { return masks[size_t(cycle + 1)]; }
    void scrubMove(int step, engine::Vec2 p);
    void rearmCoverage(int cycle);
    void showerMove(int step, engine::Vec2 p);
    void towelMove(int step, engine::Vec2 p);
    void steamMove(int step, engine::Vec2 p);
    void popMove(int step, engine::Vec2 p);
    void creamMove(int step, engine::Vec2 p);
    void eyePadMove(int step, engine::Vec2 p);
    void tweezersMove(int step, engine::Vec2 p);
    void cheekMove(int step, engine::Vec2 p);
    void powderMove(int step, engine::Vec2 p);
    void sprayMove(int step, engine::Vec2 p);
    void startClock();
    // what a step adds to the framework's drop
    void washDrop(int step);
    void eyePadDrop(int step);
    void cheekDrop(int step);
    void powderDrop(int step);
    void sprayDrop(int step);
    void popBurst(engine::Sprite* pimple);
    void returnForNextPimple(int step);

    // The previous touch point of the touch in progress, in the layer's space.
    engine::Vec2 lastTouch_;

    // The rules of one kind of step; its row in kRules is found by the kind.
    struct StepRules {
        StepKind kind;
        void (SpaView::*move)(int step, engine::Vec2 p);
        // Adds to the framework's drop when set.
        void (SpaView::*drop)(int step);
    };
    static const std::array<StepRules, kStepKinds> kRules;
    static const StepRules& rulesOf(int step);
};

}  // namespace spa
