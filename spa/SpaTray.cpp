// The tray, its arrows, the changes of step, the hint hand and the reward
// for a completed step.

#include <optional>
#include <string>

#include "engine/action/Actions.h"
#include "shell/GameState.h"
#include "shell/GameStore.h"
#include "spa/SpaView.h"

namespace spa {

using namespace engine;

namespace {

std::string numbered(const char* member, int n) {
    return std::string(member) + "[" + std::to_string(n) + "]";
}

Vec2 spotOf(int tool) {
    return kToolSpots[size_t(tool - 1)];
}

// The tray tools a step shows, the passive one first; 0 for none.
std::array<int, 2> toolsOfStep(int step) {
    const ToolStep& row = kToolSteps[size_t(step)];
    return {row.passiveTool, row.trayTool};
}

struct Hint {
    int hand;
    Vec2 target;
};

}  // namespace

void SpaView::setBottomPanel() {
    tray = addSprite("sapPanel.png", kTrayAt, sx, 1.65f * sy, 6, "tray");
    for (int i = 1; i <= kTrayTools; ++i) {
        Vec2 spot = spotOf(i);
        Sprite* t = addSprite("spa_PanelTool_" + std::to_string(i) + ".png", {kLaterStepsX, spot.y},
                              sx, sy, 6, numbered("trayTools", i));
        trayTools[size_t(i)] = t;
    }
    for (int i = 1; i <= 2; ++i) {
        Sprite* pad = trayTools[8]->addChild(
            std::make_unique<Sprite>("panel_eyedark_" + std::to_string(i) + ".png"), 6);
        pad->setPosition(kEyePadIconAt[size_t(i - 1)]);
        pad->setName(numbered("eyePadIcons", i));
        eyePadIcons[size_t(i)] = pad;
        Sprite* cheek = trayTools[12]->addChild(
            std::make_unique<Sprite>("panel_kaku_" + std::to_string(i) + ".png"), 6);
        cheek->setPosition(kCheekIconAt[size_t(i - 1)]);
        cheek->setName(numbered("cheekIcons", i));
        cheekIcons[size_t(i)] = cheek;
    }
    nextArrow = addSprite("panelnext.png", kNextArrowAt, 0, 0, 6, "nextArrow");
    prevArrow = addSprite("panelnext.png", kPrevArrowAt, 0, 0, 6, "prevArrow");
    prevArrow->setFlipX(true);

    // The tray starts with the first step's tools sliding in.
    for (int tool : {1, 2}) {
        Vec2 spot = spotOf(tool);
        auto slide = backInOut(moveTo(1.0, at(spot.x, spot.y)));
        if (tool == 1) {
            trayTools[1]->runAction(sequence(delay(0.2), std::move(slide), callBack([this] {
                                                 toolsEnabled = true;
                                                 hintRequest(0);
                                             })));
        } else {
            trayTools[size_t(tool)]->runAction(sequence(delay(0.2), std::move(slide)));
        }
    }
    for (Sprite* arrow : {nextArrow, prevArrow}) {
        arrow->setOpacity(150);
        arrow->runAction(sequence(delay(1.2), scaleTo(0.5, sx, sy)));
    }
}

void SpaView::setUseTool() {
    auto emitter = [this](const char* file, int z, const char* name) {
        auto* e = addChild(ParticleEmitter::fromFile(file), z);
        e->setScale(sx, sy);
        e->setPosition(at(kEmitterWaiting.x, kEmitterWaiting.y));
        e->setName(name);
        return e;
    };
    showerEmitter = emitter("shower.plist", 6, "showerEmitter");
    powderEmitter = emitter("powder_particle.plist", 6, "powderEmitter");
    for (int i = 1; i <= kUseTools; ++i) {
        Sprite* u = addSprite("spa_useTool_" + std::to_string(i) + ".png", kUseToolWaiting, sx, sy,
                              7, numbered("useTools", i));
        u->setAnchor(kUseToolAnchors[size_t(i - 1)]);
        useTools[size_t(i)] = u;
    }
    sprayEmitter = useTools[10]->addChild(ParticleEmitter::fromFile("spaspary.plist"), 7);
    sprayEmitter->setPosition(kSprayOnTool);
    sprayEmitter->setName("sprayEmitter");
    sprayEmitter->setVisible(false);
    steamEmitter = emitter("steam.plist", 7, "steamEmitter");
}

void SpaView::buildHintHands() {
    for (int k = 1; k <= kHintHands; ++k) {
        Sprite* hand =
            addSprite("handhint.png", {15000, 1200000}, sx, sy, 19, numbered("hintHands", k));
        Vec2 start = kHintStarts[size_t(k - 1)];
        hand->setPosition(at(start.x, start.y));
        hand->setVisible(false);
        hintHands[size_t(k)] = hand;
    }
}

void SpaView::tapArrows(Vec2 p) {
    auto blinkArrows = [this] {
        return sequence(callBack([this] {
                            nextArrow->setVisible(false);
                            prevArrow->setVisible(false);
                        }),
                        delay(0.8), callBack([this] {
                            nextArrow->setVisible(true);
                            prevArrow->setVisible(true);
                        }));
    };
    if (hit(nextArrow, p) && !navBusy && nextArrow->opacity() == 255) {
        nextArrow->setOpacity(150);
        TapSound();
        toolsEnabled = false;
        ++stepIndex;
        nextArrow->runAction(blinkArrows());
        navBusy = true;
        after(1.0, [this] { nextPrevEnabled(0); });
        NextAction();
    }
    if (hit(prevArrow, p) && !navBusy && prevArrow->opacity() == 255) {
        toolsEnabled = false;
        TapSound();
        --stepIndex;
        prevArrow->runAction(blinkArrows());
        navBusy = true;
        after(1.0, [this] { nextPrevEnabled(0); });
        PrevAction();
    }
}

void SpaView::nextPrevEnabled(float) {
    toolsEnabled = true;
    navBusy = false;
}

void SpaView::slideToolsOut(int step, float toX) {
    for (int tool : toolsOfStep(step)) {
        if (tool == 0) continue;
        Vec2 spot = spotOf(tool);
        trayTools[size_t(tool)]->runAction(moveTo(0.8, {toX * sx, spot.y * sy}));
    }
}

void SpaView::slideToolsIn(int step, bool hintOnArrival) {
    const int last = kToolSteps[size_t(step)].trayTool;
    for (int tool : toolsOfStep(step)) {
        if (tool == 0) continue;
        Vec2 spot = spotOf(tool);
        auto slide = backInOut(moveTo(0.8, at(spot.x, spot.y)));
        if (tool == last && hintOnArrival) {
            trayTools[size_t(tool)]->runAction(sequence(
                delay(0.2), std::move(slide), callBack([this, step] { hintRequest(step); })));
        } else {
            trayTools[size_t(tool)]->runAction(sequence(delay(0.2), std::move(slide)));
        }
    }
}

void SpaView::NextAction() {
    hideHint();
    const int s = stepIndex;
    // A tap on the lit arrow of the last step stays there.
    if (s < 1 || s > kSteps - 1) {
        stepIndex = kSteps - 1;
        return;
    }
    if (s == 1) prevArrow->setOpacity(255);
    if (stepDone[size_t(s)]) nextArrow->setOpacity(255);
    slideToolsOut(s - 1, kEarlierStepsX);
    slideToolsIn(s, true);
    if (s == kSteps - 1) {
        drawer.bringInNext();
        shell::markSpaFinished();
    }
}

void SpaView::PrevAction() {
    hideHint();
    const int s = stepIndex;
    if (s < 0 || s > kSteps - 2) {
        stepIndex = 0;
        return;
    }
    if (stepDone[size_t(s)]) nextArrow->setOpacity(255);
    if (s == 0) prevArrow->setOpacity(150);
    slideToolsOut(s + 1, kLaterStepsX);
    slideToolsIn(s, false);
}

void SpaView::hintRequest(int step) {
    if (stepDone[size_t(step)]) return;
    hintIndex = step;
    showHint();
}

void SpaView::showHint() {
    const ToolStep& row = kToolSteps[size_t(hintIndex)];
    std::optional<Hint> hint;
    switch (row.hintAim) {
        case HintAim::Face:
            hint = Hint{row.hintHand, kHintFace};
            break;
        case HintAim::Pimple:
            for (int i = 1; i <= kPimples && !hint; ++i)
                if (pimples[size_t(i)]->opacity() == row.hintPimpleOpacity)
                    hint = Hint{row.hintHand, kPimpleHintAt[size_t(i - 1)]};
            break;
        case HintAim::EyeMark:
            for (int i = 1; i <= 2 && !hint; ++i)
                if (eyeMasks[size_t(i)]->opacity() == 255)
                    hint = Hint{row.hintHand + i - 1, kEyeHintAt[size_t(i - 1)]};
            break;
        case HintAim::StrayHair: {
            auto anyLeft = [this](std::initializer_list<int> hairs) {
                for (int h : hairs)
                    if (strayHairs[size_t(h)]->opacity() == 255) return true;
                return false;
            };
            if (anyLeft({1, 2, 3, 8})) {
                hint = Hint{row.hintHand, kHairHintAt[0]};
            } else if (anyLeft({4, 5, 6, 7})) {
                hint = Hint{row.hintHand, kHairHintAt[1]};
            }
            break;
        }
        case HintAim::CheekMark:
            for (int i = 1; i <= 2 && !hint; ++i)
                if (cheekMarks[size_t(i)]->opacity() == 0)
                    hint = Hint{row.hintHand + i - 1, kCheekHintAt[size_t(i - 1)]};
            break;
    }
    if (!hint) return;
    Sprite* hand = hintHands[size_t(hint->hand)];
    Vec2 start = kHintStarts[size_t(hint->hand - 1)];
    hand->stopAllActions();
    hand->setPosition(at(start.x, start.y));
    hand->runAction(forever(sequence(show(), moveTo(1.0, at(hint->target.x, hint->target.y)),
                                     hide(), delay(0.5), place(at(start.x, start.y)))));
}

void SpaView::hideHint() {
    for (int k = 1; k <= kHintHands; ++k) {
        Sprite* hand = hintHands[size_t(k)];
        if (!hand) continue;
        Vec2 start = kHintStarts[size_t(k - 1)];
        hand->stopAllActions();
        hand->setPosition(at(start.x, start.y));
        hand->setVisible(false);
    }
}

void SpaView::completeStep(int step, bool lightArrow, bool reward, bool voice) {
    stepDone[size_t(step)] = true;
    if (lightArrow) nextArrow->setOpacity(255);
    if (reward) completionReward(voice);
}

void SpaView::completionReward(bool voice) {
    auto sparkle = ParticleEmitter::fromFile("Dressup.plist");
    sparkle->setScale(sx, sy);
    sparkle->setPosition(at(kRewardAt.x, kRewardAt.y));
    sparkle->setName("rewardEmitter");
    sparkle->setAutoRemoveOnFinish(true);
    rewardEmitter = addChild(std::move(sparkle), 11);
    shell::playEffect("UseDress.mp3");
    if (voice) vocalSound();
}

}  // namespace spa
