#pragma once
// The spa's tools: what the hand holds, how each step's tool works on the
// face and what it has done so far. Every tool is taken from the tray,
// carried under the finger with the collider at its working point, and
// dropped back or flown home once its step is done; while it is held, the
// rules of its step's kind run on every move.
//
// The screen owns the tools as a member, builds their sprites through them
// and hands them its touches; the tools work on the face and tray sprites of
// the screen and tell it when a step is done.
//
// Sections of the implementation:
//   SpaToolFramework.cpp pick-up, follow and drop shared by every tool
//   SpaWashingTools.cpp  scrub, shower, towel, steam
//   SpaBlemishTools.cpp  pop, cream, eye pads, tweezers, cheek patches, powder, spray

#include <array>

#include "engine/base/Math.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SoundPlayer.h"
#include "spa/SpaLayout.h"
#include "spa/SpaSteps.h"

namespace spa {

class SpaView;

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

class SpaTools {
  public:
    explicit SpaTools(SpaView& view);

    // --- building, in the screen's order ------------------------------------
    // The pad and patch icons on tray tools 8 and 12, once the tray is built.
    void buildIcons();
    // The use tools the hand carries and the emitters of shower, steam,
    // powder and spray.
    void buildUseTools();

    // --- touches, in the screen layer's space --------------------------------
    // Every touch that begins, even one the screen turns away.
    void fingerDown(engine::Vec2 p);
    // Takes up whatever tray tool or icon is under the finger.
    void pickUp(engine::Vec2 p);
    void touchMoved(engine::Vec2 p);
    void touchEnded();

    // --- what the face has been through, for the cover and tests ---------------
    // A new cover starts both wash rounds over.
    void startWashesOver() { washCycles_ = {}; }
    bool holding(int step) const { return held_[size_t(step)]; }
    int scrubCount(int round) const { return scrubCounts_[size_t(round)]; }
    const WashCycle& wash(int round) const { return washCycles_[size_t(round)]; }
    bool dirtCleaned() const { return dirtCleaned_; }
    // 0 still there, 1 creamed; pimple 1 turns 2 once the step is done.
    int pimpleCleared(int pimple) const { return pimpleCleared_[size_t(pimple)]; }
    bool eyeMarkRemoved(int eye) const { return eyeMarkRemoved_[size_t(eye)] != 0; }
    bool cheekApplied(int cheek) const { return cheekApplied_[size_t(cheek)] != 0; }
    // The loops whose handles the sound tests follow.
    const LoopingSound& scrubSound() const { return scrubSound_; }
    const LoopingSound& spraySound() const { return spraySound_; }

  private:
    // the common framework (SpaToolFramework.cpp)
    bool pickUpFromTray(int step, engine::Vec2 p);
    bool pickUpByIcon(int step, engine::Vec2 p);
    void follow(int step, engine::Vec2 p);
    void drop(int step);
    void returnOnCompletion(int step);
    // The thing under the finger in a step: a use tool or a face layer.
    engine::Sprite* inHand(int step) const;
    void sendHome(engine::Sprite* thing, int trayTool);
    // Makes a sprite opaque again after a wait (a tool back in the tray).
    static void restoreLater(engine::Sprite* sprite, double seconds);
    static bool overlaps(const engine::Node* a, const engine::Node* b);

    // the rules of each step, run on every move while the tool is held
    // The mask a wash round works on: mask 1 for round 0, mask 2 for round 1.
    engine::Sprite* maskOfRound(int cycle) const;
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

    // The rules of one kind of step; its row in kRules is found by the kind.
    struct StepRules {
        StepKind kind;
        void (SpaTools::*move)(int step, engine::Vec2 p);
        // Adds to the framework's drop when set.
        void (SpaTools::*drop)(int step);
    };
    static const std::array<StepRules, kStepKinds> kRules;
    static const StepRules& rulesOf(int step);

    SpaView& v_;
    std::array<engine::Sprite*, kEyes + 1> eyePadIcons_{};
    std::array<engine::Sprite*, kCheeks + 1> cheekIcons_{};
    engine::ParticleEmitter* showerEmitter_ = nullptr;
    engine::ParticleEmitter* steamEmitter_ = nullptr;
    engine::ParticleEmitter* powderEmitter_ = nullptr;
    engine::ParticleEmitter* sprayEmitter_ = nullptr;

    std::array<bool, kSteps> held_{};
    std::array<int, kWashRounds> scrubCounts_{};
    std::array<WashCycle, kWashRounds> washCycles_{};
    bool dirtCleaned_ = false;
    std::array<int, kPimples + 1> pimpleCleared_{};
    std::array<int, kStrayHairs + 1> hairPlucked_{};
    std::array<int, kEyes + 1> eyeMarkRemoved_{};
    std::array<int, kCheeks + 1> cheekApplied_{};
    int selectedPad_ = 1;
    int selectedCheekIcon_ = 1;
    bool clockStarted_ = false;
    LoopingSound scrubSound_, showerSound_, towelSound_, steamSound_, powderSound_, spraySound_;
    engine::SoundHandle tickingHandle_ = 0;
    // The previous touch point of the touch in progress, in the layer's space.
    engine::Vec2 lastTouch_;
};

}  // namespace spa
