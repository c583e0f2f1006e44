#include "engine/render/BilinearRows.h"

#include <algorithm>
#include <cstring>

#include "engine/render/PixelVectors.h"

namespace engine::bilinear {

namespace {

using namespace pixelvec;

// Two pixels mixed channel by channel, `f` of 256 parts of q.
inline uint32_t lerpPixel(uint32_t p, uint32_t q, uint32_t f) {
    uint32_t rb = ((p & 0x00ff00ffu) * (256 - f) + (q & 0x00ff00ffu) * f) >> 8;
    uint32_t ag = ((p >> 8) & 0x00ff00ffu) * (256 - f) + ((q >> 8) & 0x00ff00ffu) * f;
    return (rb & 0x00ff00ffu) | (ag & 0xff00ff00u);
}

inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

struct Texels {
    const uint8_t* base;  // the window's top-left texel
    size_t stride;
    int w, h;

    explicit Texels(const Window& src)
        : base(src.tex.image().pixel(src.rect.x, src.rect.y)),
          stride(size_t(src.tex.image().width) * 4),
          w(src.rect.w),
          h(src.rect.h) {}

    // Whether all four texels of the sample lie in the window unclamped.
    bool holdsUnclamped(int64_t u, int64_t v) const {
        return u >= 0 && v >= 0 && (u >> 16) + 1 < w && (v >> 16) + 1 < h;
    }

    // Near the window's edges: clamped to the edge texels, one channel pair at a time.
    void clampedSample(uint8_t* out, int64_t u, int64_t v) const {
        int xi = int(u >> 16), yi = int(v >> 16);
        uint32_t fx = uint32_t(u >> 8) & 0xff, fy = uint32_t(v >> 8) & 0xff;
        int x0 = std::clamp(xi, 0, w - 1), x1 = std::clamp(xi + 1, 0, w - 1);
        int y0 = std::clamp(yi, 0, h - 1), y1 = std::clamp(yi + 1, 0, h - 1);
        const uint8_t* top = base + size_t(y0) * stride;
        const uint8_t* bot = base + size_t(y1) * stride;
        uint32_t a = lerpPixel(loadPixel(top + x0 * 4), loadPixel(top + x1 * 4), fx);
        uint32_t b = lerpPixel(loadPixel(bot + x0 * 4), loadPixel(bot + x1 * 4), fx);
        uint32_t p = lerpPixel(a, b, fy);
        std::memcpy(out, &p, 4);
    }

    // Inside: the 2 × 2 texels in two vector loads, mixed across then down,
    // with the same rounding as clampedSample.
    void interiorSample(uint8_t* out, int64_t u, int64_t v) const {
        const uint8_t* p = base + size_t(v >> 16) * stride + size_t(u >> 16) * 4;
        auto fx = uint16_t((u >> 8) & 0xff), fy = uint16_t((v >> 8) & 0xff);
        Pair top = loadPair(p), bottom = loadPair(p + stride);
        Pair across = mix(firsts(top, bottom), seconds(top, bottom), splat(256 - fx), splat(fx));
        storeFirstPixel(out, mix(across, seconds(across, across), splat(256 - fy), splat(fy)));
    }
};

#if SHELLBRIGHT_SPANS_SSE2
// Four interior pixels at a time, the same arithmetic as interiorSample: the
// 2 × 2 texels of each gathered into four registers (top-left, top-right,
// bottom-left, bottom-right texels of all four pixels), the weights taken
// from the low bits of the walk in vector lanes. Returns the pixels done.
int interiorRun(uint8_t* out, const Texels& t, int64_t u, int64_t v, int64_t du, int64_t dv,
                int count) {
    const __m128i zero = _mm_setzero_si128(), whole = _mm_set1_epi16(256);
    // Fractions need only the low 16 bits of each position, which wrap alike
    // in 32-bit lanes.
    __m128i us = _mm_setr_epi32(int(uint32_t(u)), int(uint32_t(u + du)), int(uint32_t(u + 2 * du)),
                                int(uint32_t(u + 3 * du)));
    __m128i vs = _mm_setr_epi32(int(uint32_t(v)), int(uint32_t(v + dv)), int(uint32_t(v + 2 * dv)),
                                int(uint32_t(v + 3 * dv)));
    const __m128i ustep = _mm_set1_epi32(int(uint32_t(4 * du)));
    const __m128i vstep = _mm_set1_epi32(int(uint32_t(4 * dv)));
    auto weights = [&](__m128i pos, __m128i& lo, __m128i& hi) {
        __m128i f = _mm_and_si128(_mm_srli_epi32(pos, 8), _mm_set1_epi32(0xff));
        f = _mm_or_si128(f, _mm_slli_epi32(f, 16));  // each fraction in both halves of its lane
        lo = _mm_unpacklo_epi32(f, f);               // pixels 0 and 1, every channel
        hi = _mm_unpackhi_epi32(f, f);               // pixels 2 and 3
    };
    auto mix = [&](__m128i x, __m128i y, __m128i f) {
        __m128i a = _mm_mullo_epi16(x, _mm_sub_epi16(whole, f)), b = _mm_mullo_epi16(y, f);
        return _mm_srli_epi16(_mm_add_epi16(a, b), 8);
    };
    auto asFloats = [](__m128i x) { return _mm_castsi128_ps(x); };
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        __m128i top[4], bottom[4];
        for (int i = 0; i < 4; ++i, u += du, v += dv) {
            const uint8_t* p = t.base + size_t(v >> 16) * t.stride + size_t(u >> 16) * 4;
            top[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            bottom[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + t.stride));
        }
        // [left0 right0 left1 right1] and [left2 right2 left3 right3] regrouped by side.
        auto split = [&](const __m128i* two, __m128i& left, __m128i& right) {
            __m128 a = asFloats(_mm_unpacklo_epi64(two[0], two[1]));
            __m128 b = asFloats(_mm_unpacklo_epi64(two[2], two[3]));
            left = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
            right = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        };
        __m128i tl, tr, bl, br;
        split(top, tl, tr);
        split(bottom, bl, br);
        __m128i fxLo, fxHi, fyLo, fyHi;
        weights(us, fxLo, fxHi);
        weights(vs, fyLo, fyHi);
        us = _mm_add_epi32(us, ustep);
        vs = _mm_add_epi32(vs, vstep);
        auto half = [&](auto widen, __m128i fx, __m128i fy) {
            __m128i a = mix(widen(tl), widen(tr), fx), b = mix(widen(bl), widen(br), fx);
            return mix(a, b, fy);
        };
        auto low = [&](__m128i x) { return _mm_unpacklo_epi8(x, zero); };
        auto high = [&](__m128i x) { return _mm_unpackhi_epi8(x, zero); };
        __m128i result = _mm_packus_epi16(half(low, fxLo, fyLo), half(high, fxHi, fyHi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), result);
    }
    return k;
}
#else
int interiorRun(uint8_t*, const Texels&, int64_t, int64_t, int64_t, int64_t, int) {
    return 0;
}
#endif

}  // namespace

void InkFootprint::build(const Window& src) {
    w_ = src.rect.w;
    h_ = src.rect.h;
    columns_.resize(size_t(h_ + 1) * 2);
    for (int yi = -1; yi < h_; ++yi) {
        Texture::RowSpan a = src.tex.rowSpan(src.rect.y + std::clamp(yi, 0, h_ - 1));
        Texture::RowSpan b = src.tex.rowSpan(src.rect.y + std::clamp(yi + 1, 0, h_ - 1));
        if (a.begin >= a.end) a = b;
        if (b.begin >= b.end) b = a;
        int first = std::max(std::min(a.begin, b.begin), src.rect.x) - src.rect.x;
        int end = std::min(std::max(a.end, b.end), src.rect.x + w_) - src.rect.x;
        // A sample starting one column left of the ink still reads it.
        bool any = a.begin < a.end && first < end;
        columns_[size_t(yi + 1) * 2] = any ? first - 1 : 1;
        columns_[size_t(yi + 1) * 2 + 1] = any ? end : 0;
    }
}

void InkFootprint::trimClearEnds(const Walk& walk, int& k0, int& k1) const {
    while (k0 < k1 && !touches(walk.u + walk.du * k0, walk.v + walk.dv * k0)) ++k0;
    while (k1 > k0 && !touches(walk.u + walk.du * (k1 - 1), walk.v + walk.dv * (k1 - 1))) --k1;
}

void sampleRow(uint8_t* out, const Window& src, const Walk& walk, int count) {
    Texels t(src);
    // The pixels whose samples need no clamping form one run [a, b), as the
    // walk is straight and the window convex; after trimming it is most often
    // the whole row, so looking in from the ends finds it at once.
    auto unclamped = [&](int k) {
        return t.holdsUnclamped(walk.u + walk.du * k, walk.v + walk.dv * k);
    };
    int a = 0, b = count;
    while (a < b && !unclamped(a)) ++a;
    while (b > a && !unclamped(b - 1)) --b;

    int64_t u = walk.u, v = walk.v;
    int k = 0;
    for (; k < a; ++k, u += walk.du, v += walk.dv) t.clampedSample(out + k * 4, u, v);
    if (int done = interiorRun(out + k * 4, t, u, v, walk.du, walk.dv, b - k); done > 0) {
        k += done;
        u += walk.du * done;
        v += walk.dv * done;
    }
    for (; k < b; ++k, u += walk.du, v += walk.dv) t.interiorSample(out + k * 4, u, v);
    for (; k < count; ++k, u += walk.du, v += walk.dv) t.clampedSample(out + k * 4, u, v);
}

}  // namespace engine::bilinear
