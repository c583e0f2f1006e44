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

#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

class CoverCulling : public Renderer {
  public:
    explicit CoverCulling(SoftwareRenderer& out) : out_(out) {}

    void drawTexture(const Texture& tex, const PixelRect& src, const Affine& texelToWorld,
                     const DrawStyle& style) override;
    void fillRect(const Rect& world, Color4B colour) override;
    void pushClip(const Rect& world) override;
    void popClip() override;

    // Draws what was recorded and forgets it; returns how many pixels of
    // the draws were left out as covered.
    int64_t drawRecorded();
    // The same pixels, drawn by the frame threads, each into its own bands of
    // rows of `frame` (the renderer's target), cleared to `clear` first; a
    // picture still decoding is left out when `skipPending`, else waited for.
    int64_t drawRecordedInBands(Image& frame, Color4B clear, bool skipPending);

  private:
    enum class Kind { Texture, Fill, PushClip, PopClip };
    struct Command {
        Kind kind;
        const Texture* tex = nullptr;
        PixelRect src;
        Affine texelToWorld;
        DrawStyle style;
        Rect world;
        Color4B colour;
        PixelBox box;  // the pixels it may change, once known
    };

    // Every command in order; with `band`, only the draws that meet its rows.
    void replay(SoftwareRenderer& out, const PixelBox* band = nullptr) const;
    void forget();

    SoftwareRenderer& out_;
    std::vector<Command> commands_;
    bool drawn_ = false;  // whether a draw or fill has been recorded
    // Opaque covers in drawing order, and the command each belongs to.
    std::vector<PixelBox> covers_;
    std::vector<size_t> coverOf_;
};

}  // namespace engine
