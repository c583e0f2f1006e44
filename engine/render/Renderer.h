#pragma once
// What a node sees of the renderer while it draws itself.

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
    Normal,    // source over (one, one-minus-source-alpha on premultiplied colour)
    Additive,  // source alpha, one
    Erase,     // zero, one-minus-source-alpha: the brush that rubs a cover away
};

struct DrawStyle {
    uint8_t opacity = 255;  // multiplies the texture's alpha
    Color3B tint{};         // multiplies the texture's colour
    BlendMode blend = BlendMode::Normal;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws the texel rectangle `src` of `tex`. `texelToWorld` maps texel
    // coordinates relative to src's top-left corner (x right, y down, one unit
    // a texel) into world points (y up).
    virtual void drawTexture(const Texture& tex, const PixelRect& src, const Affine& texelToWorld,
                             const DrawStyle& style) = 0;
    // Fills a world-space rectangle with a straight colour, blended over.
    virtual void fillRect(const Rect& world, Color4B colour) = 0;
    // Axis-aligned clip in world points, intersected with the current one.
    virtual void pushClip(const Rect& world) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
