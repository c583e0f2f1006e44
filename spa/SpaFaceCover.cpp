// The face cover: a full-screen picture of the lower face layers that the
// scrub rubs away. Both operations draw at once, inside the handler that
// changes the face, so the next frame already shows the result.

#include <cmath>

#include "engine/render/TextureCache.h"
#include "spa/SpaView.h"

namespace spa {

using namespace engine;

namespace {

// The cover is squashed with the screen, so what goes into it is drawn
// unsquashed: the layer's own vertical scale is lifted while drawing.
class UnsquashedDrawing {
  public:
    explicit UnsquashedDrawing(Node& layer) : layer_(layer), scaleY_(layer.scaleY()) {
        layer_.setScaleY(1);
    }
    ~UnsquashedDrawing() { layer_.setScaleY(scaleY_); }
    UnsquashedDrawing(const UnsquashedDrawing&) = delete;
    UnsquashedDrawing& operator=(const UnsquashedDrawing&) = delete;

  private:
    Node& layer_;
    float scaleY_;
};

}  // namespace

void SpaView::clearTexture() {
    textureCache().releaseUnused();
    faceCover->clear({0, 0, 0, 255});
    washCycles = {};
    for (int i = 1; i <= 2; ++i) {
        masks[size_t(i)]->setOpacity(255);
        masks[size_t(i)]->setVisible(false);
    }
    for (int i = 1; i <= kWaterDrops; ++i) waterDrops[size_t(i)]->setVisible(false);

    UnsquashedDrawing unsquashed(*this);
    faceCover->setAlphaOnlyWrite(false);
    faceCover->begin();
    faceCover->drawNode(*background);
    faceCover->drawNode(*character);
    for (int i = 1; i <= kPimples; ++i)
        if (pimpleCleared[size_t(i)] == 0) faceCover->drawNode(*pimples[size_t(i)]);
    for (int i = 1; i <= 2; ++i)
        if (eyeMarkRemoved[size_t(i)] == 0) faceCover->drawNode(*eyeMasks[size_t(i)]);
    if (!dirtCleaned) faceCover->drawNode(*dirtMask);
    faceCover->end();
}

// The brush resampled once at the size it is stamped, so that each of the
// hundreds of stamps of a fast stroke is a plain copy instead of a scaled draw.
void SpaView::prepareBrushStamp() {
    if (brushStamp_ && stampScaleX_ == brush->scaleX() && stampScaleY_ == brush->scaleY()) return;
    stampScaleX_ = brush->scaleX();
    stampScaleY_ = brush->scaleY();
    Size size = brush->contentSize();
    int w = int(std::ceil(size.width * std::abs(stampScaleX_)));
    int h = int(std::ceil(size.height * std::abs(stampScaleY_)));
    Image picture;
    if (w > 0 && h > 0) {
        RenderTarget resampled(w, h);
        resampled.clear({0, 0, 0, 0});
        Sprite scaled(brush->texture());
        scaled.setScale(stampScaleX_, stampScaleY_);
        scaled.setPosition(float(w) / 2, float(h) / 2);
        resampled.drawNode(scaled);
        picture = resampled.copyImage();
    }
    if (!brushStamp_) {
        brushStamp_ = addChild(std::make_unique<Sprite>(), -100);
        brushStamp_->setName("brushStamp");
        brushStamp_->setBlend(BlendMode::Erase);
        brushStamp_->setPosition(kBrushParked);
    }
    brushStamp_->setTexture(std::make_shared<Texture>("brushStamp", std::move(picture)));
}

void SpaView::drawTexture(const std::vector<Vec2>& stamps) {
    if (stamps.empty()) return;
    prepareBrushStamp();
    if (!brushStamp_->texture()) return;
    UnsquashedDrawing unsquashed(*this);
    // Whole-pixel places keep every stamp a straight copy; half a pixel
    // either way does not show in a soft brush.
    const Image& stamp = brushStamp_->texture()->image();
    Vec2 half{float(stamp.width) / 2, float(stamp.height) / 2};
    std::vector<PixelPoint> corners;
    corners.reserve(stamps.size());
    for (Vec2 at : stamps) {
        // The stamp's top-left corner, from the layer into the cover's pixels (y down).
        Vec2 topLeft = toWorldSpace({at.x - half.x, at.y + half.y});
        corners.push_back({int(std::lround(topLeft.x)),
                           int(std::lround(float(faceCover->pixelHeight()) - topLeft.y))});
    }
    faceCover->eraseStamps(stamp, corners, brushStamp_->opacity());
    brush->setPosition(stamps.back());
}

}  // namespace spa
