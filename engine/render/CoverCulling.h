#pragma once
// A frame drawn in two passes: its draws are recorded as the tree is visited,
// then drawn into the software renderer with every pixel left out that a
// later draw overwrites with opaque texels. A popup's panel hides most of
// the screen under it, whose sprites then cost nothing where they are hidden.
// The pixels are those of drawing everything in order.
//
// Textures must stay alive and unchanged from a draw to the end of the frame,
// as they do while a tree is visited.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawRecord.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

class BaseLayer;
class RedrawTiles;

class CoverCulling : public Renderer {
  public:
    // Without `findCovers` the draws are only recorded, and drawn in order.
    explicit CoverCulling(SoftwareRenderer& out, bool findCovers = true)
        : out_(out), findCovers_(findCovers) {}

    void drawTexture(const Texture& tex, const PixelRect& src, const Affine& texelToWorld,
                     const DrawStyle& style) override;
    void fillRect(const Rect& world, Color4B colour) override;
    void pushClip(const Rect& world) override;
    void popClip() override;

    // What was recorded so far, in drawing order.
    const std::vector<DrawRecord>& records() const { return commands_; }
    // The opaque covers found so far, in drawing order, and the record each
    // is the draw of: a draw whose reach lies in a later one changes nothing.
    const std::vector<PixelBox>& covers() const { return covers_; }
    const std::vector<size_t>& coverRecords() const { return coverOf_; }

    // Draws what was recorded and forgets it; returns how many pixels of
    // the draws were left out as covered. With `only`, the renderer draws only
    // on those tiles, and draws that meet none of them are passed over.
    int64_t drawRecorded(const RedrawTiles* only = nullptr);
    // The same pixels, drawn by the frame threads, each into its own bands of
    // rows of `frame` (the renderer's target), cleared to `clear` first; with
    // `only`, on those tiles alone; with `base`, its first `lead` commands
    // from there, as drawRecordedOver.
    int64_t drawRecordedInBands(Image& frame, Color4B clear, const RedrawTiles* only = nullptr,
                                BaseLayer* base = nullptr, size_t lead = 0);
    // The same pixels as drawRecorded, on `only` (all tiles without): the
    // first `lead` commands come from `base` (drawn into it first where it
    // does not hold them yet, over `clear`), the rest are drawn over them.
    int64_t drawRecordedOver(BaseLayer& base, size_t lead, Color4B clear,
                             const RedrawTiles* only = nullptr);

  private:
    using Kind = DrawRecord::Kind;

    // Commands [from, to) (to the end without); covers hide only with `covers`.
    void replay(SoftwareRenderer& out, const RedrawTiles* only, const PixelBox* band = nullptr,
                size_t from = 0, size_t to = SIZE_MAX, bool covers = true) const;
    void forget();

    SoftwareRenderer& out_;
    bool findCovers_;
    std::vector<DrawRecord> commands_;
    bool drawn_ = false;  // whether a draw or fill has been recorded
    // Opaque covers in drawing order, and the command each belongs to.
    std::vector<PixelBox> covers_;
    std::vector<size_t> coverOf_;
};

}  // namespace engine
