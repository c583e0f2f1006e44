#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/render/PendingPixels.h"

namespace engine {

Texture::Pixels Texture::measure(Image image) {
    Pixels out;
    out.image = std::move(image);
    const Image& img = out.image;
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    out.rowSpans.assign(size_t(std::max(img.height, 0)), RowSpan{});
    // Scanning in from both ends touches only the transparent margins, so an
    // opaque picture costs two texels a row.
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.pixel(0, y);
        int first = 0;
        while (first < img.width && row[first * 4 + 3] == 0) ++first;
        if (first == img.width) continue;
        int last = img.width - 1;
        while (row[last * 4 + 3] == 0) --last;
        out.rowSpans[size_t(y)] = {first, last + 1};
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    out.opaqueBounds = x1 < 0 ? PixelRect{} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return out;
}

Texture::Texture(std::string name, Image image, float scale)
    : name_(std::move(name)),
      width_(image.width),
      height_(image.height),
      scale_(scale > 0 ? scale : 1) {
    install(measure(std::move(image)));
}

Texture::Texture(std::string name, int width, int height, std::shared_ptr<PendingPixels> pixels,
                 float scale)
    : name_(std::move(name)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      scale_(scale > 0 ? scale : 1),
      pendingPixels_(std::move(pixels)) {}

Texture::~Texture() = default;

void Texture::changed() {
    settle();
    width_ = pixels_.image.width;
    height_ = pixels_.image.height;
    install(measure(std::move(pixels_.image)));
}

bool Texture::pending() const {
    if (!pendingPixels_) return false;
    if (!pendingPixels_->done()) return true;
    takePixels();
    return false;
}

void Texture::takePixels() const {
    std::optional<Pixels> pixels = pendingPixels_->take();
    pendingPixels_.reset();
    // A picture the decoder gave up on is shown as nothing, at the size that
    // layout has used since the file's header was read.
    if (!pixels || pixels->image.width != width_ || pixels->image.height != height_)
        pixels = measure(Image(width_, height_));
    install(std::move(*pixels));
}

void Texture::install(Pixels pixels) const {
    pixels_ = std::move(pixels);
    // One count for every texture: a texture made where a freed one was
    // never takes up its versions, so a frame's record tells them apart.
    static std::atomic<uint64_t> lastVersion{0};
    version_ = ++lastVersion;
}

}  // namespace engine
