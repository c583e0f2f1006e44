#include "engine/render/Texture.h"

namespace engine {

Texture::Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {
    changed();
}

Texture::~Texture() = default;

void Texture::changed() {
    ++version_;
    int x0 = image_.width, y0 = image_.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image_.height; ++y) {
        const uint8_t* row = image_.pixel(0, y);
        int first = -1, last = -1;
        for (int x = 0; x < image_.width; ++x) {
            if (row[x * 4 + 3]) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    opaqueBounds_ = x1 < 0 ? PixelRect{} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace engine
