/*
 * Adds the moving sea to a screen: a water sprite that loops through its pictures, and the fish,
 * each with a picture loop of its own and a row of the lap table to swim by. The screen is handed
 * the sprites back; the loops run on without further calls.
 */
#include "furniture/Sea.h"

#include <string>
#include <vector>

#include "core/Screen.h"
#include "engine/action/Actions.h"
#include "furniture/SwimmingFish.h"

namespace furniture {
namespace {

using namespace engine;

constexpr double kFrameSeconds = 0.1;
constexpr Vec2 kCentre{384, 512};

// Row 0 belongs to fish 1. The rows with seven values leave the last two to FishLap's defaults.
constexpr auto kSeaLaps = std::to_array<FishLap>({
    {{114, 784}, {1114, 784}, {114, 784}, 1.5, {1114, 584}, {114, 784}, 0},
    {{-40, 798}, {1114, 384}, {-40, 384}, 1.5, {1114, 184}, {-40, 384}, 1.5},
    {{-77, 738}, {1240, 398}, {-40, 398}, 1.5, {1140, 198}, {-77, 398}, 1.5},
    {{1240, 198}, {-120, 398}, {1240, 534}, 1.5, {-120, 198}, {1240, 198}, 1.5, kSwimSeconds, true},
    {{1440, 768}, {-120, 542}, {1540, 236}, 1.5, {-120, 498}, {1440, 768}, 1.5, kSwimSeconds, true},
});
static_assert(kSeaLaps.size() == kSeaFish);

std::vector<std::string> fishFrames(int k) {
    std::vector<std::string> files;
    // Picture 1 comes last, so for fish 3 the list runs from fish3_anim_02.png to
    // fish3_anim_01.png and back() is the resting picture.
    for (int frame : {2, 3, 4, 1})
        files.push_back("fish" + std::to_string(k) + "_anim_0" + std::to_string(frame) + ".png");
    return files;
}

}  // namespace

Sprite* addWaterAnimation(core::Screen& screen) {
    Sprite* water = screen.addSprite("mainwater_anim01.png", kCentre, screen.sx, 1.3f * screen.sy,
                                     0, "waterAnim");
    water->runAction(
        forever(frames({"mainwater_anim02.png", "mainwater_anim03.png", "mainwater_anim04.png",
                        "mainwater_anim05.png", "mainwater_anim01.png"},
                       kFrameSeconds)));
    return water;
}

SeaFish addSeaFish(core::Screen& screen) {
    // Cleared first, so the unused slot 0 is null.
    SeaFish fish{};
    for (int k = 1; k <= kSeaFish; ++k) {
        const FishLap& lap = kSeaLaps[size_t(k - 1)];
        std::vector<std::string> pictures = fishFrames(k);
        // Starts on the loop's last picture: a fish is never seen as a shade.
        Sprite* f = screen.addSprite(pictures.back(), lap.start, 0.5f * screen.sx, 0.5f * screen.sy,
                                     0, core::numbered("fish", k));
        f->runAction(forever(frames(pictures, kFrameSeconds)));
        swimLaps(screen, *f, lap);
        fish[size_t(k)] = f;
    }
    return fish;
}

}  // namespace furniture
