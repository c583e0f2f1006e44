#pragma once
// What the software renderer's files share, for them alone: the quad a draw
// is placed as, the cut around pixels that later draws cover, and how rows
// land on the target. SoftwareRenderer.cpp places draws and answers what
// they cover; UprightDraw.cpp draws the upright ones (scaled or mirrored),
// TurnedDraw.cpp any other.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/render/PixelGrid.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/RedrawTiles.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

namespace raster {

inline PixelBox pixelBoxOf(const Rect& r) {
    return {firstCentreAtOrAfter(r.minX()), firstCentreAtOrAfter(r.minY()),
            firstCentreAtOrAfter(r.maxX()), firstCentreAtOrAfter(r.maxY())};
}

inline PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
               std::min(a.y1, b.y1)};
    if (r.empty()) return {};
    return r;
}

// A row of the target, fetched while an earlier one blends: a stamp or sprite
// walks down the target a row at a time, a stride the hardware does not guess.
inline void prefetchRow(const uint8_t* p, int pixels) {
    for (int off = 0; off < pixels * 4; off += 64) __builtin_prefetch(p + off, 1);
}

// Pixels [from, to) by `land(a, b, blender)`, those of [ka, kb) by `copy`
// where there is one. The copied stretch starts and ends on whole blocks from
// `from`, so that only the row's own end is ragged, and a short one is not
// worth a call.
template <class Land>
void landSplit(int from, int to, int ka, int kb, const spans::RowBlender& blend,
               const spans::RowBlender* copy, Land&& land) {
    ka = std::clamp(ka, from, to);
    kb = std::clamp(kb, ka, to);
    if (ka > from) ka = std::min(to, from + ((ka - from + 3) & ~3));
    if (kb < to) kb = std::max(ka, from + ((kb - from) & ~3));
    if (!copy || kb - ka < 16) return land(from, to, blend);
    if (ka > from) land(from, ka, blend);
    land(ka, kb, *copy);
    if (kb < to) land(kb, to, blend);
}

// Opaque samples land as they are under a plain Normal blend.
inline bool copiesOpaque(const DrawStyle& style, bool alphaOnly) {
    return style.blend == BlendMode::Normal && style.opacity == 255 && !alphaOnly;
}

}  // namespace raster

// A texel rectangle placed on the target: texel (x right, y down) to pixel.
struct SoftwareRenderer::Quad {
    Affine toPixel, toTexel;
    int w, h;
    PixelBox rows;   // the clipped pixel box around the quad, within the band
    PixelBox whole;  // the same in the whole frame

    bool axisAligned() const {
        float scale = std::abs(toPixel.a) + std::abs(toPixel.d);
        return std::abs(toPixel.b) < 1e-6f * scale && std::abs(toPixel.c) < 1e-6f * scale;
    }

    // Covered pixels of row `py`, within the clipped box.
    std::pair<int, int> span(int py) const {
        double y = py + 0.5;
        double xlo = rows.x0 + 0.5, xhi = rows.x1 + 0.5;
        raster::narrow(toTexel.a, double(toTexel.c) * y + toTexel.tx, 0, w, xlo, xhi);
        raster::narrow(toTexel.b, double(toTexel.d) * y + toTexel.ty, 0, h, xlo, xhi);
        int x0 = std::max(rows.x0, raster::firstCentreAtOrAfter(xlo));
        int x1 = std::min(rows.x1, raster::firstCentreAtOrAfter(xhi));
        return {x0, std::max(x0, x1)};
    }
};

template <class Fn>
void SoftwareRenderer::forEachShown(int py, int x0, int x1, Fn&& fn) {
    if (!only_) return forEachUncovered(py, x0, x1, fn);
    only_->forEachMarked(py, x0, x1, [&](int a, int b) { forEachUncovered(py, a, b, fn); });
}

template <class Fn>
void SoftwareRenderer::forEachUncovered(int py, int x0, int x1, Fn&& fn) {
    if (py < hiddenRows_.y0 || py >= hiddenRows_.y1) return fn(x0, x1);
    auto onRow = [py](const PixelBox& b) { return py >= b.y0 && py < b.y1; };
    int from = x0;
    while (from < x1) {
        // Past every box that hides `from`, then up to the next that starts.
        const int hiddenFrom = from;
        for (bool moved = true; moved;) {
            moved = false;
            for (const PixelBox& b : hidden_)
                if (onRow(b) && from >= b.x0 && from < b.x1) from = b.x1, moved = true;
        }
        hiddenPixels_ += std::min(from, x1) - hiddenFrom;
        if (from >= x1) return;
        int to = x1;
        for (const PixelBox& b : hidden_)
            if (onRow(b) && b.x0 > from && b.x0 < to) to = b.x0;
        fn(from, to);
        from = to;
    }
}

}  // namespace engine
