#pragma once
// Fish that cross a screen for ever: two swims a loop, each ending in a
// hidden jump back and a wait. The title, the spa, the makeup and the sea
// swim their fish this way; each gives its pictures and its laps.

#include <array>

#include "engine/base/Math.h"
#include "engine/scene/Sprite.h"

namespace core {
class Screen;
}

namespace furniture {

constexpr double kSwimSeconds = 5.5;

// Design units (768 × 1024, y up); the second swim always takes kSwimSeconds.
struct FishLap {
    engine::Vec2 start;
    engine::Vec2 firstEnd, firstRestart;
    double firstWait;
    engine::Vec2 secondEnd, secondRestart;
    double secondWait;
    double firstSeconds = kSwimSeconds;
    // Drawn facing left.
    bool mirrored = false;
};

// The spa's and the makeup's three fish: they swim the same laps.
constexpr std::array<FishLap, 3> kThreeFishLaps{{
    {{114, 984}, {1114, 884}, {114, 884}, 1.5, {1114, 984}, {114, 884}, 0},
    {{40, 898}, {1040, 898}, {40, 898}, 1.5, {1040, 998}, {40, 898}, 0},
    {{77, 838}, {1077, 838}, {77, 838}, 1.5, {1077, 938}, {77, 838}, 0},
}};

// A fish sprite at the lap's start on `screen` (no explicit z), facing its
// way, scaled by `scaleX`, `scaleY`, and set on its laps.
engine::Sprite* addSwimmingFish(core::Screen& screen, const FishLap& lap, const std::string& image,
                                float scaleX, float scaleY, const std::string& name);
// Sets a fish already on `screen` swimming `lap` from where it is.
void swimLaps(core::Screen& screen, engine::Sprite& fish, const FishLap& lap);

}  // namespace furniture
