#pragma once
// A picture the renderer can draw, shared by every sprite that shows it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// Texel rectangle: x right, y down, from the top-left texel.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

class Texture {
  public:
    Texture(std::string name, Image image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    // For render targets, which draw into their own texture; call changed() after.
    Image& mutableImage() { return image_; }
    void changed();
    // Smallest texel rectangle holding every texel with alpha > 0, so that
    // transparent margins cost nothing to draw.
    PixelRect opaqueBounds() const { return opaqueBounds_; }
    // Texels [begin, end) of row y hold every texel of that row with alpha > 0
    // (begin == end when the row is clear), so that drawing skips the clear
    // ends of each row of a round brush or a spark.
    struct RowSpan {
        int begin = 0, end = 0;
    };
    RowSpan rowSpan(int y) const { return rowSpans_[size_t(y)]; }
    // Bumped on every change, so that backends can refresh what they cache.
    uint64_t version() const { return version_; }

    // Opaque per-backend cache (the compositor's image wrapper), owned here.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    BackendData* backendData() const { return backend_.get(); }
    void setBackendData(std::unique_ptr<BackendData> d) const { backend_ = std::move(d); }

  private:
    std::string name_;
    Image image_;
    PixelRect opaqueBounds_;
    std::vector<RowSpan> rowSpans_;
    uint64_t version_ = 0;
    mutable std::unique_ptr<BackendData> backend_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
