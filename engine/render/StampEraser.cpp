#include "engine/render/StampEraser.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/render/PixelVectors.h"

namespace engine {
namespace {

// x · y / 255, rounded, for bytes.
inline uint8_t mul255(unsigned x, unsigned y) {
    unsigned t = x * y + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

// Rows of the brush table and of the keep buffer carry this many bytes either
// side of their pixels, so that a stamp's row is taken in whole blocks of 16
// that reach past its span: the brush's padding is 255, which keeps all.
constexpr int kPad = 16;

inline int roundUp16(int n) {
    return (n + 15) & ~15;
}

// k[i] = k[i] · stay[i] / 255 over n bytes, n a multiple of 16.
void keepLess(uint8_t* k, const uint8_t* stay, int n) {
    using namespace pixelvec;
    for (int i = 0; i < n; i += 16) {
        Quad kq = loadQuad(k + i), sq = loadQuad(stay + i);
        storeQuad(k + i, join(scale(low(kq), low(sq)), scale(high(kq), high(sq))));
    }
}

// What each brush texel of one row leaves standing, 255 − α · opacity.
void stayRow(uint8_t* out, const uint8_t* rgba, int n, uint8_t opacity) {
    int x = 0;
#if SHELLBRIGHT_SPANS_SSE2
    const __m128i zero = _mm_setzero_si128(), factor = _mm_set1_epi16(short(opacity));
    auto alphas = [&](int i) {
        return _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + i * 4)), 24);
    };
    auto scaled = [&](__m128i x16) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x16, factor), _mm_set1_epi16(128));
        return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
    };
    for (; x + 16 <= n; x += 16) {
        __m128i a = _mm_packus_epi16(_mm_packs_epi32(alphas(x), alphas(x + 4)),
                                     _mm_packs_epi32(alphas(x + 8), alphas(x + 12)));
        __m128i taken = _mm_packus_epi16(scaled(_mm_unpacklo_epi8(a, zero)),
                                         scaled(_mm_unpackhi_epi8(a, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_xor_si128(taken, _mm_set1_epi8(-1)));
    }
#endif
    for (; x < n; ++x) out[x] = uint8_t(255 - mul255(rgba[x * 4 + 3], opacity));
}

// One pixel's channels scaled by its keep byte.
inline void keepPixel(uint8_t* px, unsigned keep) {
    if (keep == 255) return;
    for (int c = 0; c < 4; ++c) px[c] = mul255(px[c], keep);
}

// Scales n pixels' channels by their keep bytes, leaving blocks that keep all
// untouched. Past the span it was asked for, a row's keep bytes are 255, so
// the caller rounds n up to whole blocks where the picture has the pixels.
void applyKeep(uint8_t* px, const uint8_t* k, int n) {
    int i = 0;
#if SHELLBRIGHT_SPANS_SSE2
    const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi8(-1);
    auto scale = [&](__m128i x16, __m128i f16) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x16, f16), _mm_set1_epi16(128));
        return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
    };
    // Four pixels, their keeps (16-bit, each twice) in the low half of `twice`.
    auto four = [&](uint8_t* p, __m128i twice) {
        __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i lo = scale(_mm_unpacklo_epi8(q, zero), _mm_unpacklo_epi32(twice, twice));
        __m128i hi = scale(_mm_unpackhi_epi8(q, zero), _mm_unpackhi_epi32(twice, twice));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    };
    for (; i + 16 <= n; i += 16) {
        __m128i kv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i));
        int keepsAll = _mm_movemask_epi8(_mm_cmpeq_epi8(kv, all));
        if (keepsAll == 0xffff) continue;
        __m128i lo = _mm_unpacklo_epi8(kv, zero), hi = _mm_unpackhi_epi8(kv, zero);
        uint8_t* p = px + i * 4;
        if ((keepsAll & 0x000f) != 0x000f) four(p, _mm_unpacklo_epi16(lo, lo));
        if ((keepsAll & 0x00f0) != 0x00f0) four(p + 16, _mm_unpackhi_epi16(lo, lo));
        if ((keepsAll & 0x0f00) != 0x0f00) four(p + 32, _mm_unpacklo_epi16(hi, hi));
        if ((keepsAll & 0xf000) != 0xf000) four(p + 48, _mm_unpackhi_epi16(hi, hi));
    }
    for (; i + 4 <= n; i += 4) {
        uint32_t keeps;
        std::memcpy(&keeps, k + i, 4);
        if (keeps == 0xffffffffu) continue;
        __m128i h = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(keeps)), zero);
        four(px + i * 4, _mm_unpacklo_epi16(h, h));
    }
#endif
    for (; i < n; ++i) keepPixel(px + i * 4, k[i]);
}

}  // namespace

void StampEraser::erase(Image& target, const Image& brush, std::span<const PixelPoint> corners,
                        uint8_t opacity) {
    if (target.empty() || brush.empty() || corners.empty() || opacity == 0) return;
    const int bw = brush.width, bh = brush.height;

    // The part of the target any stamp reaches.
    int x0 = target.width, y0 = target.height, x1 = 0, y1 = 0;
    for (auto c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x + bw);
        y1 = std::max(y1, c.y + bh);
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, target.width);
    y1 = std::min(y1, target.height);
    if (x1 <= x0 || y1 <= y0) return;
    const int w = x1 - x0, h = y1 - y0;

    // What each brush texel leaves standing, and per row the span it touches.
    const size_t brushStride = size_t(roundUp16(bw) + 2 * kPad);
    brushStay_.assign(brushStride * size_t(bh), 255);
    rowSpans_.resize(size_t(bh));
    for (int y = 0; y < bh; ++y) {
        uint8_t* stay = brushStay_.data() + size_t(y) * brushStride + kPad;
        stayRow(stay, brush.pixel(0, y), bw, opacity);
        int first = 0, end = bw;
        while (first < end && stay[first] == 255) ++first;
        while (end > first && stay[end - 1] == 255) --end;
        rowSpans_[size_t(y)] = {first, end};
    }

    // How much of each pixel stays, and per row the span stamps touched.
    const size_t keepStride = size_t(roundUp16(w) + 2 * kPad);
    keep_.assign(keepStride * size_t(h), 255);
    touched_.assign(size_t(h), {INT_MAX, INT_MIN});
    for (auto c : corners) {
        for (int y = std::max(c.y, y0); y < std::min(c.y + bh, y1); ++y) {
            auto [first, end] = rowSpans_[size_t(y - c.y)];
            int sx0 = std::max(c.x + first, x0), sx1 = std::min(c.x + end, x1);
            if (sx1 <= sx0) continue;
            // Whole blocks ending at the span's end, reaching left into texels
            // that keep all or, at the target's left edge, into the padding.
            int n = roundUp16(sx1 - sx0), from = sx1 - n;
            keepLess(keep_.data() + size_t(y - y0) * keepStride + size_t(kPad + from - x0),
                     brushStay_.data() + size_t(y - c.y) * brushStride + size_t(kPad + from - c.x),
                     n);
            Span& row = touched_[size_t(y - y0)];
            row.begin = std::min(row.begin, sx0 - x0);
            row.end = std::max(row.end, sx1 - x0);
        }
    }

    for (int y = 0; y < h; ++y) {
        auto [begin, end] = touched_[size_t(y)];
        if (begin >= end) continue;
        // Rounded up to whole blocks of 16 as far as the picture's row goes;
        // the keep bytes there, and in the padding past the box, are 255.
        int n = std::min(roundUp16(end - begin), target.width - (x0 + begin));
        applyKeep(target.pixel(x0 + begin, y0 + y),
                  keep_.data() + size_t(y) * keepStride + size_t(kPad + begin), n);
    }
}

}  // namespace engine
