#pragma once
// Where everything of the dress-up screen sits, in design units (768 × 1024,
// y up), and the wardrobe: one row a category, read by the game's numbers
// (category 1 is tops) through nth(). Every table's length is checked.

#include <array>
#include <cstddef>

#include "core/GameState.h"
#include "core/Nth.h"
#include "engine/base/Math.h"
#include "furniture/ComposedCharacter.h"

namespace dressup {

using engine::Vec2;
using furniture::CharacterLayer;

constexpr int kCategories = 7;     // also the lock grid's rows
constexpr int kItems = 8;          // also the lock grid's columns
constexpr int kFirstLockable = 3;  // items 1 and 2 are free
static_assert(kCategories == core::kGridRows && kItems == core::kGridColumns);

using core::nth;

constexpr Vec2 kCentre{384, 512};
constexpr Vec2 kBubblesAt{368, 2};

// --- the wardrobe -----------------------------------------------------------
constexpr Vec2 kMainPanelAt{82, 467};
constexpr Vec2 kSidePanelParked{1200, 467};
constexpr Vec2 kPanelShownPos{687, 467};
constexpr Vec2 kMainScrollAt{30, 110};  // inside the main panel
constexpr Vec2 kSideScrollAt{50, 110};  // inside a side panel
constexpr engine::Size kScrollView{110, 443};
constexpr engine::Size kScrollInner{110, 840};
constexpr float kCellX = 55;
constexpr float kMainCell = 120;  // seven main buttons
constexpr float kItemCell = 105;  // eight items
static_assert(kMainCell * kCategories == kScrollInner.height);
static_assert(kItemCell * kItems == kScrollInner.height);
// Centre of cell n (from 1) counted down from the top of the inner area.
constexpr Vec2 cellCentre(int n, float cell) {
    return {kCellX, kScrollInner.height - cell / 2 - cell * float(n - 1)};
}

constexpr double kPanelInSeconds = 1.0;
constexpr double kPanelOutSeconds = 0.5;
constexpr Vec2 kGiftCorner{72, 79};
constexpr double kGiftFlightSeconds = 5.0;

// One category: what its items look like in the panel and on the girl, the
// global that remembers the choice, and the sparkle and sound of a choice.
struct Category {
    const char* name;
    const char* itemImage;  // printf pattern of the item number
    int* selection;
    CharacterLayer layer;
    const char* characterImage;
    const char* particleFile;
    float particleScale;
    int emitters;  // earrings sparkle at both ears
    std::array<Vec2, 2> particleAt;
    const char* sound;
};

inline const auto kWardrobe = std::to_array<Category>({
    {"top",
     "d_panelTop_%d.png",
     &TOPNO,
     CharacterLayer::Top,
     "d_useTop_%d.png",
     "EarringParticle.plist",
     1.0f,
     1,
     {{{393, 638}}},
     "ParticleSound2.mp3"},
    {"bottom",
     "d_panelBottom_%d.png",
     &BOTTOMNO,
     CharacterLayer::Bottom,
     "d_usebottom_%d.png",
     "BottomDressParticle.plist",
     1.0f,
     1,
     {{{396, 358}}},
     "necklessparticle.mp3"},
    {"hair",
     "m_panelhair_0%d.png",
     &HAIRNO,
     CharacterLayer::Hair,
     "d_usehair_%d.png",
     "HairParticle.plist",
     0.5f,
     1,
     {{{388, 850}}},
     "ParticleSound1.mp3"},
    {"necklace",
     "m_panelnecklash_0%d.png",
     &NECKLASHNO,
     CharacterLayer::Necklace,
     "d_usenecklash_%d.png",
     "necklash_particle.plist",
     0.4f,
     1,
     {{{389, 703}}},
     "necklessparticle.mp3"},
    {"hair band",
     "m_panelhairband_0%d.png",
     &HAIRBANDNO,
     CharacterLayer::Hairband,
     "d_usehairband_%d.png",
     "hairbandParticle.plist",
     0.3f,
     1,
     {{{390, 852}}},
     "ParticleSound1.mp3"},
    {"earrings",
     "m_panelearring_0%d.png",
     &EARRINGNO,
     CharacterLayer::Earring,
     "d_useearring_%d.png",
     "EarringParticle.plist",
     0.3f,
     2,
     {{{351, 759}, {422, 759}}},
     "ParticleSound2.mp3"},
    {"bracelet",
     "d_panelBraclate_%d.png",
     &BRACLATENO,
     CharacterLayer::Bracelet,
     "d_usebraclate_%d.png",
     "EarringParticle.plist",
     0.5f,
     1,
     {{{233, 513}}},
     "necklessparticle.mp3"},
});
static_assert(kWardrobe.size() == kCategories);
constexpr int kBraceletCategory = 7;

}  // namespace dressup
