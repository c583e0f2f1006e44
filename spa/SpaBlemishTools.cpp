// The blemish and finishing steps: pop (4), cream (5), eye pads (6),
// tweezers (7), cheek patches with the clock (9), powder (12), spray (13).
// Opacity carries the state of each blemish (see the pimple and mark notes
// below), which the hints read as well.

#include "core/GameState.h"
#include "engine/action/Actions.h"
#include "engine/services/Services.h"
#include "spa/SpaTools.h"
#include "spa/SpaView.h"

namespace spa {

using namespace engine;

namespace {

// Pimple opacities: untouched, popped, popped with the step done, creamed.
constexpr uint8_t kUntouched = 255;
constexpr uint8_t kPopped = 254;
constexpr uint8_t kReadyForCream = 253;
constexpr uint8_t kCreamed = 252;

constexpr double kBackToTray = 0.8;

}  // namespace

void SpaTools::popBurst(Sprite* pimple) {
    auto burst = ParticleEmitter::fromFile("pimpletouch.plist");
    burst->setScale(v_.sx, v_.sy);
    burst->setPosition(pimple->position());
    burst->setAutoRemoveOnFinish(true);
    v_.rewardEmitter = v_.addChild(std::move(burst), 11);
    core::playEffect("Pimple Burst.mp3");
}

// One pimple a pick-up: the tool goes home, and the tray tool is ready again,
// with the hint on the next pimple, a moment later.
void SpaTools::returnForNextPimple(int step) {
    const ToolStep& row = kToolSteps[size_t(step)];
    Sprite* tool = v_.trayTools[size_t(row.trayTool)];
    tool->runAction(sequence(delay(kBackToTray), callBack([this, step, tool] {
                                 v_.hintRequest(step);
                                 tool->setOpacity(255);
                             })));
    sendHome(v_.useTools[size_t(row.useTool)], row.trayTool);
}

void SpaTools::popMove(int step, Vec2) {
    for (int i = 1; i <= kPimples; ++i) {
        Sprite* pimple = v_.pimples[size_t(i)];
        if (pimple->opacity() != kUntouched || !overlaps(pimple, v_.collider)) continue;
        // One pimple for each time the tool is taken.
        held_[size_t(step)] = false;
        pimple->setImage("pimple_3.png");
        pimple->setOpacity(kPopped);
        v_.clearTexture();
        popBurst(pimple);
        returnForNextPimple(step);
        break;
    }
    bool allPopped = true;
    for (int i = 1; i <= kPimples; ++i)
        allPopped = allPopped && v_.pimples[size_t(i)]->opacity() == kPopped;
    if (allPopped) {
        held_[size_t(step)] = false;
        v_.completeStep(step, Completion::ArrowAndReward);
        for (int i = 1; i <= kPimples; ++i) v_.pimples[size_t(i)]->setOpacity(kReadyForCream);
    }
}

void SpaTools::creamMove(int step, Vec2) {
    for (int i = 1; i <= kPimples; ++i) {
        Sprite* pimple = v_.pimples[size_t(i)];
        if (pimple->opacity() != kReadyForCream || !overlaps(pimple, v_.collider)) continue;
        held_[size_t(step)] = false;
        Sprite* dot = v_.creamDots[size_t(i)];
        dot->setOpacity(255);
        pimpleCleared_[size_t(i)] = 1;
        pimple->setOpacity(kCreamed);
        pimple->runAction(fadeOut(1.0));
        dot->runAction(sequence(delay(1.0), fadeOut(2.0)));
        popBurst(pimple);
        returnForNextPimple(step);
        v_.clearTexture();
        break;
    }
    bool allCreamed = true;
    for (int i = 1; i <= kPimples; ++i) allCreamed = allCreamed && pimpleCleared_[size_t(i)] == 1;
    // The first flag turns 2 so that this fires once.
    if (allCreamed) {
        pimpleCleared_[1] = 2;
        held_[size_t(step)] = false;
        v_.completeStep(step, Completion::ArrowAndReward);
    }
}

void SpaTools::eyePadMove(int step, Vec2) {
    Sprite* pad = v_.eyePads[size_t(selectedPad_)];
    Sprite* mark = v_.eyeMasks[size_t(selectedPad_)];
    if (mark->opacity() == 255 && overlaps(v_.collider, mark)) {
        core::playEffect("selecttap.mp3");
        v_.closedEyes->stopAllActions();
        v_.closedEyes->setVisible(false);
        held_[size_t(step)] = false;
        mark->setOpacity(0);
        Vec2 spot = nth(kPadSpots, selectedPad_);
        pad->setPosition(v_.at(spot.x, spot.y));
        eyeMarkRemoved_[size_t(selectedPad_)] = 1;
        v_.clearTexture();
        v_.hintRequest(step);
        v_.trayTools[8]->setOpacity(255);
    }
    if (v_.eyeMasks[1]->opacity() == 0 && v_.eyeMasks[2]->opacity() == 0) {
        // Opacity 1 marks the step as done, so this runs once.
        v_.eyeMasks[1]->setOpacity(1);
        v_.completeStep(step, Completion::ArrowAndReward);
        for (int i = 1; i <= kEyes; ++i) {
            Sprite* p = v_.eyePads[size_t(i)];
            Sprite* icon = eyePadIcons_[size_t(i)];
            const bool first = i == 1;
            p->runAction(sequence(delay(3.0), moveTo(1.0, {p->position().x, kFallenY * v_.sy}),
                                  callBack([this, icon, first] {
                                      icon->setOpacity(255);
                                      if (first) v_.reopenEyes();
                                  })));
        }
    }
}

void SpaTools::eyePadDrop(int) {
    restoreLater(eyePadIcons_[size_t(selectedPad_)], kBackToTray);
}

void SpaTools::tweezersMove(int step, Vec2) {
    Sprite* tweezers = v_.useTools[size_t(kToolSteps[size_t(step)].useTool)];
    for (int i = 1; i <= kStrayHairs; ++i) {
        Sprite* hair = v_.strayHairs[size_t(i)];
        if (hair->opacity() != 255 || !overlaps(hair, v_.collider)) continue;
        hairPlucked_[size_t(i)] = 1;
        hair->setOpacity(254);
        hair->runAction(moveTo(1.5, {hair->position().x, kFallenY * v_.sy}));
        tweezers->runAction(frames({"spa_useTool_7_1.png", "spa_useTool_7.png"}, 0.1));
        core::playEffect("Twizzer.mp3");
    }
    bool allPlucked = true;
    for (int i = 1; i <= kStrayHairs; ++i) allPlucked = allPlucked && hairPlucked_[size_t(i)] == 1;
    if (allPlucked) {
        hairPlucked_[1] = 2;
        v_.completeStep(step, Completion::ArrowAndReward);
        returnOnCompletion(step);
    }
}

void SpaTools::cheekMove(int step, Vec2) {
    for (int k = 1; k <= kCheeks; ++k) {
        Sprite* mark = v_.cheekMarks[size_t(k)];
        if (mark->opacity() != 0 || !overlaps(v_.collider, mark)) continue;
        core::playEffect("selecttap.mp3");
        mark->setScale(v_.s());
        mark->setOpacity(255);
        v_.heldCheekMark->setPosition(kCheekPatchParked);
        held_[size_t(step)] = false;
        cheekApplied_[size_t(k)] = 1;
        v_.hintRequest(step);
        v_.trayTools[12]->setOpacity(255);
        // One patch in the hand goes on one cheek.
        break;
    }
    if (v_.cheekMarks[1]->opacity() == 255 && v_.cheekMarks[2]->opacity() == 255 &&
        !clockStarted_) {
        startClock();
        v_.completeStep(step, Completion::Nothing);
        for (int k = 1; k <= kCheeks; ++k) {
            Sprite* mark = v_.cheekMarks[size_t(k)];
            Vec2 home = nth(kCheekSpots, k);
            mark->stopAllActions();
            mark->runAction(sequence(
                delay(5.0),
                together(moveTo(0.8, {mark->position().x, kCheekFallY * v_.sy}), fadeOut(0.8)),
                place(v_.at(home.x, home.y)), callBack([this, mark, k] {
                    mark->setScale(0.2f * v_.s());
                    cheekApplied_[size_t(k)] = 0;
                })));
            Sprite* icon = cheekIcons_[size_t(k)];
            icon->runAction(sequence(delay(5.8), callBack([icon] { icon->setOpacity(255); })));
        }
        v_.pages.nextArrow()->runAction(sequence(delay(5.8), callBack([this] {
                                                     v_.completionReward(Reward::WithVoice);
                                                     v_.pages.setNextLit(true);
                                                 })));
    }
}

// Input is locked for five seconds while the shade is down and the clock ticks.
void SpaTools::startClock() {
    clockStarted_ = true;
    Sprite* shade = v_.dimOverlay();
    if (shade)
        shade->runAction(sequence(delay(1.0), callBack([shade] { shade->setOpacity(255); })));
    v_.inputLocked = true;

    auto skeleton = SkeletonNode::fromFiles("clock.json", "clock.atlas", 1.0f);
    skeleton->setScale(v_.sx, v_.sy);
    skeleton->setPosition(v_.at(kClockAbove.x, kClockAbove.y));
    skeleton->setName("clock");
    // Each round has its own clock; the old ones stay parked.
    SkeletonNode* thisClock = v_.addChild(std::move(skeleton), 150);
    v_.clock = thisClock;

    Sprite* tool = v_.trayTools[12];
    v_.hideHint();
    tool->runAction(sequence(
        delay(1.0), callBack([this, thisClock] {
            thisClock->runAction(backInOut(moveTo(1.0, v_.at(kClockShown.x, kClockShown.y))));
            thisClock->setAnimation(0, "Idle", true);
            if (MUSIC == 1 && services().sound)
                tickingHandle_ = services().sound->playEffect("TickingClock.mp3", true);
        }),
        delay(4.0), callBack([this, thisClock, shade, tool] {
            thisClock->setPosition(kClockParked);
            if (tickingHandle_ && services().sound) services().sound->stopEffect(tickingHandle_);
            tickingHandle_ = 0;
            if (shade) shade->setOpacity(0);
            v_.inputLocked = false;
            clockStarted_ = false;
            tool->setOpacity(255);
        })));
}

void SpaTools::cheekDrop(int) {
    restoreLater(cheekIcons_[size_t(selectedCheekIcon_)], kBackToTray);
}

void SpaTools::powderMove(int step, Vec2 p) {
    powderEmitter_->setPosition(p);
    if (overlaps(v_.collider, v_.masks[1])) {
        powderSound_.start("magicsound.mp3");
    } else {
        powderSound_.stop();
    }
    if (!overlaps(v_.collider, v_.powderArea)) return;
    if (v_.powderLayer->opacity() < 245) {
        v_.powderLayer->setOpacity(uint8_t(v_.powderLayer->opacity() + 1));
        return;
    }
    // Laid for good: the target goes away.
    v_.powderArea->setPosition(kPowderParked);
    v_.powderLayer->setOpacity(255);
    held_[size_t(step)] = false;
    v_.completeStep(step, Completion::ArrowOnly);
    powderSound_.stop();
    const ToolStep& row = kToolSteps[size_t(step)];
    restoreLater(v_.trayTools[size_t(row.passiveTool)], kBackToTray);
    restoreLater(v_.trayTools[size_t(row.trayTool)], kBackToTray);
    sendHome(v_.useTools[size_t(row.useTool)], row.trayTool);
    powderEmitter_->setPosition(kPowderParked);
    v_.completionReward(Reward::WithVoice);
}

void SpaTools::powderDrop(int step) {
    powderSound_.stop();
    powderEmitter_->setPosition(kPowderParked);
    restoreLater(v_.trayTools[size_t(kToolSteps[size_t(step)].passiveTool)], kBackToTray);
}

void SpaTools::sprayMove(int step, Vec2) {
    sprayEmitter_->setVisible(true);
    // The first move finishes the spa's last step, quietly.
    v_.completeStep(step, Completion::ArrowOnly);
    if (overlaps(v_.collider, v_.masks[1])) {
        spraySound_.start("bubbelsound.mp3");
    } else {
        spraySound_.stop();
    }
}

void SpaTools::sprayDrop(int) {
    spraySound_.stop();
    sprayEmitter_->setVisible(false);
}

}  // namespace spa
