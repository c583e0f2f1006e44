#pragma once
// The face's data: every layer of the character, the nine paint kinds, the
// points a stroke must reach, and what the cover is drawn from for each
// painted category. Design units (768 × 1024, y up).

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/GameState.h"
#include "core/Screen.h"
#include "engine/base/Math.h"
#include "makeup/MakeupFace.h"

namespace makeup::face {

using engine::Vec2;

constexpr int kItems = 8;

// The character's layers in building order, which is also their drawing
// order among equal depths.
enum class Layer {
    Character,
    Eyeball,
    SimpleEyeshadow,
    GlitterEyeshadow,
    EyelinerBase,
    Eyeliner,
    Eyelashes,
    LipsBase,
    GlitterLips,
    SimpleLips,
    EyebrowBase,
    Eyebrow,
    GlitterBlusher,
    SimpleBlusher,
    Necklace,
    Hair,
    Hairband,
    Earring,
    Count
};
constexpr int kLayers = int(Layer::Count);

struct LayerRow {
    Layer layer;
    // Node name; a set's members are "name[k]", k = 1..8.
    const char* name;
    // Image at build; a set's carries "%d" for k. Null: an empty sprite.
    const char* image;
    Vec2 at;
    int z;
    bool visible;
    // 1, or kItems for a set shown one at a time by painting.
    int count;
};

constexpr Vec2 kLayerAt{377, 432};
constexpr Vec2 kCentre{384, 512};

constexpr std::array<LayerRow, kLayers> kCharacterLayers{{
    {Layer::Character, "character", "m_character.png", kCentre, 0, true, 1},
    {Layer::Eyeball, "eyeball", "m_useeyeball_0.png", kLayerAt, 5, true, 1},
    {Layer::SimpleEyeshadow, "simpleEyeshadow", "m_use_simpleeyeshadow_0%d.png", kLayerAt, 0, false,
     kItems},
    {Layer::GlitterEyeshadow, "glitterEyeshadow", "m_use_glittereyeshadow_0%d.png", kLayerAt, 0,
     false, kItems},
    // The bare lid line of her own face; every liner is another picture.
    {Layer::EyelinerBase, "eyelinerBase", "m_use_eyeliner_0.png", kLayerAt, 0, true, 1},
    {Layer::Eyeliner, "eyeliner", "m_use_eyeliner_0%d.png", kLayerAt, 0, false, kItems},
    {Layer::Eyelashes, "eyelashes", "m_use_eyelashes_0%d.png", kLayerAt, 0, false, kItems},
    {Layer::LipsBase, "lipsBase", "m_use_lips_0.png", kLayerAt, 0, true, 1},
    {Layer::GlitterLips, "glitterLips", "m_use_glitterlips_0%d.png", kLayerAt, 0, false, kItems},
    {Layer::SimpleLips, "simpleLips", "m_use_simplelips_0%d.png", kLayerAt, 0, false, kItems},
    {Layer::EyebrowBase, "eyebrowBase", "m_useeyebrow_0.png", kLayerAt, 0, true, 1},
    {Layer::Eyebrow, "eyebrow", "m_use_eyebrow_0%d.png", kLayerAt, 0, false, kItems},
    {Layer::GlitterBlusher, "glitterBlusher", "m_use_glitterblusher_0%d.png", kLayerAt, 0, false,
     kItems},
    {Layer::SimpleBlusher, "simpleBlusher", "m_use_simpleblusher_0%d.png", kLayerAt, 0, false,
     kItems},
    {Layer::Necklace, "necklace", nullptr, kLayerAt, 5, true, 1},
    {Layer::Hair, "hair", "m_use_hair_00.png", kCentre, 5, true, 1},
    {Layer::Hairband, "hairband", nullptr, kLayerAt, 5, true, 1},
    {Layer::Earring, "earring", nullptr, kLayerAt, 5, true, 1},
}};

consteval bool rowsFollowTheirEnum() {
    for (size_t i = 0; i < kCharacterLayers.size(); ++i)
        if (int(kCharacterLayers[i].layer) != int(i)) return false;
    return true;
}
static_assert(rowsFollowTheirEnum());

// --- tapped items ---------------------------------------------------------

struct WearableRow {
    Layer layer;
    const char* pattern;
    int* selection;
};
constexpr std::array<WearableRow, size_t(Wearable::Count)> kWearables{{
    {Layer::Eyeball, "m_use_eyeball_0%d.png", &EYEBALLNO},
    {Layer::Hair, "m_use_hair_0%d.png", &HAIRNO},
    {Layer::Hairband, "m_use_hairband_0%d.png", &HAIRBANDNO},
    {Layer::Earring, "m_use_earring_0%d.png", &EARRINGNO},
    {Layer::Necklace, "m_use_necklash_0%d.png", &NECKLASHNO},
}};

// --- painted categories ---------------------------------------------------

enum class PaintedCategory { Eyebrow, Eyeliner, Eyelashes, Blusher, Eyeshadow, Lipstick, Count };
constexpr int kPaintedCategories = int(PaintedCategory::Count);

struct PaintedCategoryRow {
    int* selection;
    // Finish code (1 simple, 2 glitter), or null where there is one finish.
    int* finish;
};
constexpr std::array<PaintedCategoryRow, kPaintedCategories> kPaintedCategoryRows{{
    {&EYEBROWNO, nullptr},
    {&EYELINERNO, nullptr},
    {&EYELASHESNO, nullptr},
    {&BLUSHERNO, &blushertype},
    {&EYESHADOWNO, &eyeshadowtype},
    {&LIPSNO, &lipstype},
}};

// The invisible boxes a stroke must reach; only their size matters.
enum class DummyPoint { Brow, Eye, Lips, Cheek, Count };
constexpr int kDummyPoints = int(DummyPoint::Count);

struct DummyRow {
    const char* name;
    Vec2 at;
    Vec2 scale;  // times (sx, sy)
};
constexpr const char* kDummyImage = "m_useeyebrow_0.png";
constexpr int kDummyZ = -150;
// The eye's point sits on the upper lid, where liner, lashes and shadow all
// lie: a child rubbing the middle of the lashes reaches it (at the middle of
// the eye, 17 lower, the lashes missed it by a few points).
constexpr std::array<DummyRow, kDummyPoints> kDummyPointRows{{
    {"browPoint", {384, 537}, {1, 0.1f}},
    {"eyePoint", {378, 505}, {1, 0.1f}},
    {"lipsPoint", {402, 364}, {0.1f, 0.1f}},
    {"cheekPoint", {382, 399}, {1, 0.1f}},
}};

// How a tray tool comes back after a stroke.
enum class Grip {
    Brush,     // a brush or jar: ready again at 255
    Lipstick,  // its panel stays open: ready to paint again at 254
};

// One row per paint kind: everything that tells the nine apart.
struct PaintRow {
    PaintKind kind;
    PaintedCategory category;
    int trayTool;
    const char* moveToolName;
    const char* moveToolImage;
    // The picture the tray tool and move tool take for colour k, or null.
    const char* pickedImage;
    Vec2 anchor;
    float brushScale;  // times the average scale
    Vec2 stampOffset;  // design units, times (sx, sy)
    DummyPoint dummy;
    Layer layers;
    int finish;  // the category's finish code for this kind, 0 for none
    Grip grip;
};

constexpr std::array<PaintRow, kPaintKinds> kPaintRows{{
    {PaintKind::Eyebrow,
     PaintedCategory::Eyebrow,
     7,
     "eyebrowMoveTool",
     "m_moveeyebrow_01.png",
     "m_moveeyebrow_0%d.png",
     {0.7f, 0.2f},
     1.5f,
     {-40, 150},
     DummyPoint::Brow,
     Layer::Eyebrow,
     0,
     Grip::Brush},
    {PaintKind::Eyeliner,
     PaintedCategory::Eyeliner,
     9,
     "eyelinerMoveTool",
     "m_moveeyeliner.png",
     nullptr,
     {0.5f, 0.2f},
     1.5f,
     {0, 150},
     DummyPoint::Eye,
     Layer::Eyeliner,
     0,
     Grip::Brush},
    {PaintKind::Eyelashes,
     PaintedCategory::Eyelashes,
     11,
     "eyelashesMoveTool",
     "m_moveeyelashes.png",
     nullptr,
     {0.5f, 0.2f},
     1.5f,
     {0, 150},
     DummyPoint::Eye,
     Layer::Eyelashes,
     0,
     Grip::Brush},
    {PaintKind::SimpleBlusher,
     PaintedCategory::Blusher,
     13,
     "simpleBlusherMoveTool",
     "m_smoveblusher_07.png",
     "m_smoveblusher_0%d.png",
     {0.2f, 0.2f},
     3,
     {50, 80},
     DummyPoint::Cheek,
     Layer::SimpleBlusher,
     1,
     Grip::Brush},
    {PaintKind::GlitterBlusher,
     PaintedCategory::Blusher,
     15,
     "glitterBlusherMoveTool",
     "m_gmoveblusher_07.png",
     "m_gmoveblusher_0%d.png",
     {0.2f, 0.2f},
     3,
     {50, 80},
     DummyPoint::Cheek,
     Layer::GlitterBlusher,
     2,
     Grip::Brush},
    {PaintKind::SimpleEyeshadow,
     PaintedCategory::Eyeshadow,
     17,
     "simpleEyeshadowMoveTool",
     "m_smoveeyeshadow_01.png",
     "m_smoveeyeshadow_0%d.png",
     {0.5f, 0.2f},
     1.5f,
     {10, 90},
     DummyPoint::Eye,
     Layer::SimpleEyeshadow,
     1,
     Grip::Brush},
    {PaintKind::GlitterEyeshadow,
     PaintedCategory::Eyeshadow,
     19,
     "glitterEyeshadowMoveTool",
     "m_gmoveeyeshadow_01.png",
     "m_gmoveeyeshadow_0%d.png",
     {0.5f, 0.2f},
     1.5f,
     {10, 90},
     DummyPoint::Eye,
     Layer::GlitterEyeshadow,
     2,
     Grip::Brush},
    {PaintKind::SimpleLipstick,
     PaintedCategory::Lipstick,
     20,
     "simpleLipstickMoveTool",
     "m_smovelips_04.png",
     "m_smovelips_0%d.png",
     {0.5f, 0.3f},
     1.5f,
     {0, 110},
     DummyPoint::Lips,
     Layer::SimpleLips,
     1,
     Grip::Lipstick},
    {PaintKind::GlitterLipstick,
     PaintedCategory::Lipstick,
     21,
     "glitterLipstickMoveTool",
     "m_gmovelips_01.png",
     "m_gmovelips_0%d.png",
     {0.5f, 0.3f},
     1.5f,
     {0, 110},
     DummyPoint::Lips,
     Layer::GlitterLips,
     2,
     Grip::Lipstick},
}};

consteval bool paintRowsFollowTheirEnum() {
    for (size_t i = 0; i < kPaintRows.size(); ++i)
        if (int(kPaintRows[i].kind) != int(i)) return false;
    return true;
}
static_assert(paintRowsFollowTheirEnum());

constexpr const PaintRow& rowOf(PaintKind kind) {
    return kPaintRows[size_t(kind)];
}

// Move tools are built in this order (the last drawn on top among equals).
constexpr std::array<PaintKind, kPaintKinds> kMoveToolOrder{
    PaintKind::GlitterLipstick, PaintKind::SimpleLipstick, PaintKind::GlitterEyeshadow,
    PaintKind::SimpleEyeshadow, PaintKind::GlitterBlusher, PaintKind::SimpleBlusher,
    PaintKind::Eyebrow,         PaintKind::Eyeliner,       PaintKind::Eyelashes};
constexpr int kMoveToolZ = 10;
constexpr Vec2 kMoveToolParked{150000, 120000};
// Where a move tool goes once it has flown back over its tray tool.
constexpr Vec2 kMoveToolHome{15000, 120000};
constexpr double kPutDownSeconds = 0.8;
// Far off screen, unscaled.
constexpr Vec2 kMakeupBrushParked{1000000, 100000};

// --- the cover ------------------------------------------------------------

// A set of layers, one bit each.
using LayerSet = unsigned;

// The layers drawn into the cover, written in the character's drawing order
// so that the cover looks exactly like the face it lies over.
consteval LayerSet drawn(std::initializer_list<Layer> layers) {
    LayerSet set = 0;
    int previous = -1;
    for (Layer l : layers) {
        // Not a constant expression: a row out of drawing order fails to build.
        if (int(l) <= previous) throw "cover rows follow the drawing order";
        previous = int(l);
        set |= 1u << int(l);
    }
    return set;
}

constexpr bool draws(LayerSet set, Layer l) {
    return (set >> int(l)) & 1u;
}

struct CoverRow {
    PaintedCategory category;
    LayerSet layers;
};

// Each row draws the face beneath the cover less the category's own layers,
// over the background, so that the cover hides what the category wore and
// nothing else.
constexpr std::array<CoverRow, kPaintedCategories> kCoverRows{{
    {PaintedCategory::Eyebrow,
     drawn({Layer::Character, Layer::SimpleEyeshadow, Layer::GlitterEyeshadow, Layer::EyelinerBase,
            Layer::Eyeliner, Layer::Eyelashes, Layer::LipsBase, Layer::GlitterLips,
            Layer::SimpleLips, Layer::EyebrowBase, Layer::GlitterBlusher, Layer::SimpleBlusher})},
    {PaintedCategory::Eyeliner,
     drawn({Layer::Character, Layer::SimpleEyeshadow, Layer::GlitterEyeshadow, Layer::EyelinerBase,
            Layer::Eyelashes, Layer::LipsBase, Layer::GlitterLips, Layer::SimpleLips,
            Layer::EyebrowBase, Layer::Eyebrow, Layer::GlitterBlusher, Layer::SimpleBlusher})},
    {PaintedCategory::Eyelashes,
     drawn({Layer::Character, Layer::SimpleEyeshadow, Layer::GlitterEyeshadow, Layer::EyelinerBase,
            Layer::Eyeliner, Layer::LipsBase, Layer::GlitterLips, Layer::SimpleLips,
            Layer::EyebrowBase, Layer::Eyebrow, Layer::GlitterBlusher, Layer::SimpleBlusher})},
    {PaintedCategory::Blusher,
     drawn({Layer::Character, Layer::SimpleEyeshadow, Layer::GlitterEyeshadow, Layer::EyelinerBase,
            Layer::Eyeliner, Layer::Eyelashes, Layer::LipsBase, Layer::GlitterLips,
            Layer::SimpleLips, Layer::EyebrowBase, Layer::Eyebrow})},
    {PaintedCategory::Eyeshadow,
     drawn({Layer::Character, Layer::EyelinerBase, Layer::Eyeliner, Layer::Eyelashes,
            Layer::LipsBase, Layer::GlitterLips, Layer::SimpleLips, Layer::EyebrowBase,
            Layer::Eyebrow, Layer::GlitterBlusher, Layer::SimpleBlusher})},
    {PaintedCategory::Lipstick,
     drawn({Layer::Character, Layer::SimpleEyeshadow, Layer::GlitterEyeshadow, Layer::EyelinerBase,
            Layer::Eyeliner, Layer::Eyelashes, Layer::LipsBase, Layer::EyebrowBase, Layer::Eyebrow,
            Layer::GlitterBlusher, Layer::SimpleBlusher})},
}};

consteval bool coverRowsHideOnlyTheirCategory() {
    for (size_t i = 0; i < kCoverRows.size(); ++i) {
        if (int(kCoverRows[i].category) != int(i)) return false;
        for (const PaintRow& kind : kPaintRows)
            if ((kind.category == kCoverRows[i].category) ==
                draws(kCoverRows[i].layers, kind.layers))
                return false;
    }
    return true;
}
static_assert(coverRowsHideOnlyTheirCategory());

using core::withNumber;

}  // namespace makeup::face
