// Painting with the face's tools: taking one from the tray, rubbing it over
// the cover, and putting it back. One mechanism for the nine kinds; their
// differences are the rows of kPaintRows.

#include <cmath>

#include "core/Screen.h"
#include "engine/action/Actions.h"
#include "makeup/MakeupFace.h"
#include "makeup/MakeupFaceTables.h"

namespace makeup {

using namespace engine;
using namespace face;

namespace {

constexpr uint8_t kReady = 255;
// A lipstick whose panel is open is ready to paint at 254 (its first tap
// opened the panel).
constexpr uint8_t kLipstickReady = 254;

uint8_t readyOpacity(const PaintRow& row, bool picked) {
    return row.grip == Grip::Lipstick && picked ? kLipstickReady : kReady;
}

}  // namespace

Vec2 MakeupFace::inScreen(const Node* node) const {
    const Node* parent = node->parent();
    if (!parent || parent == &screen_) return node->position();
    return screen_.toNodeSpace(parent->toWorldSpace(node->position()));
}

bool MakeupFace::trayToolReady(PaintKind kind, Vec2 layerPoint) const {
    const Sprite* tool = trayTools_[size_t(kind)];
    const KindState& state = kinds_[size_t(kind)];
    if (!tool || !state.picked || state.painting) return false;
    if (tool->opacity() != readyOpacity(rowOf(kind), true)) return false;
    const Node* parent = tool->parent();
    const Vec2 p = !parent || parent == &screen_
                       ? layerPoint
                       : parent->toNodeSpace(screen_.toWorldSpace(layerPoint));
    return tool->boundingBox().contains(p);
}

bool MakeupFace::touchBegan(Vec2 layerPoint) {
    // A tool left in the hand by a touch that never ended goes back first.
    for (const PaintRow& row : kPaintRows)
        if (kinds_[size_t(row.kind)].painting) putDown(row.kind);
    // One tool a touch: the first ready one under the finger.
    for (const PaintRow& row : kPaintRows) {
        if (!trayToolReady(row.kind, layerPoint)) continue;
        takeUp(row.kind, layerPoint);
        return true;
    }
    return false;
}

void MakeupFace::takeUp(PaintKind kind, Vec2 layerPoint) {
    const PaintRow& row = rowOf(kind);
    core::playEffect("panelitemselect.mp3");
    cover_.setBrushScale(row.brushScale);
    cover_.setStampOffset(row.stampOffset);
    // Where an earlier stroke left the brush must not count for this one.
    if (Sprite* brush = cover_.brush()) brush->setPosition(kMakeupBrushParked);
    kinds_[size_t(kind)].painting = true;
    trayTools_[size_t(kind)]->setOpacity(0);
    if (Sprite* overlay = overlays_[size_t(kind)]) overlay->setOpacity(0);
    Sprite* moveTool = moveTools_[size_t(kind)];
    if (moveTool) {
        // A flight home still under way would carry it off from the finger.
        moveTool->stopAllActions();
        moveTool->setPosition(layerPoint);
    }
    strokeFrom_ = layerPoint;
}

void MakeupFace::touchMoved(Vec2 layerPoint) {
    for (const PaintRow& row : kPaintRows)
        if (kinds_[size_t(row.kind)].painting) stroke(row.kind, layerPoint);
}

void MakeupFace::stroke(PaintKind kind, Vec2 layerPoint) {
    if (Sprite* moveTool = moveTools_[size_t(kind)]) moveTool->setPosition(layerPoint);
    const std::vector<Vec2> stamps = cover_.stroke(strokeFrom_, layerPoint);
    // A slow finger moves a point or less between events: the stroke keeps
    // its start until the finger has gone far enough for a stamp.
    if (!stamps.empty()) strokeFrom_ = layerPoint;
    KindState& state = kinds_[size_t(kind)];
    const PaintRow& row = rowOf(kind);
    if (reachedDummy(kind, stamps)) {
        state.applied = true;
        *kPaintedCategoryRows[size_t(row.category)].selection = items_[size_t(row.category)];
    }
    if (state.applied) showApplied(kind);
}

// Every stamp of the move counts, not only the last: a quick swipe across
// the brows has visibly passed them.
bool MakeupFace::reachedDummy(PaintKind kind, const std::vector<Vec2>& stamps) const {
    const Sprite* brush = cover_.brush();
    const Sprite* point = dummyPoints_[size_t(rowOf(kind).dummy)];
    if (!brush || !point) return false;
    const Rect target = point->boundingBox();
    const float w = brush->contentSize().width * std::abs(brush->scaleX());
    const float h = brush->contentSize().height * std::abs(brush->scaleY());
    auto covers = [&](Vec2 at) {
        return Rect(at.x - w / 2, at.y - h / 2, w, h).intersects(target);
    };
    if (stamps.empty()) return covers(brush->position());
    for (Vec2 at : stamps)
        if (covers(at)) return true;
    return false;
}

void MakeupFace::showApplied(PaintKind kind) {
    const PaintRow& row = rowOf(kind);
    const int item = *kPaintedCategoryRows[size_t(row.category)].selection;
    for (const PaintRow& other : kPaintRows) {
        if (other.category != row.category) continue;
        for (Sprite* sprite : layers_[size_t(other.layers)])
            if (sprite) sprite->setVisible(false);
    }
    if (Sprite* shown = layer(kind, item)) shown->setVisible(true);
}

void MakeupFace::touchEnded() {
    for (const PaintRow& row : kPaintRows)
        if (kinds_[size_t(row.kind)].painting) putDown(row.kind);
}

void MakeupFace::putDown(PaintKind kind) {
    kinds_[size_t(kind)].painting = false;
    Sprite* trayTool = trayTools_[size_t(kind)];
    if (Sprite* moveTool = moveTools_[size_t(kind)]) {
        moveTool->stopAllActions();
        const Vec2 home = trayTool ? inScreen(trayTool) : kMoveToolHome;
        moveTool->runAction(sequence(moveTo(kPutDownSeconds, home), place(kMoveToolHome)));
    }
    // On the screen, not the tool: whatever the tray does with its tools'
    // actions, the tool comes back.
    screen_.after(kPutDownSeconds, [this, kind] { comeBack(kind); });
}

void MakeupFace::comeBack(PaintKind kind) {
    const KindState& state = kinds_[size_t(kind)];
    // Taken up again meanwhile: it stays in the hand.
    if (state.painting) return;
    // A lipstick let go meanwhile (its partner's panel opened, the page
    // turned) must open its panel again, which it does at 255.
    if (Sprite* tool = trayTools_[size_t(kind)])
        tool->setOpacity(readyOpacity(rowOf(kind), state.picked));
    if (Sprite* overlay = overlays_[size_t(kind)]) overlay->setOpacity(kReady);
}

}  // namespace makeup
