#include "engine/render/SoftwareRenderer.h"

#include "engine/render/BilinearRows.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/SoftwareRendererParts.h"

namespace engine {

using namespace raster;

// Any affine map: texel coordinates stepped along the row in 16.16 fixed point.
void SoftwareRenderer::drawGeneral(const Texture& tex, const PixelRect& r, const Quad& q,
                                   const DrawStyle& style) {
    const bilinear::Window window{tex, r};
    const int64_t du = roundToInteger(double(q.toTexel.a) * 65536.0);
    const int64_t dv = roundToInteger(double(q.toTexel.b) * 65536.0);
    inkFootprint_.build(window, du, dv);

    // First each row's covered pixels, then where its samples start and
    // which of them can show ink, then sampling and blending: loops of
    // divisions and roundings whose rows do not wait on each other, which the
    // processor overlaps well.
    walkPlans_.clear();
    for (int py = q.rows.y0; py < q.rows.y1; ++py) {
        if (only_ && !only_->meetsRow(py, q.rows.x0, q.rows.x1)) continue;
        auto [xs, xe] = q.span(py);
        if (xe > xs) walkPlans_.push_back({py, xs, xe - xs, 0, 0});
    }
    size_t kept = 0;
    for (const WalkPlan& covered : walkPlans_) {
        double X = covered.x + 0.5, Y = covered.py + 0.5;
        bilinear::Walk walk{
            roundToInteger((q.toTexel.a * X + q.toTexel.c * Y + q.toTexel.tx - 0.5) * 65536.0),
            roundToInteger((q.toTexel.b * X + q.toTexel.d * Y + q.toTexel.ty - 0.5) * 65536.0), du,
            dv};
        int k0 = 0, k1 = covered.count;
        inkFootprint_.trimClearEnds(walk, k0, k1);
        if (k0 >= k1) continue;
        widenToBlocks(k0, k1, 0, covered.count);
        walkPlans_[kept++] = {covered.py, covered.x + k0, k1 - k0, walk.u + du * k0,
                              walk.v + dv * k0};
    }
    walkPlans_.resize(kept);
    if (!hidden_.empty() || only_) {
        // Cut around what later draws cover, and to the tiles drawn again:
        // samples start further along.
        shownWalks_.clear();
        for (const WalkPlan& row : walkPlans_)
            forEachShown(row.py, row.x, row.x + row.count, [&](int a, int b) {
                int64_t k = a - row.x;
                shownWalks_.push_back({row.py, a, b - a, row.u + du * k, row.v + dv * k});
            });
        walkPlans_.swap(shownWalks_);
    }

    const spans::RowBlender blend({style.blend, alphaOnly_, style.opacity, style.tint});
    const bilinear::RowSampler sampler(window, du, dv);
    for (size_t n = 0; n < walkPlans_.size(); ++n) {
        if (n + 2 < walkPlans_.size()) {
            const WalkPlan& next = walkPlans_[n + 2];
            prefetchRow(target_.pixel(next.x, next.py), next.count);
        }
        const WalkPlan& row = walkPlans_[n];
        sampler.sample(rowBuf_.data(), row.u, row.v, row.count);
        blend.composite(target_.pixel(row.x, row.py), rowBuf_.data(), row.count);
    }
}

}  // namespace engine
