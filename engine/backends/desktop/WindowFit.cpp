#include "engine/backends/desktop/WindowFit.h"

namespace engine {
namespace {

// The design's shape at `scale`, never smaller than one pixel a side.
PixelRect scaled(Size design, double scale) {
    return {0, 0, std::max(1, int(std::lround(design.width * scale))),
            std::max(1, int(std::lround(design.height * scale)))};
}

double fitScale(Size design, double w, double h) {
    if (design.width <= 0 || design.height <= 0) return 0;
    return std::min(w / design.width, h / design.height);
}

}  // namespace

PixelRect windowSizeFor(Size design, int usableW, int usableH, float margin) {
    double keep = 1.0 - std::clamp(double(margin), 0.0, 0.9);
    return scaled(design, fitScale(design, usableW * keep, usableH * keep));
}

PixelRect letterbox(Size design, int w, int h) {
    PixelRect box = scaled(design, fitScale(design, w, h));
    box.w = std::min(box.w, std::max(w, 1));
    box.h = std::min(box.h, std::max(h, 1));
    box.x = (w - box.w) / 2;
    box.y = (h - box.h) / 2;
    return box;
}

Vec2 windowToDesign(Vec2 windowPoint, const PixelRect& view, Size design) {
    if (view.empty()) return {};
    // A mouse position names a whole pixel; take its centre.
    float fx = (windowPoint.x + 0.5f - float(view.x)) / float(view.w);
    float fy = (windowPoint.y + 0.5f - float(view.y)) / float(view.h);
    return {fx * design.width, (1.0f - fy) * design.height};
}

}  // namespace engine
