#pragma once
// Row kernels of the software compositor. Pixels are premultiplied RGBA8 in
// memory order R, G, B, A; every span is `count` pixels long.

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

namespace engine::spans {

// How a source row lands on the target: first multiplied by the tint and
// opacity, then blended by the mode. With `alphaOnly`, the destination keeps
// its straight colour and only its alpha follows the blend.
struct Compositing {
    BlendMode mode = BlendMode::Normal;
    bool alphaOnly = false;
    uint8_t opacity = 255;
    Color3B tint{};
    // Every source pixel is opaque: a Normal blend at full opacity then
    // copies, without looking at the source's alpha block by block.
    bool sourceOpaque = false;
};

// Where each pixel of a row scaled across samples its line: the texel
// `offset[k]` bytes in and the next one, mixed by weight[4k] 256ths of the
// second (the weight repeated in each of the pixel's four channels). A
// weight of 0 reads the second texel and ignores it. Both tables run three
// pixels past the row, and those read the line too but land nowhere.
struct Columns {
    const uint32_t* offset;
    const uint16_t* weight;
};

void composite(uint8_t* dst, const uint8_t* src, int count, const Compositing& how);

// composite() of the row top·(256 − weight) + bottom·weight (weight in 0..256),
// mixed on the fly so that the source row is never written out.
void compositeMix(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, int weight, int count,
                  const Compositing& how);

// The same two with the blend chosen once for a draw's many rows, so that
// each row goes straight to its loop.
class RowBlender {
  public:
    explicit RowBlender(const Compositing& how);
    void composite(uint8_t* dst, const uint8_t* src, int count) const {
        plain_(dst, src, count, factor_);
    }
    void compositeMix(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, int weight,
                      int count) const {
        mix_(dst, top, bottom, weight, count, factor_);
    }
    // composite() of the row gathered from `line` by `columns`.
    void compositeGather(uint8_t* dst, const uint8_t* line, Columns columns, int count) const {
        gather_(dst, line, columns, count, factor_);
    }

  private:
    template <class Op>
    void choose(bool modulate);
    template <class Op, bool kModulate>
    void chooseKernels();

    void (*plain_)(uint8_t*, const uint8_t*, int, const uint16_t*) = nullptr;
    void (*mix_)(uint8_t*, const uint8_t*, const uint8_t*, int, int, const uint16_t*) = nullptr;
    void (*gather_)(uint8_t*, const uint8_t*, Columns, int, const uint16_t*) = nullptr;
    uint16_t factor_[4];  // tint × opacity for colour, opacity for alpha
};

// The kernels run eight pixels a step where the CPU has AVX2, else four (as
// also when SHELLBRIGHT_SPANS=sse2 is set at start-up); both give the same
// bytes. Chooses for the blenders made from now on, and returns whether the
// eight-pixel kernels are in use, false where the CPU or the build has none.
bool useWideKernels(bool wanted);

// Blends `src` into `dst` by `mode`, unmodulated.
inline void composite(uint8_t* dst, const uint8_t* src, int count, BlendMode mode, bool alphaOnly) {
    composite(dst, src, count, Compositing{mode, alphaOnly});
}

// out = in × (tint × opacity for colour, opacity for alpha); `out` may be `in`.
void modulate(uint8_t* out, const uint8_t* in, int count, uint8_t opacity, Color3B tint);

// out = top·(256 − weight) + bottom·weight, over 8-bit channels; weight in 0..256.
void lerpRows(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int count, int weight);

void fill(uint8_t* out, int count, uint32_t pixel);

// A Normal blend of one premultiplied colour over every pixel, as composite()
// of a row of it gives: a dimming shade, without reading a source row or
// testing its alpha block by block.
void overUniform(uint8_t* dst, int count, uint32_t pixel);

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
