#include "engine/render/StampEraser.h"

#include <algorithm>
#include <cstring>

#include "engine/render/PixelVectors.h"

namespace engine {
namespace {

// x · y / 255, rounded, for bytes.
inline uint8_t mul255(unsigned x, unsigned y) {
    unsigned t = x * y + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

// k[i] = k[i] · stay[i] / 255 over n bytes, sixteen at a time.
void keepLess(uint8_t* k, const uint8_t* stay, int n) {
    using namespace pixelvec;
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        Quad kq = loadQuad(k + i), sq = loadQuad(stay + i);
        storeQuad(k + i, join(scale(low(kq), low(sq)), scale(high(kq), high(sq))));
    }
    for (; i < n; ++i) k[i] = mul255(k[i], stay[i]);
}

// Scales four pixels' channels by their keep bytes, skipping untouched runs.
void applyKeep(uint8_t* px, const uint8_t* k, int n) {
    using namespace pixelvec;
    int i = 0;
    for (; i + 4 <= n; i += 4, px += 16) {
        uint32_t four;
        std::memcpy(&four, k + i, 4);
        if (four == 0xffffffffu) continue;
        Quad q = loadQuad(px);
        storeQuad(px, join(scale(low(q), perPixel(k[i], k[i + 1])),
                           scale(high(q), perPixel(k[i + 2], k[i + 3]))));
    }
    for (; i < n; ++i, px += 4) {
        unsigned keep = k[i];
        if (keep == 255) continue;
        for (int c = 0; c < 4; ++c) px[c] = mul255(px[c], keep);
    }
}

}  // namespace

void StampEraser::erase(Image& target, const Image& brush, std::span<const PixelPoint> corners,
                        uint8_t opacity) {
    if (target.empty() || brush.empty() || corners.empty() || opacity == 0) return;
    const int bw = brush.width, bh = brush.height;

    // The part of the target any stamp reaches.
    int x0 = target.width, y0 = target.height, x1 = 0, y1 = 0;
    for (auto c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x + bw);
        y1 = std::max(y1, c.y + bh);
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, target.width);
    y1 = std::min(y1, target.height);
    if (x1 <= x0 || y1 <= y0) return;
    const int w = x1 - x0, h = y1 - y0;

    // What each brush texel leaves standing, and per row the span it touches.
    brushAlpha_.resize(size_t(bw) * size_t(bh));
    rowSpans_.assign(size_t(bh), {0, 0});
    for (int y = 0; y < bh; ++y) {
        int first = bw, last = -1;
        for (int x = 0; x < bw; ++x) {
            size_t i = size_t(y) * size_t(bw) + size_t(x);
            uint8_t stay = uint8_t(255 - mul255(brush.rgba[i * 4 + 3], opacity));
            brushAlpha_[i] = stay;
            if (stay != 255) {
                first = std::min(first, x);
                last = x;
            }
        }
        rowSpans_[size_t(y)] = {first, last + 1};
    }
    keep_.assign(size_t(w) * size_t(h), 255);

    for (auto c : corners) {
        for (int y = std::max(c.y, y0); y < std::min(c.y + bh, y1); ++y) {
            auto [first, end] = rowSpans_[size_t(y - c.y)];
            int sx0 = std::max(c.x + first, x0), sx1 = std::min(c.x + end, x1);
            if (sx1 <= sx0) continue;
            const uint8_t* stay =
                brushAlpha_.data() + size_t(y - c.y) * size_t(bw) + size_t(sx0 - c.x);
            keepLess(keep_.data() + size_t(y - y0) * size_t(w) + size_t(sx0 - x0), stay, sx1 - sx0);
        }
    }

    for (int y = 0; y < h; ++y)
        applyKeep(target.pixel(x0, y0 + y), keep_.data() + size_t(y) * size_t(w), w);
}

}  // namespace engine
