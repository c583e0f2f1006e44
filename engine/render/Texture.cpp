#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

Texture::Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {
    changed();
}

Texture::~Texture() = default;

void Texture::changed() {
    ++version_;
    int x0 = image_.width, y0 = image_.height, x1 = -1, y1 = -1;
    rowSpans_.assign(size_t(std::max(image_.height, 0)), RowSpan{});
    // Scanning in from both ends touches only the transparent margins, so an
    // opaque picture costs two texels a row.
    for (int y = 0; y < image_.height; ++y) {
        const uint8_t* row = image_.pixel(0, y);
        int first = 0;
        while (first < image_.width && row[first * 4 + 3] == 0) ++first;
        if (first == image_.width) continue;
        int last = image_.width - 1;
        while (row[last * 4 + 3] == 0) --last;
        rowSpans_[size_t(y)] = {first, last + 1};
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    opaqueBounds_ = x1 < 0 ? PixelRect{} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace engine
