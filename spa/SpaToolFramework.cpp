// What every spa tool shares: its sprites, taking it from the tray, carrying
// it under the finger with the collider at the tool's working point, dropping
// it back and flying it home once its step is done.

#include <string>

#include "core/GameState.h"
#include "engine/action/Actions.h"
#include "engine/services/Services.h"
#include "spa/SpaTools.h"
#include "spa/SpaView.h"

namespace spa {

using namespace engine;

using core::numbered;

namespace {

// Checks that row k holds kind k, for example that row 3 is Steam, since rulesOf uses the kind as
// an index. Being constexpr, it lets a misplaced row stop the build.
template <typename Rules>
constexpr bool rowPerKindInOrder(const Rules& rules) {
    for (size_t k = 0; k < rules.size(); ++k)
        if (rules[k].kind != StepKind(k)) return false;
    return true;
}

}  // namespace

void LoopingSound::start(const char* file) {
    // Move rules can call this on every move: while the loop is playing, further calls do nothing,
    // so sounds do not pile up.
    if (playing || MUSIC != 1) return;
    if (auto* sound = services().sound) handle = sound->playEffect(file, true, 1.0f, 0.0f, 1.0f);
    playing = true;
}

void LoopingSound::stop() {
    // MUSIC is not tested here, so a loop that began while music was on can still be stopped after
    // it is turned off.
    if (!playing) return;
    if (auto* sound = services().sound) sound->stopEffect(handle);
    playing = false;
    handle = 0;
}

SpaTools::SpaTools(SpaView& view) : v_(view) {}

void SpaTools::buildIcons() {
    // The pads and the patches come in pairs, one for each eye and cheek.
    static_assert(kEyes == kCheeks);
    // Tray tools 8 and 12 must exist before this runs. The icons become their children, so they
    // move with the tray and their positions are in the tool's own space.
    for (int i = 1; i <= kEyes; ++i) {
        Sprite* pad = v_.trayTools[8]->addChild(
            std::make_unique<Sprite>("panel_eyedark_" + std::to_string(i) + ".png"), 6);
        pad->setPosition(nth(kEyePadIconAt, i));
        pad->setName(numbered("eyePadIcons", i));
        eyePadIcons_[size_t(i)] = pad;
        Sprite* cheek = v_.trayTools[12]->addChild(
            std::make_unique<Sprite>("panel_kaku_" + std::to_string(i) + ".png"), 6);
        cheek->setPosition(nth(kCheekIconAt, i));
        cheek->setName(numbered("cheekIcons", i));
        cheekIcons_[size_t(i)] = cheek;
    }
}

void SpaTools::buildUseTools() {
    auto emitter = [this](const char* file, int z, const char* name) {
        auto* e = v_.addChild(ParticleEmitter::fromFile(file), z);
        e->setScale(v_.sx, v_.sy);
        // The emitters wait far off the screen and are brought in by position, unlike the spray
        // below, which is switched by visibility.
        e->setPosition(v_.at(kEmitterWaiting.x, kEmitterWaiting.y));
        e->setName(name);
        return e;
    };
    showerEmitter_ = emitter("shower.plist", 6, "showerEmitter");
    powderEmitter_ = emitter("powder_particle.plist", 6, "powderEmitter");
    for (int i = 1; i <= kUseTools; ++i) {
        Sprite* u = v_.addSprite("spa_useTool_" + std::to_string(i) + ".png", kUseToolWaiting,
                                 v_.sx, v_.sy, 7, numbered("useTools", i));
        // Setting a tool's position to the finger puts this point under it: with {0.8, 0.2}, the
        // spot 80% across and 20% up the image.
        u->setAnchor(nth(kUseToolAnchors, i));
        v_.useTools[size_t(i)] = u;
    }
    // Needs use tool 10 from the loop above, as the spray hangs on that tool.
    sprayEmitter_ = v_.useTools[10]->addChild(ParticleEmitter::fromFile("spaspary.plist"), 7);
    sprayEmitter_->setPosition(kSprayOnTool);
    sprayEmitter_->setName("sprayEmitter");
    sprayEmitter_->setVisible(false);
    steamEmitter_ = emitter("steam.plist", 7, "steamEmitter");
}

const std::array<SpaTools::StepRules, kStepKinds> SpaTools::kRules = [] {
    // A constexpr local, so that the assertion below can read it at compile time. A null drop rule
    // means that the common part of drop is enough.
    constexpr auto rules = std::to_array<StepRules>({
        {StepKind::Scrub, &SpaTools::scrubMove, &SpaTools::washDrop},
        {StepKind::Shower, &SpaTools::showerMove, &SpaTools::washDrop},
        {StepKind::Towel, &SpaTools::towelMove, &SpaTools::washDrop},
        {StepKind::Steam, &SpaTools::steamMove, &SpaTools::washDrop},
        {StepKind::Pop, &SpaTools::popMove, nullptr},
        {StepKind::Cream, &SpaTools::creamMove, nullptr},
        {StepKind::EyePads, &SpaTools::eyePadMove, &SpaTools::eyePadDrop},
        {StepKind::Tweezers, &SpaTools::tweezersMove, nullptr},
        {StepKind::Cheeks, &SpaTools::cheekMove, &SpaTools::cheekDrop},
        {StepKind::Powder, &SpaTools::powderMove, &SpaTools::powderDrop},
        {StepKind::Spray, &SpaTools::sprayMove, &SpaTools::sprayDrop},
    });
    static_assert(rules.size() == kStepKinds && rowPerKindInOrder(rules),
                  "one row of rules for each kind of step, in the kinds' order");
    return rules;
}();

const SpaTools::StepRules& SpaTools::rulesOf(int step) {
    // Steps of one kind share a row: steps 0 and 8 are both Scrub and use row 0. The step is not
    // range checked and must be from 0 to 13.
    return kRules[size_t(kToolSteps[size_t(step)].kind)];
}

bool SpaTools::overlaps(const Node* a, const Node* b) {
    // Compares bounding boxes, not pixels, so the empty corners of an image count too. A null node
    // overlaps nothing.
    return a && b && a->boundingBox().intersects(b->boundingBox());
}

Sprite* SpaTools::inHand(int step) const {
    const ToolStep& row = kToolSteps[size_t(step)];
    // Only the eye pad and cheek steps have useTool 0. For the pads, selectedPad_ must be set
    // before this is called, as pickUpByIcon does.
    if (row.useTool) return v_.useTools[size_t(row.useTool)];
    if (row.grip == Grip::EyePadIcons) return v_.eyePads[size_t(selectedPad_)];
    return v_.heldCheekMark;
}

void SpaTools::fingerDown(Vec2 p) {
    lastTouch_ = p;
}

// Offers the touch to every step, not just a current one; the hit tests and the opacities decide
// what is taken. The powder also has a passive partner, but its grip keeps it out of the first
// block.
void SpaTools::pickUp(Vec2 p) {
    for (int step = 0; step < kSteps; ++step) {
        const ToolStep& row = kToolSteps[size_t(step)];
        // The passive partner of a scrub prepares the face: the cover is drawn.
        if (row.passiveTool && row.grip == Grip::Tool) {
            Sprite* passive = v_.trayTools[size_t(row.passiveTool)];
            if ((core::Screen::hit(passive, p) ||
                 core::Screen::hit(v_.trayTools[size_t(row.trayTool)], p)) &&
                passive->opacity() == 255) {
                v_.toolTouchSound();
                // 254 marks the face as prepared, so the cover is not redrawn at the next touch. A
                // touch on the scrub tool itself prepares the face and then goes on to pick the
                // tool up below.
                passive->setOpacity(254);
                v_.clearTexture();
                // The cover is whole again, so the scrub starts over: what an
                // earlier scrub passed must be passed again on this cover.
                rearmCoverage(row.cycle);
            }
        }
        if (row.grip == Grip::EyePadIcons || row.grip == Grip::CheekIcons) {
            pickUpByIcon(step, p);
        } else {
            pickUpFromTray(step, p);
        }
    }
}

bool SpaTools::pickUpFromTray(int step, Vec2 p) {
    const ToolStep& row = kToolSteps[size_t(step)];
    Sprite* tool = v_.trayTools[size_t(row.trayTool)];
    if (!core::Screen::hit(tool, p)) return false;
    if (row.grip == Grip::Powder) {
        Sprite* partner = v_.trayTools[size_t(row.passiveTool)];
        // For the powder, readiness is read from the partner's opacity, and that of tool 16 is not
        // tested.
        if (partner->opacity() != 255) return false;
        partner->setOpacity(254);
    } else if (tool->opacity() != 255) {
        return false;
    }
    v_.hideHint();
    v_.toolTouchSound();
    // Opacity 0 hides the tray copy while the tool is out and also marks it as taken, since other
    // grips need 255.
    tool->setOpacity(0);
    held_[size_t(step)] = true;
    inHand(step)->setPosition(p);
    // The towel has as many drops to wipe as the shower made; with none left
    // (no drops made, or a cover redraw took them) one wipe over the face dries it.
    if (row.kind == StepKind::Towel) {
        WashCycle& cycle = washCycles_[size_t(row.cycle)];
        cycle.dropsRemaining = cycle.dropsMade ? cycle.dropsVisible : 0;
    }
    return true;
}

bool SpaTools::pickUpByIcon(int step, Vec2 p) {
    const ToolStep& row = kToolSteps[size_t(step)];
    Sprite* tool = v_.trayTools[size_t(row.trayTool)];
    const bool pads = row.grip == Grip::EyePadIcons;
    auto& icons = pads ? eyePadIcons_ : cheekIcons_;
    // The icons are children of the tray tool, so the touch is converted to that tool's space
    // before the hit test.
    Vec2 local = tool->toNodeSpace(v_.toWorldSpace(p));
    for (int i = 1; i <= 2; ++i) {
        Sprite* icon = icons[size_t(i)];
        // The tray tool at 254 means the other icon is in use, and an icon below 255 is itself
        // still out. Either one refuses the touch.
        if (!core::Screen::hit(icon, local) || tool->opacity() != 255 || icon->opacity() != 255)
            continue;
        if (pads) {
            v_.hideHint();
            v_.toolTouchSound();
        } else {
            v_.TapSound();
            v_.hideHint();
        }
        // The other icon waits until this one is done.
        tool->setOpacity(254);
        (pads ? selectedPad_ : selectedCheekIcon_) = i;
        icon->setOpacity(0);
        held_[size_t(step)] = true;
        inHand(step)->setPosition(p);
        return true;
    }
    return false;
}

void SpaTools::follow(int step, Vec2 p) {
    const ToolStep& row = kToolSteps[size_t(step)];
    inHand(step)->setPosition(p);
    // The collider must be moved before the step's rule runs, as the rules test it for overlaps.
    // The offset is in design units: for the shower, {-20, 230} at a scale of 0.5 becomes {-10,
    // 115}.
    v_.collider->setPosition(p + Vec2{row.colliderOffset.x * v_.sx, row.colliderOffset.y * v_.sy});
    (this->*rulesOf(step).move)(step, p);
}

void SpaTools::sendHome(Sprite* thing, int trayTool) {
    Vec2 spot = nth(kToolSpots, trayTool);
    // After the flight the thing jumps far off the screen, while the tray's own sprite takes its
    // place through a separate delayed action.
    thing->runAction(sequence(moveTo(0.8, v_.at(spot.x, spot.y)), place(kToolParked)));
}

void SpaTools::restoreLater(Sprite* sprite, double seconds) {
    // The delay runs on the sprite itself, so stopping that sprite's actions before it ends would
    // leave the sprite unready.
    sprite->runAction(sequence(delay(seconds), callBack([sprite] { sprite->setOpacity(255); })));
}

void SpaTools::drop(int step) {
    const ToolStep& row = kToolSteps[size_t(step)];
    held_[size_t(step)] = false;
    Sprite* tool = v_.trayTools[size_t(row.trayTool)];
    // The wait equals the flight time in sendHome, so the tray tool cannot be taken again while
    // its copy is still in the air.
    tool->runAction(sequence(delay(0.8), callBack([this, step, tool] {
                                 v_.hintRequest(step);
                                 tool->setOpacity(255);
                             })));
    sendHome(inHand(step), row.trayTool);
    // Pop, cream and tweezers have no drop rule and skip this.
    if (auto extra = rulesOf(step).drop) (this->*extra)(step);
}

void SpaTools::returnOnCompletion(int step) {
    const ToolStep& row = kToolSteps[size_t(step)];
    // Clearing the flag keeps touchEnded from dropping the same tool a second time. Unlike drop,
    // this asks for no hint and skips the kind's drop rule.
    held_[size_t(step)] = false;
    restoreLater(v_.trayTools[size_t(row.trayTool)], 0.8);
    sendHome(inHand(step), row.trayTool);
}

void SpaTools::touchMoved(Vec2 p) {
    for (int step = 0; step < kSteps; ++step)
        if (held_[size_t(step)]) follow(step, p);
    // Updated after the rules have run, so during a move lastTouch_ still holds the previous
    // point.
    lastTouch_ = p;
}

// A step whose rule cleared its flag during a move is skipped here, because that rule has already
// dealt with the tool.
void SpaTools::touchEnded() {
    for (int step = 0; step < kSteps; ++step)
        if (held_[size_t(step)]) drop(step);
}

}  // namespace spa
