/*
 * Blends rows of four-byte premultiplied pixels, eight at a time. Each templated kernel wraps its
 * input in a source (a plain row, a mix of two rows, or texel pairs gathered by column), run() may
 * wrap that in Modulated, and runBlocks() fetches each block with at() and hands it to the Blend
 * of the chosen Op. Arithmetic is done in 16-bit lanes, split by low() and high() and packed again
 * by join(), so every helper in between must keep that split order. No partial block is handled,
 * and supported() must have returned true before a kernel runs.
 */
#include "engine/render/WideSpans.h"

#if SHELLBRIGHT_SPANS_WIDE

#include <immintrin.h>

// Every function here is compiled for AVX2 by its own attribute rather than
// the file by -mavx2, so that nothing the file shares with the rest of the
// program (library templates, inline helpers) is built for AVX2 too and
// picked by the linker on a CPU without it. The arithmetic is the four-pixel
// kernels' step for step; 16-bit lanes hold four pixels in two 128-bit
// halves, and each half keeps the four-pixel kernels' order of pixels.
#define WIDE SHELLBRIGHT_AVX2

namespace engine::spans::wide {

namespace {

constexpr int kBlock = 8;

// Eight pixels as bytes; `Lanes` is four of them widened, pixels 0, 1, 4, 5
// (`low`) or 2, 3, 6, 7 (`high`), which `join` puts back in order.
using Bytes = __m256i;
using Lanes = __m256i;

WIDE inline Bytes load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
WIDE inline void store(uint8_t* p, Bytes q) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), q);
}
WIDE inline bool allClear(Bytes q) {
    // This tests all the bytes, not just alpha: a pixel with zero alpha but some colour is not
    // clear, and Over and Add still add its colour.
    return _mm256_testz_si256(q, q);
}
WIDE inline bool allOpaque(Bytes q) {
    // The mask has one bit per byte, and bits 3, 7, 11 and so on belong to the alpha bytes, hence
    // 0x88888888.
    const int alphas = int(0x88888888u);
    return (_mm256_movemask_epi8(_mm256_cmpeq_epi8(q, _mm256_set1_epi8(-1))) & alphas) == alphas;
}
WIDE inline Lanes low(Bytes q) {
    // The unpack works within each 128-bit half, which is why the result holds pixels 0, 1, 4, 5
    // and not 0 to 3.
    return _mm256_unpacklo_epi8(q, _mm256_setzero_si256());
}
WIDE inline Lanes high(Bytes q) {
    return _mm256_unpackhi_epi8(q, _mm256_setzero_si256());
}
WIDE inline Bytes join(Lanes lo, Lanes hi) {
    // Packing saturates, so a lane above 255 becomes 255. The Over blends add without a clamp of
    // their own and rely on this.
    return _mm256_packus_epi16(lo, hi);
}
WIDE inline Lanes splat(uint16_t x) {
    return _mm256_set1_epi16(short(x));
}
// (x·f) / 255 rounded: (t + 128)·257 >> 16, as the four-pixel `scale`.
WIDE inline Lanes scale(Lanes x, Lanes f) {
    // The largest sum, 255·255 + 128 = 65153, still fits an unsigned 16-bit lane, so the high
    // multiply must be the unsigned one. For x = 200 and f = 128, t is 25728 and the result is
    // 100.
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, f), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}
WIDE inline Lanes inverseAlpha(Lanes x) {
    // Selector 0xff copies lane 3 of each pixel, its alpha, over all four of its lanes.
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xff), 0xff);
    return _mm256_sub_epi16(_mm256_set1_epi16(255), a);
}
WIDE inline void inverseAlphas(Bytes q, Lanes& lo, Lanes& hi) {
    // Works from the packed bytes, without widening the colours, which Erase does not need. The
    // value 255 − alpha is copied into both 16-bit halves of its pixel, then each 32-bit pair is
    // doubled, giving four equal lanes per pixel in the same order as low() and high().
    __m256i keep = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(q, 24));
    keep = _mm256_or_si256(keep, _mm256_slli_epi32(keep, 16));
    lo = _mm256_unpacklo_epi32(keep, keep);
    hi = _mm256_unpackhi_epi32(keep, keep);
}
WIDE inline Lanes mix(Lanes x, Lanes y, Lanes wx, Lanes wy) {
    // The two weights must add up to 256: the sum is then at most 255·256 = 65280, which fits the
    // lane, and the shift is a logical one. Values 200 and 100 with weights 192 and 64 give 44800
    // >> 8 = 175.
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, wx), _mm256_mullo_epi16(y, wy)),
                             8);
}
WIDE inline Lanes factorOf(const uint16_t* f) {
    // Reads four 16-bit factors, one per channel, and repeats them for each of the four pixels in
    // a Lanes.
    const __m128i one = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(f));
    return _mm256_broadcastq_epi64(one);
}

// Left undefined, so that an Op without its own specialisation does not compile.
template <Op>
struct Blend;

template <>
struct Blend<Op::Over> {
    static constexpr bool kSkipsClear = true;
    WIDE static void block(uint8_t* d, Bytes s) {
        if (allClear(s)) return;
        // With every alpha at 255 nothing of the destination would remain, so it need not be
        // loaded.
        if (allOpaque(s)) return store(d, s);
        Bytes dv = load(d);
        Lanes sl = low(s), sh = high(s);
        // Source plus destination times (255 − source alpha) / 255. The source is added unscaled
        // because its colours are already multiplied by alpha.
        store(d, join(_mm256_add_epi16(sl, scale(low(dv), inverseAlpha(sl))),
                      _mm256_add_epi16(sh, scale(high(dv), inverseAlpha(sh)))));
    }
};

template <>
struct Blend<Op::Add> {
    static constexpr bool kSkipsClear = true;
    WIDE static void block(uint8_t* d, Bytes s) {
        if (allClear(s)) return;
        // The add saturates each byte, alpha included, so bright sums stop at 255 and do not wrap.
        store(d, _mm256_adds_epu8(load(d), s));
    }
};

template <>
struct Blend<Op::Erase> {
    static constexpr bool kSkipsClear = true;
    WIDE static void block(uint8_t* d, Bytes s) {
        if (allClear(s)) return;
        Lanes keepLo, keepHi;
        // Only the source's alpha matters here: 255 clears the destination pixel, and 0 keeps it
        // exactly, as scale() by 255 returns its input.
        inverseAlphas(s, keepLo, keepHi);
        Bytes dv = load(d);
        store(d, join(scale(low(dv), keepLo), scale(high(dv), keepHi)));
    }
};

template <>
struct Blend<Op::Copy> {
    // A clear source must still overwrite what lies below, so its blocks cannot be skipped.
    static constexpr bool kSkipsClear = false;
    WIDE static void block(uint8_t* d, Bytes s) { store(d, s); }
};

struct RowSource {
    const uint8_t* p;
    // There is no cheaper test than loading the block, which the blend checks for itself.
    WIDE bool surelyClear(int) const { return false; }
    WIDE Bytes at(int i) const { return load(p + i * 4); }
};

struct MixSource {
    const uint8_t *top, *bottom;
    Lanes wTop, wBottom;
    WIDE bool surelyClear(int i) const {
        // If both rows are zero here, the mix is zero whatever the weights, so the block can be
        // skipped before any multiplication.
        return allClear(_mm256_or_si256(load(top + i * 4), load(bottom + i * 4)));
    }
    WIDE Bytes at(int i) const {
        Bytes t = load(top + i * 4), b = load(bottom + i * 4);
        return join(mix(low(t), low(b), wTop, wBottom), mix(high(t), high(b), wTop, wBottom));
    }
};

// Each pixel's two texels are one 8-byte load. Pixels p and p + 1 go into
// one 128-bit half and p + 4, p + 5 into the other, reordered so that their
// first texels widen as `low` and their second as `high`, as `join` wants.
struct GatherSource {
    const uint8_t* line;
    Columns cols;
    WIDE __m128i texels(int i) const {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + cols.offset[i]));
        const __m128i b =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + cols.offset[i + 1]));
        // Gives the first pixel's two texels, then the second's. The offsets are in bytes, and
        // each load reads eight, so both texels of a pair must lie within readable memory.
        return _mm_unpacklo_epi64(a, b);
    }
    WIDE Lanes weights(int i) const {
        return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(cols.weight + (i + 4) * 4),
                                   reinterpret_cast<const __m128i*>(cols.weight + i * 4));
    }
    WIDE Lanes four(int i) const {
        // Turns each half from a0 a1 b0 b1 into a0 b0 a1 b1, putting first texels where low()
        // reads and second texels where high() does.
        const __m256i pairs = _mm256_shuffle_epi32(
            _mm256_inserti128_si256(_mm256_castsi128_si256(texels(i)), texels(i + 4), 1),
            _MM_SHUFFLE(3, 1, 2, 0));
        const Lanes w = weights(i);
        // The stored weight is the second texel's share out of 256; the first gets the rest.
        return mix(low(pairs), high(pairs), _mm256_sub_epi16(splat(256), w), w);
    }
    WIDE bool surelyClear(int) const { return false; }
    // four(i) covers pixels 0, 1, 4, 5 and four(i + 2) covers 2, 3, 6, 7, the split that join()
    // undoes.
    WIDE Bytes at(int i) const { return join(four(i), four(i + 2)); }
};

template <class S>
struct Modulated {
    S inner;
    Lanes factor;
    // Scaling zero gives zero, so the inner source's answer still holds.
    WIDE bool surelyClear(int i) const { return inner.surelyClear(i); }
    WIDE Bytes at(int i) const {
        Bytes q = inner.at(i);
        return join(scale(low(q), factor), scale(high(q), factor));
    }
};

template <Op kOp, class S>
WIDE void runBlocks(uint8_t* dst, const S src, int count) {
    using B = Blend<kOp>;
    // A count of 20 would handle pixels 0 to 15 and leave 16 to 19 untouched.
    for (int i = 0; i + kBlock <= count; i += kBlock) {
        if constexpr (B::kSkipsClear)
            if (src.surelyClear(i)) continue;
        B::block(dst + i * 4, src.at(i));
    }
}

template <Op kOp, bool kModulate, class S>
WIDE void run(uint8_t* dst, const S src, int count, const uint16_t* factor) {
    // Without modulation the factor pointer is never read.
    if constexpr (kModulate)
        runBlocks<kOp>(dst, Modulated<S>{src, factorOf(factor)}, count);
    else
        runBlocks<kOp>(dst, src, count);
}

}  // namespace

bool supported() {
    // Carries no AVX2 attribute, so it can be called on a CPU that lacks it.
    return __builtin_cpu_supports("avx2");
}

template <Op kOp, bool kModulate>
WIDE void plainBlocks(uint8_t* dst, const uint8_t* src, int count, const uint16_t* factor) {
    run<kOp, kModulate>(dst, RowSource{src}, count, factor);
}

template <Op kOp, bool kModulate>
WIDE void mixBlocks(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, int weight, int count,
                    const uint16_t* factor) {
    // The weight, 0 to 256, is the bottom row's share: 64 takes 192 parts of the top and 64 of the
    // bottom.
    const MixSource src{top, bottom, splat(uint16_t(256 - weight)), splat(uint16_t(weight))};
    run<kOp, kModulate>(dst, src, count, factor);
}

template <Op kOp, bool kModulate>
WIDE void gatherBlocks(uint8_t* dst, const uint8_t* line, Columns cols, int count,
                       const uint16_t* factor) {
    run<kOp, kModulate>(dst, GatherSource{line, cols}, count, factor);
}

WIDE void fillBlocks(uint8_t* out, int count, uint32_t pixel) {
    const __m256i block = _mm256_set1_epi32(int(pixel));
    for (int i = 0; i + kBlock <= count; i += kBlock) store(out + i * 4, block);
}

WIDE void overUniformBlocks(uint8_t* dst, int count, uint32_t pixel) {
    // All eight pixels are the same, so one widened half serves for both halves of a block.
    const Lanes source = low(_mm256_set1_epi32(int(pixel)));
    // Alpha is the top byte of the pixel. For 0x80404040 the destination keeps 127 parts of 255,
    // so a channel at 255 becomes 64 + 127 = 191.
    const Lanes keep = splat(uint16_t(255 - (pixel >> 24)));
    for (int i = 0; i + kBlock <= count; i += kBlock) {
        Bytes d = load(dst + i * 4);
        store(dst + i * 4, join(_mm256_add_epi16(source, scale(low(d), keep)),
                                _mm256_add_epi16(source, scale(high(d), keep))));
    }
}

// Every blend, with and without modulation, for PixelSpans.cpp to choose from.
#define SHELLBRIGHT_WIDE_KERNELS(op, modulate)                                                \
    template void plainBlocks<op, modulate>(uint8_t*, const uint8_t*, int, const uint16_t*);  \
    template void mixBlocks<op, modulate>(uint8_t*, const uint8_t*, const uint8_t*, int, int, \
                                          const uint16_t*);                                   \
    template void gatherBlocks<op, modulate>(uint8_t*, const uint8_t*, Columns, int,          \
                                             const uint16_t*);
// The template bodies are visible only in this source file, so callers can link only to the
// instances listed here; a new Op needs both of its lines.
SHELLBRIGHT_WIDE_KERNELS(Op::Over, false)
SHELLBRIGHT_WIDE_KERNELS(Op::Over, true)
SHELLBRIGHT_WIDE_KERNELS(Op::Add, false)
SHELLBRIGHT_WIDE_KERNELS(Op::Add, true)
SHELLBRIGHT_WIDE_KERNELS(Op::Erase, false)
SHELLBRIGHT_WIDE_KERNELS(Op::Erase, true)
SHELLBRIGHT_WIDE_KERNELS(Op::Copy, false)
SHELLBRIGHT_WIDE_KERNELS(Op::Copy, true)
#undef SHELLBRIGHT_WIDE_KERNELS

}  // namespace engine::spans::wide

#endif
