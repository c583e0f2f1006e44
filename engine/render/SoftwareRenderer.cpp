/*
 * Works out where sprites and filled rectangles land on the target and leaves out work that would
 * not show. A sprite passes through place, which trims its source window and yields a Quad;
 * drawTexture then settles the pending clear, gathers the covered boxes that meet the quad and
 * hands over to the upright or turned drawing. The queries reach and opaqueCover go through the
 * same place, so they follow the same trimming and clipping. Clips, covered boxes and modes act on
 * later calls only, so they have to be set before the draws they govern.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/PixelSpans.h"
#include "engine/render/RedrawTiles.h"
#include "engine/render/SoftwareRendererParts.h"
#include "engine/render/TextureOpacity.h"

namespace engine {

using namespace raster;

namespace {

// A draw is cut around this many of the covered boxes at most.
constexpr size_t kMostHiddenBoxes = 8;

}  // namespace

SoftwareRenderer::SoftwareRenderer(Image& target, const Affine& worldToPixel)
    : target_(target), worldToPixel_(worldToPixel) {
    clips_.push_back(target.empty() ? PixelBox{} : PixelBox{0, 0, target.width, target.height});
    rows_ = clips_.back();
    rowBuf_.resize(size_t(std::max(target.width, 0)) * 4 + 16);
}

SoftwareRenderer::SoftwareRenderer(Image& target, const Affine& worldToPixel, int rowsFrom,
                                   int rowsTo)
    : SoftwareRenderer(target, worldToPixel) {
    band_ = true;
    // Only rows_ shrinks; the clip stays the whole target, so a Quad can still tell its full
    // extent from its part in the band. Rows 100 to 200 of a target 150 high become 100 to 150.
    rows_ = intersect(clips_.back(),
                      {0, std::max(rowsFrom, 0), target.width, std::min(rowsTo, target.height)});
}

SoftwareRenderer::~SoftwareRenderer() {
    flushClear();
}

void SoftwareRenderer::clearFirst(Color4B colour) {
    pendingClear_ = spans::packPremultiplied(colour);
}

double SoftwareRenderer::takeKeptShare() {
    const double share = placedPixels_ > 0 ? double(keptPixels_) / double(placedPixels_) : 0;
    keptPixels_ = placedPixels_ = 0;
    return share;
}

bool SoftwareRenderer::takeClear() {
    // flushClear notes the clear in clearWanted_ when draws change nothing, and one still pending
    // means no draw settled it. A draw that covers the whole target drops the clear without
    // leaving either, so the answer is then false.
    const bool wanted = clearWanted_ || pendingClear_.has_value();
    clearWanted_ = false;
    pendingClear_.reset();
    return wanted;
}

void SoftwareRenderer::flushClear() {
    if (!pendingClear_) return;
    if (keepOnly_) {
        clearWanted_ = true;
        pendingClear_.reset();
        return;
    }
    if (only_) {
        for (int y = 0; y < target_.height; ++y)
            only_->forEachMarked(y, 0, target_.width, [&](int a, int b) {
                spans::fill(target_.pixel(a, y), b - a, *pendingClear_);
            });
    } else if (!target_.empty()) {
        spans::fill(target_.rgba.data(), target_.width * target_.height, *pendingClear_);
    }
    pendingClear_.reset();
}

Affine SoftwareRenderer::designToPixels(Size design, int pxW, int pxH) {
    if (design.width <= 0 || design.height <= 0) return {0, 0, 0, 0, 0, 0};
    float sx = float(pxW) / design.width, sy = float(pxH) / design.height;
    // The minus turns y over: a 100 × 50 design on 200 × 100 pixels has scale 2, so world y 0
    // lands at 100, the bottom edge, and y 50 at 0.
    return {sx, 0, 0, -sy, 0, float(pxH)};
}

void SoftwareRenderer::pushClip(const Rect& world) {
    clips_.push_back(intersect(clips_.back(), pixelBoxOf(worldToPixel_.applyToRect(world))));
}

void SoftwareRenderer::popClip() {
    // The target's own bounds stay at the bottom of the stack.
    if (clips_.size() > 1) clips_.pop_back();
}

bool SoftwareRenderer::place(const Texture& tex, const PixelRect& src, const Affine& texelToWorld,
                             const DrawStyle& style, PixelRect& r, Quad& q) const {
    if (style.opacity == 0 || src.empty() || clips_.back().empty() || rows_.empty()) return false;
    if (skipPending_ && tex.pending()) return false;
    // Clamp the source to the picture, then to its visible texels plus a ring
    // of transparent ones, so that the edge still fades as it would in full.
    PixelRect whole{0, 0, tex.width(), tex.height()};
    PixelRect opaque = tex.opaqueBounds();
    if (opaque.empty()) return false;
    // With opaque texels 10 to 19 in a texture 64 wide and drawn whole, x0 is 9 and x1 is 21,
    // which keeps one transparent column on either side.
    int x0 = std::max({src.x, whole.x, opaque.x - 1});
    int y0 = std::max({src.y, whole.y, opaque.y - 1});
    int x1 = std::min({src.x + src.w, whole.w, opaque.x + opaque.w + 1});
    int y1 = std::min({src.y + src.h, whole.h, opaque.y + opaque.h + 1});
    if (x1 <= x0 || y1 <= y0) return false;
    r = {x0, y0, x1 - x0, y1 - y0};

    // texelToWorld counts texels from the corner of src; the shift makes up for what the clamp
    // trimmed, so the picture stays in place.
    q.toPixel =
        worldToPixel_ * texelToWorld * Affine::translation(float(x0 - src.x), float(y0 - src.y));
    if (!isDrawable(q.toPixel)) return false;
    if (style.blend == BlendMode::Erase && q.toPixel.a == 1 && q.toPixel.d == 1 &&
        q.toPixel.b == 0 && q.toPixel.c == 0) {
        // An unscaled eraser stamped at a finger position between pixels
        // lands on whole pixels: half a pixel is invisible on a soft brush,
        // and whole pixels skip the texel mixing that costs twice the blend.
        q.toPixel.tx = std::floor(q.toPixel.tx + 0.5f);
        q.toPixel.ty = std::floor(q.toPixel.ty + 0.5f);
    }
    // Inverted only after the rounding above, or the texels sampled would not match the pixels
    // covered.
    q.toTexel = q.toPixel.inverse();
    q.w = r.w;
    q.h = r.h;
    // The band plays no part in whole, so its size is the same whichever band asks; rows is the
    // part drawn here.
    q.whole =
        intersect(clips_.back(), pixelBoxOf(q.toPixel.applyToRect({0, 0, float(r.w), float(r.h)})));
    q.rows = intersect(q.whole, rows_);
    return !q.rows.empty();
}

void SoftwareRenderer::drawTexture(const Texture& tex, const PixelRect& src,
                                   const Affine& texelToWorld, const DrawStyle& style) {
    PixelRect r;
    Quad q;
    if (!place(tex, src, texelToWorld, style, r, q)) return;
    if (keepOnly_) placedPixels_ += int64_t(q.whole.x1 - q.whole.x0) * (q.whole.y1 - q.whole.y0);
    const bool axisAligned = q.axisAligned();
    if (pendingClear_) {
        // A draw that overwrites the whole target makes the clear needless, so it is dropped; any
        // other draw needs it settled first.
        if (!(axisAligned && coversTargetOpaquely(tex, r, q, style))) flushClear();
        pendingClear_.reset();
    }
    // forEachShown reads the boxes gathered here, so this has to come before the drawing, or those
    // of the previous draw would apply.
    hideCoveredWithin(q.rows);
    if (axisAligned)
        drawAxisAligned(tex, r, q, style);
    else if (!keepOnly_)
        drawGeneral(tex, r, q, style);
}

PixelBox SoftwareRenderer::reach(const Texture& tex, const PixelRect& src,
                                 const Affine& texelToWorld, const DrawStyle& style) const {
    PixelRect r;
    Quad q;
    return place(tex, src, texelToWorld, style, r, q) ? q.whole : PixelBox{};
}

PixelBox SoftwareRenderer::reachOfFill(const Rect& world, Color4B colour) const {
    if (colour.a == 0 || world.empty() || clips_.back().empty()) return {};
    // Maps the unit square onto the rectangle just as fillRect does; if the two differed, the box
    // could miss pixels that the fill changes.
    const Affine toPixel =
        worldToPixel_ *
        Affine{world.size.width, 0, 0, world.size.height, world.minX(), world.minY()};
    if (!isDrawable(toPixel)) return {};
    return intersect(clips_.back(), pixelBoxOf(toPixel.applyToRect({0, 0, 1, 1})));
}

void SoftwareRenderer::hideCoveredWithin(const PixelBox& rows) {
    hidden_.clear();
    hiddenRows_ = {};
    for (const PixelBox& box : covered_) {
        const PixelBox within = intersect(box, rows);
        if (within.empty()) continue;
        hidden_.push_back(within);
        // The first box sets y0, since the starting 0 would win every minimum: rows 40 to 60, then
        // 20 to 30, give 20 to 60.
        hiddenRows_.y0 = hidden_.size() == 1 ? within.y0 : std::min(hiddenRows_.y0, within.y0);
        hiddenRows_.y1 = std::max(hiddenRows_.y1, within.y1);
        // Boxes past the limit are ignored, which costs only the drawing of pixels that a later
        // draw overwrites.
        if (hidden_.size() == kMostHiddenBoxes) break;
    }
}

std::optional<PixelBox> SoftwareRenderer::opaqueCover(const Texture& tex, const PixelRect& src,
                                                      const Affine& texelToWorld,
                                                      const DrawStyle& style,
                                                      int64_t leastPixels) const {
    if (!copiesOpaque(style, alphaOnly_) || !(style.tint == Color3B{})) return {};
    PixelRect r;
    Quad q;
    if (!place(tex, src, texelToWorld, style, r, q) || !q.axisAligned()) return {};
    // Small draws leave here, before the core is looked for.
    if (int64_t(q.rows.x1 - q.rows.x0) * (q.rows.y1 - q.rows.y0) < leastPixels) return {};
    const PixelRect core = opaqueCore(tex, r);
    if (core.empty()) return {};
    // A pixel is overwritten when both texels it mixes along each axis lie in
    // the core: its sample at u reads texels ⌊u − ½⌋ and the next. The
    // box is kept a pixel inside that, clear of any rounding.
    auto along = [](double k, double m, double lo, double hi, int from, int to, int& a, int& b) {
        double xlo = from + 0.5, xhi = to + 0.5;
        narrow(k, m, lo + 0.5, hi - 0.5, xlo, xhi);
        // At scale 1 with no offset and a core from 10 to 50, narrow leaves 10.5 to 49.5, and the
        // extra pixel at each end gives the box 11 to 48, end exclusive.
        a = std::max(from, firstCentreAtOrAfter(xlo) + 1);
        b = std::min(to, firstCentreAtOrAfter(xhi) - 1);
    };
    // toTexel counts from the window's corner and the core from the texture's, so the core is
    // shifted to match.
    const double c0 = core.x - r.x, d0 = core.y - r.y;
    PixelBox box;
    along(q.toTexel.a, q.toTexel.tx, c0, c0 + core.w, q.rows.x0, q.rows.x1, box.x0, box.x1);
    along(q.toTexel.d, q.toTexel.ty, d0, d0 + core.h, q.rows.y0, q.rows.y1, box.y0, box.y1);
    if (box.empty()) return {};
    return box;
}

// Whether an axis-aligned draw overwrites every pixel of the target: it
// covers all pixel centres (by the same tests drawAxisAligned makes), and
// every sample mixes opaque texels, which a plain Normal blend copies.
bool SoftwareRenderer::coversTargetOpaquely(const Texture& tex, const PixelRect& window,
                                            const Quad& q, const DrawStyle& style) const {
    if (style.blend != BlendMode::Normal || style.opacity != 255 || alphaOnly_ ||
        clips_.size() != 1)
        return false;
    const PixelBox& all = clips_.front();
    // Compares rows, which is cut to the band, so a renderer for part of the height does not pass.
    if (q.rows.x0 != all.x0 || q.rows.x1 != all.x1 || q.rows.y0 != all.y0 || q.rows.y1 != all.y1)
        return false;
    double xlo = all.x0 + 0.5, xhi = all.x1 + 0.5;
    narrow(q.toTexel.a, q.toTexel.tx, 0, q.w, xlo, xhi);
    if (firstCentreAtOrAfter(xlo) > all.x0 || firstCentreAtOrAfter(xhi) < all.x1) return false;
    // The texel row is linear in py, so when the first and last rows fall inside the window, those
    // between do too.
    for (int py : {all.y0, all.y1 - 1}) {
        double t = double(q.toTexel.d) * (py + 0.5) + q.toTexel.ty;
        if (t < 0 || t >= q.h) return false;
    }
    return isWhollyOpaque(tex) || isOpaqueWithin(tex, window);
}

void SoftwareRenderer::fillRect(const Rect& world, Color4B colour) {
    if (colour.a == 0 || world.empty() || clips_.back().empty()) return;
    // A fill settles the clear even where it would cover the whole target itself. In keep-only
    // mode this call is what records that a clear is wanted, so it stays ahead of the returns
    // below.
    flushClear();
    Quad q;
    q.toPixel = worldToPixel_ *
                Affine{world.size.width, 0, 0, world.size.height, world.minX(), world.minY()};
    if (!isDrawable(q.toPixel)) return;
    q.toTexel = q.toPixel.inverse();
    q.w = q.h = 1;
    q.whole = intersect(clips_.back(), pixelBoxOf(q.toPixel.applyToRect({0, 0, 1, 1})));
    q.rows = intersect(q.whole, rows_);
    if (q.rows.empty() || keepOnly_) return;
    hideCoveredWithin(q.rows);
    // One row of the colour serves the whole fill; its pixels are all alike, so each stretch below
    // can read it from the start.
    spans::fill(rowBuf_.data(), q.rows.x1 - q.rows.x0, spans::packPremultiplied(colour));
    for (int py = q.rows.y0; py < q.rows.y1; ++py) {
        auto [xs, xe] = q.span(py);
        forEachShown(py, xs, xe, [&](int a, int b) {
            spans::composite(target_.pixel(a, py), rowBuf_.data(), b - a, BlendMode::Normal,
                             alphaOnly_);
        });
    }
}

}  // namespace engine
