#include "engine/render/PixelScale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float gScale = 1;
}  // namespace

float pixelScale() {
    return gScale;
}

void setPixelScale(float scale) {
    gScale = scale >= 1 ? std::min(scale, kMostPixelScale) : 1;
}

int pictureSetFor(float scale) {
    // A hair over a whole scale (rounding in a window's size) keeps its set.
    if (!(scale > 1.01f)) return 1;
    return scale > 2.01f ? 3 : 2;
}

int pixelsFor(float points, float scale) {
    if (!(points > 0)) return 0;
    // A size that is whole at the scale up to float rounding stays whole.
    return int(std::ceil(double(points) * scale - 1e-3));
}

}  // namespace engine
