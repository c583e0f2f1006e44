#pragma once
// The renderer that draws into a picture in memory, used for the window, for
// shots and for render targets. Sprites are drawn with their full transform
// and bilinear filtering; a pixel is covered when its centre lies inside the
// transformed rectangle, and sampling clamps to the rectangle's edge texels.

#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

// Integer pixel box, x right and y down, end exclusive.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class SoftwareRenderer : public Renderer {
  public:
    // `worldToPixel` maps world points to target pixel coordinates (y down).
    SoftwareRenderer(Image& target, const Affine& worldToPixel);
    // World (design space, y up) fitted exactly onto a pxW × pxH picture.
    static Affine designToPixels(Size design, int pxW, int pxH);

    void drawTexture(const Texture& tex, const PixelRect& src, const Affine& texelToWorld,
                     const DrawStyle& style) override;
    void fillRect(const Rect& world, Color4B colour) override;
    void pushClip(const Rect& world) override;
    void popClip() override;

    // When on, blends change only the target's alpha; its straight colour stays.
    void setAlphaOnlyWrite(bool on) { alphaOnly_ = on; }
    bool alphaOnlyWrite() const { return alphaOnly_; }
    const Affine& worldToPixel() const { return worldToPixel_; }
    PixelBox clip() const { return clips_.back(); }

  private:
    struct Quad;
    void drawAxisAligned(const Texture& tex, const PixelRect& r, const Quad& q,
                         const DrawStyle& style);
    void drawGeneral(const Texture& tex, const PixelRect& r, const Quad& q, const DrawStyle& style);
    void finishRow(uint8_t* dst, const uint8_t* sample, int count, const DrawStyle& style);

    Image& target_;
    Affine worldToPixel_;
    std::vector<PixelBox> clips_;
    bool alphaOnly_ = false;
    // Scratch rows reused by every draw, so that drawing allocates nothing.
    std::vector<uint8_t> rowBuf_, vertBuf_;
    std::vector<int> colIndex_;
    std::vector<uint16_t> colWeight_;
};

}  // namespace engine
