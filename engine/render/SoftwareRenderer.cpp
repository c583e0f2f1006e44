#include "engine/render/SoftwareRenderer.h"

#include <cmath>
#include <cstring>

#include "engine/render/PixelSpans.h"

namespace engine {

namespace {

// Pixels whose centres fall in [lo, hi) along one axis.
inline int firstCentreAtOrAfter(double v) {
    return int(std::ceil(v - 0.5));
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

// Two pixels mixed channel by channel, `f` of 256 parts of q.
inline uint32_t lerpPixel(uint32_t p, uint32_t q, uint32_t f) {
    uint32_t rb = ((p & 0x00ff00ffu) * (256 - f) + (q & 0x00ff00ffu) * f) >> 8;
    uint32_t ag = ((p >> 8) & 0x00ff00ffu) * (256 - f) + ((q >> 8) & 0x00ff00ffu) * f;
    return (rb & 0x00ff00ffu) | (ag & 0xff00ff00u);
}

inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void storePixel(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

bool isPlain(const DrawStyle& s) {
    return s.opacity == 255 && s.tint.r == 255 && s.tint.g == 255 && s.tint.b == 255;
}

}  // namespace

// A texel rectangle placed on the target: texel (x right, y down) to pixel.
struct SoftwareRenderer::Quad {
    Affine toPixel, toTexel;
    int w, h;
    PixelBox rows;  // the clipped pixel box around the quad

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

SoftwareRenderer::SoftwareRenderer(Image& target, const Affine& worldToPixel)
    : target_(target), worldToPixel_(worldToPixel) {
    clips_.push_back(target.empty() ? PixelBox{} : PixelBox{0, 0, target.width, target.height});
    rowBuf_.resize(size_t(std::max(target.width, 0)) * 4 + 16);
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

void SoftwareRenderer::drawTexture(const Texture& tex, const PixelRect& src,
                                   const Affine& texelToWorld, const DrawStyle& style) {
    if (style.opacity == 0 || src.empty() || clips_.back().empty()) return;
    // Clamp the source to the picture, then to its visible texels plus a ring
    // of transparent ones, so that the edge still fades as it would in full.
    PixelRect whole{0, 0, tex.width(), tex.height()};
    PixelRect opaque = tex.opaqueBounds();
    if (opaque.empty()) return;
    int x0 = std::max({src.x, whole.x, opaque.x - 1});
    int y0 = std::max({src.y, whole.y, opaque.y - 1});
    int x1 = std::min({src.x + src.w, whole.w, opaque.x + opaque.w + 1});
    int y1 = std::min({src.y + src.h, whole.h, opaque.y + opaque.h + 1});
    if (x1 <= x0 || y1 <= y0) return;
    PixelRect r{x0, y0, x1 - x0, y1 - y0};

    Quad q;
    q.toPixel =
        worldToPixel_ * texelToWorld * Affine::translation(float(x0 - src.x), float(y0 - src.y));
    if (std::abs(q.toPixel.determinant()) < 1e-9f) return;
    q.toTexel = q.toPixel.inverse();
    q.w = r.w;
    q.h = r.h;
    q.rows =
        intersect(clips_.back(), pixelBoxOf(q.toPixel.applyToRect({0, 0, float(r.w), float(r.h)})));
    if (q.rows.empty()) return;

    float scale = std::abs(q.toPixel.a) + std::abs(q.toPixel.d);
    bool axisAligned =
        std::abs(q.toPixel.b) < 1e-6f * scale && std::abs(q.toPixel.c) < 1e-6f * scale;
    if (axisAligned)
        drawAxisAligned(tex, r, q, style);
    else
        drawGeneral(tex, r, q, style);
}

void SoftwareRenderer::finishRow(uint8_t* dst, const uint8_t* sample, int count,
                                 const DrawStyle& style) {
    if (!isPlain(style)) {
        spans::modulate(rowBuf_.data(), sample, count, style.opacity, style.tint);
        sample = rowBuf_.data();
    }
    spans::composite(dst, sample, count, style.blend, alphaOnly_);
}

// Scaled and mirrored, never turned: one table of columns for the whole draw,
// then per row one blend of two texel rows and a gather along it.
void SoftwareRenderer::drawAxisAligned(const Texture& tex, const PixelRect& r, const Quad& q,
                                       const DrawStyle& style) {
    auto [xs, xe] = q.span(q.rows.y0 + (q.rows.y1 - q.rows.y0) / 2);
    // Rows of an axis-aligned quad share one span unless the row is outside it.
    {
        double xlo = q.rows.x0 + 0.5, xhi = q.rows.x1 + 0.5;
        narrow(q.toTexel.a, q.toTexel.tx, 0, q.w, xlo, xhi);
        xs = std::max(q.rows.x0, firstCentreAtOrAfter(xlo));
        xe = std::min(q.rows.x1, firstCentreAtOrAfter(xhi));
    }
    int count = xe - xs;
    if (count <= 0) return;

    colIndex_.resize(size_t(count) * 2);
    colWeight_.resize(size_t(count));
    bool identity = true;
    for (int k = 0; k < count; ++k) {
        double s = double(q.toTexel.a) * (xs + k + 0.5) + q.toTexel.tx - 0.5;
        double fl = std::floor(s);
        int i = int(fl), f = int((s - fl) * 256 + 0.5);
        if (f == 256) ++i, f = 0;
        int i0 = std::clamp(i, 0, q.w - 1), i1 = std::clamp(i + 1, 0, q.w - 1);
        if (i0 == i1) f = 0;
        colIndex_[size_t(k) * 2] = i0;
        colIndex_[size_t(k) * 2 + 1] = i1;
        colWeight_[size_t(k)] = uint16_t(f);
        identity = identity && f == 0 && i0 == colIndex_[0] + k;
    }
    int cmin = std::min(colIndex_[0], colIndex_[size_t(count - 1) * 2]);
    int cmax = std::max(colIndex_[1], colIndex_[size_t(count - 1) * 2 + 1]);
    int ccount = cmax - cmin + 1;
    if (vertBuf_.size() < size_t(ccount) * 4) vertBuf_.resize(size_t(ccount) * 4);

    const Image& img = tex.image();
    for (int py = q.rows.y0; py < q.rows.y1; ++py) {
        double t = double(q.toTexel.d) * (py + 0.5) + q.toTexel.ty;
        if (t < 0 || t >= q.h) continue;
        t -= 0.5;
        double fl = std::floor(t);
        int j = int(fl), f = int((t - fl) * 256 + 0.5);
        if (f == 256) ++j, f = 0;
        int j0 = std::clamp(j, 0, q.h - 1), j1 = std::clamp(j + 1, 0, q.h - 1);

        const uint8_t* line = img.pixel(r.x + cmin, r.y + j0);
        if (f != 0 && j0 != j1) {
            spans::lerpRows(vertBuf_.data(), line, img.pixel(r.x + cmin, r.y + j1), ccount, f);
            line = vertBuf_.data();
        }
        const uint8_t* sample;
        if (identity) {
            sample = line + size_t(colIndex_[0] - cmin) * 4;
        } else {
            uint8_t* out = rowBuf_.data();
            for (int k = 0; k < count; ++k) {
                uint32_t p = loadPixel(line + size_t(colIndex_[size_t(k) * 2] - cmin) * 4);
                if (uint32_t w = colWeight_[size_t(k)])
                    p = lerpPixel(
                        p, loadPixel(line + size_t(colIndex_[size_t(k) * 2 + 1] - cmin) * 4), w);
                storePixel(out + size_t(k) * 4, p);
            }
            sample = out;
        }
        finishRow(target_.pixel(xs, py), sample, count, style);
    }
}

// Any affine map: texel coordinates stepped along the row in 16.16 fixed point.
void SoftwareRenderer::drawGeneral(const Texture& tex, const PixelRect& r, const Quad& q,
                                   const DrawStyle& style) {
    const Image& img = tex.image();
    const size_t stride = size_t(img.width) * 4;
    const uint8_t* base = img.pixel(r.x, r.y);
    const int64_t du = std::llround(double(q.toTexel.a) * 65536.0);
    const int64_t dv = std::llround(double(q.toTexel.b) * 65536.0);
    for (int py = q.rows.y0; py < q.rows.y1; ++py) {
        auto [xs, xe] = q.span(py);
        if (xe <= xs) continue;
        double X = xs + 0.5, Y = py + 0.5;
        int64_t u =
            std::llround((q.toTexel.a * X + q.toTexel.c * Y + q.toTexel.tx - 0.5) * 65536.0);
        int64_t v =
            std::llround((q.toTexel.b * X + q.toTexel.d * Y + q.toTexel.ty - 0.5) * 65536.0);
        uint8_t* out = rowBuf_.data();
        const int wMax = q.w - 1, hMax = q.h - 1;
        for (int px = xs; px < xe; ++px, u += du, v += dv, out += 4) {
            int xi = int(u >> 16), yi = int(v >> 16);
            uint32_t fx = uint32_t(u >> 8) & 0xff, fy = uint32_t(v >> 8) & 0xff;
            int x0 = std::clamp(xi, 0, wMax), x1 = std::clamp(xi + 1, 0, wMax);
            int y0 = std::clamp(yi, 0, hMax), y1 = std::clamp(yi + 1, 0, hMax);
            const uint8_t* top = base + size_t(y0) * stride;
            const uint8_t* bot = base + size_t(y1) * stride;
            uint32_t a = lerpPixel(loadPixel(top + x0 * 4), loadPixel(top + x1 * 4), fx);
            uint32_t b = lerpPixel(loadPixel(bot + x0 * 4), loadPixel(bot + x1 * 4), fx);
            storePixel(out, lerpPixel(a, b, fy));
        }
        finishRow(target_.pixel(xs, py), rowBuf_.data(), xe - xs, style);
    }
}

void SoftwareRenderer::fillRect(const Rect& world, Color4B colour) {
    if (colour.a == 0 || world.empty() || clips_.back().empty()) return;
    Quad q;
    q.toPixel = worldToPixel_ *
                Affine{world.size.width, 0, 0, world.size.height, world.minX(), world.minY()};
    if (std::abs(q.toPixel.determinant()) < 1e-9f) return;
    q.toTexel = q.toPixel.inverse();
    q.w = q.h = 1;
    q.rows = intersect(clips_.back(), pixelBoxOf(q.toPixel.applyToRect({0, 0, 1, 1})));
    if (q.rows.empty()) return;
    spans::fill(rowBuf_.data(), q.rows.x1 - q.rows.x0, spans::packPremultiplied(colour));
    for (int py = q.rows.y0; py < q.rows.y1; ++py) {
        auto [xs, xe] = q.span(py);
        spans::composite(target_.pixel(xs, py), rowBuf_.data(), xe - xs, BlendMode::Normal,
                         alphaOnly_);
    }
}

}  // namespace engine
