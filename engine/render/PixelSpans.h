#pragma once
// Row kernels of the software compositor. Pixels are premultiplied RGBA8 in
// memory order R, G, B, A; every span is `count` pixels long.

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

namespace engine::spans {

// Blends `src` into `dst` by `mode`. With `alphaOnly`, the destination keeps
// its straight colour and only its alpha follows the blend.
void composite(uint8_t* dst, const uint8_t* src, int count, BlendMode mode, bool alphaOnly);

// out = in × (tint × opacity for colour, opacity for alpha); `out` may be `in`.
void modulate(uint8_t* out, const uint8_t* in, int count, uint8_t opacity, Color3B tint);

// out = top·(256 − weight) + bottom·weight, over 8-bit channels; weight in 0..256.
void lerpRows(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int count, int weight);

void fill(uint8_t* out, int count, uint32_t pixel);

// One pixel as a little-endian word: R in the low byte, A in the high byte.
inline uint32_t packPremultiplied(Color4B straight) {
    auto mul = [](uint32_t c, uint32_t a) {
        uint32_t t = c * a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return mul(straight.r, straight.a) | mul(straight.g, straight.a) << 8 |
           mul(straight.b, straight.a) << 16 | uint32_t(straight.a) << 24;
}

}  // namespace engine::spans
