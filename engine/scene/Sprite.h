#pragma once
// A node that shows an image (or part of one). Its content size is the
// image's full size; an empty sprite has size 0.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
  public:
    Sprite();
    // A file that cannot be loaded gives an empty sprite and a missing report.
    explicit Sprite(std::string_view file);
    explicit Sprite(TexturePtr texture);

    // Keeps position, scale and anchor; the content size follows the image.
    void setImage(std::string_view file);
    void setTexture(TexturePtr texture, std::optional<PixelRect> region = std::nullopt);
    const TexturePtr& texture() const { return texture_; }
    PixelRect region() const { return region_; }
    // The file name the sprite was given, even when it failed to load.
    const std::string& imageName() const { return imageName_; }

    // Mirrors the drawn image only, not the box or the children.
    void setFlipX(bool flip) { flipX_ = flip; }
    bool flipX() const { return flipX_; }
    void setBlend(BlendMode b) { blend_ = b; }
    BlendMode blend() const { return blend_; }
    void setTint(Color3B c) { tint_ = c; }
    Color3B tint() const { return tint_; }

    const char* typeName() const override { return "Sprite"; }
    void draw(Renderer& renderer, const Affine& world) override;

    // Maps texel coordinates of the region (y down) into the node's space.
    Affine texelToNode() const;

  private:
    float pointsPerTexel() const;
    Size pointSize() const;

    TexturePtr texture_;
    PixelRect region_;
    std::string imageName_;
    bool flipX_ = false;
    BlendMode blend_ = BlendMode::Normal;
    Color3B tint_{};
};

}  // namespace engine
