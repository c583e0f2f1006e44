#pragma once
// Where pixel centres fall and where samples land, for the software
// renderer's files: pixel centres on half-integers, texel centres on whole
// numbers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/Math.h"

namespace engine::raster {

// Pixels whose centres fall in [lo, hi) along one axis. Past any target a
// coordinate only says which side it lies on, so it is clamped there before it
// becomes an int; not a number counts as far left, so a box of them is empty.
inline int firstCentreAtOrAfter(double v) {
    constexpr double kFar = 1 << 30;
    v = v > -kFar ? std::min(v, kFar) : -kFar;
    // The ceiling, by truncation: cheaper than std::ceil without SSE4.1.
    double s = v - 0.5;
    int i = int(s);
    return i + (i < s);
}

inline bool isFinite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Maps that can place a texel: finite, not flat, and with an area a float holds
// (beyond that the inverse loses the texels and would smear one everywhere).
inline bool isDrawable(const Affine& toPixel) {
    float det = std::abs(toPixel.determinant());
    return isFinite(toPixel) && det >= 1e-9f && std::isfinite(det);
}

// Narrows [xlo, xhi) to the centres X where lo <= k·X + m < hi.
inline void narrow(double k, double m, double lo, double hi, double& xlo, double& xhi) {
    if (std::abs(k) < 1e-12) {
        if (m < lo || m >= hi) xhi = xlo;
        return;
    }
    double a = (lo - m) / k, b = (hi - m) / k;
    if (k < 0) std::swap(a, b);
    xlo = std::max(xlo, a);
    xhi = std::min(xhi, b);
}

// std::llround without the library call, halves away from zero: the
// truncated value and the rest are both exact in a double.
inline int64_t roundToInteger(double x) {
    if (!(std::abs(x) < 0x1p62)) return std::llround(x);
    auto i = int64_t(x);
    double rest = x - double(i);
    return i + (rest >= 0.5) - (rest <= -0.5);
}

// A sample position in texels (texel centres on whole numbers) as the texel
// before it and 256ths of the way to the next.
inline void splitTexel(double s, int& i, int& f) {
    i = s > -1 ? int(s + 1) - 1 : int(std::floor(s));  // truncation is cheaper than floor
    f = int((s - i) * 256 + 0.5);
    if (f == 256) ++i, f = 0;
}

// Widens [k0, k1) to whole blocks of four within [lo, hi) where it can: the
// extra pixels show no ink, and a row without a ragged end spares the
// kernels their slow last block.
inline void widenToBlocks(int& k0, int& k1, int lo, int hi) {
    int extra = ((k1 - k0 + 3) & ~3) - (k1 - k0);
    if (extra == 0 || k1 - k0 + extra > hi - lo) return;
    int right = std::min(extra, hi - k1);
    k0 -= extra - right;
    k1 += right;
}

}  // namespace engine::raster
