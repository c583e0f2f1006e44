// The washing steps: scrub (0, 8), shower (1, 10), towel (2, 11), steam (3).
// A step's cycle picks the mask it works on and its passive partner tool.

#include <cmath>

#include "spa/SpaView.h"

namespace spa {

using namespace engine;

namespace {

// The passive scrub tool of each round, made ready again by the wash so that
// going back to the scrub redraws the cover.
constexpr auto kScrubPartner = std::to_array({1, 10});
static_assert(kScrubPartner.size() == kWashRounds);

// How far from a stamp's centre the soft brush visibly clears the cover, as a
// share of its width: a stroke lays a stamp every unit, so even its faint rim
// clears the cover after a few of them.
constexpr float kBrushClears = 0.47f;
// Each marker stands for the patch of face around it, half the spacing of
// the markers either way (design units): foam anywhere on the patch counts,
// so no marker is left as a spot that looks done and is not.
constexpr float kMarkerPatch = 9;
// How far past the collider the folded towel's cloth reaches on each side
// (design units): a drop it passes over is wiped, not only one under the
// collider's 50-unit square.
constexpr float kTowelCloth = 14;

}  // namespace

void SpaView::scrubMove(int step, Vec2 p) {
    const int cycle = kToolSteps[size_t(step)].cycle;
    maskOfRound(cycle)->setVisible(true);
    shutEyes();
    faceCover.setBrushScale(kSpaFaceCover.brushScale);
    collider->setPosition(p);
    // The collider follows the stamps and ends on the last.
    const std::vector<Vec2> stamps = faceCover.stroke(lastTouch_, p);
    if (!stamps.empty()) collider->setPosition(stamps.back());

    if (overlaps(faceCover.brush(), masks[1])) {
        scrubSound.start("Scrubber.mp3");
    } else {
        scrubSound.stop();
    }

    // A marker counts where the child sees foam: under the brush's disc at
    // any stamp of the move, not only near where the move ends.
    int& count = scrubCounts[size_t(cycle)];
    const float reach =
        kBrushClears * faceCover.brush()->boundingBox().size.width + kMarkerPatch * s();
    for (int i = 1; i <= kCoverageMarkers; ++i) {
        Sprite* marker = coverageMarkers[size_t(i)];
        if (marker->opacity() != 255) continue;
        const Vec2 m = marker->position();
        for (Vec2 stamp : stamps) {
            if (std::abs(m.x - stamp.x) > reach || std::abs(m.y - stamp.y) > reach) continue;
            marker->setOpacity(0);
            ++count;
            break;
        }
    }
    if (count >= kScrubFinishes) {
        completeStep(step, Completion::ArrowOnly);
        returnOnCompletion(step);
        reopenEyes();
        scrubSound.stop();
        count = 0;
        // The second scrub sparkles without a voice.
        completionReward(cycle == 0 ? Reward::WithVoice : Reward::Quiet);
    }
}

void SpaView::rearmCoverage(int cycle) {
    for (int i = 1; i <= kCoverageMarkers; ++i) coverageMarkers[size_t(i)]->setOpacity(255);
    scrubCounts[size_t(cycle)] = 0;
}

void SpaView::showerMove(int step, Vec2 p) {
    const int cycle = kToolSteps[size_t(step)].cycle;
    Sprite* mask = maskOfRound(cycle);
    showerEmitter->setPosition(p + Vec2{kShowerEmitterOffset.x * sx, kShowerEmitterOffset.y * sy});
    shutEyes();

    // The water is heard where it lands, which is where the child aims it:
    // well above the finger.
    const bool sprayOnMask = overlaps(collider, mask);
    if (sprayOnMask) showerSound.start("Shower.mp3");

    if (sprayOnMask) {
        trayTools[size_t(kScrubPartner[size_t(cycle)])]->setOpacity(255);
        if (mask->opacity() < 2) {
            mask->setOpacity(0);
            mask->setVisible(false);
            mask->setOpacity(255);
            completeStep(step, Completion::ArrowOnly);
            restartBlinkShut();
            returnOnCompletion(step);
            showerEmitter->setPosition(kEmitterParked);
            showerSound.stop();
            completionReward(Reward::WithVoice);
            for (int i = 1; i <= kCoverageMarkers; ++i) coverageMarkers[size_t(i)]->setOpacity(255);
        } else {
            mask->setOpacity(uint8_t(mask->opacity() - 1));
        }
    }

    WashCycle& wash = washCycles[size_t(cycle)];
    for (int i = 1; i <= kWaterDrops; ++i) {
        Sprite* drop = waterDrops[size_t(i)];
        if (!drop->visible() && overlaps(collider, drop)) {
            drop->setVisible(true);
            ++wash.dropsVisible;
            wash.dropsMade = true;
        }
    }
}

void SpaView::towelMove(int step, Vec2) {
    const int cycle = kToolSteps[size_t(step)].cycle;
    Sprite* mask = maskOfRound(cycle);
    if (overlaps(collider, mask)) {
        trayTools[size_t(kScrubPartner[size_t(cycle)])]->setOpacity(255);
        if (mask->opacity() < 2) {
            mask->setOpacity(0);
            mask->setVisible(false);
            mask->setOpacity(255);
        } else {
            mask->setOpacity(uint8_t(mask->opacity() - 1));
        }
    }

    WashCycle& wash = washCycles[size_t(cycle)];
    Rect cloth = collider->boundingBox();
    cloth.origin -= Vec2{kTowelCloth * sx, kTowelCloth * sy};
    cloth.size.width += 2 * kTowelCloth * sx;
    cloth.size.height += 2 * kTowelCloth * sy;
    for (int i = 1; i <= kWaterDrops; ++i) {
        Sprite* drop = waterDrops[size_t(i)];
        if (drop->visible() && cloth.intersects(drop->boundingBox())) {
            drop->setVisible(false);
            --wash.dropsRemaining;
            --wash.dropsVisible;
        }
    }

    if (overlaps(collider, masks[1])) {
        towelSound.start("towel_rub.mp3");
    } else {
        towelSound.stop();
    }

    if (wash.dropsRemaining <= 0 && (wash.dropsMade || overlaps(collider, mask))) {
        completeStep(step, Completion::ArrowOnly);
        wash.dropsVisible = 0;
        wash.dropsMade = false;
        mask->setVisible(false);
        mask->setOpacity(255);
        returnOnCompletion(step);
        towelSound.stop();
        completionReward(Reward::WithVoice);
    }
}

void SpaView::steamMove(int step, Vec2 p) {
    steamEmitter->setPosition(p + Vec2{kSteamEmitterOffset.x * sx, kSteamEmitterOffset.y * sy});
    const bool overDirt = overlaps(collider, dirtMask);
    if (overDirt) steamSound.start("Steam.mp3");

    if (overDirt && dirtMask->opacity() != 0) {
        if (dirtMask->opacity() < 11) {
            steamSound.stop();
            completeStep(step, Completion::ArrowOnly);
            dirtMask->setOpacity(0);
            dirtCleaned = true;
            clearTexture();
            returnOnCompletion(step);
            completionReward(Reward::WithVoice);
            steamEmitter->setPosition(kSteamParked);
        } else {
            dirtMask->setOpacity(uint8_t(dirtMask->opacity() - 2));
        }
    }

    // Steam softens whatever pimple it passes, popped or not.
    for (int i = 1; i <= kPimples; ++i)
        if (overlaps(collider, pimples[size_t(i)])) pimples[size_t(i)]->setImage("pimple_2.png");
}

void SpaView::washDrop(int step) {
    reopenEyes();
    switch (kToolSteps[size_t(step)].kind) {
        case StepKind::Scrub:
            scrubSound.stop();
            break;
        case StepKind::Shower:
            showerSound.stop();
            showerEmitter->setPosition(kEmitterParked);
            break;
        case StepKind::Towel:
            towelSound.stop();
            break;
        case StepKind::Steam:
            steamEmitter->setPosition(kSteamParked);
            steamSound.stop();
            break;
        default:
            break;
    }
}

}  // namespace spa
