#pragma once
// The source rows an upright draw of a texture resampled the last time it was
// drawn at one placement, kept with the texture so that a still screen blends
// them again instead of mixing the same texels every frame. Internal to the
// software renderer. Every window of a texture (an atlas has many) keeps at
// most one placement, a texture at most a few windows, and all of them share
// one budget, from which the least recently drawn give way.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture.h"

namespace engine::resample {

// All that a draw's resampled rows follow from; the tint, opacity and blend
// are not among them, as they apply when the rows are blended.
struct Placement {
    uint64_t version = 0;
    PixelRect window;
    Affine toPixel;
    PixelBox clip;
    bool alphaOnly = false;
};
// Bit for bit, so that a placement moved by the least float is a new one.
bool samePlacement(const Placement& a, const Placement& b);

// A target row: pixels [k0, k1) from the draw's first column x0, of which
// [ka, kb) sample only opaque texels; its source pixels start `offset` bytes
// into the pixels.
struct Row {
    int py, k0, k1, ka, kb;
    size_t offset;
};

class Rows {
  public:
    Rows() = default;
    ~Rows();
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // Whether the rows of a draw at `p` are held; if so they count as drawn.
    bool hit(const Placement& p);
    // Whether they are held, changing nothing.
    bool holds(const Placement& p) const { return held_ && samePlacement(placement_, p); }
    // Notes a draw at `p` whose rows are not held (dropping any others):
    // true when the draw before was at `p` too, so that rows kept now would
    // likely serve again.
    bool repeats(const Placement& p);
    // Makes room for the rows of the draw `repeats` just saw, evicting the
    // least recently drawn of other textures while over the budget; false
    // (keeping nothing) when they alone are over it.
    bool reserve(int x0, std::vector<Row> rows, size_t pixelBytes);
    void drop();

    // The window of the last draw noted, if any.
    const PixelRect* lastWindow() const { return seen_ ? &placement_.window : nullptr; }
    int x0() const { return x0_; }
    const std::vector<Row>& rows() const { return rows_; }
    uint8_t* pixels(const Row& row) { return pixels_.data() + row.offset; }
    const uint8_t* pixels(const Row& row) const { return pixels_.data() + row.offset; }

  private:
    void linkNewest();
    void unlink();

    Placement placement_;
    bool seen_ = false, held_ = false;
    int x0_ = 0;
    std::vector<Row> rows_;
    std::vector<uint8_t> pixels_;
    // Place in the process-wide list, most recently drawn first.
    Rows *newer_ = nullptr, *older_ = nullptr;
    size_t bytes_ = 0;
};

// The rows of a texture's windows: a skeleton's atlas draws its still
// backdrop between the moving parts cut from the same picture.
class WindowRows {
  public:
    // The rows of `window`, or else those of the window noted longest ago.
    Rows& of(const PixelRect& window);
    // The rows held for `window` at `p`, changing nothing; null when none are.
    const Rows* held(const PixelRect& window, const Placement& p) const;
    void drop();

  private:
    static constexpr int kWindows = 4;
    Rows rows_[kWindows];
    uint64_t lastAsked_[kWindows] = {};
    uint64_t asked_ = 0;
};

// Bytes all textures may hold between them (48 MiB unless set), and what they hold.
size_t budget();
void setBudget(size_t bytes);
size_t heldBytes();

}  // namespace engine::resample
