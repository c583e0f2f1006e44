#pragma once
// The sea that the dress-up screen and the show stage share: the water
// running over the backdrop and the five swimming fish. Both are added with
// no explicit z, so the screen adds them where they belong in its drawing
// order.

#include <array>

#include "engine/scene/Sprite.h"

namespace core {
class Screen;
}

namespace furniture {

constexpr int kSeaFish = 5;
// Numbered from 1 as the game numbers them; index 0 is unused.
using SeaFish = std::array<engine::Sprite*, kSeaFish + 1>;

engine::Sprite* addWaterAnimation(core::Screen& screen);
SeaFish addSeaFish(core::Screen& screen);

}  // namespace furniture
