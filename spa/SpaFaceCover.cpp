// The face cover as the spa draws it: the face below the cover's z, less
// what the tools have taken away for good.

#include <vector>

#include "spa/SpaView.h"

namespace spa {

using namespace engine;

const furniture::PaintCoverConfig kSpaFaceCover{
    .brushParked = kBrushParked,
    // A 128-unit band of foam: a child's short strokes clear the face in a
    // few, and a long sweep still needs two.
    .brushScale = 4,
    .stampOffset = kScrubStampOffset,
};

void SpaView::clearTexture() {
    washCycles = {};
    for (int i = 1; i <= kWashRounds; ++i) {
        masks[size_t(i)]->setOpacity(255);
        masks[size_t(i)]->setVisible(false);
    }
    for (int i = 1; i <= kWaterDrops; ++i) waterDrops[size_t(i)]->setVisible(false);

    std::vector<Node*> layers{background, character};
    for (int i = 1; i <= kPimples; ++i)
        if (pimpleCleared[size_t(i)] == 0) layers.push_back(pimples[size_t(i)]);
    for (int i = 1; i <= kEyes; ++i)
        if (eyeMarkRemoved[size_t(i)] == 0) layers.push_back(eyeMasks[size_t(i)]);
    if (!dirtCleaned) layers.push_back(dirtMask);
    faceCover.refresh(layers);
}

}  // namespace spa
