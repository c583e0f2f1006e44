#include "engine/render/PixelSpans.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/PixelMath.h"

namespace engine::spans {

// Four pixels at a time in 16-bit lanes; the compiler maps these vector types
// onto whatever SIMD unit the target has.
namespace {

typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint16_t Lanes __attribute__((vector_size(16)));  // two pixels

constexpr int kBlock = 4;

inline Lanes load(const uint8_t* p) {
    Bytes8 v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, Lanes);
}

inline void store(uint8_t* p, Lanes v) {
    Bytes8 b = __builtin_convertvector(v, Bytes8);
    std::memcpy(p, &b, sizeof b);
}

inline Lanes alphas(Lanes v) {
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}

// x / 255 rounded, for x up to 255 · 255.
inline Lanes div255(Lanes x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

struct BlockAlpha {
    bool none;  // every alpha (and so every channel) is zero
    bool full;  // every alpha is 255
};

inline BlockAlpha inspect(const uint8_t* s) {
    uint32_t w[kBlock];
    std::memcpy(w, s, sizeof w);
    return {(w[0] | w[1] | w[2] | w[3]) == 0, (s[3] & s[7] & s[11] & s[15]) == 255};
}

#if defined(__SSE2__)
// On x86 the whole block fits one register; SSE2 is part of every x86-64.
struct Wide {
    __m128i lo, hi;
};
inline Wide unpack(const uint8_t* p) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), z = _mm_setzero_si128();
    return {_mm_unpacklo_epi8(v, z), _mm_unpackhi_epi8(v, z)};
}
inline void pack(uint8_t* p, Wide w) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(w.lo, w.hi));
}
inline __m128i inverseAlpha(__m128i v) {
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xff), 0xff);
    return _mm_sub_epi16(_mm_set1_epi16(255), v);
}
// (x + 128) · 257 >> 16: x / 255 rounded, for x up to 255 · 255.
inline __m128i div255(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
inline __m128i scaleBy(__m128i d, __m128i f) {
    return div255(_mm_mullo_epi16(d, f));
}

struct Over {
    static void block(uint8_t* d, const uint8_t* s) {
        BlockAlpha a = inspect(s);
        if (a.none) return;
        if (a.full) {
            std::memcpy(d, s, 16);
            return;
        }
        Wide sv = unpack(s), dv = unpack(d);
        pack(d, {_mm_add_epi16(sv.lo, scaleBy(dv.lo, inverseAlpha(sv.lo))),
                 _mm_add_epi16(sv.hi, scaleBy(dv.hi, inverseAlpha(sv.hi)))});
    }
};

struct Add {
    static void block(uint8_t* d, const uint8_t* s) {
        if (inspect(s).none) return;
        __m128i sum = _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sum);
    }
};

struct Erase {
    static void block(uint8_t* d, const uint8_t* s) {
        BlockAlpha a = inspect(s);
        if (a.none) return;
        if (a.full) {
            std::memset(d, 0, 16);
            return;
        }
        Wide sv = unpack(s), dv = unpack(d);
        pack(d, {scaleBy(dv.lo, inverseAlpha(sv.lo)), scaleBy(dv.hi, inverseAlpha(sv.hi))});
    }
};
#else
struct Over {
    static void block(uint8_t* d, const uint8_t* s) {
        BlockAlpha a = inspect(s);
        if (a.none) return;
        if (a.full) {
            std::memcpy(d, s, 16);
            return;
        }
        for (int h = 0; h < 16; h += 8) {
            Lanes sv = load(s + h);
            store(d + h, sv + div255(load(d + h) * (255 - alphas(sv))));
        }
    }
};

struct Add {
    static void block(uint8_t* d, const uint8_t* s) {
        if (inspect(s).none) return;
        for (int h = 0; h < 16; h += 8) {
            Lanes sum = load(d + h) + load(s + h);
            store(d + h, sum > 255 ? Lanes{} + 255 : sum);
        }
    }
};

struct Erase {
    static void block(uint8_t* d, const uint8_t* s) {
        if (inspect(s).none) return;
        for (int h = 0; h < 16; h += 8)
            store(d + h, div255(load(d + h) * (255 - alphas(load(s + h)))));
    }
};
#endif

template <class Op>
void run(uint8_t* dst, const uint8_t* src, int count) {
    int whole = count / kBlock * kBlock;
    for (int i = 0; i < whole; i += kBlock) Op::block(dst + i * 4, src + i * 4);
    int rest = count - whole;
    if (rest == 0) return;
    uint8_t d[16] = {}, s[16] = {};
    std::memcpy(d, dst + whole * 4, size_t(rest) * 4);
    std::memcpy(s, src + whole * 4, size_t(rest) * 4);
    Op::block(d, s);
    std::memcpy(dst + whole * 4, d, size_t(rest) * 4);
}

// Alpha-only writes are rare (render targets masking their own alpha), so a
// plain loop does: new alpha by the blend, colour rescaled to keep its hue.
void compositeAlphaOnly(uint8_t* d, const uint8_t* s, int count, BlendMode mode) {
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

}  // namespace

void composite(uint8_t* dst, const uint8_t* src, int count, BlendMode mode, bool alphaOnly) {
    if (count <= 0) return;
    switch (mode) {
        case BlendMode::Normal:
            if (alphaOnly)
                compositeAlphaOnly(dst, src, count, mode);
            else
                run<Over>(dst, src, count);
            break;
        case BlendMode::Additive:
            if (alphaOnly)
                compositeAlphaOnly(dst, src, count, mode);
            else
                run<Add>(dst, src, count);
            break;
        case BlendMode::Erase:
            // Scaling all four premultiplied channels by 1 − source alpha keeps
            // the straight colour already, so the mask changes nothing here.
            run<Erase>(dst, src, count);
            break;
    }
}

void modulate(uint8_t* out, const uint8_t* in, int count, uint8_t opacity, Color3B tint) {
    uint16_t factor[4] = {uint16_t(mulDiv255(tint.r, opacity)),
                          uint16_t(mulDiv255(tint.g, opacity)),
                          uint16_t(mulDiv255(tint.b, opacity)), opacity};
    Lanes f;
    for (int i = 0; i < 8; ++i) f[i] = factor[i % 4];
    int whole = count / 2 * 2;
    for (int i = 0; i < whole; i += 2) store(out + i * 4, div255(load(in + i * 4) * f));
    for (int i = whole * 4; i < count * 4; ++i) out[i] = uint8_t(mulDiv255(in[i], factor[i % 4]));
}

void lerpRows(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int count, int weight) {
    uint16_t wb = uint16_t(weight), wt = uint16_t(256 - weight);
    int i = 0;
#if defined(__SSE2__)
    const __m128i ft = _mm_set1_epi16(short(wt)), fb = _mm_set1_epi16(short(wb));
    for (; i + kBlock <= count; i += kBlock) {
        Wide t = unpack(top + i * 4), b = unpack(bottom + i * 4);
        auto mix = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, ft), _mm_mullo_epi16(y, fb)), 8);
        };
        pack(out + i * 4, {mix(t.lo, b.lo), mix(t.hi, b.hi)});
    }
#else
    for (; i + 2 <= count; i += 2) {
        int at = i * 4;
        store(out + at, (load(top + at) * wt + load(bottom + at) * wb) >> 8);
    }
#endif
    for (int k = i * 4; k < count * 4; ++k) out[k] = uint8_t((top[k] * wt + bottom[k] * wb) >> 8);
}

void fill(uint8_t* out, int count, uint32_t pixel) {
    uint8_t px[4] = {uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16),
                     uint8_t(pixel >> 24)};
    for (int i = 0; i < count; ++i) std::memcpy(out + i * 4, px, 4);
}

}  // namespace engine::spans
