#include "engine/render/PixelSpans.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/render/PixelMath.h"
#include "engine/render/PixelVectors.h"
#include "engine/render/WideSpans.h"

namespace engine::spans {

namespace {

using namespace pixelvec;

constexpr int kBlock = 4;

// Blends of four source pixels, already in registers, into four destination
// pixels. A clear source changes nothing under any blend, and clear blocks
// are common (the margins of brushes and sparks), so each skips them first.
// kWide is the same blend's eight-pixel kernel, unused in the portable build.
struct Over {
    static constexpr bool kSkipsClear = true;
    [[maybe_unused]] static constexpr wide::Op kWide = wide::Op::Over;
    static void block(uint8_t* d, Quad s) {
        if (allClear(s)) return;
        if (allOpaque(s)) return storeQuad(d, s);
        Quad dv = loadQuad(d);
        Pair sl = low(s), sh = high(s);
        storeQuad(d, join(add(sl, scale(low(dv), inverseAlpha(sl))),
                          add(sh, scale(high(dv), inverseAlpha(sh)))));
    }
};

struct Add {
    static constexpr bool kSkipsClear = true;
    [[maybe_unused]] static constexpr wide::Op kWide = wide::Op::Add;
    static void block(uint8_t* d, Quad s) {
        if (allClear(s)) return;
        storeQuad(d, addSaturated(loadQuad(d), s));
    }
};

// Brushes are soft, so few blocks are wholly opaque: no shortcut for them,
// the blend makes them clear just the same.
struct Erase {
    static constexpr bool kSkipsClear = true;
    [[maybe_unused]] static constexpr wide::Op kWide = wide::Op::Erase;
    static void block(uint8_t* d, Quad s) {
        if (allClear(s)) return;
        Pair keepLo, keepHi;
        inverseAlphas(s, keepLo, keepHi);
        Quad dv = loadQuad(d);
        storeQuad(d, join(scale(low(dv), keepLo), scale(high(dv), keepHi)));
    }
};

struct Copy {
    static constexpr bool kSkipsClear = false;
    [[maybe_unused]] static constexpr wide::Op kWide = wide::Op::Copy;
    static void block(uint8_t* d, Quad s) { storeQuad(d, s); }
};

// Sources hand out four pixels at a time, so that mixing and modulating
// happen in registers on their way to the blend. `surelyClear` may say that
// a block is clear before the work of making it (a blend that skips clear
// blocks then skips it sooner); false only means it may not be. A row's last few pixels are
// copied into zero-padded scratch first, so that no kernel reads past a row.
struct Scratch {
    uint8_t rows[2][16];
};

// Copies the last 1..3 pixels of a row. Copies of a fixed size compile to
// plain moves, where one of variable length (or a loop the compiler turns
// into one) is a library call, which costs more than the row's blend.
inline void copyPixels(uint8_t* to, const uint8_t* from, int count) {
    switch (count) {
        case 1:
            std::memcpy(to, from, 4);
            break;
        case 2:
            std::memcpy(to, from, 8);
            break;
        default:
            std::memcpy(to, from, 12);
            break;
    }
}

struct RowSource {
    const uint8_t* p;
    bool surelyClear(int) const { return false; }
    Quad at(int i) const { return loadQuad(p + i * 4); }
    RowSource skip(int n) const { return {p + n * 4}; }
    RowSource padded(int rest, Scratch& s) const {
        copyPixels(s.rows[0], p, rest);
        return {s.rows[0]};
    }
};

struct MixSource {
    const uint8_t *top, *bottom;
    Pair wTop, wBottom;
    // Both rows clear mix to clear: two loads instead of the mixing.
    bool surelyClear(int i) const {
        return allClear(either(loadQuad(top + i * 4), loadQuad(bottom + i * 4)));
    }
    Quad at(int i) const {
        Quad t = loadQuad(top + i * 4), b = loadQuad(bottom + i * 4);
        return join(mix(low(t), low(b), wTop, wBottom), mix(high(t), high(b), wTop, wBottom));
    }
    MixSource skip(int n) const { return {top + n * 4, bottom + n * 4, wTop, wBottom}; }
    MixSource padded(int rest, Scratch& s) const {
        copyPixels(s.rows[0], top, rest);
        copyPixels(s.rows[1], bottom, rest);
        return {s.rows[0], s.rows[1], wTop, wBottom};
    }
};

// Two pixels of a gathered row at a time: each pixel's texel pair is one
// load, and the pairs' first and second texels mix by the pixels' weights.
struct GatherSource {
    const uint8_t* line;
    Columns cols;
    bool surelyClear(int) const { return false; }
    Pair two(int i) const {
        Pair a = loadPair(line + cols.offset[i]), b = loadPair(line + cols.offset[i + 1]);
        Pair w = loadLanes(cols.weight + i * 4);
        return mix(firsts(a, b), seconds(a, b), sub(splat(256), w), w);
    }
    Quad at(int i) const { return join(two(i), two(i + 2)); }
    GatherSource skip(int n) const { return {line, {cols.offset + n, cols.weight + n * 4}}; }
    // The tables run past the row, so the last block reads them as they are.
    GatherSource padded(int, Scratch&) const { return *this; }
};

template <class S>
struct Modulated {
    S inner;
    Pair factor;
    bool surelyClear(int i) const { return inner.surelyClear(i); }
    Quad at(int i) const {
        Quad q = inner.at(i);
        return join(scale(low(q), factor), scale(high(q), factor));
    }
    Modulated skip(int n) const { return {inner.skip(n), factor}; }
    Modulated padded(int rest, Scratch& s) const { return {inner.padded(rest, s), factor}; }
};

// The source comes by value, so that the compiler keeps it in registers
// rather than reading it back after every store to the target.
template <class Op, class S>
void runBlocks(uint8_t* dst, const S src, int count) {
    int i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        if constexpr (Op::kSkipsClear)
            if (src.surelyClear(i)) continue;
        Op::block(dst + i * 4, src.at(i));
    }
    if (int rest = count - i; rest > 0) {
        Scratch scratch{};
        uint8_t d[16] = {};
        copyPixels(d, dst + i * 4, rest);
        Op::block(d, src.skip(i).padded(rest, scratch).at(0));
        copyPixels(dst + i * 4, d, rest);
    }
}

// Alpha-only writes of Normal and Additive are rare (render targets masking
// their own alpha), so a plain loop does: new alpha by the blend, colour
// rescaled to keep its hue.
void alphaOnlyPixels(uint8_t* d, const uint8_t* s, int count, BlendMode mode) {
    for (int i = 0; i < count; ++i, d += 4, s += 4) {
        uint32_t sa = s[3], da = d[3];
        if (sa == 0) continue;
        uint32_t na = mode == BlendMode::Additive ? std::min<uint32_t>(255, sa + da)
                                                  : sa + mulDiv255(da, 255 - sa);
        if (na == da) continue;
        if (da == 0) {
            // A transparent pixel has no colour left to keep.
            d[0] = d[1] = d[2] = 0;
        } else {
            for (int c = 0; c < 3; ++c) {
                uint32_t v = (uint32_t(d[c]) * na + da / 2) / da;
                d[c] = uint8_t(std::min<uint32_t>(v, na));
            }
        }
        d[3] = uint8_t(na);
    }
}

template <BlendMode kMode>
struct AlphaOnly {
    static constexpr bool kSkipsClear = true;
    static void block(uint8_t* d, Quad s) {
        if (allClear(s)) return;
        uint8_t src[16];
        storeQuad(src, s);
        alphaOnlyPixels(d, src, kBlock, kMode);
    }
};

inline Pair factorOf(const uint16_t* f) {
    return channels(f[0], f[1], f[2], f[3]);
}

template <class Op, bool kModulate>
void plainRow(uint8_t* dst, const uint8_t* src, int count, const uint16_t* factor) {
    if (count <= 0) return;
    if constexpr (kModulate)
        runBlocks<Op>(dst, Modulated<RowSource>{{src}, factorOf(factor)}, count);
    else
        runBlocks<Op>(dst, RowSource{src}, count);
}

MixSource mixOf(const uint8_t* top, const uint8_t* bottom, int weight) {
    return {top, bottom, splat(uint16_t(256 - weight)), splat(uint16_t(weight))};
}

template <class Op, bool kModulate>
void mixRow(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, int weight, int count,
            const uint16_t* factor) {
    if (count <= 0) return;
    if constexpr (kModulate)
        runBlocks<Op>(dst, Modulated<MixSource>{mixOf(top, bottom, weight), factorOf(factor)},
                      count);
    else
        runBlocks<Op>(dst, mixOf(top, bottom, weight), count);
}

template <class Op, bool kModulate>
void gatherRow(uint8_t* dst, const uint8_t* line, Columns cols, int count, const uint16_t* factor) {
    if (count <= 0) return;
    if constexpr (kModulate)
        runBlocks<Op>(dst, Modulated<GatherSource>{{line, cols}, factorOf(factor)}, count);
    else
        runBlocks<Op>(dst, GatherSource{line, cols}, count);
}

#if SHELLBRIGHT_SPANS_WIDE
// Read once: the CPU cannot change, and the variable is for runs that want
// the four-pixel kernels from the start (timing one against the other).
std::atomic<bool>& wideChoice() {
    static std::atomic<bool> on = [] {
        const char* asked = std::getenv("SHELLBRIGHT_SPANS");
        return wide::supported() && !(asked && std::string_view(asked) == "sse2");
    }();
    return on;
}

bool wideKernels() {
    return wideChoice().load(std::memory_order_relaxed);
}

// Whole blocks of eight go to the AVX2 kernel, the last 0..7 pixels to the
// four-pixel one: a pixel's bytes depend on its own inputs alone, so the two
// meet without a seam.
constexpr int wholeEights(int count) {
    return count & ~7;
}

template <class Op, bool kModulate>
void widePlainRow(uint8_t* dst, const uint8_t* src, int count, const uint16_t* factor) {
    if (count <= 0) return;
    const int n = wholeEights(count);
    if (n > 0) wide::plainBlocks<Op::kWide, kModulate>(dst, src, n, factor);
    plainRow<Op, kModulate>(dst + n * 4, src + n * 4, count - n, factor);
}

template <class Op, bool kModulate>
void wideMixRow(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, int weight, int count,
                const uint16_t* factor) {
    if (count <= 0) return;
    const int n = wholeEights(count);
    if (n > 0) wide::mixBlocks<Op::kWide, kModulate>(dst, top, bottom, weight, n, factor);
    mixRow<Op, kModulate>(dst + n * 4, top + n * 4, bottom + n * 4, weight, count - n, factor);
}

template <class Op, bool kModulate>
void wideGatherRow(uint8_t* dst, const uint8_t* line, Columns cols, int count,
                   const uint16_t* factor) {
    if (count <= 0) return;
    const int n = wholeEights(count);
    if (n > 0) wide::gatherBlocks<Op::kWide, kModulate>(dst, line, cols, n, factor);
    gatherRow<Op, kModulate>(dst + n * 4, line, {cols.offset + n, cols.weight + n * 4}, count - n,
                             factor);
}
#endif

}  // namespace

#if SHELLBRIGHT_SPANS_WIDE
bool wide::chosen() {
    return wideKernels();
}
#endif

bool useWideKernels(bool wanted) {
#if SHELLBRIGHT_SPANS_WIDE
    const bool on = wanted && wide::supported();
    wideChoice().store(on, std::memory_order_relaxed);
    return on;
#else
    (void)wanted;
    return false;
#endif
}

// Alpha-only blends are rare and a byte loop at heart: they keep four pixels a step.
template <class Op, bool kModulate>
void RowBlender::chooseKernels() {
#if SHELLBRIGHT_SPANS_WIDE
    if constexpr (requires { Op::kWide; }) {
        if (wideKernels()) {
            plain_ = widePlainRow<Op, kModulate>;
            mix_ = wideMixRow<Op, kModulate>;
            gather_ = wideGatherRow<Op, kModulate>;
            return;
        }
    }
#endif
    plain_ = plainRow<Op, kModulate>;
    mix_ = mixRow<Op, kModulate>;
    gather_ = gatherRow<Op, kModulate>;
}

template <class Op>
void RowBlender::choose(bool modulate) {
    if (modulate)
        chooseKernels<Op, true>();
    else
        chooseKernels<Op, false>();
}

RowBlender::RowBlender(const Compositing& how)
    : factor_{uint16_t(mulDiv255(how.tint.r, how.opacity)),
              uint16_t(mulDiv255(how.tint.g, how.opacity)),
              uint16_t(mulDiv255(how.tint.b, how.opacity)), how.opacity} {
    bool modulate = how.opacity != 255 || how.tint != Color3B{};
    switch (how.mode) {
        case BlendMode::Normal:
            if (how.alphaOnly)
                choose<AlphaOnly<BlendMode::Normal>>(modulate);
            else if (how.sourceOpaque && how.opacity == 255)
                // Over an opaque source is the source, tinted or not.
                choose<Copy>(modulate);
            else
                choose<Over>(modulate);
            break;
        case BlendMode::Additive:
            if (how.alphaOnly)
                choose<AlphaOnly<BlendMode::Additive>>(modulate);
            else
                choose<Add>(modulate);
            break;
        case BlendMode::Erase:
            // Scaling all four premultiplied channels by 1 − source alpha keeps
            // the straight colour already, so the mask changes nothing here.
            choose<Erase>(modulate);
            break;
    }
}

void composite(uint8_t* dst, const uint8_t* src, int count, const Compositing& how) {
    RowBlender(how).composite(dst, src, count);
}

void compositeMix(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, int weight, int count,
                  const Compositing& how) {
    RowBlender(how).compositeMix(dst, top, bottom, weight, count);
}

void modulate(uint8_t* out, const uint8_t* in, int count, uint8_t opacity, Color3B tint) {
    const uint16_t factor[4] = {uint16_t(mulDiv255(tint.r, opacity)),
                                uint16_t(mulDiv255(tint.g, opacity)),
                                uint16_t(mulDiv255(tint.b, opacity)), opacity};
#if SHELLBRIGHT_SPANS_WIDE
    if (wideKernels()) return widePlainRow<Copy, true>(out, in, count, factor);
#endif
    plainRow<Copy, true>(out, in, count, factor);
}

void lerpRows(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int count, int weight) {
    if (count <= 0) return;
#if SHELLBRIGHT_SPANS_WIDE
    if (wideKernels()) return wideMixRow<Copy, false>(out, top, bottom, weight, count, nullptr);
#endif
    runBlocks<Copy>(out, mixOf(top, bottom, weight), count);
}

void fill(uint8_t* out, int count, uint32_t pixel) {
    const uint8_t px[4] = {uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16),
                           uint8_t(pixel >> 24)};
    uint8_t four[16];
    for (int i = 0; i < kBlock; ++i) std::memcpy(four + i * 4, px, 4);
    // Stored as vectors: the compiler does not widen this loop by itself at -O2.
    const Quad block = loadQuad(four);
    int i = 0;
#if SHELLBRIGHT_SPANS_WIDE
    if (wideKernels() && count >= 8) {
        i = wholeEights(count);
        wide::fillBlocks(out, i, pixel);
    }
#endif
    for (; i + kBlock <= count; i += kBlock) storeQuad(out + i * 4, block);
    for (; i < count; ++i) std::memcpy(out + i * 4, px, 4);
}

void overUniform(uint8_t* dst, int count, uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    if (pixel == 0 || count <= 0) return;
    if (alpha == 255) return fill(dst, count, pixel);
    int i = 0;
#if SHELLBRIGHT_SPANS_WIDE
    if (wideKernels() && count >= 8) {
        i = wholeEights(count);
        wide::overUniformBlocks(dst, i, pixel);
    }
#endif
    const uint8_t px[4] = {uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16),
                           uint8_t(alpha)};
    const uint16_t keep = uint16_t(255 - alpha);
    uint8_t two[8];
    std::memcpy(two, px, 4);
    std::memcpy(two + 4, px, 4);
    const Pair source = loadPair(two), keeps = splat(keep);
    for (; i + kBlock <= count; i += kBlock) {
        uint8_t* d = dst + i * 4;
        const Quad q = loadQuad(d);
        storeQuad(d, join(add(source, scale(low(q), keeps)), add(source, scale(high(q), keeps))));
    }
    // (x·f) / 255 rounded as the vector `scale` does it.
    for (; i < count; ++i)
        for (int c = 0; c < 4; ++c) {
            uint8_t& d = dst[i * 4 + c];
            uint32_t t = uint32_t(d) * keep + 128;
            d = uint8_t(std::min<uint32_t>(255, px[c] + ((t * 257) >> 16)));
        }
}

}  // namespace engine::spans
