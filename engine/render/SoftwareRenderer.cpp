#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/render/BilinearRows.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/RedrawTiles.h"
#include "engine/render/ResampleCache.h"

namespace engine {

namespace {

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

bool isFinite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Maps that can place a texel: finite, not flat, and with an area a float holds
// (beyond that the inverse loses the texels and would smear one everywhere).
bool isDrawable(const Affine& toPixel) {
    float det = std::abs(toPixel.determinant());
    return isFinite(toPixel) && det >= 1e-9f && std::isfinite(det);
}

PixelBox pixelBoxOf(const Rect& r) {
    return {firstCentreAtOrAfter(r.minX()), firstCentreAtOrAfter(r.minY()),
            firstCentreAtOrAfter(r.maxX()), firstCentreAtOrAfter(r.maxY())};
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
               std::min(a.y1, b.y1)};
    if (r.empty()) return {};
    return r;
}

// Narrows [xlo, xhi) to the centres X where lo <= k·X + m < hi.
void narrow(double k, double m, double lo, double hi, double& xlo, double& xhi) {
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

// A row of the target, fetched while an earlier one blends: a stamp or sprite
// walks down the target a row at a time, a stride the hardware does not guess.
inline void prefetchRow(const uint8_t* p, int pixels) {
    for (int off = 0; off < pixels * 4; off += 64) __builtin_prefetch(p + off, 1);
}

inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The longest run of opaque texels among the first `width` of a row.
Texture::RowSpan longestOpaqueRun(const uint8_t* row, int width) {
    Texture::RowSpan best;
    for (int x = 0; x < width;) {
        if (row[x * 4 + 3] != 255) {
            ++x;
            continue;
        }
        int from = x;
        while (x < width && row[x * 4 + 3] == 255) ++x;
        if (x - from > best.end - best.begin) best = {from, x};
    }
    return best;
}

// The smallest span holding both; a clear span holds nothing.
Texture::RowSpan unite(Texture::RowSpan a, Texture::RowSpan b) {
    if (a.begin >= a.end) return b;
    if (b.begin >= b.end) return a;
    return {std::min(a.begin, b.begin), std::max(a.end, b.end)};
}

// What of a texture is opaque, worked out once per change of the texture and
// kept with it.
struct OpacityMemo : Texture::BackendData {
    uint64_t version = 0;
    std::optional<bool> whole;                                 // every texel opaque
    std::vector<std::pair<PixelRect, bool>> opaqueWindows;     // whether each is
    std::vector<std::pair<PixelRect, PixelRect>> opaqueCores;  // each window's
    // Each row's longest run of opaque texels and whether every texel is the
    // same (a dimming overlay), once the texture has been drawn twice at one
    // version: a render target redrawn between its draws would pay the scan
    // for nothing.
    std::vector<Texture::RowSpan> runs;
    bool uniform = false;
    int draws = 0;
    resample::WindowRows resampled;
};

OpacityMemo& opacityMemo(const Texture& tex) {
    auto* memo = dynamic_cast<OpacityMemo*>(tex.backendData());
    if (!memo) {
        auto fresh = std::make_unique<OpacityMemo>();
        memo = fresh.get();
        tex.setBackendData(std::move(fresh));
    }
    if (memo->version != tex.version()) {
        memo->version = tex.version();
        memo->whole.reset();
        memo->opaqueWindows.clear();
        memo->opaqueCores.clear();
        memo->runs.clear();
        memo->draws = 0;
        memo->resampled.drop();
    }
    return *memo;
}

bool isWhollyOpaque(const Texture& tex) {
    OpacityMemo& memo = opacityMemo(tex);
    if (!memo.whole) {
        const std::vector<uint8_t>& px = tex.image().rgba;
        size_t i = 3;
        while (i < px.size() && px[i] == 255) i += 4;
        memo.whole = !tex.image().empty() && i >= px.size();
    }
    return *memo.whole;
}

// Whether every texel of the window is opaque: the still backdrop cut from
// an atlas. Asked once a window; a texture remembers a few.
bool isOpaqueWithin(const Texture& tex, const PixelRect& window) {
    OpacityMemo& memo = opacityMemo(tex);
    for (const auto& [known, opaque] : memo.opaqueWindows)
        if (known == window) return opaque;
    const Image& img = tex.image();
    bool opaque = true;
    for (int y = window.y; y < window.y + window.h && opaque; ++y) {
        const uint8_t* row = img.pixel(window.x, y);
        for (int x = 0; x < window.w && opaque; ++x) opaque = row[x * 4 + 3] == 255;
    }
    if (memo.opaqueWindows.size() >= 8) memo.opaqueWindows.erase(memo.opaqueWindows.begin());
    memo.opaqueWindows.emplace_back(window, opaque);
    return opaque;
}

// A large rectangle of opaque texels in the window (a panel's face inside its
// soft rim), found once a window: each row's longest opaque run, then the
// band of rows whose runs share the widest stretch. Empty when there is none
// worth hiding anything under.
PixelRect opaqueCore(const Texture& tex, const PixelRect& window) {
    OpacityMemo& memo = opacityMemo(tex);
    for (const auto& [known, core] : memo.opaqueCores)
        if (known == window) return core;
    if (isWhollyOpaque(tex)) return window;
    const Image& img = tex.image();
    std::vector<Texture::RowSpan> runs(size_t(window.h));
    for (int y = 0; y < window.h; ++y) {
        const uint8_t* row = img.pixel(window.x, window.y + y);
        runs[size_t(y)] = longestOpaqueRun(row, window.w);
    }
    PixelRect core;
    const int step = std::max(1, window.h / 64);
    for (int y0 = 0; y0 < window.h; y0 += step) {
        int lo = 0, hi = window.w;
        for (int y1 = y0; y1 < window.h; ++y1) {
            lo = std::max(lo, runs[size_t(y1)].begin);
            hi = std::min(hi, runs[size_t(y1)].end);
            if (hi <= lo) break;
            if (int64_t(hi - lo) * (y1 - y0 + 1) > int64_t(core.w) * core.h)
                core = {window.x + lo, window.y + y0, hi - lo, y1 - y0 + 1};
        }
    }
    if (memo.opaqueCores.size() >= 8) memo.opaqueCores.erase(memo.opaqueCores.begin());
    memo.opaqueCores.emplace_back(window, core);
    return core;
}

// The memo with its runs, or null while the texture has not earned them.
OpacityMemo* scannedMemo(const Texture& tex) {
    OpacityMemo& memo = opacityMemo(tex);
    if (!memo.runs.empty()) return &memo;
    if (++memo.draws < 2 || tex.image().empty()) return nullptr;
    const Image& img = tex.image();
    memo.runs.resize(size_t(img.height));
    const uint32_t first = loadPixel(img.pixel(0, 0));
    memo.uniform = true;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.pixel(0, y);
        for (int x = 0; x < img.width && memo.uniform; ++x)
            memo.uniform = loadPixel(row + x * 4) == first;
        memo.runs[size_t(y)] = longestOpaqueRun(row, img.width);
    }
    return &memo;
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
bool copiesOpaque(const DrawStyle& style, bool alphaOnly) {
    return style.blend == BlendMode::Normal && style.opacity == 255 && !alphaOnly;
}

// A draw is cut around this many of the covered boxes at most.
constexpr size_t kMostHiddenBoxes = 8;

}  // namespace

// A texel rectangle placed on the target: texel (x right, y down) to pixel.
struct SoftwareRenderer::Quad {
    Affine toPixel, toTexel;
    int w, h;
    PixelBox rows;  // the clipped pixel box around the quad

    bool axisAligned() const {
        float scale = std::abs(toPixel.a) + std::abs(toPixel.d);
        return std::abs(toPixel.b) < 1e-6f * scale && std::abs(toPixel.c) < 1e-6f * scale;
    }

    // Covered pixels of row `py`, within the clipped box.
    std::pair<int, int> span(int py) const {
        double y = py + 0.5;
        double xlo = rows.x0 + 0.5, xhi = rows.x1 + 0.5;
        narrow(toTexel.a, double(toTexel.c) * y + toTexel.tx, 0, w, xlo, xhi);
        narrow(toTexel.b, double(toTexel.d) * y + toTexel.ty, 0, h, xlo, xhi);
        int x0 = std::max(rows.x0, firstCentreAtOrAfter(xlo));
        int x1 = std::min(rows.x1, firstCentreAtOrAfter(xhi));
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

SoftwareRenderer::SoftwareRenderer(Image& target, const Affine& worldToPixel)
    : target_(target), worldToPixel_(worldToPixel) {
    clips_.push_back(target.empty() ? PixelBox{} : PixelBox{0, 0, target.width, target.height});
    rowBuf_.resize(size_t(std::max(target.width, 0)) * 4 + 16);
}

SoftwareRenderer::~SoftwareRenderer() {
    flushClear();
}

void SoftwareRenderer::clearFirst(Color4B colour) {
    pendingClear_ = spans::packPremultiplied(colour);
}

void SoftwareRenderer::flushClear() {
    if (!pendingClear_) return;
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
    if (style.opacity == 0 || src.empty() || clips_.back().empty()) return false;
    if (skipPending_ && tex.pending()) return false;
    // Clamp the source to the picture, then to its visible texels plus a ring
    // of transparent ones, so that the edge still fades as it would in full.
    PixelRect whole{0, 0, tex.width(), tex.height()};
    PixelRect opaque = tex.opaqueBounds();
    if (opaque.empty()) return false;
    int x0 = std::max({src.x, whole.x, opaque.x - 1});
    int y0 = std::max({src.y, whole.y, opaque.y - 1});
    int x1 = std::min({src.x + src.w, whole.w, opaque.x + opaque.w + 1});
    int y1 = std::min({src.y + src.h, whole.h, opaque.y + opaque.h + 1});
    if (x1 <= x0 || y1 <= y0) return false;
    r = {x0, y0, x1 - x0, y1 - y0};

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
    q.toTexel = q.toPixel.inverse();
    q.w = r.w;
    q.h = r.h;
    q.rows =
        intersect(clips_.back(), pixelBoxOf(q.toPixel.applyToRect({0, 0, float(r.w), float(r.h)})));
    return !q.rows.empty();
}

void SoftwareRenderer::drawTexture(const Texture& tex, const PixelRect& src,
                                   const Affine& texelToWorld, const DrawStyle& style) {
    PixelRect r;
    Quad q;
    if (!place(tex, src, texelToWorld, style, r, q)) return;
    const bool axisAligned = q.axisAligned();
    if (pendingClear_) {
        if (!(axisAligned && coversTargetOpaquely(tex, r, q, style))) flushClear();
        pendingClear_.reset();
    }
    hideCoveredWithin(q.rows);
    if (axisAligned)
        drawAxisAligned(tex, r, q, style);
    else
        drawGeneral(tex, r, q, style);
}

PixelBox SoftwareRenderer::reach(const Texture& tex, const PixelRect& src,
                                 const Affine& texelToWorld, const DrawStyle& style) const {
    PixelRect r;
    Quad q;
    return place(tex, src, texelToWorld, style, r, q) ? q.rows : PixelBox{};
}

PixelBox SoftwareRenderer::reachOfFill(const Rect& world, Color4B colour) const {
    if (colour.a == 0 || world.empty() || clips_.back().empty()) return {};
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
        hiddenRows_.y0 = hidden_.size() == 1 ? within.y0 : std::min(hiddenRows_.y0, within.y0);
        hiddenRows_.y1 = std::max(hiddenRows_.y1, within.y1);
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
    if (int64_t(q.rows.x1 - q.rows.x0) * (q.rows.y1 - q.rows.y0) < leastPixels) return {};
    const PixelRect core = opaqueCore(tex, r);
    if (core.empty()) return {};
    // A pixel is overwritten when both texels it mixes along each axis lie in
    // the core: its sample at u reads texels ⌊u − ½⌋ and the next. The
    // box is kept a pixel inside that, clear of any rounding.
    auto along = [](double k, double m, double lo, double hi, int from, int to, int& a, int& b) {
        double xlo = from + 0.5, xhi = to + 0.5;
        narrow(k, m, lo + 0.5, hi - 0.5, xlo, xhi);
        a = std::max(from, firstCentreAtOrAfter(xlo) + 1);
        b = std::min(to, firstCentreAtOrAfter(xhi) - 1);
    };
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
    if (q.rows.x0 != all.x0 || q.rows.x1 != all.x1 || q.rows.y0 != all.y0 || q.rows.y1 != all.y1)
        return false;
    double xlo = all.x0 + 0.5, xhi = all.x1 + 0.5;
    narrow(q.toTexel.a, q.toTexel.tx, 0, q.w, xlo, xhi);
    if (firstCentreAtOrAfter(xlo) > all.x0 || firstCentreAtOrAfter(xhi) < all.x1) return false;
    for (int py : {all.y0, all.y1 - 1}) {
        double t = double(q.toTexel.d) * (py + 0.5) + q.toTexel.ty;
        if (t < 0 || t >= q.h) return false;
    }
    return isWhollyOpaque(tex) || isOpaqueWithin(tex, window);
}

// Scaled and mirrored, never turned: one table of columns for the whole draw,
// then per row one blend of two texel rows and a gather along it, mixed in
// registers on the way into the target. Unscaled draws skip the gather:
// every pixel mixes the same two neighbours by the same weight, which is one
// more blend of two rows (or none when the columns line up).
void SoftwareRenderer::drawAxisAligned(const Texture& tex, const PixelRect& r, const Quad& q,
                                       const DrawStyle& style) {
    // Rows of an axis-aligned quad share one span unless the row is outside it.
    double xlo = q.rows.x0 + 0.5, xhi = q.rows.x1 + 0.5;
    narrow(q.toTexel.a, q.toTexel.tx, 0, q.w, xlo, xhi);
    const int xs = std::max(q.rows.x0, firstCentreAtOrAfter(xlo));
    const int xe = std::min(q.rows.x1, firstCentreAtOrAfter(xhi));
    const int count = xe - xs;
    if (count <= 0) return;

    // A large draw that repeats its last placement blends the rows it kept;
    // one that repeats it for the first time keeps them. Textures drawn at
    // many places a frame never repeat and so never pay for keeping rows.
    OpacityMemo* memo = scannedMemo(tex);
    resample::Rows* keep = nullptr;
    if (!(memo && memo->uniform) &&
        int64_t(count) * (q.rows.y1 - q.rows.y0) * 16 >= int64_t(target_.width) * target_.height) {
        resample::Rows& kept = opacityMemo(tex).resampled.of(r);
        const resample::Placement placement{tex.version(), r, q.toPixel, clips_.back(), alphaOnly_};
        if (kept.hit(placement)) return blendKept(kept, style);
        if (kept.repeats(placement) && memo) keep = &kept;
    }

    // Unscaled, the columns follow the pixels one for one, all with the same
    // weight; otherwise a table says where each pixel samples: its first
    // column (in bytes from column cmin on) and the weight of the next, which
    // the clamp at the window's edges makes 0.
    const bool unscaled = q.toTexel.a == 1.0f;
    int shift = 0, shiftWeight = 0;  // unscaled: pixel k reads column shift + k
    int cmin = 0;
    if (unscaled) {
        splitTexel(xs + 0.5 + double(q.toTexel.tx) - 0.5, shift, shiftWeight);
        cmin = std::min(std::clamp(shift, 0, q.w - 1), std::clamp(shift + count - 1, 0, q.w - 1));
    } else {
        colOffset_.resize(size_t(count) + 3);
        colWeight_.resize((size_t(count) + 3) * 4);
        for (int k = 0; k < count; ++k) {
            int i, f;
            splitTexel(double(q.toTexel.a) * (xs + k + 0.5) + q.toTexel.tx - 0.5, i, f);
            int i0 = std::clamp(i, 0, q.w - 1), i1 = std::clamp(i + 1, 0, q.w - 1);
            colOffset_[size_t(k)] = uint32_t(i0);
            std::fill_n(&colWeight_[size_t(k) * 4], 4, uint16_t(i0 == i1 ? 0 : f));
        }
        cmin = int(std::min(colOffset_[0], colOffset_[size_t(count) - 1]));
        for (int k = 0; k < count; ++k) colOffset_[size_t(k)] = (colOffset_[size_t(k)] - cmin) * 4;
        // The gather reads whole blocks of four: the pixels past the row
        // read its last texel and show nothing.
        for (size_t k = size_t(count); k < size_t(count) + 3; ++k) {
            colOffset_[k] = colOffset_[size_t(count) - 1];
            std::fill_n(&colWeight_[k * 4], 4, uint16_t(0));
        }
    }
    auto firstColumn = [&](int k) {
        return unscaled ? std::clamp(shift + k, 0, q.w - 1) : cmin + int(colOffset_[size_t(k)] / 4);
    };
    // The gather reads this one with the first even at weight 0.
    auto secondColumn = [&](int k) {
        return unscaled ? std::clamp(shift + k + 1, 0, q.w - 1)
                        : std::min(cmin + int(colOffset_[size_t(k)] / 4) + 1, q.w - 1);
    };
    const int cmax = std::max(secondColumn(0), secondColumn(count - 1));
    // One texel more than the columns read, for the pair a gather loads at
    // the right edge.
    if (vertBuf_.size() < size_t(cmax - cmin + 2) * 4) vertBuf_.resize(size_t(cmax - cmin + 2) * 4);

    // Pixels whose samples are opaque land as they are under a plain Normal
    // blend, without its per-block tests of the source's alpha. Kept rows
    // note them whatever this draw's blend, for the draws that copy.
    const bool copies = copiesOpaque(style, alphaOnly_);
    const Texture::RowSpan* runs = memo && (copies || keep) ? memo->runs.data() : nullptr;
    // Pixels [ka, kb) of the draw that read only window columns [lo, hi).
    auto readOnly = [&](int lo, int hi, int& ka, int& kb) {
        if (unscaled) {
            ka = lo - shift;
            kb = hi - shift - (shiftWeight != 0);
            return;
        }
        auto inside = [&](int k) { return firstColumn(k) >= lo && secondColumn(k) < hi; };
        // The columns run one way, so the pixels inside are one stretch:
        // found from the middle of its first and last, or none.
        auto firstWhere = [](int a, int b, auto&& pred) {
            while (a < b) {
                int m = a + (b - a) / 2;
                if (pred(m))
                    b = m;
                else
                    a = m + 1;
            }
            return a;
        };
        bool rising = q.toTexel.a > 0;
        ka = firstWhere(
            0, count, [&](int k) { return rising ? firstColumn(k) >= lo : secondColumn(k) < hi; });
        kb = firstWhere(ka, count, [&](int k) { return !inside(k); });
    };

    // First where every row samples and which of its pixels can show ink, in
    // one tight loop the processor overlaps well; then the blending.
    rowPlans_.clear();
    for (int py = q.rows.y0; py < q.rows.y1; ++py) {
        // Rows kept are kept whole; others show only on the tiles drawn.
        if (only_ && !keep && !only_->meetsRow(py, xs, xe)) continue;
        double t = double(q.toTexel.d) * (py + 0.5) + q.toTexel.ty;
        if (t < 0 || t >= q.h) continue;
        int j, f;
        splitTexel(t - 0.5, j, f);
        int j0 = std::clamp(j, 0, q.h - 1), j1 = std::clamp(j + 1, 0, q.h - 1);
        if (j0 == j1) f = 0;

        // Window columns [lo, hi) hold all the ink of the rows read; pixels
        // reading only outside them would draw nothing.
        Texture::RowSpan ink = tex.rowSpan(r.y + j0);
        if (f != 0) ink = unite(ink, tex.rowSpan(r.y + j1));
        int lo = std::max(ink.begin, r.x) - r.x, hi = std::min(ink.end, r.x + r.w) - r.x;
        if (lo >= hi) continue;
        int k0 = 0, k1 = count;
        if (unscaled) {
            k0 = std::max(k0, lo - shift - (shiftWeight != 0));
            k1 = std::min(k1, hi - shift);
        } else {
            while (k0 < k1 && (secondColumn(k0) < lo || firstColumn(k0) >= hi)) ++k0;
            while (k1 > k0 && (secondColumn(k1 - 1) < lo || firstColumn(k1 - 1) >= hi)) --k1;
        }
        if (k0 >= k1) continue;
        if (unscaled && shiftWeight == 0) {
            // Read straight from the texture row: stay on its texels.
            widenToBlocks(k0, k1, std::max(0, -shift), std::min(count, q.w - shift));
        } else {
            widenToBlocks(k0, k1, 0, count);
        }
        int ka = k1, kb = k1;
        if (runs) {
            Texture::RowSpan run = runs[r.y + j0];
            if (f != 0) {
                Texture::RowSpan other = runs[r.y + j1];
                run = {std::max(run.begin, other.begin), std::min(run.end, other.end)};
            }
            int olo = std::max(run.begin, r.x) - r.x, ohi = std::min(run.end, r.x + r.w) - r.x;
            if (olo < ohi) readOnly(olo, ohi, ka, kb);
        }
        if (keep) {
            // Kept whole: the next frame's covers may be elsewhere.
            rowPlans_.push_back({py, j0, j1, f, k0, k1, ka, kb});
            continue;
        }
        forEachShown(py, xs + k0, xs + k1, [&](int a, int b) {
            int s0 = a - xs, s1 = b - xs, sa = std::clamp(ka, s0, s1);
            rowPlans_.push_back({py, j0, j1, f, s0, s1, sa, std::clamp(kb, sa, s1)});
        });
    }

    const spans::RowBlender styled({style.blend, alphaOnly_, style.opacity, style.tint});
    const spans::RowBlender copying({style.blend, alphaOnly_, style.opacity, style.tint, true});
    const Image& img = tex.image();
    if (memo && memo->uniform && style.blend == BlendMode::Normal && !alphaOnly_) {
        // Every sample is the one colour, however the texels mix: tinted and
        // faded once, then laid over the rows.
        uint32_t colour = loadPixel(img.pixel(0, 0));
        spans::modulate(reinterpret_cast<uint8_t*>(&colour), reinterpret_cast<uint8_t*>(&colour), 1,
                        style.opacity, style.tint);
        for (const RowPlan& row : rowPlans_)
            spans::overUniform(target_.pixel(xs + row.k0, row.py), row.k1 - row.k0, colour);
        return;
    }
    if (memo && memo->uniform) {
        spans::fill(rowBuf_.data(), count, loadPixel(img.pixel(0, 0)));
        for (const RowPlan& row : rowPlans_)
            landSplit(row.k0, row.k1, row.ka, row.kb, styled, copies ? &copying : nullptr,
                      [&](int a, int b, const spans::RowBlender& how) {
                          how.composite(target_.pixel(xs + a, row.py), rowBuf_.data(), b - a);
                      });
        return;
    }
    if (keep) {
        std::vector<resample::Row> rows;
        rows.reserve(rowPlans_.size());
        size_t bytes = 0;
        for (const RowPlan& plan : rowPlans_) {
            rows.push_back({plan.py, plan.k0, plan.k1, plan.ka, plan.kb, bytes});
            bytes += size_t(plan.k1 - plan.k0) * 4;
        }
        if (!keep->reserve(xs, std::move(rows), bytes)) keep = nullptr;
    }
    // Rows being kept are resampled into the keeping by the same kernels
    // copying instead of blending, then blended from there as later draws
    // will be.
    const spans::RowBlender resampling({BlendMode::Normal, false, 255, {}, true});
    const spans::RowBlender& blend = keep ? resampling : styled;
    const spans::RowBlender* copy = !keep && copies ? &copying : nullptr;
    const size_t imageBytes = img.rgba.size();
    for (size_t n = 0; n < rowPlans_.size(); ++n) {
        // Copies, not bindings: the lambdas below capture them.
        const RowPlan plan = rowPlans_[n];
        const int py = plan.py, f = plan.f, k0 = plan.k0, k1 = plan.k1, ka = plan.ka, kb = plan.kb;
        const bool mixRows = f != 0;
        if (n + 2 < rowPlans_.size() && !keep) {
            const RowPlan& next = rowPlans_[n + 2];
            prefetchRow(target_.pixel(xs + next.k0, next.py), next.k1 - next.k0);
        }
        uint8_t* dst = keep ? keep->pixels(keep->rows()[n]) : target_.pixel(xs + k0, py);
        const uint8_t* top = img.pixel(r.x, r.y + plan.j0);
        const uint8_t* bottom = img.pixel(r.x, r.y + plan.j1);
        auto out = [&](int k) { return dst + (k - k0) * 4; };
        if (unscaled && shiftWeight == 0) {
            // Columns line up with pixels: straight from the texture rows.
            landSplit(k0, k1, ka, kb, blend, copy, [&](int a, int b, const spans::RowBlender& how) {
                int c = (shift + a) * 4;
                if (mixRows)
                    how.compositeMix(out(a), top + c, bottom + c, f, b - a);
                else
                    how.composite(out(a), top + c, b - a);
            });
            continue;
        }

        // The texel row from column cmin on, mixed from two when between
        // them (over the columns this row reads).
        int c0 = std::min(firstColumn(k0), firstColumn(k1 - 1));
        int c1 = std::max(secondColumn(k0), secondColumn(k1 - 1));
        const uint8_t* line = top + cmin * 4;
        if (mixRows) {
            spans::lerpRows(vertBuf_.data() + (c0 - cmin) * 4, top + c0 * 4, bottom + c0 * 4,
                            c1 - c0 + 1, f);
            line = vertBuf_.data();
        } else if (size_t(top - img.rgba.data()) + size_t(cmax + 2) * 4 > imageBytes) {
            // The texel past the last would lie beyond the picture.
            std::memcpy(vertBuf_.data(), line, size_t(cmax - cmin + 1) * 4);
            line = vertBuf_.data();
        }
        auto texel = [&](int column) { return line + (column - cmin) * 4; };

        if (unscaled) {
            // Pixels past the window's edges read one clamped texel as it is.
            int inLo = std::max(k0, -shift), inHi = std::min(k1, q.w - 1 - shift);
            if (inLo >= inHi) inLo = inHi = k1;
            for (int k = k0; k < inLo; ++k) blend.composite(out(k), texel(firstColumn(k)), 1);
            landSplit(inLo, inHi, ka, kb, blend, copy,
                      [&](int a, int b, const spans::RowBlender& how) {
                          how.compositeMix(out(a), texel(shift + a), texel(shift + a + 1),
                                           shiftWeight, b - a);
                      });
            for (int k = inHi; k < k1; ++k) blend.composite(out(k), texel(firstColumn(k)), 1);
            continue;
        }
        landSplit(k0, k1, ka, kb, blend, copy, [&](int a, int b, const spans::RowBlender& how) {
            how.compositeGather(out(a), line, {&colOffset_[size_t(a)], &colWeight_[size_t(a) * 4]},
                                b - a);
        });
    }
    if (keep) blendKept(*keep, style);
}

// The kept source rows of an upright draw, tinted, faded and blended by this
// draw's style; opaque stretches copied outright when nothing changes them.
void SoftwareRenderer::blendKept(const resample::Rows& kept, const DrawStyle& style) {
    const bool copies = copiesOpaque(style, alphaOnly_);
    const bool plainCopy = copies && style.tint == Color3B{};
    const spans::RowBlender blend({style.blend, alphaOnly_, style.opacity, style.tint});
    const spans::RowBlender copy({style.blend, alphaOnly_, style.opacity, style.tint, true});
    const std::vector<resample::Row>& rows = kept.rows();
    for (size_t n = 0; n < rows.size(); ++n) {
        // Drawing again on a few tiles, most of each row stays untouched.
        if (n + 2 < rows.size() && !only_) {
            const resample::Row& next = rows[n + 2];
            prefetchRow(target_.pixel(kept.x0() + next.k0, next.py), next.k1 - next.k0);
        }
        const resample::Row& row = rows[n];
        uint8_t* dst = target_.pixel(kept.x0() + row.k0, row.py);
        const uint8_t* src = kept.pixels(row);
        const int x0 = kept.x0();
        // Copied stretches are cheaper whole than cut around what covers them.
        auto land = [&](int a, int b, const spans::RowBlender& how) {
            if (plainCopy && &how == &copy) {
                auto copyOut = [&](int sa, int sb) {
                    const int k = sa - x0 - row.k0;
                    std::memcpy(dst + k * 4, src + k * 4, size_t(sb - sa) * 4);
                };
                if (!only_) return copyOut(x0 + a, x0 + b);
                return only_->forEachMarked(row.py, x0 + a, x0 + b, copyOut);
            }
            forEachShown(row.py, x0 + a, x0 + b, [&](int sa, int sb) {
                how.composite(dst + (sa - x0 - row.k0) * 4, src + (sa - x0 - row.k0) * 4, sb - sa);
            });
        };
        landSplit(row.k0, row.k1, row.ka, row.kb, blend, copies ? &copy : nullptr, land);
    }
}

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

void SoftwareRenderer::fillRect(const Rect& world, Color4B colour) {
    if (colour.a == 0 || world.empty() || clips_.back().empty()) return;
    flushClear();
    Quad q;
    q.toPixel = worldToPixel_ *
                Affine{world.size.width, 0, 0, world.size.height, world.minX(), world.minY()};
    if (!isDrawable(q.toPixel)) return;
    q.toTexel = q.toPixel.inverse();
    q.w = q.h = 1;
    q.rows = intersect(clips_.back(), pixelBoxOf(q.toPixel.applyToRect({0, 0, 1, 1})));
    if (q.rows.empty()) return;
    hideCoveredWithin(q.rows);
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
