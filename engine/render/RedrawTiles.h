#pragma once
// The tiles of a window frame that are drawn again, and the stretches of
// pixels they make on each row: the draws of a redraw land only there.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/SoftwareRenderer.h"

namespace engine {

class RedrawTiles {
  public:
    // Measured on the game's screens (bench/screens.cpp): 16 pixels redraw a
    // tenth less of the title and the dress-up than 32, and 64 a fifth more;
    // smaller tiles would cut the draws into ever more stretches.
    static constexpr int kTile = 16;

    struct Stretch {
        int x0 = 0, x1 = 0;
    };

    // A frame of width × height pixels with nothing marked.
    void reset(int width, int height);
    void markAll();
    // Marks every tile the box meets; clipped to the frame.
    void mark(const PixelBox& box);
    // Marks the tiles within `box` that the convex quad (corners in order
    // around it, target pixels) comes within a pixel and a half of.
    void markQuad(const Vec2 (&quad)[4], const PixelBox& box);
    // Builds the stretches; call once after marking, before the reads below.
    void seal();

    // Tiles one by one, bands from the top: for keeping a mark per tile
    // beside these (`tileCount()` of them, in the same order).
    size_t tileCount() const { return marked_.size(); }
    bool tileMarked(size_t i) const { return marked_[i] != 0; }
    void markTile(size_t i) { marked_[i] = 1; }

    bool none() const { return markedPixels_ == 0; }
    bool all() const { return markedPixels_ == int64_t(width_) * height_; }
    int64_t markedPixels() const { return markedPixels_; }
    // Whether the box meets a marked tile.
    bool meets(const PixelBox& box) const;
    // The marked stretches of row y, left to right.
    std::span<const Stretch> stretchesOfRow(int y) const {
        const size_t band = size_t(y / kTile);
        return std::span<const Stretch>(stretches_)
            .subspan(bandStart_[band], bandStart_[band + 1] - bandStart_[band]);
    }
    // Whether pixels x0 to x1 of row y meet a marked tile.
    bool meetsRow(int y, int x0, int x1) const {
        for (const Stretch& s : stretchesOfRow(y)) {
            if (s.x0 >= x1) return false;
            if (s.x1 > x0) return true;
        }
        return false;
    }
    // Calls fn(a, b) for each marked stretch [a, b) of pixels x0 to x1 of row y.
    template <class Fn>
    void forEachMarked(int y, int x0, int x1, Fn&& fn) const {
        for (const Stretch& s : stretchesOfRow(y)) {
            if (s.x0 >= x1) return;
            const int a = s.x0 > x0 ? s.x0 : x0, b = s.x1 < x1 ? s.x1 : x1;
            if (a < b) fn(a, b);
        }
    }

  private:
    int width_ = 0, height_ = 0, columns_ = 0, bands_ = 0;
    std::vector<uint8_t> marked_;  // a byte a tile, bands from the top
    std::vector<Stretch> stretches_;
    std::vector<size_t> bandStart_;  // each band's first stretch, and one past the last
    int64_t markedPixels_ = 0;
};

}  // namespace engine
