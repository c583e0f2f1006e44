// The washing steps: scrub (0, 8), shower (1, 10), towel (2, 11), steam (3).
// A step's cycle picks the mask it works on and its passive partner tool.

#include <cmath>

#include "spa/SpaTools.h"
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

Sprite* SpaTools::maskOfRound(int cycle) const {
    return v_.masks[size_t(cycle + 1)];
}

void SpaTools::scrubMove(int step, Vec2 p) {
    const int cycle = kToolSteps[size_t(step)].cycle;
    maskOfRound(cycle)->setVisible(true);
    v_.shutEyes();
    v_.faceCover.setBrushScale(kSpaFaceCover.brushScale);
    v_.collider->setPosition(p);
    // The collider follows the stamps and ends on the last.
    const std::vector<Vec2> stamps = v_.faceCover.stroke(lastTouch_, p);
    if (!stamps.empty()) v_.collider->setPosition(stamps.back());

    if (overlaps(v_.faceCover.brush(), v_.masks[1])) {
        scrubSound_.start("Scrubber.mp3");
    } else {
        scrubSound_.stop();
    }

    // A marker counts where the child sees foam: under the brush's disc at
    // any stamp of the move, not only near where the move ends.
    int& count = scrubCounts_[size_t(cycle)];
    const float reach =
        kBrushClears * v_.faceCover.brush()->boundingBox().size.width + kMarkerPatch * v_.s();
    for (int i = 1; i <= kCoverageMarkers; ++i) {
        Sprite* marker = v_.coverageMarkers[size_t(i)];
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
        v_.completeStep(step, Completion::ArrowOnly);
        returnOnCompletion(step);
        v_.reopenEyes();
        scrubSound_.stop();
        count = 0;
        // The second scrub sparkles without a voice.
        v_.completionReward(cycle == 0 ? Reward::WithVoice : Reward::Quiet);
    }
}

void SpaTools::rearmCoverage(int cycle) {
    for (int i = 1; i <= kCoverageMarkers; ++i) v_.coverageMarkers[size_t(i)]->setOpacity(255);
    scrubCounts_[size_t(cycle)] = 0;
}

void SpaTools::showerMove(int step, Vec2 p) {
    const int cycle = kToolSteps[size_t(step)].cycle;
    Sprite* mask = maskOfRound(cycle);
    showerEmitter_->setPosition(
        p + Vec2{kShowerEmitterOffset.x * v_.sx, kShowerEmitterOffset.y * v_.sy});
    v_.shutEyes();

    // The water is heard where it lands, which is where the child aims it:
    // well above the finger.
    const bool sprayOnMask = overlaps(v_.collider, mask);
    if (sprayOnMask) showerSound_.start("Shower.mp3");

    if (sprayOnMask) {
        v_.trayTools[size_t(kScrubPartner[size_t(cycle)])]->setOpacity(255);
        if (mask->opacity() < 2) {
            mask->setOpacity(0);
            mask->setVisible(false);
            mask->setOpacity(255);
            v_.completeStep(step, Completion::ArrowOnly);
            v_.restartBlinkShut();
            returnOnCompletion(step);
            showerEmitter_->setPosition(kEmitterParked);
            showerSound_.stop();
            v_.completionReward(Reward::WithVoice);
            for (int i = 1; i <= kCoverageMarkers; ++i)
                v_.coverageMarkers[size_t(i)]->setOpacity(255);
        } else {
            mask->setOpacity(uint8_t(mask->opacity() - 1));
        }
    }

    WashCycle& wash = washCycles_[size_t(cycle)];
    for (int i = 1; i <= kWaterDrops; ++i) {
        Sprite* drop = v_.waterDrops[size_t(i)];
        if (!drop->visible() && overlaps(v_.collider, drop)) {
            drop->setVisible(true);
            ++wash.dropsVisible;
            wash.dropsMade = true;
        }
    }
}

void SpaTools::towelMove(int step, Vec2) {
    const int cycle = kToolSteps[size_t(step)].cycle;
    Sprite* mask = maskOfRound(cycle);
    if (overlaps(v_.collider, mask)) {
        v_.trayTools[size_t(kScrubPartner[size_t(cycle)])]->setOpacity(255);
        if (mask->opacity() < 2) {
            mask->setOpacity(0);
            mask->setVisible(false);
            mask->setOpacity(255);
        } else {
            mask->setOpacity(uint8_t(mask->opacity() - 1));
        }
    }

    WashCycle& wash = washCycles_[size_t(cycle)];
    Rect cloth = v_.collider->boundingBox();
    cloth.origin -= Vec2{kTowelCloth * v_.sx, kTowelCloth * v_.sy};
    cloth.size.width += 2 * kTowelCloth * v_.sx;
    cloth.size.height += 2 * kTowelCloth * v_.sy;
    for (int i = 1; i <= kWaterDrops; ++i) {
        Sprite* drop = v_.waterDrops[size_t(i)];
        if (drop->visible() && cloth.intersects(drop->boundingBox())) {
            drop->setVisible(false);
            --wash.dropsRemaining;
            --wash.dropsVisible;
        }
    }

    if (overlaps(v_.collider, v_.masks[1])) {
        towelSound_.start("towel_rub.mp3");
    } else {
        towelSound_.stop();
    }

    if (wash.dropsRemaining <= 0 && (wash.dropsMade || overlaps(v_.collider, mask))) {
        v_.completeStep(step, Completion::ArrowOnly);
        wash.dropsVisible = 0;
        wash.dropsMade = false;
        mask->setVisible(false);
        mask->setOpacity(255);
        returnOnCompletion(step);
        towelSound_.stop();
        v_.completionReward(Reward::WithVoice);
    }
}

void SpaTools::steamMove(int step, Vec2 p) {
    steamEmitter_->setPosition(p +
                               Vec2{kSteamEmitterOffset.x * v_.sx, kSteamEmitterOffset.y * v_.sy});
    const bool overDirt = overlaps(v_.collider, v_.dirtMask);
    if (overDirt) steamSound_.start("Steam.mp3");

    if (overDirt && v_.dirtMask->opacity() != 0) {
        if (v_.dirtMask->opacity() < 11) {
            steamSound_.stop();
            v_.completeStep(step, Completion::ArrowOnly);
            v_.dirtMask->setOpacity(0);
            dirtCleaned_ = true;
            v_.clearTexture();
            returnOnCompletion(step);
            v_.completionReward(Reward::WithVoice);
            steamEmitter_->setPosition(kSteamParked);
        } else {
            v_.dirtMask->setOpacity(uint8_t(v_.dirtMask->opacity() - 2));
        }
    }

    // Steam softens whatever pimple it passes, popped or not.
    for (int i = 1; i <= kPimples; ++i)
        if (overlaps(v_.collider, v_.pimples[size_t(i)]))
            v_.pimples[size_t(i)]->setImage("pimple_2.png");
}

void SpaTools::washDrop(int step) {
    v_.reopenEyes();
    switch (kToolSteps[size_t(step)].kind) {
        case StepKind::Scrub:
            scrubSound_.stop();
            break;
        case StepKind::Shower:
            showerSound_.stop();
            showerEmitter_->setPosition(kEmitterParked);
            break;
        case StepKind::Towel:
            towelSound_.stop();
            break;
        case StepKind::Steam:
            steamEmitter_->setPosition(kSteamParked);
            steamSound_.stop();
            break;
        default:
            break;
    }
}

}  // namespace spa
