#pragma once
// The water over the backdrop and the five swimming fish, as the dress-up
// screen has them; the show stage carries them without its bubbles.

#include <array>

#include "dressup/DressupLayout.h"
#include "engine/scene/Sprite.h"

namespace shell {
class Screen;
}

namespace show {

using dressup::kFish;

struct StageScenery {
    engine::Sprite* waterAnim = nullptr;
    // Numbered from 1 as the game numbers them; index 0 is unused.
    std::array<engine::Sprite*, kFish + 1> fish{};
};

// Adds the water animation, then the fish, with no explicit z.
StageScenery buildStageScenery(shell::Screen& screen);

}  // namespace show
