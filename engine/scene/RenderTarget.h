#pragma once
// A picture that nodes can be drawn into, shown in a scene like a sprite.
// Drawing happens at once, so a touch handler can draw and read back the
// result in the same frame.

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/StampEraser.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTarget : public Sprite {
  public:
    // Content size is width × height points, its picture that many points at
    // the frame's pixel scale; the texture belongs to the target alone.
    RenderTarget(int width, int height);
    RenderTarget(int width, int height, float scale);
    ~RenderTarget() override;

    const char* typeName() const override { return "RenderTarget"; }
    int pixelWidth() const { return image().width; }
    int pixelHeight() const { return image().height; }
    // Pixels a point spans.
    float scale() const { return texture_->scale(); }

    void clear(Color4B straightColour);
    void begin();
    // Draws the node and its subtree with its current world transform, world
    // point (x, y) landing on target pixel (x, height − y).
    void drawNode(Node& node);
    void end();
    // Rubs out the target under each stamp of `brush` (the erase blend, as
    // drawing the brush at each place would), given the stamps' top-left
    // corners in target pixels (y down). Much cheaper than a draw a stamp.
    void eraseStamps(const Image& brush, std::span<const PixelPoint> topLeftCorners,
                     uint8_t opacity = 255);
    // The same, the corners given in the target's points (y down from its
    // top), each landing on the whole pixel nearest it; the brush is a
    // picture at the target's scale.
    void eraseStampsAt(const Image& brush, std::span<const Vec2> topLeftCorners,
                       uint8_t opacity = 255);
    // When on, draws change only the target's alpha and keep its colour.
    void setAlphaOnlyWrite(bool on);
    bool alphaOnlyWrite() const { return alphaOnly_; }

    bool savePng(const std::string& path) const;
    Image copyImage() const { return image(); }
    const Image& image() const { return texture_->image(); }

  private:
    std::shared_ptr<Texture> texture_;
    std::optional<SoftwareRenderer> renderer_;
    bool alphaOnly_ = false;
    StampEraser eraser_;
};

}  // namespace engine
