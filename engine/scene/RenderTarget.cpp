/*
 * Draws nodes into the picture behind a texture, and erases parts of it with brush stamps. begin
 * opens a renderer over the texture's own pixels, drawNode visits nodes through it, and end closes
 * it and marks the texture changed. Clearing and erasing write to the same pixels directly, and
 * leave that mark to end while a renderer is open.
 */
#include "engine/scene/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/PixelScale.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/Png.h"

namespace engine {

RenderTarget::RenderTarget(int width, int height) : RenderTarget(width, height, pixelScale()) {}

RenderTarget::RenderTarget(int width, int height, float scale)
    : texture_(std::make_shared<Texture>(
          "RenderTarget", Image(pixelsFor(float(width), scale), pixelsFor(float(height), scale)),
          scale)) {
    setTexture(texture_);
}

RenderTarget::~RenderTarget() = default;

void RenderTarget::clear(Color4B straightColour) {
    Image& img = texture_->mutableImage();
    spans::fill(img.rgba.data(), img.width * img.height, spans::packPremultiplied(straightColour));
    if (!renderer_) texture_->changed();
}

void RenderTarget::begin() {
    if (renderer_) return;
    Image& img = texture_->mutableImage();
    const float s = scale();
    // Flips y, as rows count downwards: at scale 2 and 200 pixels high, y 0 maps to 200 and y 100
    // to 0.
    renderer_.emplace(img, Affine{s, 0, 0, -s, 0, float(img.height)});
    renderer_->setAlphaOnlyWrite(alphaOnly_);
}

void RenderTarget::drawNode(Node& node) {
    bool inside = renderer_.has_value();
    if (!inside) begin();
    // visit applies the node's own transform, so only its parent's is passed in.
    Affine parentWorld = node.parent() ? node.parent()->nodeToWorld() : Affine::identity();
    node.visit(*renderer_, parentWorld);
    if (!inside) end();
}

void RenderTarget::end() {
    if (!renderer_) return;
    renderer_.reset();
    texture_->changed();
}

void RenderTarget::eraseStamps(const Image& brush, std::span<const PixelPoint> corners,
                               uint8_t opacity) {
    eraser_.erase(texture_->mutableImage(), brush, corners, opacity);
    // Inside begin/end the picture is marked changed once, at the end.
    if (!renderer_) texture_->changed();
}

void RenderTarget::eraseStampsAt(const Image& brush, std::span<const Vec2> corners,
                                 uint8_t opacity) {
    const float s = scale();
    std::vector<PixelPoint> pixels;
    pixels.reserve(corners.size());
    // At scale 2, 10.3 becomes 20.6 and rounds to pixel 21.
    for (Vec2 at : corners)
        pixels.push_back({int(std::lround(at.x * s)), int(std::lround(at.y * s))});
    eraseStamps(brush, pixels, opacity);
}

void RenderTarget::setAlphaOnlyWrite(bool on) {
    // Kept for later passes too, as begin hands it to each new renderer.
    alphaOnly_ = on;
    if (renderer_) renderer_->setAlphaOnlyWrite(on);
}

bool RenderTarget::savePng(const std::string& path) const {
    return engine::savePng(image(), path);
}

}  // namespace engine
