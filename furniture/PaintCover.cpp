/*
 * Keeps a rendered picture over a screen's lower layers and rubs holes in it. build adds the
 * render target and an erasing brush; a refresh fills the target from the nodes it is given, and
 * stroke turns a finger move into points that stamp erases. Stamping uses a copy of the brush
 * resampled at its current scale, made again when that scale changes. build has to run first,
 * since refresh and stamp use the target and the brush without checking them.
 */
#include "furniture/PaintCover.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Screen.h"
#include "engine/render/PixelScale.h"
#include "engine/render/TextureCache.h"

namespace furniture {

using namespace engine;

namespace {

// The cover is squashed with the screen, so what goes into it is drawn
// unsquashed: the layer's own vertical scale is lifted while drawing.
class UnsquashedDrawing {
  public:
    // The old scale is kept here and put back by the destructor, so every way out of a drawing
    // method restores it. The layer must outlive this object.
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

// Draws other nodes, each where it stands, inside a clip in world points.
class ClippedDrawing : public Node {
  public:
    // Only views the node list, so the list has to last until the drawing is done.
    ClippedDrawing(std::span<Node* const> nodes, Rect clip) : nodes_(nodes), clip_(clip) {}
    void visit(Renderer& renderer, const Affine&) override {
        renderer.pushClip(clip_);
        // Each node starts from its own parent's world transform, not from the one passed in, so
        // nodes with different parents keep their places.
        for (Node* n : nodes_)
            if (n)
                n->visit(renderer, n->parent() ? n->parent()->nodeToWorld() : Affine::identity());
        renderer.popClip();
    }

  private:
    std::span<Node* const> nodes_;
    Rect clip_;
};

}  // namespace

PaintCover::PaintCover(core::Screen& screen, PaintCoverConfig config)
    : screen_(screen), config_(config) {}

void PaintCover::build() {
    Size visible = visibleSize();
    target_ = screen_.addChild(
        std::make_unique<RenderTarget>(int(visible.width), int(visible.height)), config_.coverZ);
    target_->setName(config_.coverName);
    target_->setPosition(visible.width / 2, visible.height / 2);
    brush_ = screen_.addChild(std::make_unique<Sprite>(config_.brushImage), config_.brushZ);
    brush_->setName(config_.brushName);
    brush_->setPosition(config_.brushParked);
    setBrushScale(config_.brushScale);
    brush_->setBlend(BlendMode::Erase);
}

void PaintCover::setBrushScale(float timesAverage) {
    config_.brushScale = timesAverage;
    // Before build there is no brush; the stored factor is then applied when build calls this
    // method.
    if (brush_) brush_->setScale(timesAverage * screen_.s());
}

void PaintCover::refresh(std::span<Node* const> layers) {
    textureCache().releaseUnused();
    target_->clear(config_.background);
    UnsquashedDrawing unsquashed(screen_);
    target_->setAlphaOnlyWrite(false);
    target_->begin();
    for (Node* layer : layers)
        if (layer) target_->drawNode(*layer);
    target_->end();
}

void PaintCover::refresh(std::span<Node* const> layers, const Rect& within) {
    textureCache().releaseUnused();
    target_->clear({0, 0, 0, 0});
    UnsquashedDrawing unsquashed(screen_);
    // Converted after the vertical scale is lifted, so that the clip matches the unsquashed nodes.
    // min and abs keep the box's size positive whichever corner comes out lower.
    const Vec2 a = screen_.toWorldSpace(within.origin);
    const Vec2 b = screen_.toWorldSpace({within.maxX(), within.maxY()});
    const Rect clip{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                    std::abs(b.y - a.y)};
    target_->setAlphaOnlyWrite(false);
    target_->begin();
    ClippedDrawing clipped(layers, clip);
    target_->drawNode(clipped);
    target_->end();
}

std::vector<Vec2> PaintCover::stroke(Vec2 from, Vec2 to) {
    const Vec2 delta = to - from;
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    std::vector<Vec2> points;
    if (d <= 1) return points;
    const Vec2 offset{config_.stampOffset.x * screen_.sx, config_.stampOffset.y * screen_.sy};
    points.reserve(size_t(d));
    // The first stamp is at `from` and none is at `to`: a move of 4 units stamps at 0, 1/4, 2/4
    // and 3/4 of the way. A following move that starts at `to` stamps there.
    for (int i = 0; i < int(d); ++i) points.push_back(from + delta * (float(i) / d) + offset);
    stamp(points);
    return points;
}

void PaintCover::stamp(std::span<const Vec2> points) {
    if (points.empty()) return;
    prepareStamp();
    if (!stamp_->texture()) return;
    eraseStamps(points);
    brush_->setPosition(points.back());
}

void PaintCover::prepareStamp() {
    // An exact comparison is enough, as both remembered values were copied from this brush.
    if (stamp_ && stampScaleX_ == brush_->scaleX() && stampScaleY_ == brush_->scaleY()) return;
    stampScaleX_ = brush_->scaleX();
    stampScaleY_ = brush_->scaleY();
    Size size = brush_->contentSize();
    // Rounded up so that a partial edge pixel is kept: 40 wide at scale 0.76 is 30.4, so 31. abs
    // allows for a mirrored brush; a zero scale skips the drawing and leaves the picture empty.
    int w = int(std::ceil(size.width * std::abs(stampScaleX_)));
    int h = int(std::ceil(size.height * std::abs(stampScaleY_)));
    Image picture;
    float scale = pixelScale();
    if (w > 0 && h > 0) {
        RenderTarget resampled(w, h);
        resampled.clear({0, 0, 0, 0});
        Sprite scaled(brush_->texture());
        scaled.setScale(stampScaleX_, stampScaleY_);
        scaled.setPosition(float(w) / 2, float(h) / 2);
        resampled.drawNode(scaled);
        picture = resampled.copyImage();
        scale = resampled.scale();
    }
    if (!stamp_) {
        stamp_ = screen_.addChild(std::make_unique<Sprite>(), config_.brushZ);
        stamp_->setName("brushStamp");
        stamp_->setPosition(config_.brushParked);
    }
    stamp_->setBlend(BlendMode::Erase);
    stamp_->setTexture(std::make_shared<Texture>("brushStamp", std::move(picture), scale));
}

void PaintCover::eraseStamps(std::span<const Vec2> points) {
    UnsquashedDrawing unsquashed(screen_);
    // Whole-pixel places keep every stamp a straight copy; half a pixel
    // either way does not show in a soft brush.
    const Texture& stamp = *stamp_->texture();
    const Image& image = stamp.image();
    // From image pixels to points: 60 pixels at a texture scale of 2 are 30 points, so half is 15.
    Vec2 half{float(image.width) / 2 / stamp.scale(), float(image.height) / 2 / stamp.scale()};
    const float height = target_->contentSize().height;
    std::vector<Vec2> corners;
    corners.reserve(points.size());
    for (Vec2 at : points) {
        // The stamp's top-left corner, from the layer into the cover's points (y down).
        Vec2 topLeft = screen_.toWorldSpace({at.x - half.x, at.y + half.y});
        // World y counts up and the cover's counts down: with a height of 1024, a corner at 1000
        // becomes 24.
        corners.push_back({topLeft.x, height - topLeft.y});
    }
    target_->eraseStampsAt(image, corners, stamp_->opacity());
}

}  // namespace furniture
