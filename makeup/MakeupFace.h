#pragma once
// The makeup screen's face: the character with every layer it can wear, the
// cover that the finger rubs away, the brush, the nine tools that are moved
// over the face and the points that tell when a stroke has reached its place.
// Tapped items (eye colour, hair, accessories) are worn at once; painted ones
// (brows, liner, lashes, blusher, eyeshadow, lipstick) are picked as a colour,
// then rubbed on: the cover hides the category, the brush clears it, and the
// first time the brush reaches the category's point the new layer shows.
//
// The screen owns the face as a member and calls it from its building steps
// and its touch handlers; the face adds its sprites to the screen.

#include <array>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Sprite.h"
#include "furniture/PaintCover.h"

namespace core {
class Screen;
}

namespace makeup {

// The tapped categories: item rows 1–5 of the side panels.
enum class Wearable { EyeColour, Hair, HairBand, Earrings, Necklace, Count };

// The nine paint kinds, in the order of their rows; a simple and a glitter
// kind of one category share its item number and selection variable.
enum class PaintKind {
    Eyebrow,
    Eyeliner,
    Eyelashes,
    SimpleBlusher,
    GlitterBlusher,
    SimpleEyeshadow,
    GlitterEyeshadow,
    SimpleLipstick,
    GlitterLipstick,
    Count
};
constexpr int kPaintKinds = int(PaintKind::Count);

class MakeupFace {
  public:
    explicit MakeupFace(core::Screen& screen);

    // --- building, in the screen's order ------------------------------------
    // The character and every layer of its table, after the background.
    void setCharacter(engine::Sprite* background);
    // The tray tool (and its jar or lipstick overlay, or null) that each paint
    // kind is picked up from; the screen builds the tray, then hands them over.
    void setTrayTool(PaintKind kind, engine::Sprite* tool, engine::Sprite* overlay);
    // The nine move tools, parked.
    void setMoveTool();
    // The four invisible points a stroke must reach.
    void setDummyPoint();
    // The face cover (empty until a colour is picked) and the brush.
    void buildCover();

    // --- what the side panels do --------------------------------------------
    // A tapped item (1–8): its layer shows it and its selection number is set.
    void wear(Wearable what, int item);
    // A colour (1–8) picked for a kind: the cover hides the category, its
    // selection number becomes 0 (the type too for blusher, eyeshadow and
    // lipstick), and the tray tool and move tool take the colour's picture.
    void pick(PaintKind kind, int item);
    // A kind whose colour no longer holds: its tool cannot be picked up.
    void forget(PaintKind kind);
    // Every kind forgotten (a page turn).
    void forgetAll();
    bool picked(PaintKind kind) const;
    bool painting(PaintKind kind) const;

    // --- touches, in the screen layer's space --------------------------------
    // Takes a paint tool into the hand when the touch is on a ready one whose
    // colour is picked; returns whether it did.
    bool touchBegan(engine::Vec2 layerPoint);
    // Strokes every tool in the hand from the previous touch point.
    void touchMoved(engine::Vec2 layerPoint);
    // Puts every tool in the hand back on the tray.
    void touchEnded();

    // --- for the screen, the snapshot and tests ------------------------------
    furniture::PaintCover& cover() { return cover_; }
    // The nine move tools, hidden while a snapshot renders.
    const std::array<engine::Sprite*, kPaintKinds>& moveTools() const { return moveTools_; }
    engine::Sprite* layer(Wearable what) const;
    // Layer `item` (1–8) of a kind's set.
    engine::Sprite* layer(PaintKind kind, int item) const;

  private:
    // Sizes of the tables in MakeupFaceTables.h, checked there.
    static constexpr int kLayerCount = 18;
    static constexpr int kSetSize = 8;
    static constexpr int kPaintedCategoryCount = 6;
    static constexpr int kDummyCount = 4;

    struct KindState {
        bool picked = false;
        bool painting = false;
        bool applied = false;
    };

    // painting (MakeupPaint.cpp)
    void takeUp(PaintKind kind, engine::Vec2 layerPoint);
    void putDown(PaintKind kind);
    void comeBack(PaintKind kind);
    void stroke(PaintKind kind, engine::Vec2 layerPoint);
    bool reachedDummy(PaintKind kind, const std::vector<engine::Vec2>& stamps) const;
    void showApplied(PaintKind kind);
    bool trayToolReady(PaintKind kind, engine::Vec2 layerPoint) const;
    engine::Vec2 inScreen(const engine::Node* node) const;

    // the cover (MakeupFace.cpp)
    void refreshCover(int category);
    void releaseCover();
    // Where the category's layers lie, in the screen layer's space.
    engine::Rect categoryBox(int category) const;
    // After a colour is let go unfinished: the number is again what the face shows.
    void restoreSelection(int category);
    bool categoryPicked(int category) const;

    core::Screen& screen_;
    furniture::PaintCover cover_;
    std::array<engine::Sprite*, kPaintKinds> moveTools_{};
    engine::Sprite* background_ = nullptr;
    // Single layers at [0]; a set's layer k at [k - 1].
    std::array<std::array<engine::Sprite*, kSetSize>, kLayerCount> layers_{};
    std::array<engine::Sprite*, kPaintKinds> trayTools_{};
    std::array<engine::Sprite*, kPaintKinds> overlays_{};
    std::array<engine::Sprite*, kDummyCount> dummyPoints_{};
    std::array<KindState, kPaintKinds> kinds_{};
    // The picked item number of each category, shared by its two finishes.
    std::array<int, kPaintedCategoryCount> items_{};
    // The category the cover hides now, or -1 while it is clear.
    int coverCategory_ = -1;
    // Where the next stamps start: the last point the brush was stamped from.
    engine::Vec2 strokeFrom_;
};

}  // namespace makeup
