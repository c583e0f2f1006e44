// Upright draws (scaled or mirrored, never turned) against a plain scalar
// sampler that does the renderer's arithmetic one pixel at a time. The
// renderer has several paths for them (columns gathered from a table,
// unscaled rows, opaque stretches copied, one-colour textures); all of them
// must give exactly these pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/PixelMath.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

// A sample position as the texel before it and 256ths of the way on, the
// neighbour clamped to the window (and then not mixed in).
struct Tap {
    int i0, i1, f;
};
Tap tapAt(double s, int size) {
    int i = int(std::floor(s));
    int f = int((s - i) * 256 + 0.5);
    if (f == 256) ++i, f = 0;
    int i0 = std::clamp(i, 0, size - 1), i1 = std::clamp(i + 1, 0, size - 1);
    return {i0, i1, i0 == i1 ? 0 : f};
}

uint8_t lerp8(uint32_t a, uint32_t b, int f) {
    return uint8_t((a * uint32_t(256 - f) + b * uint32_t(f)) >> 8);
}

struct Style {
    DrawStyle draw;
    bool alphaOnly = false;
};

void blendPixel(uint8_t* d, const uint8_t* s, const Style& style) {
    const DrawStyle& st = style.draw;
    if (style.alphaOnly && st.blend != BlendMode::Erase) {
        uint32_t sa = s[3], da = d[3];
        if (sa == 0) return;
        uint32_t na = st.blend == BlendMode::Additive ? std::min<uint32_t>(255, sa + da)
                                                      : sa + mulDiv255(da, 255 - sa);
        if (na == da) return;
        for (int c = 0; c < 3; ++c)
            d[c] =
                da == 0 ? 0 : uint8_t(std::min<uint32_t>((uint32_t(d[c]) * na + da / 2) / da, na));
        d[3] = uint8_t(na);
        return;
    }
    for (int c = 0; c < 4; ++c) {
        uint32_t v = 0;
        switch (st.blend) {
            case BlendMode::Normal:
                v = s[c] + mulDiv255(d[c], 255 - s[3]);
                break;
            case BlendMode::Additive:
                v = s[c] + d[c];
                break;
            case BlendMode::Erase:
                v = mulDiv255(d[c], 255 - s[3]);
                break;
        }
        d[c] = uint8_t(std::min<uint32_t>(v, 255));
    }
}

// The draw of window `src` of `tex` by `texelToPixel`, pixel by pixel: a
// pixel is covered when its centre maps inside the window; its sample mixes
// two texel rows by 256ths, then two columns of that; tint and opacity
// multiply it; the blend lands it. The window is first cut to the texture's
// ink plus a ring of clear texels, as the renderer does, so that both map
// pixels by the same numbers.
void referenceDraw(Image& target, const Texture& tex, PixelRect src, const Affine& texelToPixel,
                   const Style& style, PixelBox clip) {
    PixelRect ink = tex.opaqueBounds();
    int x0 = std::max({src.x, 0, ink.x - 1}), y0 = std::max({src.y, 0, ink.y - 1});
    int x1 = std::min({src.x + src.w, tex.width(), ink.x + ink.w + 1});
    int y1 = std::min({src.y + src.h, tex.height(), ink.y + ink.h + 1});
    if (x1 <= x0 || y1 <= y0) return;
    const int w = x1 - x0, h = y1 - y0;
    Affine toPixel = texelToPixel * Affine::translation(float(x0 - src.x), float(y0 - src.y));
    if (style.draw.blend == BlendMode::Erase && toPixel.a == 1 && toPixel.d == 1) {
        // An unscaled eraser lands on whole pixels.
        toPixel.tx = std::floor(toPixel.tx + 0.5f);
        toPixel.ty = std::floor(toPixel.ty + 0.5f);
    }
    const Affine toTexel = toPixel.inverse();
    const Image& img = tex.image();
    const uint8_t factor[4] = {uint8_t(mulDiv255(style.draw.tint.r, style.draw.opacity)),
                               uint8_t(mulDiv255(style.draw.tint.g, style.draw.opacity)),
                               uint8_t(mulDiv255(style.draw.tint.b, style.draw.opacity)),
                               style.draw.opacity};
    clip = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, target.width),
            std::min(clip.y1, target.height)};
    for (int y = clip.y0; y < clip.y1; ++y) {
        double v = double(toTexel.d) * (y + 0.5) + toTexel.ty;
        if (v < 0 || v >= h) continue;
        Tap row = tapAt(v - 0.5, h);
        for (int x = clip.x0; x < clip.x1; ++x) {
            double u = double(toTexel.a) * (x + 0.5) + toTexel.tx;
            if (u < 0 || u >= w) continue;
            Tap col = tapAt(u - 0.5, w);
            uint8_t s[4];
            for (int c = 0; c < 4; ++c) {
                auto texel = [&](int i, int j) { return img.pixel(x0 + i, y0 + j)[c]; };
                uint8_t left = lerp8(texel(col.i0, row.i0), texel(col.i0, row.i1), row.f);
                uint8_t right = lerp8(texel(col.i1, row.i0), texel(col.i1, row.i1), row.f);
                s[c] = uint8_t(mulDiv255(lerp8(left, right, col.f), factor[c]));
            }
            blendPixel(target.pixel(x, y), s, style);
        }
    }
}

// Premultiplied texels in kinds that take different paths: ragged rows with
// clear ends, opaque stretches and translucent texels; wholly opaque; one
// colour, opaque or see-through.
enum class Kind { Ragged, Opaque, OneColour, OneOpaqueColour };

Image makePicture(Kind kind, int w, int h, std::mt19937& rng) {
    auto byte = [&](int lo, int hi) { return uint8_t(std::uniform_int_distribution(lo, hi)(rng)); };
    Image img(w, h);
    const Color4B one{byte(0, 255), byte(0, 255), byte(0, 255),
                      kind == Kind::OneOpaqueColour ? uint8_t(255) : byte(1, 254)};
    for (int y = 0; y < h; ++y) {
        int from = byte(0, uint8_t(w / 3)), to = w - byte(0, uint8_t(w / 3));
        int solidFrom = byte(0, uint8_t(w - 1)), solidTo = solidFrom + byte(0, uint8_t(w));
        for (int x = 0; x < w; ++x) {
            Color4B c{byte(0, 255), byte(0, 255), byte(0, 255), 255};
            switch (kind) {
                case Kind::Ragged:
                    if (x < from || x >= to)
                        c.a = 0;
                    else if (x < solidFrom || x >= solidTo)
                        c.a = byte(0, 255);
                    break;
                case Kind::Opaque:
                    break;
                case Kind::OneColour:
                case Kind::OneOpaqueColour:
                    c = one;
                    break;
            }
            testing::setPixel(img, x, y, c);
        }
    }
    return img;
}

Image randomBackdrop(int w, int h, std::mt19937& rng) {
    Image img(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int a = byte(rng) < 40 ? 0 : byte(rng) < 60 ? 255 : byte(rng);
            testing::setPixel(
                img, x, y,
                {uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(a)});
        }
    return img;
}

std::string describe(int n, Kind kind, PixelRect src, const Affine& m, const Style& s, bool clip) {
    return "case " + std::to_string(n) + ": kind " + std::to_string(int(kind)) + ", window " +
           std::to_string(src.x) + "," + std::to_string(src.y) + " " + std::to_string(src.w) + "x" +
           std::to_string(src.h) + ", scale " + std::to_string(m.a) + " x " + std::to_string(m.d) +
           " at " + std::to_string(m.tx) + "," + std::to_string(m.ty) + ", blend " +
           std::to_string(int(s.draw.blend)) + ", opacity " + std::to_string(s.draw.opacity) +
           (s.alphaOnly ? ", alpha only" : "") + (clip ? ", clipped" : "");
}

TEST(AxisAlignedDraw, EveryPathGivesThePixelsOfThePlainSampler) {
    std::mt19937 rng(20240611);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution(lo, hi)(rng);
    };
    auto pick = [&](int n) { return std::uniform_int_distribution(0, n - 1)(rng); };
    constexpr int kW = 48, kH = 40;
    constexpr BlendMode kBlends[] = {BlendMode::Normal, BlendMode::Additive, BlendMode::Erase};
    for (int n = 0; n < 1500; ++n) {
        const Kind kind = Kind(pick(4));
        // Narrow pictures give draws of a few pixels; wide ones whole blocks.
        const int w = pick(3) == 0 ? 1 + pick(3) : 1 + pick(24), h = 1 + pick(16);
        Texture tex("random", makePicture(kind, w, h, rng));
        // Windows inside the picture, or reaching its edges and past them.
        PixelRect src{0, 0, w, h};
        if (pick(2)) {
            src.x = pick(w);
            src.y = pick(h);
            src.w = 1 + pick(w - src.x + 2);
            src.h = 1 + pick(h - src.y + 2);
        }
        // Upscaled, downscaled, unscaled and mirrored, at whole pixels or between.
        auto scaleOf = [&] {
            double s = pick(4) == 0 ? 1.0 : uniform(0.3, 3.5);
            return float(pick(3) == 0 ? -s : s);
        };
        Affine m = Affine::scaling(scaleOf(), scaleOf());
        m.tx = pick(3) == 0 ? float(pick(40) - 4) : float(uniform(-6, 44));
        m.ty = pick(3) == 0 ? float(pick(36) - 4) : float(uniform(-6, 38));
        if (m.a < 0) m.tx += float(-m.a * src.w);
        if (m.d < 0) m.ty += float(-m.d * src.h);
        Style style;
        style.draw.blend = kBlends[pick(3)];
        style.draw.opacity = pick(2) ? uint8_t(255) : uint8_t(1 + pick(255));
        if (pick(3) == 0)
            style.draw.tint = {uint8_t(pick(256)), uint8_t(pick(256)), uint8_t(pick(256))};
        style.alphaOnly = pick(5) == 0;
        const bool clipped = pick(3) == 0;
        PixelBox clip{0, 0, kW, kH};
        if (clipped)
            clip = {pick(kW / 2), pick(kH / 2), kW / 2 + pick(kW / 2), kH / 2 + pick(kH / 2)};

        const Image backdrop = randomBackdrop(kW, kH, rng);
        Image want = backdrop;
        referenceDraw(want, tex, src, m, style, clip);
        // Again and again: the second draw of a texture knows its opaque
        // stretches and, when large, keeps its resampled rows, which the
        // later draws blend from.
        for (int draw = 0; draw < 4; ++draw) {
            Image got = backdrop;
            SoftwareRenderer r(got, Affine::identity());
            r.setAlphaOnlyWrite(style.alphaOnly);
            if (clipped)
                r.pushClip({float(clip.x0), float(clip.y0), float(clip.x1 - clip.x0),
                            float(clip.y1 - clip.y0)});
            r.drawTexture(tex, src, m, style.draw);
            auto differs = std::mismatch(got.rgba.begin(), got.rgba.end(), want.rgba.begin()).first;
            if (differs == got.rgba.end()) continue;
            size_t at = size_t(differs - got.rgba.begin());
            FAIL() << describe(n, kind, src, m, style, clipped) << ", draw " << draw + 1
                   << ": pixel " << at / 4 % kW << "," << at / 4 / kW << " channel " << at % 4
                   << " is " << int(got.rgba[at]) << ", not " << int(want.rgba[at]);
        }
    }
}

}  // namespace
}  // namespace engine
