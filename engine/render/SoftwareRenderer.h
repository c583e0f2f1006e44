#pragma once
// The renderer that draws into a picture in memory, used for the window, for
// shots and for render targets. Sprites are drawn with their full transform
// and bilinear filtering; a pixel is covered when its centre lies inside the
// transformed rectangle, and sampling clamps to the rectangle's edge texels.

#include <optional>
#include <span>
#include <vector>

#include "engine/render/BilinearRows.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace resample {
class Rows;
}
class RedrawTiles;

// Integer pixel box, x right and y down, end exclusive.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

class SoftwareRenderer : public Renderer {
  public:
    // `worldToPixel` maps world points to target pixel coordinates (y down).
    SoftwareRenderer(Image& target, const Affine& worldToPixel);
    // Draws only into the rows [rowsFrom, rowsTo) of the target, one band of
    // a frame that other threads draw the other bands of: it neither keeps
    // rows nor learns anything of a texture, only reads what is known of it
    // and blends the rows kept for it.
    SoftwareRenderer(Image& target, const Affine& worldToPixel, int rowsFrom, int rowsTo);
    ~SoftwareRenderer() override;
    // World (design space, y up) fitted exactly onto a pxW × pxH picture.
    static Affine designToPixels(Size design, int pxW, int pxH);

    void drawTexture(const Texture& tex, const PixelRect& src, const Affine& texelToWorld,
                     const DrawStyle& style) override;
    void fillRect(const Rect& world, Color4B colour) override;
    void pushClip(const Rect& world) override;
    void popClip() override;

    // Clears the target to `colour` before the first draw (or when the
    // renderer goes, if nothing is drawn), unless that draw covers every pixel
    // with opaque texels anyway, as a full-screen backdrop does.
    void clearFirst(Color4B colour);
    // Clears now if nothing has been drawn.
    void finish() { flushClear(); }

    // The pixel box that a draw would overwrite with opaque texels, under the
    // clip as it is now: none unless the draw is upright, plainly blended,
    // covers at least `leastPixels` and its window has an opaque core.
    std::optional<PixelBox> opaqueCover(const Texture& tex, const PixelRect& src,
                                        const Affine& texelToWorld, const DrawStyle& style,
                                        int64_t leastPixels) const;
    // Pixels that later draws overwrite with opaque texels: the draws from
    // now on leave them out. The boxes must outlive their use.
    void hideCovered(std::span<const PixelBox> boxes) { covered_ = boxes; }
    // The pixels a draw or fill can change, under the clip as it is now;
    // empty when it changes none.
    PixelBox reach(const Texture& tex, const PixelRect& src, const Affine& texelToWorld,
                   const DrawStyle& style) const;
    PixelBox reachOfFill(const Rect& world, Color4B colour) const;
    // When set, the clear and every draw land only on these tiles, each
    // pixel as drawing everywhere would give it; null draws everywhere. The
    // tiles must outlive their use.
    void drawOnly(const RedrawTiles* tiles) { only_ = tiles; }
    // Pixels of draws left out so far as covered, where leaving them out
    // spared work (copied stretches are copied whole).
    int64_t hiddenPixels() const { return hiddenPixels_; }

    // When on, a texture whose pixels are still decoding is left out (the
    // window's frames, which show it a frame or two later); when off, the
    // draw waits for its pixels (render targets keep what is drawn into them).
    void setSkipPending(bool on) { skipPending_ = on; }
    bool skipPending() const { return skipPending_; }
    Image& target() { return target_; }
    // When on, blends change only the target's alpha; its straight colour stays.
    void setAlphaOnlyWrite(bool on) { alphaOnly_ = on; }
    bool alphaOnlyWrite() const { return alphaOnly_; }
    // When on, draws change nothing on the target: they only learn what the
    // bands of the frame then read, as drawing would (the memos of their
    // textures, the rows kept for a placement that repeats).
    void setKeepOnly(bool on) { keepOnly_ = on; }
    // After draws that changed nothing: whether drawing them would have
    // cleared the target first (clearFirst); the clear is then forgotten.
    bool takeClear();
    // Of the pixels those draws placed, the share that rows kept from earlier
    // frames would draw; then counting starts afresh.
    double takeKeptShare();
    const Affine& worldToPixel() const { return worldToPixel_; }
    PixelBox clip() const { return clips_.back(); }

  private:
    // Placing draws and the cover queries are in SoftwareRenderer.cpp, upright
    // draws in UprightDraw.cpp, turned ones in TurnedDraw.cpp; what they share
    // in SoftwareRendererParts.h.
    struct Quad;
    // Where a draw lands: its window clamped to the texels that show and the
    // quad on the target; false when nothing of it can show.
    bool place(const Texture& tex, const PixelRect& src, const Affine& texelToWorld,
               const DrawStyle& style, PixelRect& r, Quad& q) const;
    // Calls `fn(a, b)` for each stretch [a, b) of pixels x0 to x1 of row py
    // that no hidden box of the draw covers, left to right: within the tiles
    // drawn, when there are any.
    template <class Fn>
    void forEachShown(int py, int x0, int x1, Fn&& fn);
    template <class Fn>
    void forEachUncovered(int py, int x0, int x1, Fn&& fn);
    void hideCoveredWithin(const PixelBox& rows);
    void drawAxisAligned(const Texture& tex, const PixelRect& r, const Quad& q,
                         const DrawStyle& style);
    void drawGeneral(const Texture& tex, const PixelRect& r, const Quad& q, const DrawStyle& style);
    void blendKept(const resample::Rows& kept, const DrawStyle& style);
    bool coversTargetOpaquely(const Texture& tex, const PixelRect& window, const Quad& q,
                              const DrawStyle& style) const;
    void flushClear();

    Image& target_;
    Affine worldToPixel_;
    std::vector<PixelBox> clips_;
    bool alphaOnly_ = false;
    bool skipPending_ = false;
    bool band_ = false;
    bool keepOnly_ = false;
    bool clearWanted_ = false;
    int64_t keptPixels_ = 0, placedPixels_ = 0;
    PixelBox rows_;  // the band of rows drawn into: the whole target but for a band
    std::optional<uint32_t> pendingClear_;  // packed premultiplied colour
    std::span<const PixelBox> covered_;
    const RedrawTiles* only_ = nullptr;
    std::vector<PixelBox> hidden_;  // the covered boxes that meet the current draw
    PixelBox hiddenRows_;           // the rows they take up (x unused)
    int64_t hiddenPixels_ = 0;
    // Scratch rows reused by every draw, so that drawing allocates nothing.
    std::vector<uint8_t> rowBuf_, vertBuf_;
    std::vector<uint32_t> colOffset_;
    std::vector<uint16_t> colWeight_;  // four lanes a pixel
    // A target row of an axis-aligned draw: texel rows j0, j1 mixed by f/256,
    // pixels [k0, k1) of the draw's columns, of which [ka, kb) read only
    // opaque texels.
    struct RowPlan {
        int py, j0, j1, f, k0, k1, ka, kb;
    };
    std::vector<RowPlan> rowPlans_;
    // A target row of a turned draw: `count` pixels from x, sampled from (u, v) on.
    struct WalkPlan {
        int py, x, count;
        int64_t u, v;
    };
    std::vector<WalkPlan> walkPlans_, shownWalks_;
    bilinear::InkFootprint inkFootprint_;
};

}  // namespace engine
