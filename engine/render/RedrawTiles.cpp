/*
 * Collects the areas of a frame to be drawn again as marks on a grid of square tiles, then turns
 * each band of tiles into runs of pixels. The order is reset, marking, then seal, which rebuilds
 * the stretches and the pixel count from the marks. Row queries and the count reflect the marks as
 * they were at the last seal, while meets reads the marks directly.
 */
#include "engine/render/RedrawTiles.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RedrawTiles::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up so that a partial tile at the edge counts: 40 pixels make 3 columns, the last
    // only 8 wide.
    columns_ = (width_ + kTile - 1) / kTile;
    bands_ = (height_ + kTile - 1) / kTile;
    marked_.assign(size_t(columns_) * size_t(bands_), 0);
    stretches_.clear();
    // One entry more than there are bands, all zero, so each row reads as having no stretches
    // until seal runs.
    bandStart_.assign(size_t(bands_) + 1, 0);
    markedPixels_ = 0;
}

void RedrawTiles::markAll() {
    std::fill(marked_.begin(), marked_.end(), uint8_t(1));
}

void RedrawTiles::mark(const PixelBox& box) {
    const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
    const int x1 = std::min(box.x1, width_), y1 = std::min(box.y1, height_);
    if (x1 <= x0 || y1 <= y0) return;
    // Boxes are half open, hence the last pixel is x1 - 1: a box from 10 to 32 touches columns 0
    // and 1, and one ending at 33 touches column 2 as well.
    const int c0 = x0 / kTile, c1 = (x1 - 1) / kTile;
    for (int b = y0 / kTile; b <= (y1 - 1) / kTile; ++b)
        std::fill_n(marked_.begin() + b * columns_ + c0, c1 - c0 + 1, uint8_t(1));
}

// Goes band by band, finds how far the quad reaches sideways there and marks just that strip, so a
// slanted quad leaves the empty corners of its box unmarked. Coordinates that aren't finite can't
// be turned into pixels, so they mark the whole box.
void RedrawTiles::markQuad(const Vec2 (&quad)[4], const PixelBox& box) {
    for (const Vec2& p : quad)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return mark(box);
    // Far enough out that rounding in the renderer's own walk of the quad
    // never reaches a pixel left unmarked.
    constexpr float kMargin = 1.5f;
    const int y0 = std::max(box.y0, 0), y1 = std::min(box.y1, height_);
    for (int band = y0 / kTile * kTile; band < y1; band += kTile) {
        const float top = float(std::max(band, y0)) - kMargin;
        const float bottom = float(std::min(band + kTile, y1)) + kMargin;
        // The quad's reach across the band: corners within it, and where
        // its edges cross the band's top and bottom.
        float lo = INFINITY, hi = -INFINITY;
        for (int k = 0; k < 4; ++k) {
            const Vec2 a = quad[k], b = quad[(k + 1) % 4];
            if (a.y >= top && a.y <= bottom) lo = std::min(lo, a.x), hi = std::max(hi, a.x);
            for (float y : {top, bottom}) {
                // Skips edges wholly on one side of y, and level ones, which would divide by zero;
                // their ends are covered by the corner test.
                if ((a.y - y) * (b.y - y) > 0 || a.y == b.y) continue;
                // An edge from (0, 0) to (40, 80) crosses the top of band 16, at 14.5, at x 7.25,
                // and its bottom, at 33.5, at x 16.75.
                const float x = a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y));
                lo = std::min(lo, x), hi = std::max(hi, x);
            }
        }
        // Still infinite when the quad misses this band; such values must not reach the int
        // conversions below.
        if (!(lo <= hi)) continue;
        const PixelBox strip{std::max(box.x0, int(std::floor(lo - kMargin))), std::max(band, y0),
                             std::min(box.x1, int(std::ceil(hi + kMargin)) + 1),
                             std::min(band + kTile, y1)};
        mark(strip);
    }
}

void RedrawTiles::seal() {
    stretches_.clear();
    markedPixels_ = 0;
    for (int b = 0; b < bands_; ++b) {
        bandStart_[size_t(b)] = stretches_.size();
        // The last band may be cut short: at height 40, band 2 has 8 rows.
        const int rows = std::min(kTile, height_ - b * kTile);
        const uint8_t* band = marked_.data() + size_t(b) * size_t(columns_);
        for (int c = 0; c < columns_;) {
            if (!band[c]) {
                ++c;
                continue;
            }
            const int from = c;
            while (c < columns_ && band[c]) ++c;
            // Neighbouring tiles join into one stretch, cut at the frame's edge: columns 1 and 2
            // of a frame 40 wide give 16 to 40, not 48.
            const Stretch s{from * kTile, std::min(c * kTile, width_)};
            stretches_.push_back(s);
            markedPixels_ += int64_t(s.x1 - s.x0) * rows;
        }
    }
    bandStart_[size_t(bands_)] = stretches_.size();
}

bool RedrawTiles::meets(const PixelBox& box) const {
    const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
    const int x1 = std::min(box.x1, width_), y1 = std::min(box.y1, height_);
    if (x1 <= x0 || y1 <= y0) return false;
    const int c0 = x0 / kTile, c1 = (x1 - 1) / kTile;
    for (int b = y0 / kTile; b <= (y1 - 1) / kTile; ++b) {
        const uint8_t* band = marked_.data() + size_t(b) * size_t(columns_);
        for (int c = c0; c <= c1; ++c)
            if (band[c]) return true;
    }
    return false;
}

}  // namespace engine
