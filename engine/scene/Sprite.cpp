/*
 * Keeps a sprite's texture, the texel region it shows and the node's content size in step, and
 * draws that region through a texel-to-world matrix. Both setters finish by working the size out
 * again from the region and the texture's scale.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchor({0.5f, 0.5f});
}

Sprite::Sprite(std::string_view file) : Sprite() {
    setImage(file);
}

Sprite::Sprite(TexturePtr texture) : Sprite() {
    setTexture(std::move(texture));
}

void Sprite::setImage(std::string_view file) {
    imageName_ = std::string(file);
    auto texture = textureCache().get(file);
    texture_ = texture;
    // A failed load leaves an empty region, so the content size becomes 0 and draw() returns
    // early.
    region_ = texture ? PixelRect{0, 0, texture->width(), texture->height()} : PixelRect{};
    setContentSize(pointSize());
}

void Sprite::setTexture(TexturePtr texture, std::optional<PixelRect> region) {
    texture_ = std::move(texture);
    if (texture_) {
        imageName_ = texture_->name();
        region_ = region.value_or(PixelRect{0, 0, texture_->width(), texture_->height()});
    } else {
        region_ = {};
    }
    setContentSize(pointSize());
}

// A picture made for a larger frame has more texels to the point: it shows
// at the size its 1x picture has.
float Sprite::pointsPerTexel() const {
    return texture_ ? 1 / texture_->scale() : 1;
}

Size Sprite::pointSize() const {
    const float k = pointsPerTexel();
    return {float(region_.w) * k, float(region_.h) * k};
}

Affine Sprite::texelToNode() const {
    const float k = pointsPerTexel();
    const Size size = pointSize();
    // A 200 × 100 region at scale 2 has k = 0.5 and size 100 × 50: texel (0, 0) lands on (0, 50),
    // or on (100, 50) when flipped.
    return flipX_ ? Affine{-k, 0, 0, -k, size.width, size.height}
                  : Affine{k, 0, 0, -k, 0, size.height};
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (!texture_ || region_.empty() || opacity() == 0) return;
    renderer.drawTexture(*texture_, region_, world * texelToNode(), {opacity(), tint_, blend_});
}

}  // namespace engine
