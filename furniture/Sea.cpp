#include "furniture/Sea.h"

#include <string>
#include <vector>

#include "core/Screen.h"
#include "engine/action/Actions.h"

namespace dressup {
namespace {

using namespace engine;

constexpr double kFrameSeconds = 0.1;

std::vector<std::string> fishFrames(int k) {
    std::vector<std::string> files;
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

Fish addFish(core::Screen& screen) {
    Fish fish{};
    for (int k = 1; k <= kFish; ++k) {
        const FishPath& lap = nth(kFishPaths, k);
        std::vector<std::string> pictures = fishFrames(k);
        // Starts on the loop's last picture: a fish is never seen as a shade.
        Sprite* f = screen.addSprite(pictures.back(), lap.start, 0.5f * screen.sx, 0.5f * screen.sy,
                                     0, core::numbered("fish", k));
        f->runAction(forever(frames(pictures, kFrameSeconds)));
        f->setFlipX(lap.mirrored);
        auto to = [&screen](Vec2 p) { return screen.at(p.x, p.y); };
        f->runAction(forever(
            sequence(moveTo(kSwimSeconds, to(lap.firstEnd)), hide(), place(to(lap.firstRestart)),
                     delay(lap.firstWait), engine::show(), moveTo(kSwimSeconds, to(lap.secondEnd)),
                     hide(), place(to(lap.secondRestart)), delay(lap.secondWait), engine::show())));
        fish[size_t(k)] = f;
    }
    return fish;
}

}  // namespace dressup
