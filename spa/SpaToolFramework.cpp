// What every spa tool shares: taking it from the tray, carrying it under the
// finger with the collider at the tool's working point, dropping it back and
// flying it home once its step is done.

#include "engine/action/Actions.h"
#include "spa/SpaView.h"

namespace spa {

using namespace engine;

namespace {

template <typename Rules>
constexpr bool rowPerKindInOrder(const Rules& rules) {
    for (size_t k = 0; k < rules.size(); ++k)
        if (rules[k].kind != StepKind(k)) return false;
    return true;
}

}  // namespace

const std::array<SpaView::StepRules, kStepKinds> SpaView::kRules = [] {
    constexpr auto rules = std::to_array<StepRules>({
        {StepKind::Scrub, &SpaView::scrubMove, &SpaView::washDrop},
        {StepKind::Shower, &SpaView::showerMove, &SpaView::washDrop},
        {StepKind::Towel, &SpaView::towelMove, &SpaView::washDrop},
        {StepKind::Steam, &SpaView::steamMove, &SpaView::washDrop},
        {StepKind::Pop, &SpaView::popMove, nullptr},
        {StepKind::Cream, &SpaView::creamMove, nullptr},
        {StepKind::EyePads, &SpaView::eyePadMove, &SpaView::eyePadDrop},
        {StepKind::Tweezers, &SpaView::tweezersMove, nullptr},
        {StepKind::Cheeks, &SpaView::cheekMove, &SpaView::cheekDrop},
        {StepKind::Powder, &SpaView::powderMove, &SpaView::powderDrop},
        {StepKind::Spray, &SpaView::sprayMove, &SpaView::sprayDrop},
    });
    static_assert(rules.size() == kStepKinds && rowPerKindInOrder(rules),
                  "one row of rules for each kind of step, in the kinds' order");
    return rules;
}();

const SpaView::StepRules& SpaView::rulesOf(int step) {
    return kRules[size_t(kToolSteps[size_t(step)].kind)];
}

bool SpaView::overlaps(const Node* a, const Node* b) const {
    return a && b && a->boundingBox().intersects(b->boundingBox());
}

Sprite* SpaView::inHand(int step) const {
    const ToolStep& row = kToolSteps[size_t(step)];
    if (row.useTool) return useTools[size_t(row.useTool)];
    if (row.grip == Grip::EyePadIcons) return eyePads[size_t(selectedPad)];
    return heldCheekMark;
}

void SpaView::pickUpTools(Vec2 p) {
    for (int step = 0; step < kSteps; ++step) {
        const ToolStep& row = kToolSteps[size_t(step)];
        // The passive partner of a scrub prepares the face: the cover is drawn.
        if (row.passiveTool && row.grip == Grip::Tool) {
            Sprite* passive = trayTools[size_t(row.passiveTool)];
            if ((hit(passive, p) || hit(trayTools[size_t(row.trayTool)], p)) &&
                passive->opacity() == 255) {
                toolTouchSound();
                passive->setOpacity(254);
                clearTexture();
                // The cover is whole again, so the scrub starts over: what an
                // earlier scrub passed must be passed again on this cover.
                rearmCoverage(row.cycle);
            }
        }
        if (row.grip == Grip::EyePadIcons || row.grip == Grip::CheekIcons) {
            pickUpByIcon(step, p);
        } else {
            pickUp(step, p);
        }
    }
}

bool SpaView::pickUp(int step, Vec2 p) {
    const ToolStep& row = kToolSteps[size_t(step)];
    Sprite* tool = trayTools[size_t(row.trayTool)];
    if (!hit(tool, p)) return false;
    if (row.grip == Grip::Powder) {
        Sprite* partner = trayTools[size_t(row.passiveTool)];
        if (partner->opacity() != 255) return false;
        partner->setOpacity(254);
    } else if (tool->opacity() != 255) {
        return false;
    }
    hideHint();
    toolTouchSound();
    tool->setOpacity(0);
    held[size_t(step)] = true;
    inHand(step)->setPosition(p);
    // The towel has as many drops to wipe as the shower made; with none left
    // (no drops made, or a cover redraw took them) one wipe over the face dries it.
    if (row.kind == StepKind::Towel) {
        WashCycle& cycle = washCycles[size_t(row.cycle)];
        cycle.dropsRemaining = cycle.dropsMade ? cycle.dropsVisible : 0;
    }
    return true;
}

bool SpaView::pickUpByIcon(int step, Vec2 p) {
    const ToolStep& row = kToolSteps[size_t(step)];
    Sprite* tool = trayTools[size_t(row.trayTool)];
    const bool pads = row.grip == Grip::EyePadIcons;
    auto& icons = pads ? eyePadIcons : cheekIcons;
    Vec2 local = tool->toNodeSpace(toWorldSpace(p));
    for (int i = 1; i <= 2; ++i) {
        Sprite* icon = icons[size_t(i)];
        if (!hit(icon, local) || tool->opacity() != 255 || icon->opacity() != 255) continue;
        if (pads) {
            hideHint();
            toolTouchSound();
        } else {
            TapSound();
            hideHint();
        }
        // The other icon waits until this one is done.
        tool->setOpacity(254);
        (pads ? selectedPad : selectedCheekIcon) = i;
        icon->setOpacity(0);
        held[size_t(step)] = true;
        inHand(step)->setPosition(p);
        return true;
    }
    return false;
}

void SpaView::follow(int step, Vec2 p) {
    const ToolStep& row = kToolSteps[size_t(step)];
    inHand(step)->setPosition(p);
    collider->setPosition(p + Vec2{row.colliderOffset.x * sx, row.colliderOffset.y * sy});
    (this->*rulesOf(step).move)(step, p);
}

void SpaView::sendHome(Sprite* thing, int trayTool) {
    Vec2 spot = nth(kToolSpots, trayTool);
    thing->runAction(sequence(moveTo(0.8, at(spot.x, spot.y)), place(kToolParked)));
}

void SpaView::restoreLater(Sprite* sprite, double seconds) {
    sprite->runAction(sequence(delay(seconds), callBack([sprite] { sprite->setOpacity(255); })));
}

void SpaView::drop(int step) {
    const ToolStep& row = kToolSteps[size_t(step)];
    held[size_t(step)] = false;
    Sprite* tool = trayTools[size_t(row.trayTool)];
    tool->runAction(sequence(delay(0.8), callBack([this, step, tool] {
                                 hintRequest(step);
                                 tool->setOpacity(255);
                             })));
    sendHome(inHand(step), row.trayTool);
    if (auto extra = rulesOf(step).drop) (this->*extra)(step);
}

void SpaView::returnOnCompletion(int step) {
    const ToolStep& row = kToolSteps[size_t(step)];
    held[size_t(step)] = false;
    restoreLater(trayTools[size_t(row.trayTool)], 0.8);
    sendHome(inHand(step), row.trayTool);
}

}  // namespace spa
