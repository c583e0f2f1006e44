#pragma once
// A full-screen picture laid over a screen's lower layers, erased by a brush
// of stamps: the spa scrubs it away to show the wash layers beneath, and the
// makeup rubs it away to show the picked colour. The screen says what the picture
// is made of (a list of its own nodes) and where the brush goes; the cover
// keeps the picture unsquashed and turns the brush into pixels.
//
// Everything is drawn at once, inside the handler that asks for it, so the
// next frame already shows the result.

#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"

namespace core {
class Screen;
}

namespace furniture {

struct PaintCoverConfig {
    const char* coverName = "faceCover";
    int coverZ = 3;
    const char* brushImage = "Main_Brush_1.png";
    const char* brushName = "brush";
    // The brush never shows on the screen itself, only in the cover.
    int brushZ = -100;
    engine::Vec2 brushParked{1000000, 100000};
    // Times the screen's average scale.
    float brushScale = 3;
    // From the finger to where the brush lands, design units.
    engine::Vec2 stampOffset{0, 0};
    // What a refresh starts from before the layers are drawn.
    engine::Color4B background{0, 0, 0, 255};
};

class PaintCover {
  public:
    PaintCover(core::Screen& screen, PaintCoverConfig config);

    // Adds the cover (screen-sized, at the centre) and the brush to the screen.
    void build();

    // Draws the picture anew: the background colour, then each layer with its
    // current image, place, scale and opacity; hidden layers are left out.
    void refresh(std::span<engine::Node* const> layers);
    // The same, drawn only inside a box of the screen layer; the rest of the
    // cover is left clear, so the screen shows through it unchanged.
    void refresh(std::span<engine::Node* const> layers, const engine::Rect& within);
    // The brush stamped once a unit along a move from `from` to `to` (screen
    // layer space), shifted by the stamp offset; nothing for a move of one
    // unit or less. Returns where the stamps went; the brush ends on the last.
    std::vector<engine::Vec2> stroke(engine::Vec2 from, engine::Vec2 to);
    // The brush stamped at each point (screen layer space), in one pass.
    void stamp(std::span<const engine::Vec2> points);

    // Brush scale times the screen's average scale; the makeup's kinds differ.
    void setBrushScale(float timesAverage);
    void setStampOffset(engine::Vec2 designUnits) { config_.stampOffset = designUnits; }

    engine::RenderTarget* target() const { return target_; }
    engine::Sprite* brush() const { return brush_; }

  private:
    // The brush resampled once at the size it is stamped, so that each of the
    // hundreds of stamps of a fast stroke is a plain copy, not a scaled draw.
    void prepareStamp();
    void eraseStamps(std::span<const engine::Vec2> points);

    core::Screen& screen_;
    PaintCoverConfig config_;
    engine::RenderTarget* target_ = nullptr;
    engine::Sprite* brush_ = nullptr;
    engine::Sprite* stamp_ = nullptr;
    float stampScaleX_ = 0, stampScaleY_ = 0;
};

}  // namespace furniture
