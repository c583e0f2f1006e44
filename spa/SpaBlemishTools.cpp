// The blemish and finishing steps: pop (4), cream (5), eye pads (6),
// tweezers (7), cheek patches with the clock (9), powder (12), spray (13).
// Opacity carries the state of each blemish (see the pimple and mark notes
// below), which the hints read as well.

#include "core/GameState.h"
#include "engine/action/Actions.h"
#include "engine/services/Services.h"
#include "spa/SpaView.h"

namespace spa {

using namespace engine;

namespace {

// Pimple opacities: untouched, popped, popped with the step done, creamed.
constexpr uint8_t kUntouched = 255;
constexpr uint8_t kPopped = 254;
// The pop and cream rows of kToolSteps repeat 255 and 253 as hintPimpleOpacity, so a change to
// these values has to be made there as well.
constexpr uint8_t kReadyForCream = 253;
constexpr uint8_t kCreamed = 252;

// Seconds. It matches the 0.8 second flight in sendHome, so a tray tool or icon reappears just as
// the thing from the hand lands.
constexpr double kBackToTray = 0.8;

}  // namespace

void SpaView::popBurst(Sprite* pimple) {
    auto burst = ParticleEmitter::fromFile("pimpletouch.plist");
    burst->setScale(sx, sy);
    burst->setPosition(pimple->position());
    burst->setAutoRemoveOnFinish(true);
    rewardEmitter = addChild(std::move(burst), 11);
    core::playEffect("Pimple Burst.mp3");
}

// One pimple a pick-up: the tool goes home, and the tray tool is ready again,
// with the hint on the next pimple, a moment later.
void SpaView::returnForNextPimple(int step) {
    // The callers clear the held flag first, so lifting the finger no longer drops this tool. That
    // is why the flight home and the return of the tray tool are both started here.
    const ToolStep& row = kToolSteps[size_t(step)];
    Sprite* tool = trayTools[size_t(row.trayTool)];
    tool->runAction(sequence(delay(kBackToTray), callBack([this, step, tool] {
                                 hintRequest(step);
                                 tool->setOpacity(255);
                             })));
    sendHome(useTools[size_t(row.useTool)], row.trayTool);
}

void SpaView::popMove(int step, Vec2) {
    for (int i = 1; i <= kPimples; ++i) {
        Sprite* pimple = pimples[size_t(i)];
        if (pimple->opacity() != kUntouched || !overlaps(pimple, collider)) continue;
        // One pimple for each time the tool is taken.
        held[size_t(step)] = false;
        // The new image has to be set before clearTexture, which redraws the face with this pimple
        // still on it, as its pimpleCleared flag stays 0 until the cream.
        pimple->setImage("pimple_3.png");
        pimple->setOpacity(kPopped);
        clearTexture();
        popBurst(pimple);
        returnForNextPimple(step);
        break;
    }
    // The step ends only when all five pimples stand at exactly 254. With four at 254 and one at
    // 255 the tool just goes home for another turn.
    bool allPopped = true;
    for (int i = 1; i <= kPimples; ++i)
        allPopped = allPopped && pimples[size_t(i)]->opacity() == kPopped;
    if (allPopped) {
        held[size_t(step)] = false;
        completeStep(step, Completion::ArrowAndReward);
        // Moving on to 253 does two things: creamMove now accepts the pimples, and the test above
        // fails from here on, so taking the tool again cannot complete the step twice.
        for (int i = 1; i <= kPimples; ++i) pimples[size_t(i)]->setOpacity(kReadyForCream);
    }
}

void SpaView::creamMove(int step, Vec2) {
    for (int i = 1; i <= kPimples; ++i) {
        Sprite* pimple = pimples[size_t(i)];
        // A pimple at 255 or 254 is passed over, so the cream has no effect until popMove has
        // finished the whole step.
        if (pimple->opacity() != kReadyForCream || !overlaps(pimple, collider)) continue;
        held[size_t(step)] = false;
        Sprite* dot = creamDots[size_t(i)];
        dot->setOpacity(255);
        // Set before clearTexture below, which leaves out pimples whose flag is not 0. Set later,
        // the pimple would be drawn into the fresh cover again.
        pimpleCleared[size_t(i)] = 1;
        pimple->setOpacity(kCreamed);
        pimple->runAction(fadeOut(1.0));
        // The dot stays full for the second in which the pimple fades beneath it, then fades
        // itself over two more, so it is gone three seconds after the touch.
        dot->runAction(sequence(delay(1.0), fadeOut(2.0)));
        popBurst(pimple);
        returnForNextPimple(step);
        clearTexture();
        break;
    }
    bool allCreamed = true;
    // The flags are counted instead of the opacities, because the fade started above keeps
    // changing a creamed pimple's opacity.
    for (int i = 1; i <= kPimples; ++i) allCreamed = allCreamed && pimpleCleared[size_t(i)] == 1;
    // The first flag turns 2 so that this fires once.
    if (allCreamed) {
        pimpleCleared[1] = 2;
        held[size_t(step)] = false;
        completeStep(step, Completion::ArrowAndReward);
    }
}

// A pad counts once it touches its own eye's mark. The mark's opacity is the state: 255 still to
// do, 0 covered, and 1 on the first mark once the step is complete.
void SpaView::eyePadMove(int step, Vec2) {
    Sprite* pad = eyePads[size_t(selectedPad)];
    Sprite* mark = eyeMasks[size_t(selectedPad)];
    if (mark->opacity() == 255 && overlaps(collider, mark)) {
        core::playEffect("selecttap.mp3");
        closedEyes->stopAllActions();
        closedEyes->setVisible(false);
        held[size_t(step)] = false;
        mark->setOpacity(0);
        Vec2 spot = nth(kPadSpots, selectedPad);
        pad->setPosition(at(spot.x, spot.y));
        // Like pimpleCleared for the cream, this must come before clearTexture, so that the mark
        // is missing from the redrawn face.
        eyeMarkRemoved[size_t(selectedPad)] = 1;
        clearTexture();
        hintRequest(step);
        // pickUpByIcon put the tray tool at 254 to block the second icon. As the held flag is now
        // clear, drop will not restore it, so it is made ready here.
        trayTools[8]->setOpacity(255);
    }
    if (eyeMasks[1]->opacity() == 0 && eyeMasks[2]->opacity() == 0) {
        // Opacity 1 marks the step as done, so this runs once.
        eyeMasks[1]->setOpacity(1);
        completeStep(step, Completion::ArrowAndReward);
        for (int i = 1; i <= kEyes; ++i) {
            Sprite* p = eyePads[size_t(i)];
            Sprite* icon = eyePadIcons[size_t(i)];
            const bool first = i == 1;
            // The pads rest for three seconds and fall for one, below the screen's lower edge.
            // Their icons return after four seconds, and only the first pad's callback reopens the
            // eyes.
            p->runAction(sequence(delay(3.0), moveTo(1.0, {p->position().x, kFallenY * sy}),
                                  callBack([this, icon, first] {
                                      icon->setOpacity(255);
                                      if (first) reopenEyes();
                                  })));
        }
    }
}

// Runs when the finger lifts with the pad still in the hand. drop restores the tray tool and this
// restores the icon; pickUpByIcon needs both at 255.
void SpaView::eyePadDrop(int) {
    restoreLater(eyePadIcons[size_t(selectedPad)], kBackToTray);
}

// Unlike popping, plucking keeps the tool in the hand: the loop has no break, so one move can take
// several hairs and one pick-up can clear all eight.
void SpaView::tweezersMove(int step, Vec2) {
    Sprite* tweezers = useTools[size_t(kToolSteps[size_t(step)].useTool)];
    for (int i = 1; i <= kStrayHairs; ++i) {
        Sprite* hair = strayHairs[size_t(i)];
        if (hair->opacity() != 255 || !overlaps(hair, collider)) continue;
        hairPlucked[size_t(i)] = 1;
        // 254 looks the same as 255 but fails the test above, so a falling hair is not plucked
        // again.
        hair->setOpacity(254);
        hair->runAction(moveTo(1.5, {hair->position().x, kFallenY * sy}));
        tweezers->runAction(frames({"spa_useTool_7_1.png", "spa_useTool_7.png"}, 0.1));
        core::playEffect("Twizzer.mp3");
    }
    bool allPlucked = true;
    for (int i = 1; i <= kStrayHairs; ++i) allPlucked = allPlucked && hairPlucked[size_t(i)] == 1;
    if (allPlucked) {
        // As with the cream, 2 in the first flag makes the all-plucked test fail from now on.
        hairPlucked[1] = 2;
        completeStep(step, Completion::ArrowAndReward);
        // The tool is still held at this point, so it is released and sent home here without
        // waiting for the finger to lift.
        returnOnCompletion(step);
    }
}

void SpaView::cheekMove(int step, Vec2) {
    for (int k = 1; k <= kCheeks; ++k) {
        Sprite* mark = cheekMarks[size_t(k)];
        // Opacity 0 means the cheek is free. The fade at the end of a round brings the patches
        // back to 0, so the step can be played again.
        if (mark->opacity() != 0 || !overlaps(collider, mark)) continue;
        core::playEffect("selecttap.mp3");
        mark->setScale(s());
        mark->setOpacity(255);
        heldCheekMark->setPosition(kCheekPatchParked);
        held[size_t(step)] = false;
        cheekApplied[size_t(k)] = 1;
        hintRequest(step);
        trayTools[12]->setOpacity(255);
        // One patch in the hand goes on one cheek.
        break;
    }
    // clockStarted keeps further moves from starting a second clock while both patches are still
    // showing.
    if (cheekMarks[1]->opacity() == 255 && cheekMarks[2]->opacity() == 255 && !clockStarted) {
        startClock();
        // Nothing is shown yet: the arrow and the reward wait for the delayed action at the end of
        // this method, when the patches are gone.
        completeStep(step, Completion::Nothing);
        for (int k = 1; k <= kCheeks; ++k) {
            Sprite* mark = cheekMarks[size_t(k)];
            Vec2 home = nth(kCheekSpots, k);
            mark->stopAllActions();
            mark->runAction(sequence(
                delay(5.0),
                together(moveTo(0.8, {mark->position().x, kCheekFallY * sy}), fadeOut(0.8)),
                place(at(home.x, home.y)), callBack([this, mark, k] {
                    mark->setScale(0.2f * s());
                    cheekApplied[size_t(k)] = 0;
                })));
            Sprite* icon = cheekIcons[size_t(k)];
            // 5.8 seconds is the five second wait plus the 0.8 second fall, so the icon returns as
            // its patch disappears.
            icon->runAction(sequence(delay(5.8), callBack([icon] { icon->setOpacity(255); })));
        }
        pages.nextArrow()->runAction(sequence(delay(5.8), callBack([this] {
                                                  completionReward(Reward::WithVoice);
                                                  pages.setNextLit(true);
                                              })));
    }
}

// Input is locked for five seconds while the shade is down and the clock ticks.
void SpaView::startClock() {
    clockStarted = true;
    // There may be no overlay, so both callbacks that use the shade check it first.
    Sprite* shade = dimOverlay();
    if (shade)
        shade->runAction(sequence(delay(1.0), callBack([shade] { shade->setOpacity(255); })));
    inputLocked = true;

    auto skeleton = SkeletonNode::fromFiles("clock.json", "clock.atlas", 1.0f);
    skeleton->setScale(sx, sy);
    skeleton->setPosition(at(kClockAbove.x, kClockAbove.y));
    skeleton->setName("clock");
    // Each round has its own clock; the old ones stay parked.
    SkeletonNode* thisClock = addChild(std::move(skeleton), 150);
    clock = thisClock;

    Sprite* tool = trayTools[12];
    hideHint();
    // One second of delay plus four of ticking make the five seconds that cheekMove waits before
    // the patches fall; change them together. Unlocking the input is the last part of this
    // sequence, so stopping the actions of tray tool 12 early would leave the screen locked.
    tool->runAction(
        sequence(delay(1.0), callBack([this, thisClock] {
                     thisClock->runAction(backInOut(moveTo(1.0, at(kClockShown.x, kClockShown.y))));
                     thisClock->setAnimation(0, "Idle", true);
                     if (MUSIC == 1 && services().sound)
                         tickingHandle = services().sound->playEffect("TickingClock.mp3", true);
                 }),
                 delay(4.0), callBack([this, thisClock, shade, tool] {
                     thisClock->setPosition(kClockParked);
                     if (tickingHandle && services().sound)
                         services().sound->stopEffect(tickingHandle);
                     // Zero means no ticking sound is playing, as when music is off, and
                     // stopEffect is then skipped.
                     tickingHandle = 0;
                     if (shade) shade->setOpacity(0);
                     inputLocked = false;
                     clockStarted = false;
                     tool->setOpacity(255);
                 })));
}

void SpaView::cheekDrop(int) {
    restoreLater(cheekIcons[size_t(selectedCheekIcon)], kBackToTray);
}

// The sound follows the whole face mask, while the powder builds up only over powderArea, so the
// two tests can differ.
void SpaView::powderMove(int step, Vec2 p) {
    powderEmitter->setPosition(p);
    if (overlaps(collider, masks[1])) {
        powderSound.start("magicsound.mp3");
    } else {
        powderSound.stop();
    }
    if (!overlaps(collider, powderArea)) return;
    if (powderLayer->opacity() < 245) {
        // One unit for each move over the area. From opacity 0 that takes 245 moves, and the next
        // one falls through to the finish. The limit also keeps the sum within uint8_t.
        powderLayer->setOpacity(uint8_t(powderLayer->opacity() + 1));
        return;
    }
    // Laid for good: the target goes away.
    powderArea->setPosition(kPowderParked);
    powderLayer->setOpacity(255);
    // With the flag cleared, neither drop nor powderDrop runs at finger up, so the lines below do
    // their work: stop the sound, restore both tray tools, send the puff home and park the
    // emitter.
    held[size_t(step)] = false;
    completeStep(step, Completion::ArrowOnly);
    powderSound.stop();
    const ToolStep& row = kToolSteps[size_t(step)];
    restoreLater(trayTools[size_t(row.passiveTool)], kBackToTray);
    restoreLater(trayTools[size_t(row.trayTool)], kBackToTray);
    sendHome(useTools[size_t(row.useTool)], row.trayTool);
    powderEmitter->setPosition(kPowderParked);
    completionReward(Reward::WithVoice);
}

void SpaView::powderDrop(int step) {
    powderSound.stop();
    powderEmitter->setPosition(kPowderParked);
    // drop restores tool 16 itself. Its partner was put at 254 by pickUpFromTray and must be back
    // at 255 before the powder can be taken again.
    restoreLater(trayTools[size_t(kToolSteps[size_t(step)].passiveTool)], kBackToTray);
}

void SpaView::sprayMove(int step, Vec2) {
    // The emitter is a child of use tool 10 and travels with it, so it is only shown and hidden,
    // never moved.
    sprayEmitter->setVisible(true);
    // The first move finishes the spa's last step, quietly.
    completeStep(step, Completion::ArrowOnly);
    if (overlaps(collider, masks[1])) {
        spraySound.start("bubbelsound.mp3");
    } else {
        spraySound.stop();
    }
}

void SpaView::sprayDrop(int) {
    spraySound.stop();
    // Hidden at once, or the spray would go on during the tool's flight back to the tray.
    sprayEmitter->setVisible(false);
}

}  // namespace spa
