#include "engine/render/AlphaPremultiply.h"

#include "engine/render/PixelMath.h"
#include "engine/render/PixelVectors.h"

namespace engine {

void premultiplyPixels(uint8_t* rgba, size_t pixels) {
    using namespace pixelvec;
    size_t done = 0;
    for (; pixels - done >= 4; done += 4, rgba += 16) {
        Quad q = loadQuad(rgba);
        // Most of a picture is opaque or clear inside: opaque stays as it is.
        if (allOpaque(q)) continue;
        Pair lo = low(q), hi = high(q);
        storeQuad(rgba, join(scale(lo, premultipliers(lo)), scale(hi, premultipliers(hi))));
    }
    premultiplyInPlace(rgba, pixels - done);
}

}  // namespace engine
