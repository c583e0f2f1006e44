#pragma once
// The few vector steps the row kernels are made of, on four pixels at a time
// (`Quad`, bytes) or two pixels widened to 16-bit lanes (`Pair`). On x86 they
// are SSE2, which every x86-64 has; elsewhere the compiler's generic vectors,
// which it maps onto whatever SIMD unit the target has. Defining
// SHELLBRIGHT_PORTABLE_SPANS builds the generic form on x86 too, to test it.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(SHELLBRIGHT_PORTABLE_SPANS)
#define SHELLBRIGHT_SPANS_SSE2 1
#include <emmintrin.h>
#endif

namespace engine::pixelvec {

#if SHELLBRIGHT_SPANS_SSE2

struct Quad {
    __m128i v;
};
struct Pair {
    __m128i v;
};

inline Quad loadQuad(const uint8_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}
inline void storeQuad(uint8_t* p, Quad q) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q.v);
}
inline Quad clearQuad() {
    return {_mm_setzero_si128()};
}
inline bool allClear(Quad q) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(q.v, _mm_setzero_si128())) == 0xffff;
}
inline bool allOpaque(Quad q) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(q.v, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
}
inline Quad addSaturated(Quad a, Quad b) {
    return {_mm_adds_epu8(a.v, b.v)};
}
// Bit by bit: a | b.
inline Quad either(Quad a, Quad b) {
    return {_mm_or_si128(a.v, b.v)};
}

inline Pair low(Quad q) {
    return {_mm_unpacklo_epi8(q.v, _mm_setzero_si128())};
}
inline Pair high(Quad q) {
    return {_mm_unpackhi_epi8(q.v, _mm_setzero_si128())};
}
// Channels above 255 saturate.
inline Quad join(Pair lo, Pair hi) {
    return {_mm_packus_epi16(lo.v, hi.v)};
}
// Two adjacent pixels from memory.
inline Pair loadPair(const uint8_t* p) {
    return {_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_setzero_si128())};
}
// The first pixel of a pair, back to bytes.
inline void storeFirstPixel(uint8_t* out, Pair p) {
    int v = _mm_cvtsi128_si32(_mm_packus_epi16(p.v, p.v));
    std::memcpy(out, &v, 4);
}

inline Pair splat(uint16_t x) {
    return {_mm_set1_epi16(short(x))};
}
// One factor for each channel, the same for both pixels.
inline Pair channels(uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    return {_mm_setr_epi16(short(r), short(g), short(b), short(a), short(r), short(g), short(b),
                           short(a))};
}
// Lane by lane: x + y.
inline Pair add(Pair x, Pair y) {
    return {_mm_add_epi16(x.v, y.v)};
}
// (x·f) / 255 rounded, for x and f up to 255: (t + 128)·257 >> 16.
inline Pair scale(Pair x, Pair f) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(x.v, f.v), _mm_set1_epi16(128));
    return {_mm_mulhi_epu16(t, _mm_set1_epi16(257))};
}
// 255 − alpha, in every lane of its pixel.
inline Pair inverseAlpha(Pair x) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x.v, 0xff), 0xff);
    return {_mm_sub_epi16(_mm_set1_epi16(255), a)};
}
// Each pixel's alpha in its colour lanes and 255 in its alpha lane: scaled
// by them, a straight pixel becomes premultiplied.
inline Pair premultipliers(Pair x) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x.v, 0xff), 0xff);
    return {_mm_or_si128(a, _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255))};
}
// inverseAlpha of both halves of q, without widening q: the alphas shifted
// down in 32-bit lanes, then copied into each channel's lane.
inline void inverseAlphas(Quad q, Pair& lo, Pair& hi) {
    __m128i keep = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(q.v, 24));
    keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
    lo = {_mm_unpacklo_epi32(keep, keep)};
    hi = {_mm_unpackhi_epi32(keep, keep)};
}
// (x·wx + y·wy) >> 8 with wx + wy = 256: a blend of two 8-bit values.
inline Pair mix(Pair x, Pair y, Pair wx, Pair wy) {
    return {
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x.v, wx.v), _mm_mullo_epi16(y.v, wy.v)), 8)};
}
// The first pixels of x and y side by side, and their second pixels.
inline Pair firsts(Pair x, Pair y) {
    return {_mm_unpacklo_epi64(x.v, y.v)};
}
inline Pair seconds(Pair x, Pair y) {
    return {_mm_unpackhi_epi64(x.v, y.v)};
}
// Per pixel: the first weight in the lanes of the first pixel, the second in the second's.
inline Pair perPixel(uint16_t first, uint16_t second) {
    return {_mm_setr_epi16(short(first), short(first), short(first), short(first), short(second),
                           short(second), short(second), short(second))};
}
// Eight 16-bit lanes from memory.
inline Pair loadLanes(const uint16_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}
// Lane by lane: x − y.
inline Pair sub(Pair x, Pair y) {
    return {_mm_sub_epi16(x.v, y.v)};
}

#else

typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint16_t Lanes __attribute__((vector_size(16)));

struct Quad {
    Bytes16 v;
};
struct Pair {
    Lanes v;
};

inline Quad loadQuad(const uint8_t* p) {
    Quad q;
    std::memcpy(&q.v, p, 16);
    return q;
}
inline void storeQuad(uint8_t* p, Quad q) {
    std::memcpy(p, &q.v, 16);
}
inline Quad clearQuad() {
    return {Bytes16{}};
}
inline bool allClear(Quad q) {
    uint64_t w[2];
    std::memcpy(w, &q.v, 16);
    return (w[0] | w[1]) == 0;
}
inline bool allOpaque(Quad q) {
    return (q.v[3] & q.v[7] & q.v[11] & q.v[15]) == 255;
}
inline Quad addSaturated(Quad a, Quad b) {
    Bytes16 sum = a.v + b.v;
    return {sum < a.v ? Bytes16{} + 255 : sum};
}
inline Quad either(Quad a, Quad b) {
    return {a.v | b.v};
}

inline Pair low(Quad q) {
    Bytes8 h = __builtin_shufflevector(q.v, q.v, 0, 1, 2, 3, 4, 5, 6, 7);
    return {__builtin_convertvector(h, Lanes)};
}
inline Pair high(Quad q) {
    Bytes8 h = __builtin_shufflevector(q.v, q.v, 8, 9, 10, 11, 12, 13, 14, 15);
    return {__builtin_convertvector(h, Lanes)};
}
inline Quad join(Pair lo, Pair hi) {
    Lanes l = lo.v > 255 ? Lanes{} + 255 : lo.v, h = hi.v > 255 ? Lanes{} + 255 : hi.v;
    Bytes8 a = __builtin_convertvector(l, Bytes8), b = __builtin_convertvector(h, Bytes8);
    return {__builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)};
}
inline Pair loadPair(const uint8_t* p) {
    Bytes8 b;
    std::memcpy(&b, p, 8);
    return {__builtin_convertvector(b, Lanes)};
}
inline void storeFirstPixel(uint8_t* out, Pair p) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(p.v[i] > 255 ? 255 : p.v[i]);
}

inline Pair splat(uint16_t x) {
    return {Lanes{} + x};
}
inline Pair channels(uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    return {Lanes{r, g, b, a, r, g, b, a}};
}
inline Pair add(Pair x, Pair y) {
    return {Lanes(x.v + y.v)};
}
inline Pair scale(Pair x, Pair f) {
    Lanes t = x.v * f.v + 128;
    return {Lanes((t + (t >> 8)) >> 8)};
}
inline Pair inverseAlpha(Pair x) {
    return {Lanes(255 - __builtin_shufflevector(x.v, x.v, 3, 3, 3, 3, 7, 7, 7, 7))};
}
inline Pair premultipliers(Pair x) {
    Lanes a = __builtin_shufflevector(x.v, x.v, 3, 3, 3, 3, 7, 7, 7, 7);
    return {Lanes(a | Lanes{0, 0, 0, 255, 0, 0, 0, 255})};
}
inline void inverseAlphas(Quad q, Pair& lo, Pair& hi) {
    lo = inverseAlpha(low(q));
    hi = inverseAlpha(high(q));
}
inline Pair mix(Pair x, Pair y, Pair wx, Pair wy) {
    return {Lanes((x.v * wx.v + y.v * wy.v) >> 8)};
}
inline Pair firsts(Pair x, Pair y) {
    return {__builtin_shufflevector(x.v, y.v, 0, 1, 2, 3, 8, 9, 10, 11)};
}
inline Pair seconds(Pair x, Pair y) {
    return {__builtin_shufflevector(x.v, y.v, 4, 5, 6, 7, 12, 13, 14, 15)};
}
inline Pair perPixel(uint16_t first, uint16_t second) {
    return {Lanes{first, first, first, first, second, second, second, second}};
}
inline Pair loadLanes(const uint16_t* p) {
    Pair x;
    std::memcpy(&x.v, p, 16);
    return x;
}
inline Pair sub(Pair x, Pair y) {
    return {Lanes(x.v - y.v)};
}

#endif

}  // namespace engine::pixelvec
