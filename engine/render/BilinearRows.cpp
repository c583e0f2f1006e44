#include "engine/render/BilinearRows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/render/PixelMath.h"
#include "engine/render/PixelVectors.h"
#include "engine/render/WideBilinear.h"

namespace engine::bilinear {

namespace {

using namespace pixelvec;

// Two pixels mixed channel by channel, `f` of 256 parts of q.
inline uint32_t lerpPixel(uint32_t p, uint32_t q, uint32_t f) {
    uint32_t rb = ((p & 0x00ff00ffu) * (256 - f) + (q & 0x00ff00ffu) * f) >> 8;
    uint32_t ag = ((p >> 8) & 0x00ff00ffu) * (256 - f) + ((q >> 8) & 0x00ff00ffu) * f;
    return (rb & 0x00ff00ffu) | (ag & 0xff00ff00u);
}

struct Texels {
    const uint8_t* base;  // the window's top-left texel
    size_t stride;
    int w, h;
    // Whether a texel's place (row · width + column) comes out of one
    // multiply-add of 16-bit halves: true of any picture a game draws.
    bool smallEnoughForLanes;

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
// walk stepped in 32-bit lanes (inside the window a position is below 2^31,
// and a step wraps alike in 32 bits), each pixel's texel place worked out in
// the lanes, its 2 × 2 texels fetched as two pairs, then mixed across and
// down, pixels two by two. Returns the pixels done.
int interiorRun(uint8_t* out, const Texels& t, int64_t u, int64_t v, const int32_t* uSteps,
                const int32_t* vSteps, int count) {
    if (!t.smallEnoughForLanes) return 0;
    auto lanes = [](int64_t p, const int32_t* steps) {
        return _mm_add_epi32(_mm_set1_epi32(int(uint32_t(p))),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(steps)));
    };
    __m128i us = lanes(u, uSteps), vs = lanes(v, vSteps);
    const __m128i ustep = _mm_set1_epi32(int(uint32_t(uSteps[1]) * 4u));
    const __m128i vstep = _mm_set1_epi32(int(uint32_t(vSteps[1]) * 4u));
    const __m128i zero = _mm_setzero_si128(), wholeParts = _mm_set1_epi32(int(0xffff0000u));
    // Column in the low half of a lane, row in the high half: one multiply-add
    // by (1, width) gives the texel's place.
    const __m128i placeFactors = _mm_set1_epi32(int((uint32_t(t.stride / 4) << 16) | 1u));
    // The fraction's top eight bits, times 128: the weight a signed high
    // multiply takes.
    const __m128i fraction = _mm_set1_epi32(0x7f80);
    // x + (y − x)·w/256 rounded down, which is (x·(256 − w) + y·w) >> 8: the
    // difference doubled and the weight times 128, so that both fit 16 bits.
    auto lerp = [](__m128i x, __m128i y, __m128i w128) {
        __m128i d = _mm_sub_epi16(y, x);
        return _mm_add_epi16(x, _mm_mulhi_epi16(_mm_add_epi16(d, d), w128));
    };
    // [left, right] texel pairs of two pixels as [left0 left1 right0 right1].
    auto pairs = [](const uint8_t* a, const uint8_t* b) {
        return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    };
    auto twoSamples = [&](const uint8_t* a, const uint8_t* b, __m128i wx, __m128i wy) {
        __m128i top = pairs(a, b), bottom = pairs(a + t.stride, b + t.stride);
        __m128i across = lerp(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), wx);
        __m128i below = lerp(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), wx);
        return lerp(across, below, wy);
    };
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        alignas(16) uint32_t place[4];
        __m128i whole = _mm_or_si128(_mm_srli_epi32(us, 16), _mm_and_si128(vs, wholeParts));
        _mm_store_si128(reinterpret_cast<__m128i*>(place), _mm_madd_epi16(whole, placeFactors));
        // Weights: fx0..3 and fy0..3, each then spread over its pixel's four channels.
        __m128i f = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(us, 1), fraction),
                                    _mm_and_si128(_mm_srli_epi32(vs, 1), fraction));
        __m128i fx = _mm_unpacklo_epi16(f, f), fy = _mm_unpackhi_epi16(f, f);
        us = _mm_add_epi32(us, ustep);
        vs = _mm_add_epi32(vs, vstep);
        auto at = [&](int i) { return t.base + size_t(place[i]) * 4; };
        __m128i first =
            twoSamples(at(0), at(1), _mm_unpacklo_epi32(fx, fx), _mm_unpacklo_epi32(fy, fy));
        __m128i second =
            twoSamples(at(2), at(3), _mm_unpackhi_epi32(fx, fx), _mm_unpackhi_epi32(fy, fy));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), _mm_packus_epi16(first, second));
    }
    return k;
}
#else
int interiorRun(uint8_t*, const Texels&, int64_t, int64_t, const int32_t*, const int32_t*, int) {
    return 0;
}
#endif

// Each row's inked texels within a window, scanned the second time a thread
// draws the window at one version of its texture (a render target redrawn
// between its draws would pay for nothing): a texture's own row spans are
// of the whole row, and an atlas row holds other pictures beside the window.
// Kept per thread, as frames are drawn in bands by several; a few windows
// each (a screen's turned parts).
const std::vector<Texture::RowSpan>* windowInk(const Window& src) {
    struct Kept {
        uint64_t version;
        PixelRect rect;
        bool scanned;
        std::vector<Texture::RowSpan> rows;
    };
    constexpr size_t kKept = 24;
    thread_local std::vector<Kept> kept;
    thread_local size_t next = 0;
    const uint64_t version = src.tex.version();
    if (version == 0 || src.rect.empty()) return nullptr;
    Kept* entry = nullptr;
    for (Kept& k : kept)
        if (k.version == version && k.rect == src.rect) entry = &k;
    if (!entry) {
        Kept made{version, src.rect, false, {}};
        if (kept.size() < kKept) {
            kept.push_back(std::move(made));
        } else {
            kept[next] = std::move(made);
            next = (next + 1) % kKept;
        }
        return nullptr;
    }
    if (!entry->scanned) {
        // Any byte set counts: a sample of texels all zero is zero.
        const Image& image = src.tex.image();
        entry->rows.resize(size_t(src.rect.h));
        for (int y = 0; y < src.rect.h; ++y) {
            const uint8_t* row = image.pixel(src.rect.x, src.rect.y + y);
            auto inked = [&](int x) { return loadPixel(row + size_t(x) * 4) != 0; };
            int begin = 0, end = src.rect.w;
            while (begin < end && !inked(begin)) ++begin;
            while (end > begin && !inked(end - 1)) --end;
            entry->rows[size_t(y)] = {src.rect.x + begin, src.rect.x + end};
        }
        entry->scanned = true;
    }
    return &entry->rows;
}

bool wideChosen() {
#if SHELLBRIGHT_SPANS_WIDE
    return spans::wide::chosen();
#else
    return false;
#endif
}

}  // namespace

void InkFootprint::build(const Window& src, int64_t du, int64_t dv) {
    const int w = src.rect.w, h = src.rect.h;
    // Rows are cut to the quad first, where a walk is within a texel or two
    // of the window (its rounding drifts by half a unit a step); the
    // clamped bands and columns reach no further for the outline.
    const double uFar0 = -2.0 * 65536, uFar1 = (w + 2.0) * 65536;
    const double vFar0 = -2.0 * 65536, vFar1 = (h + 2.0) * 65536;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double least[kSlabs] = {kNone, kNone, kNone, kNone};
    double most[kSlabs] = {-kNone, -kNone, -kNone, -kNone};
    inkless_ = true;
    w_ = w;
    h_ = h;
    // A small picture (a spark) is left as the outline cuts it: its rows are
    // short, and the look-ups would cost about what they spare.
    eights_ = w >= kLeastForEights && h >= kLeastForEights;
    if (eights_) reach_.assign(size_t(h) + 1, Reach{1 << 30, -(1 << 30)});
    // For each row a sample's 2 × 2 texels can start on (−1 to h − 1), the
    // positions whose starting column (clamped to −1 to w − 1) reaches ink:
    // the union of the two texel rows' spans, a clear one holding nothing.
    const std::vector<Texture::RowSpan>* ink = eights_ ? windowInk(src) : nullptr;
    auto spanOf = [&](int y) {
        Texture::RowSpan s = ink ? (*ink)[size_t(y)] : src.tex.rowSpan(src.rect.y + y);
        return s.begin < s.end ? s : Texture::RowSpan{1 << 29, -(1 << 29)};
    };
    Texture::RowSpan above = spanOf(0);
    for (int yi = -1; yi < h; ++yi) {
        const Texture::RowSpan below = spanOf(std::min(yi + 1, h - 1));
        int first = std::max(std::min(above.begin, below.begin), src.rect.x) - src.rect.x;
        int end = std::min(std::max(above.end, below.end), src.rect.x + w) - src.rect.x;
        above = below;
        if (first >= end) continue;
        if (eights_) reach_[size_t(yi + 1)] = {first - 1, end - 1};
        // A sample starting one column left of the ink still reads it; the
        // clamped columns −1 and w − 1 stand for all positions past them.
        double u0 = first - 1 <= -1 ? uFar0 : double(first - 1) * 65536;
        double u1 = end >= w ? uFar1 : double(end) * 65536 - 1;
        double v0 = yi <= -1 ? vFar0 : double(yi) * 65536;
        double v1 = yi >= h - 1 ? vFar1 : double(yi + 1) * 65536 - 1;
        const double lo[kSlabs] = {u0, v0, u0 + v0, u0 - v1};
        const double hi[kSlabs] = {u1, v1, u1 + v1, u1 - v0};
        for (int i = 0; i < kSlabs; ++i) {
            least[i] = std::min(least[i], lo[i]);
            most[i] = std::max(most[i], hi[i]);
        }
        inkless_ = false;
    }
    const int64_t steps[kSlabs] = {du, dv, du + dv, du - dv};
    still_ = 0;
    for (int i = 0; i < kSlabs; ++i) {
        // A walk moving down a slab enters at its top; one along it stays
        // inside or outside.
        bool down = steps[i] < 0;
        slabs_[i] = {down ? most[i] : least[i], down ? least[i] : most[i],
                     steps[i] != 0 ? 1.0 / double(steps[i]) : 0.0};
        if (steps[i] == 0) still_ |= 1 << i;
    }
}

void InkFootprint::trimClearEnds(const Walk& walk, int& k0, int& k1) const {
    if (inkless_) {
        k0 = k1;
        return;
    }
    // Past this the drift of a walk could leave the outline's reach.
    if (k1 - k0 > 65536) return;
    const double u = double(walk.u), v = double(walk.v);
    const double at[kSlabs] = {u, v, u + v, u - v};
    double first = k0, last = k1 - 1;
    for (int i = 0; i < kSlabs; ++i) {
        const Slab& s = slabs_[i];
        if (still_ >> i & 1) {
            if (at[i] < std::min(s.enter, s.leave) || at[i] > std::max(s.enter, s.leave)) last = -1;
            continue;
        }
        first = std::max(first, (s.enter - at[i]) * s.perStep);
        last = std::min(last, (s.leave - at[i]) * s.perStep);
    }
    if (!(first <= last)) {
        k0 = k1;
        return;
    }
    // Within a row a reciprocal's rounding moves these by far less than the
    // margin. Both are past −1 here, where truncating is rounding down.
    const double from = first - 1e-6, to = last + 1e-6;
    const int fromDown = int(from);
    k0 = std::max(k0, fromDown + (fromDown < from));
    k1 = std::min(k1, int(to) + 1);
    // Short rows are left as the outline cuts them: looking further costs
    // about what sampling their few clear pixels does.
    if (!eights_ || k1 - k0 < 32) return;
    while (k1 - k0 >= 8 && clearRun(walk, k0, 8)) k0 += 8;
    while (k1 - k0 >= 8 && clearRun(walk, k1 - 8, 8)) k1 -= 8;
}

bool InkFootprint::clearRun(const Walk& walk, int k, int n) const {
    // The samples' starting columns and rows lie between those of the run's
    // ends, clamped as the sampler clamps them: a box the reaches of its
    // rows must all miss.
    const int64_t u0 = walk.u + walk.du * k, u1 = u0 + walk.du * (n - 1);
    const int64_t v0 = walk.v + walk.dv * k, v1 = v0 + walk.dv * (n - 1);
    auto start = [](int64_t p, int last) { return int(std::clamp<int64_t>(p >> 16, -1, last)); };
    const int x0 = start(std::min(u0, u1), w_ - 1), x1 = start(std::max(u0, u1), w_ - 1);
    const int y0 = start(std::min(v0, v1), h_ - 1), y1 = start(std::max(v0, v1), h_ - 1);
    for (int y = y0; y <= y1; ++y) {
        const Reach& r = reach_[size_t(y + 1)];
        if (r.lo <= x1 && r.hi >= x0) return false;
    }
    return true;
}

RowSampler::RowSampler(const Window& src, int64_t du, int64_t dv)
    : base_(src.tex.image().pixel(src.rect.x, src.rect.y)),
      stride_(size_t(src.tex.image().width) * 4),
      w_(src.rect.w),
      h_(src.rect.h),
      du_(du),
      dv_(dv),
      lanes_(src.tex.image().width < 32768 && src.rect.h < 32768),
      wide_(lanes_ && wideChosen()) {
    for (int i = 0; i < 8; ++i) {
        uSteps_[i] = int32_t(uint32_t(du * i));
        vSteps_[i] = int32_t(uint32_t(dv * i));
    }
}

void RowSampler::sample(uint8_t* out, int64_t u, int64_t v, int count) const {
    const Texels t{base_, stride_, w_, h_, lanes_};
    // The pixels whose samples need no clamping form one run [a, b), as the
    // walk is straight and the window convex; after trimming it is most often
    // the whole row, so looking in from the ends finds it at once.
    auto unclamped = [&](int k) { return t.holdsUnclamped(u + du_ * k, v + dv_ * k); };
    int a = 0, b = count;
    while (a < b && !unclamped(a)) ++a;
    while (b > a && !unclamped(b - 1)) --b;

    int k = 0;
    for (; k < a; ++k, u += du_, v += dv_) t.clampedSample(out + k * 4, u, v);
#if SHELLBRIGHT_SPANS_WIDE
    // Whole eights to the AVX2 run, the rest to the four-pixel one: a
    // pixel's bytes depend on its own position alone, so they meet seamlessly.
    if (const int eights = (b - k) & ~7; wide_ && eights > 0) {
        wide::interiorBlocks(out + k * 4, base_, stride_, u, v, uSteps_, vSteps_, eights);
        k += eights;
        u += du_ * eights;
        v += dv_ * eights;
    }
#endif
    if (int done = interiorRun(out + k * 4, t, u, v, uSteps_, vSteps_, b - k); done > 0) {
        k += done;
        u += du_ * done;
        v += dv_ * done;
    }
    for (; k < b; ++k, u += du_, v += dv_) t.interiorSample(out + k * 4, u, v);
    for (; k < count; ++k, u += du_, v += dv_) t.clampedSample(out + k * 4, u, v);
}

void sampleRow(uint8_t* out, const Window& src, const Walk& walk, int count) {
    RowSampler(src, walk.du, walk.dv).sample(out, walk.u, walk.v, count);
}

}  // namespace engine::bilinear
