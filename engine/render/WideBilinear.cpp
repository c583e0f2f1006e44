#include "engine/render/WideBilinear.h"

#if SHELLBRIGHT_SPANS_WIDE

#include <immintrin.h>

// Compiled for AVX2 by the functions' own attribute, as WideSpans.cpp, and
// with no lambdas: they would not take the attribute. The arithmetic is the
// four-pixel run's step for step; each 128-bit half does what that run does
// with two pixels, so the bytes are the same.
#define WIDE SHELLBRIGHT_AVX2

namespace engine::bilinear::wide {

namespace {

WIDE inline __m256i lanes(int64_t p, const int32_t* steps) {
    return _mm256_add_epi32(_mm256_set1_epi32(int(uint32_t(p))),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(steps)));
}

// x + (y − x)·w/256 rounded down, with the difference doubled and the weight
// times 128 so that both fit 16 bits, as the four-pixel run.
WIDE inline __m256i lerp(__m256i x, __m256i y, __m256i w128) {
    __m256i d = _mm256_sub_epi16(y, x);
    return _mm256_add_epi16(x, _mm256_mulhi_epi16(_mm256_add_epi16(d, d), w128));
}

// [left, right] texel pairs of pixels a, b in the low half and c, d in the
// high half, each half as [left_a left_b right_a right_b].
WIDE inline __m128i pairs(const uint8_t* a, const uint8_t* b) {
    return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
}
WIDE inline __m256i pairs(const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(a, b)), pairs(c, d), 1);
}

// Pixels a, b (low half) and c, d (high half), widened to 16-bit lanes.
WIDE inline __m256i fourSamples(const uint8_t* const* at, size_t stride, __m256i wx, __m256i wy) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i top = pairs(at[0], at[1], at[2], at[3]);
    __m256i bottom = pairs(at[0] + stride, at[1] + stride, at[2] + stride, at[3] + stride);
    __m256i across = lerp(_mm256_unpacklo_epi8(top, zero), _mm256_unpackhi_epi8(top, zero), wx);
    __m256i below =
        lerp(_mm256_unpacklo_epi8(bottom, zero), _mm256_unpackhi_epi8(bottom, zero), wx);
    return lerp(across, below, wy);
}

}  // namespace

WIDE void interiorBlocks(uint8_t* out, const uint8_t* base, size_t stride, int64_t u, int64_t v,
                         const int32_t* uSteps, const int32_t* vSteps, int count) {
    __m256i us = lanes(u, uSteps), vs = lanes(v, vSteps);
    const __m256i ustep = _mm256_set1_epi32(int(uint32_t(uSteps[1]) * 8u));
    const __m256i vstep = _mm256_set1_epi32(int(uint32_t(vSteps[1]) * 8u));
    const __m256i wholeParts = _mm256_set1_epi32(int(0xffff0000u));
    const __m256i placeFactors = _mm256_set1_epi32(int((uint32_t(stride / 4) << 16) | 1u));
    const __m256i fraction = _mm256_set1_epi32(0x7f80);
    for (int k = 0; k + 8 <= count; k += 8) {
        alignas(32) uint32_t place[8];
        __m256i whole =
            _mm256_or_si256(_mm256_srli_epi32(us, 16), _mm256_and_si256(vs, wholeParts));
        _mm256_store_si256(reinterpret_cast<__m256i*>(place),
                           _mm256_madd_epi16(whole, placeFactors));
        // Per half: fx and fy of its four pixels (0..3 low, 4..7 high), each
        // then spread over its pixel's four channels.
        __m256i f = _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(us, 1), fraction),
                                       _mm256_and_si256(_mm256_srli_epi32(vs, 1), fraction));
        __m256i fx = _mm256_unpacklo_epi16(f, f), fy = _mm256_unpackhi_epi16(f, f);
        us = _mm256_add_epi32(us, ustep);
        vs = _mm256_add_epi32(vs, vstep);
        const uint8_t* at[8];
        for (int i = 0; i < 8; ++i) at[i] = base + size_t(place[i]) * 4;
        // Packing works half by half: pixels 0, 1, 4, 5 first, then 2, 3, 6,
        // 7, comes out as 0 to 7 in order.
        const uint8_t* const first[4] = {at[0], at[1], at[4], at[5]};
        const uint8_t* const second[4] = {at[2], at[3], at[6], at[7]};
        __m256i lo = fourSamples(first, stride, _mm256_unpacklo_epi32(fx, fx),
                                 _mm256_unpacklo_epi32(fy, fy));
        __m256i hi = fourSamples(second, stride, _mm256_unpackhi_epi32(fx, fx),
                                 _mm256_unpackhi_epi32(fy, fy));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k * 4), _mm256_packus_epi16(lo, hi));
    }
}

}  // namespace engine::bilinear::wide

#endif
