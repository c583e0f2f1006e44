// The tray, its arrows, the changes of step, the hint hand and the reward
// for a completed step.

#include <optional>
#include <string>

#include "core/GameState.h"
#include "core/GameStore.h"
#include "engine/action/Actions.h"
#include "spa/SpaView.h"

namespace spa {

using namespace engine;

// Waiting pages are shifted along X alone, so a tool keeps the height of its own tray spot while
// it slides in or out. setBottomPanel relies on this and creates the tools at kLaterStepsX with
// their final y.
const furniture::TrayPagesConfig kSpaTray{
    .pageCount = kSteps,
    .laterPages = {furniture::WaitingLine::Axis::X, kLaterStepsX},
    .earlierPages = {furniture::WaitingLine::Axis::X, kEarlierStepsX},
    .firstSlideSeconds = 1.0,
    .nextAt = kNextArrowAt,
    .prevAt = kPrevArrowAt,
    .arrowTap = furniture::ArrowTap::BlinkBoth,
    .tapSound = "tapbutton.mp3",
};

namespace {

using core::numbered;

// The tray tools a step shows, the passive one first; 0 for none.
std::array<int, 2> toolsOfStep(int step) {
    const ToolStep& row = kToolSteps[size_t(step)];
    return {row.passiveTool, row.trayTool};
}

// The hand is an index from 1 into hintHands and kHintStarts; the target is in layout units and
// goes through at() only when showHint builds the movement.
struct Hint {
    int hand;
    Vec2 target;
};

}  // namespace

void SpaView::setBottomPanel() {
    tray = addSprite("sapPanel.png", kTrayAt, sx, 1.65f * sy, 6, "tray");
    for (int i = 1; i <= kTrayTools; ++i) {
        Vec2 spot = nth(kToolSpots, i);
        Sprite* t = addSprite("spa_PanelTool_" + std::to_string(i) + ".png", {kLaterStepsX, spot.y},
                              sx, sy, 6, numbered("trayTools", i));
        trayTools[size_t(i)] = t;
    }
    // The pads and the patches come in pairs, one for each eye and cheek.
    static_assert(kEyes == kCheeks);
    for (int i = 1; i <= kEyes; ++i) {
        // As children of tools 8 and 12 the icons travel with them during slides, and their
        // positions are in the parent's space, hence no at().
        Sprite* pad = trayTools[8]->addChild(
            std::make_unique<Sprite>("panel_eyedark_" + std::to_string(i) + ".png"), 6);
        pad->setPosition(nth(kEyePadIconAt, i));
        pad->setName(numbered("eyePadIcons", i));
        eyePadIcons[size_t(i)] = pad;
        Sprite* cheek = trayTools[12]->addChild(
            std::make_unique<Sprite>("panel_kaku_" + std::to_string(i) + ".png"), 6);
        cheek->setPosition(nth(kCheekIconAt, i));
        cheek->setName(numbered("cheekIcons", i));
        cheekIcons[size_t(i)] = cheek;
    }
    // A step can register two tools or one. The zero test matters because trayTools[0] is never
    // filled and would hand a null sprite to the pages.
    for (int step = 0; step < kSteps; ++step)
        for (int tool : toolsOfStep(step))
            if (tool) pages.addTool(step, trayTools[size_t(tool)], nth(kToolSpots, tool));
    pages.onReady = [this] { hintRequest(0); };
    pages.onTurn = [this](const furniture::PageTurn& turn) {
        if (turn.direction > 0) {
            NextAction(turn);
        } else {
            PrevAction(turn);
        }
    };
    pages.onPageShown = [this](int step) { hintRequest(step); };
    pages.buildArrows();
    // The tray starts with the first step's tools sliding in.
    pages.start();
}

// The emitters wait at kEmitterWaiting and the tools at kUseToolWaiting until a step needs them.
// The use tools have to be built before the spray emitter, which hangs on tool 10.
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
        // Each tool has its own anchor, so setting its position puts that point of the picture
        // there, not simply the middle.
        u->setAnchor(nth(kUseToolAnchors, i));
        useTools[size_t(i)] = u;
    }
    // Being a child of tool 10, the spray follows it without being moved itself; kSprayOnTool is
    // therefore measured in the tool's space.
    sprayEmitter = useTools[10]->addChild(ParticleEmitter::fromFile("spaspary.plist"), 7);
    sprayEmitter->setPosition(kSprayOnTool);
    sprayEmitter->setName("sprayEmitter");
    sprayEmitter->setVisible(false);
    steamEmitter = emitter("steam.plist", 7, "steamEmitter");
}

// Every hand starts hidden, at z 19 above the tray and the tools, until showHint runs one of them.
void SpaView::buildHintHands() {
    for (int k = 1; k <= kHintHands; ++k) {
        Sprite* hand =
            addSprite("handhint.png", {15000, 1200000}, sx, sy, 19, numbered("hintHands", k));
        Vec2 start = nth(kHintStarts, k);
        hand->setPosition(at(start.x, start.y));
        hand->setVisible(false);
        hintHands[size_t(k)] = hand;
    }
}

// The hint goes away on any tap that gets here, even one that turns no page.
void SpaView::NextAction(const furniture::PageTurn& turn) {
    hideHint();
    // A tap on the lit arrow of the last step stays there.
    if (!turn.moved) return;
    const int s = turn.page;
    // A step done before can be left again at once.
    if (stepDone[size_t(s)]) pages.setNextLit(true);
    // Arriving at the last step is what counts here, whether or not that step has been done: the
    // drawer's next button comes in and the spa is marked finished.
    if (s == kSteps - 1) {
        drawer.bringInNext();
        core::markSpaFinished();
    }
}

void SpaView::PrevAction(const furniture::PageTurn& turn) {
    hideHint();
    if (!turn.moved) return;
    if (stepDone[size_t(turn.page)]) pages.setNextLit(true);
}

// Done steps get no hint either. The step is kept in hintIndex, from which showHint takes its row.
void SpaView::hintRequest(int step) {
    // A request made for a step the child has since left is dropped.
    if (step != stepIndex() || stepDone[size_t(step)]) return;
    hintIndex = step;
    showHint();
}

// Picks the first target that still needs work, judged by sprite opacity, and loops one hand
// towards it. If nothing is left, no hand is started.
void SpaView::showHint() {
    const ToolStep& row = kToolSteps[size_t(hintIndex)];
    std::optional<Hint> hint;
    switch (row.hintAim) {
        case HintAim::Face:
            hint = Hint{row.hintHand, kHintFace};
            break;
        case HintAim::Pimple:
            // The opacity to look for comes from the step's row, so steps that work on the pimples
            // at different stages can share this case. The loop ends at the first match.
            for (int i = 1; i <= kPimples && !hint; ++i)
                if (pimples[size_t(i)]->opacity() == row.hintPimpleOpacity)
                    hint = Hint{row.hintHand, nth(kPimpleHintAt, i)};
            break;
        case HintAim::EyeMark:
            // Only a mark at full opacity counts as untouched. Each eye has a hand of its own:
            // with hintHand 3, eye 1 would use hand 3 and eye 2 hand 4.
            for (int i = 1; i <= kEyes && !hint; ++i)
                if (eyeMasks[size_t(i)]->opacity() == 255)
                    hint = Hint{row.hintHand + i - 1, nth(kEyeHintAt, i)};
            break;
        case HintAim::StrayHair: {
            auto anyLeft = [this](std::initializer_list<int> hairs) {
                for (int h : hairs)
                    if (strayHairs[size_t(h)]->opacity() == 255) return true;
                return false;
            };
            // The hairs form two groups with one target each. The second is pointed at only when
            // no hair of the first is still at 255.
            if (anyLeft({1, 2, 3, 8})) {
                hint = Hint{row.hintHand, nth(kHairHintAt, 1)};
            } else if (anyLeft({4, 5, 6, 7})) {
                hint = Hint{row.hintHand, nth(kHairHintAt, 2)};
            }
            break;
        }
        case HintAim::CheekMark:
            // The test is the reverse of the eye marks: cheek marks start at opacity 0, so 0 means
            // the patch is still to be applied.
            for (int i = 1; i <= kCheeks && !hint; ++i)
                if (cheekMarks[size_t(i)]->opacity() == 0)
                    hint = Hint{row.hintHand + i - 1, nth(kCheekHintAt, i)};
            break;
    }
    if (!hint) return;
    Sprite* hand = hintHands[size_t(hint->hand)];
    Vec2 start = nth(kHintStarts, hint->hand);
    // An earlier loop on this hand must end first, or two movements would pull at it; the reset to
    // the start makes the first glide as long as the later ones.
    hand->stopAllActions();
    hand->setPosition(at(start.x, start.y));
    // The hand glides for one second, then jumps back while hidden, so the return is not seen.
    hand->runAction(forever(sequence(show(), moveTo(1.0, at(hint->target.x, hint->target.y)),
                                     hide(), delay(0.5), place(at(start.x, start.y)))));
}

// Resets all the hands, so callers need not know which one is moving. The null check covers calls
// made before buildHintHands, which runs after the tray has started.
void SpaView::hideHint() {
    for (int k = 1; k <= kHintHands; ++k) {
        Sprite* hand = hintHands[size_t(k)];
        if (!hand) continue;
        Vec2 start = nth(kHintStarts, k);
        hand->stopAllActions();
        hand->setPosition(at(start.x, start.y));
        hand->setVisible(false);
    }
}

// The step is marked done even when Nothing is brought. From then on hintRequest ignores it, and
// coming back to its page lights the next arrow.
void SpaView::completeStep(int step, Completion brings) {
    stepDone[size_t(step)] = true;
    if (brings != Completion::Nothing) pages.setNextLit(true);
    if (brings == Completion::ArrowAndReward) completionReward(Reward::WithVoice);
}

// A new sparkle takes over the handle while an earlier one plays out and removes itself. Quiet
// leaves out the voice but not the effect sound.
void SpaView::completionReward(Reward reward) {
    auto sparkle = ParticleEmitter::fromFile("Dressup.plist");
    sparkle->setScale(sx, sy);
    sparkle->setPosition(at(kRewardAt.x, kRewardAt.y));
    sparkle->setName("rewardEmitter");
    sparkle->setAutoRemoveOnFinish(true);
    rewardEmitter = addChild(std::move(sparkle), 11);
    core::playEffect("UseDress.mp3");
    if (reward == Reward::WithVoice) vocalSound();
}

}  // namespace spa
