/*
 * Keeps a sprite's texture, shown region and content size in step whenever the image changes, then
 * draws the region through a texel-to-node transform.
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
    region_ = texture ? PixelRect{0, 0, texture->width(), texture->height()} : PixelRect{};
    setContentSize({float(region_.w), float(region_.h)});
}

void Sprite::setTexture(TexturePtr texture, std::optional<PixelRect> region) {
    texture_ = std::move(texture);
    if (texture_) {
        imageName_ = texture_->name();
        region_ = region.value_or(PixelRect{0, 0, texture_->width(), texture_->height()});
    } else {
        // Clearing the texture leaves imageName_ at its last value.
        region_ = {};
    }
    setContentSize({float(region_.w), float(region_.h)});
}

// Texel y runs down and node y up, so y is negated and shifted by h. In a 100 by 50 region texel
// (0, 0) lands at (0, 50), or at (100, 50) when flipped.
Affine Sprite::texelToNode() const {
    float w = float(region_.w), h = float(region_.h);
    return flipX_ ? Affine{-1, 0, 0, -1, w, h} : Affine{1, 0, 0, -1, 0, h};
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (!texture_ || region_.empty() || opacity() == 0) return;
    renderer.drawTexture(*texture_, region_, world * texelToNode(), {opacity(), tint_, blend_});
}

}  // namespace engine
