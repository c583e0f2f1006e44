#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/AlphaPremultiply.h"
#include "engine/render/PixelMath.h"

namespace engine {
namespace {

// Every colour value under every alpha, in each channel, at each of the four
// places a pixel can take in a vector and with every length of tail: the
// vector premultiply gives the scalar one's bytes. Alpha runs fastest, so
// that blocks mix opaque pixels with translucent and clear ones.
TEST(Premultiply, EveryValueUnderEveryAlphaMatchesTheScalarReference) {
    for (size_t lead = 0; lead < 4; ++lead) {
        std::vector<uint8_t> pixels(lead * 4, 255);
        for (unsigned v = 0; v < 256; ++v) {
            for (unsigned a = 0; a < 256; ++a) {
                const uint8_t rgba[4] = {uint8_t(v), uint8_t(255 - v), uint8_t(v * 7), uint8_t(a)};
                pixels.insert(pixels.end(), rgba, rgba + 4);
            }
        }
        std::vector<uint8_t> expected = pixels;
        premultiplyInPlace(expected.data(), expected.size() / 4);
        premultiplyPixels(pixels.data(), pixels.size() / 4);
        ASSERT_EQ(pixels, expected) << "starting " << lead << " pixels in";
    }
}

// Fewer pixels than a vector takes, and none: nothing past them is touched.
TEST(Premultiply, ShortRowsStopAtTheirLastPixel) {
    for (size_t count = 0; count < 4; ++count) {
        std::vector<uint8_t> pixels(16, 200);
        premultiplyPixels(pixels.data(), count);
        for (size_t i = 0; i < 16; ++i) {
            const bool colour = i < count * 4 && i % 4 != 3;
            EXPECT_EQ(pixels[i], colour ? mulDiv255(200, 200) : 200)
                << count << " pixels, byte " << i;
        }
    }
}

}  // namespace
}  // namespace engine
