#pragma once
// The finished girl as the dress-up screen and the show stage draw her: the
// character picture with fourteen layers on it, each showing the picture its
// selection number names (the makeup's numbers and finishes, the wardrobe's
// clothes). The two screens differ in three layers only: the show stage
// wears the chosen top, bottom and bracelet, the dress-up screen starts from
// the default outfit and lets the wardrobe change it.

#include <array>
#include <string>

#include "engine/scene/Sprite.h"

namespace core {
class Screen;
}

namespace furniture {

// In drawing order: a later layer draws over an earlier one.
enum class CharacterLayer {
    Lips,
    Blusher,
    Eyeshadow,
    Eyeliner,
    Eyelashes,
    Eyeball,
    Eyebrow,
    Necklace,
    Bottom,
    Top,
    Hair,
    Hairband,
    Earring,
    Bracelet,
    Count
};
constexpr int kCharacterLayerCount = int(CharacterLayer::Count);

enum class CharacterVariant {
    Dressup,    // top 0, bottom 0 and no bracelet, whatever was chosen before
    ShowStage,  // top, bottom and bracelet as chosen
};

struct ComposedCharacter {
    engine::Sprite* character = nullptr;
    std::array<engine::Sprite*, kCharacterLayerCount> layers{};

    engine::Sprite* layer(CharacterLayer l) const { return layers[size_t(l)]; }
};

// The picture a layer shows for the current selection numbers; empty for an
// empty layer.
std::string layerImage(CharacterLayer layer, CharacterVariant variant);

// Builds "d_character.png" at (384, 512) with scale (sx, sy), its fourteen
// layers as children in order, and adds it to the screen with no explicit z.
ComposedCharacter buildComposedCharacter(core::Screen& screen, CharacterVariant variant);

}  // namespace furniture
