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

class PendingPixels;

class Texture {
  public:
    // Texels [begin, end) of a row hold every texel of that row with alpha > 0
    // (begin == end when the row is clear).
    struct RowSpan {
        int begin = 0, end = 0;
    };
    // A picture with where its visible texels lie, measured wherever it was
    // decoded (a worker thread, for a texture that arrives later).
    struct Pixels {
        Image image;
        PixelRect opaqueBounds;
        std::vector<RowSpan> rowSpans;
    };
    static Pixels measure(Image image);

    // `scale` is the texels a design point spans: 2 for a picture made for
    // a frame twice the design's size, drawn at the same size in points.
    Texture(std::string name, Image image, float scale = 1);
    // A texture whose size is known and whose pixels are still being decoded.
    Texture(std::string name, int width, int height, std::shared_ptr<PendingPixels> pixels,
            float scale = 1);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    float scale() const { return scale_; }
    // True while the pixels have not arrived; takes them in if they just have.
    // Only the window's frames skip a pending texture: every pixel reader
    // below waits for its pixels instead, so nothing is ever drawn or read wrong.
    bool pending() const;
    const Image& image() const {
        settle();
        return pixels_.image;
    }
    // For render targets, which draw into their own texture; call changed() after.
    Image& mutableImage() {
        settle();
        return pixels_.image;
    }
    void changed();
    // Smallest texel rectangle holding every texel with alpha > 0, so that
    // transparent margins cost nothing to draw.
    PixelRect opaqueBounds() const {
        settle();
        return pixels_.opaqueBounds;
    }
    // The inked texels of row y, so that drawing skips the clear ends of each
    // row of a round brush or a spark.
    RowSpan rowSpan(int y) const {
        settle();
        return pixels_.rowSpans[size_t(y)];
    }
    // Changes with every change of the pixels (a render target drawn into,
    // pending pixels arriving), so that backends can refresh what they cache
    // and a frame can tell a changed picture from the one it drew. Versions
    // are never shared between textures; 0 while the pixels are pending.
    uint64_t version() const { return version_; }

    // Opaque per-backend cache (the compositor's image wrapper), owned here.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    BackendData* backendData() const { return backend_.get(); }
    void setBackendData(std::unique_ptr<BackendData> d) const { backend_ = std::move(d); }

  private:
    // Waits for pending pixels and takes them in; a picture that failed to
    // decode arrives clear, at its stated size.
    void settle() const {
        if (pendingPixels_) takePixels();
    }
    void takePixels() const;
    void install(Pixels pixels) const;

    std::string name_;
    int width_ = 0, height_ = 0;
    float scale_ = 1;
    // Filled in once when a pending texture's pixels arrive; until then only
    // the size above is known.
    mutable Pixels pixels_;
    mutable std::shared_ptr<PendingPixels> pendingPixels_;
    mutable uint64_t version_ = 0;
    mutable std::unique_ptr<BackendData> backend_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
