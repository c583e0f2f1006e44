#pragma once
// The dress-up screen's sea, which the show stage shares: the water running
// over the backdrop and the five swimming fish. Both are added with no
// explicit z, so the screen adds them where they belong in its drawing order.

#include <array>

#include "dressup/DressupLayout.h"
#include "engine/scene/Sprite.h"

namespace core {
class Screen;
}

namespace dressup {

// Numbered from 1 as the game numbers them; index 0 is unused.
using Fish = std::array<engine::Sprite*, kFish + 1>;

engine::Sprite* addWaterAnimation(core::Screen& screen);
Fish addFish(core::Screen& screen);

}  // namespace dressup
