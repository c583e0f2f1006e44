#pragma once
// Eight-bit channel arithmetic shared by the codecs and the compositor.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

// A pixel's four bytes as one word, read from wherever the pixel lies.
inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// a·b / 255, rounded to nearest, exact for every pair of bytes.
constexpr uint32_t mulDiv255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline void premultiplyInPlace(uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, rgba += 4) {
        uint32_t a = rgba[3];
        if (a == 255) continue;
        rgba[0] = uint8_t(mulDiv255(rgba[0], a));
        rgba[1] = uint8_t(mulDiv255(rgba[1], a));
        rgba[2] = uint8_t(mulDiv255(rgba[2], a));
    }
}

inline void unpremultiplyInPlace(uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, rgba += 4) {
        uint32_t a = rgba[3];
        if (a == 255) continue;
        if (a == 0) {
            rgba[0] = rgba[1] = rgba[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            uint32_t v = (uint32_t(rgba[c]) * 255 + a / 2) / a;
            rgba[c] = uint8_t(v > 255 ? 255 : v);
        }
    }
}

}  // namespace engine
