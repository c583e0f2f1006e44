#pragma once
// Where everything of the makeup screen sits, in design units (768 × 1024,
// y up), and the tables of the tray, the categories and the item effects.
// Numbered things are numbered from 1 as the game numbers them.

#include <array>

#include "engine/base/Math.h"
#include "makeup/MakeupFace.h"

namespace makeup {

using engine::Vec2;

constexpr int kTrayTools = 21;
constexpr int kPages = 11;
constexpr int kLastPage = kPages - 1;
constexpr int kCategories = 14;
constexpr int kItems = 8;
// Rows 1..kLockedRows can have items behind a video badge.
constexpr int kLockedRows = 5;
constexpr int kOverlays = 6;
constexpr int kFish = 3;

constexpr Vec2 kCentre{384, 512};

// --- scenery ------------------------------------------------------------------
constexpr std::array<Vec2, 2> kSideBubblesAt{{{23, 381}, {756, 416}}};

// The spa's fish swim here too, one of them of the makeup's own colour.
constexpr std::array<const char*, kFish> kFishImages{"spafish.png", "m_fish.png", "spafish.png"};

constexpr Vec2 kTouchParticleParked{150000, 12000};

// --- tray -----------------------------------------------------------------------
constexpr Vec2 kTrayAt{384, 5};
constexpr float kTrayScaleY = 1.65f;
constexpr float kToolsWaitAtY = -281;
constexpr Vec2 kNextArrowAt{706, 90};
constexpr Vec2 kPrevArrowAt{55, 90};

// What a tray tool does when it is tapped.
enum class ToolRole {
    Panel,     // opens its side panel
    Paint,     // is picked up and rubbed over the face (the face's)
    Lipstick,  // the first tap opens its panel, the later ones paint
};

struct TrayToolRow {
    Vec2 home;
    int page;
    ToolRole role;
    // The side panel it opens (a category row), 0 for none.
    int panel = 0;
    // The tool of the other finish on the same page, whose panel makes way.
    int partner = 0;
    // What it paints, for Paint and Lipstick tools.
    PaintKind paints = PaintKind::Count;
    // The picture laid over it (jar lid, lipstick cap), or null.
    const char* overlay = nullptr;
};

namespace rows {
using R = ToolRole;
using K = PaintKind;
constexpr std::array<TrayToolRow, kTrayTools + 1> kTrayToolRows{{
    {},  // tools are numbered from 1
    {{382, 78}, 0, R::Panel, 1},
    {{392, 61}, 1, R::Panel, 2},
    {{393, 103}, 2, R::Panel, 3},
    {{390, 117}, 3, R::Panel, 4},
    {{382, 105}, 4, R::Panel, 5},
    {{396, 129}, 5, R::Panel, 6},
    {{397, 128}, 5, R::Paint, 0, 0, K::Eyebrow},
    {{375, 155}, 6, R::Panel, 7},
    {{406, 156}, 6, R::Paint, 0, 0, K::Eyeliner},
    {{354, 141}, 7, R::Panel, 8},
    {{385, 144}, 7, R::Paint, 0, 0, K::Eyelashes},
    {{218, 128}, 8, R::Panel, 9, 14},
    {{249, 104}, 8, R::Paint, 0, 0, K::SimpleBlusher, "m_btmPanel_13_1.png"},
    {{548, 124}, 8, R::Panel, 10, 12},
    {{544, 113}, 8, R::Paint, 0, 0, K::GlitterBlusher, "m_btmPanel_13_1.png"},
    {{220, 134}, 9, R::Panel, 11, 18},
    {{175, 101}, 9, R::Paint, 0, 0, K::SimpleEyeshadow, "m_btmPanel_17_1.png"},
    {{548, 138}, 9, R::Panel, 12, 16},
    {{471, 101}, 9, R::Paint, 0, 0, K::GlitterEyeshadow, "m_btmPanel_17_1.png"},
    {{328, 138}, 10, R::Lipstick, 13, 21, K::SimpleLipstick, "m_btmPanel_21_1.png"},
    {{416, 135}, 10, R::Lipstick, 14, 20, K::GlitterLipstick, "m_btmPanel_21_1.png"},
}};
}  // namespace rows
using rows::kTrayToolRows;
static_assert(kTrayToolRows.size() == kTrayTools + 1);

// A paged turn lights the tools again, except the jars (the Part's list).
constexpr bool relitByPageTurn(int tool) {
    return tool != 15 && tool != 17 && tool != 19;
}

// --- side panels ----------------------------------------------------------------
constexpr Vec2 kPanelShownAt{687, 517};
constexpr Vec2 kPanelWaitingAt{1200, 517};
// The list inside a panel, in the panel's own unscaled units.
constexpr Vec2 kListAt{50, 110};
constexpr engine::Size kListView{110, 443};
constexpr float kItemPitch = 105;
constexpr engine::Size kListInner{110, kItemPitch* kItems};
constexpr Vec2 itemAt(int item) {
    return {55, kListInner.height - kItemPitch / 2 - kItemPitch * float(item - 1)};
}

// Where a row's lock values live.
enum class LockSource { None, EyeColours, Grid };

struct CategoryRow {
    // The item button's picture, with %d the item number.
    const char* itemImage;
    int trayTool;
    // Rows 1..5 are worn at once; the others pick a colour to paint.
    Wearable wears = Wearable::Count;
    PaintKind paints = PaintKind::Count;
    LockSource lock = LockSource::None;
    int gridRow = 0;  // of spVideoBtnadd
};

namespace rows {
using W = Wearable;
using L = LockSource;
constexpr std::array<CategoryRow, kCategories + 1> kCategoryRows{{
    {},  // rows are numbered from 1
    {"m_paneleyeball_0%d.png", 1, W::EyeColour, K::Count, L::EyeColours},
    {"m_panelhair_0%d.png", 2, W::Hair, K::Count, L::Grid, 3},
    {"m_panelhairband_0%d.png", 3, W::HairBand, K::Count, L::Grid, 5},
    {"m_panelearring_0%d.png", 4, W::Earrings, K::Count, L::Grid, 6},
    {"m_panelnecklash_0%d.png", 5, W::Necklace, K::Count, L::Grid, 4},
    {"m_paneleyebrow_0%d.png", 6, W::Count, K::Eyebrow},
    {"m_paneleyeliner_0%d.png", 8, W::Count, K::Eyeliner},
    {"m_paneleyelashes_0%d.png", 10, W::Count, K::Eyelashes},
    {"m_panel_simpleblusher_0%d.png", 12, W::Count, K::SimpleBlusher},
    {"m_panel_glitterblusher_0%d.png", 14, W::Count, K::GlitterBlusher},
    {"m_panel_simpleeyeshadow_0%d.png", 16, W::Count, K::SimpleEyeshadow},
    {"m_panel_glittereyeshadow_0%d.png", 18, W::Count, K::GlitterEyeshadow},
    {"m_panel_simplelips_0%d.png", 20, W::Count, K::SimpleLipstick},
    {"m_panel_glitterlips_0%d.png", 21, W::Count, K::GlitterLipstick},
}};
}  // namespace rows
using rows::kCategoryRows;
static_assert(kCategoryRows.size() == kCategories + 1);

// --- what a worn item sets off --------------------------------------------------
struct ItemEffect {
    const char* sound;
    const char* file;
    int count;
    std::array<Vec2, 2> at;
};
// By item effect kind, which is the worn row (1..5).
constexpr std::array<ItemEffect, kLockedRows + 1> kItemEffects{{
    {},
    {"ParticleSound2.mp3", "eyeballParticle.plist", 2, {{{322, 491}, {481, 491}}}},
    {"ParticleSound1.mp3", "HairParticle.plist", 1, {{{401, 674}}}},
    {"ParticleSound1.mp3", "hairbandParticle.plist", 1, {{{408, 762}}}},
    {"ParticleSound2.mp3", "EarringParticle.plist", 2, {{{278, 410}, {526, 410}}}},
    {"necklessparticle.mp3", "necklash_particle.plist", 1, {{{409, 195}}}},
}};
static_assert(kItemEffects.size() == kLockedRows + 1);

}  // namespace makeup
