// The face: building its layers, tools and points, wearing tapped items,
// picking and letting go of colours, and what the cover is drawn from.
// The touches that paint are in MakeupPaint.cpp.

#include "makeup/MakeupFace.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/Screen.h"
#include "makeup/MakeupFaceTables.h"

namespace makeup {

using namespace engine;
using namespace face;

static_assert(kLayers == 18 && kItems == 8 && kPaintedCategories == 6 && kDummyPoints == 4,
              "MakeupFace's private arrays are sized for these tables");

namespace {

// The cover starts clear and is drawn only over the box of the category it
// hides: elsewhere the screen shows through, the fish swim on, and no edge
// is drawn twice.
const furniture::PaintCoverConfig kMakeupCover{
    .coverName = "faceCover",
    .coverZ = 3,
    .brushImage = "Main_Brush_1.png",
    .brushName = "brush",
    .brushZ = -100,
    .brushParked = kMakeupBrushParked,
    .brushScale = 1.5f,
    .background = {0, 0, 0, 0},
};

int categoryOf(PaintKind kind) {
    return int(rowOf(kind).category);
}

bool validItem(int item) {
    return item >= 1 && item <= kItems;
}

}  // namespace

MakeupFace::MakeupFace(core::Screen& screen) : screen_(screen), cover_(screen, kMakeupCover) {}

// --- building ----------------------------------------------------------------

void MakeupFace::setCharacter(Sprite* background) {
    background_ = background;
    for (const LayerRow& row : kCharacterLayers) {
        for (int k = 1; k <= row.count; ++k) {
            const std::string name = row.count == 1 ? row.name : core::numbered(row.name, k);
            Sprite* sprite = nullptr;
            if (row.image) {
                sprite = screen_.addSprite(withNumber(row.image, k), row.at, screen_.sx, screen_.sy,
                                           row.z, name);
            } else {
                sprite = screen_.addChild(std::make_unique<Sprite>(), row.z);
                sprite->setName(name);
                sprite->setPosition(screen_.at(row.at.x, row.at.y));
                sprite->setScale(screen_.sx, screen_.sy);
            }
            sprite->setVisible(row.visible);
            layers_[size_t(row.layer)][size_t(k - 1)] = sprite;
        }
    }
}

void MakeupFace::setTrayTool(PaintKind kind, Sprite* tool, Sprite* overlay) {
    trayTools_[size_t(kind)] = tool;
    overlays_[size_t(kind)] = overlay;
}

void MakeupFace::setMoveTool() {
    for (PaintKind kind : kMoveToolOrder) {
        const PaintRow& row = rowOf(kind);
        Sprite* tool = screen_.addSprite(row.moveToolImage, kMoveToolParked, screen_.sx, screen_.sy,
                                         kMoveToolZ, row.moveToolName);
        // Parked far away as given, not scaled with the screen.
        tool->setPosition(kMoveToolParked);
        tool->setAnchor(row.anchor);
        moveTools_[size_t(kind)] = tool;
    }
}

void MakeupFace::setDummyPoint() {
    for (size_t i = 0; i < kDummyPointRows.size(); ++i) {
        const DummyRow& row = kDummyPointRows[i];
        Sprite* point = screen_.addSprite(kDummyImage, row.at, row.scale.x * screen_.sx,
                                          row.scale.y * screen_.sy, kDummyZ, row.name);
        // Only its box counts; it is never drawn, not even where the
        // background leaves a gap.
        point->setVisible(false);
        dummyPoints_[i] = point;
    }
}

void MakeupFace::buildCover() {
    cover_.build();
}

// --- what the side panels do ---------------------------------------------------

void MakeupFace::wear(Wearable what, int item) {
    if (what >= Wearable::Count || !validItem(item)) return;
    const WearableRow& row = kWearables[size_t(what)];
    if (Sprite* sprite = layers_[size_t(row.layer)][0])
        sprite->setImage(withNumber(row.pattern, item));
    *row.selection = item;
}

void MakeupFace::pick(PaintKind kind, int item) {
    if (kind >= PaintKind::Count || !validItem(item)) return;
    const PaintRow& row = rowOf(kind);
    const int category = int(row.category);
    // The cover hides one category at a time: a colour still held for
    // another one is let go first.
    for (const PaintRow& other : kPaintRows)
        if (int(other.category) != category) forget(other.kind);

    KindState& state = kinds_[size_t(kind)];
    state.picked = true;
    state.applied = false;
    items_[size_t(category)] = item;
    const PaintedCategoryRow& cat = kPaintedCategoryRows[size_t(category)];
    *cat.selection = 0;
    if (cat.finish) *cat.finish = row.finish;
    if (row.pickedImage) {
        const std::string image = withNumber(row.pickedImage, item);
        if (Sprite* tool = trayTools_[size_t(kind)]) tool->setImage(image);
        if (Sprite* tool = moveTools_[size_t(kind)]) tool->setImage(image);
    }
    refreshCover(category);
}

void MakeupFace::forget(PaintKind kind) {
    if (kind >= PaintKind::Count) return;
    KindState& state = kinds_[size_t(kind)];
    // A tool in the hand goes back to the tray rather than staying stuck.
    if (state.painting) putDown(kind);
    if (!state.picked) return;
    state.picked = false;
    const int category = categoryOf(kind);
    if (categoryPicked(category)) return;
    if (!state.applied) restoreSelection(category);
    // Nothing of the category is being painted any more: the face shows as it is.
    if (coverCategory_ == category) releaseCover();
}

void MakeupFace::forgetAll() {
    for (const PaintRow& row : kPaintRows) forget(row.kind);
}

bool MakeupFace::picked(PaintKind kind) const {
    return kind < PaintKind::Count && kinds_[size_t(kind)].picked;
}

bool MakeupFace::painting(PaintKind kind) const {
    return kind < PaintKind::Count && kinds_[size_t(kind)].painting;
}

Sprite* MakeupFace::layer(Wearable what) const {
    if (what >= Wearable::Count) return nullptr;
    return layers_[size_t(kWearables[size_t(what)].layer)][0];
}

Sprite* MakeupFace::layer(PaintKind kind, int item) const {
    if (kind >= PaintKind::Count || !validItem(item)) return nullptr;
    return layers_[size_t(rowOf(kind).layers)][size_t(item - 1)];
}

bool MakeupFace::categoryPicked(int category) const {
    for (const PaintRow& row : kPaintRows)
        if (int(row.category) == category && kinds_[size_t(row.kind)].picked) return true;
    return false;
}

void MakeupFace::restoreSelection(int category) {
    const PaintedCategoryRow& cat = kPaintedCategoryRows[size_t(category)];
    *cat.selection = 0;
    for (const PaintRow& row : kPaintRows) {
        if (int(row.category) != category) continue;
        for (int k = 1; k <= kItems; ++k) {
            const Sprite* shown = layers_[size_t(row.layers)][size_t(k - 1)];
            if (!shown || !shown->visible()) continue;
            *cat.selection = k;
            if (cat.finish) *cat.finish = row.finish;
        }
    }
}

// --- the cover -------------------------------------------------------------------

void MakeupFace::refreshCover(int category) {
    if (!cover_.target()) return;
    const LayerSet drawnLayers = kCoverRows[size_t(category)].layers;
    std::vector<Node*> nodes{background_};
    for (const LayerRow& row : kCharacterLayers) {
        if (!draws(drawnLayers, row.layer)) continue;
        for (int k = 0; k < row.count; ++k) nodes.push_back(layers_[size_t(row.layer)][size_t(k)]);
    }
    cover_.refresh(nodes, categoryBox(category));
    coverCategory_ = category;
}

Rect MakeupFace::categoryBox(int category) const {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const PaintRow& row : kPaintRows) {
        if (int(row.category) != category) continue;
        for (const Sprite* sprite : layers_[size_t(row.layers)]) {
            if (!sprite) continue;
            const Rect box = sprite->boundingBox();
            x0 = any ? std::min(x0, box.minX()) : box.minX();
            y0 = any ? std::min(y0, box.minY()) : box.minY();
            x1 = any ? std::max(x1, box.maxX()) : box.maxX();
            y1 = any ? std::max(y1, box.maxY()) : box.maxY();
            any = true;
        }
    }
    // A point of margin for the soft edge that filtering adds around a layer.
    return {x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2};
}

void MakeupFace::releaseCover() {
    if (cover_.target()) cover_.target()->clear({0, 0, 0, 0});
    coverCategory_ = -1;
}

}  // namespace makeup
