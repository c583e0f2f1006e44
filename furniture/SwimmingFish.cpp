/*
 * Runs a fish's two swims as one repeating sequence. `start` serves the first round alone: later
 * rounds set off from `secondRestart`, so the first of kThreeFishLaps swims from y 984 down to 884
 * once, then level at 884.
 */
#include "furniture/SwimmingFish.h"

#include "core/Screen.h"
#include "engine/action/Actions.h"

namespace furniture {

engine::Sprite* addSwimmingFish(core::Screen& screen, const FishLap& lap, const std::string& image,
                                float scaleX, float scaleY, const std::string& name) {
    engine::Sprite* fish = screen.addSprite(image, lap.start, scaleX, scaleY, 0, name);
    swimLaps(screen, *fish, lap);
    return fish;
}

void swimLaps(core::Screen& screen, engine::Sprite& fish, const FishLap& lap) {
    using namespace engine;
    // Laps are in design units, so each point goes through the screen before an action gets it.
    auto at = [&screen](Vec2 p) { return screen.at(p.x, p.y); };
    fish.setFlipX(lap.mirrored);
    fish.runAction(forever(
        sequence(moveTo(lap.firstSeconds, at(lap.firstEnd)), hide(), place(at(lap.firstRestart)),
                 delay(lap.firstWait), engine::show(), moveTo(kSwimSeconds, at(lap.secondEnd)),
                 hide(), place(at(lap.secondRestart)), delay(lap.secondWait), engine::show())));
}

}  // namespace furniture
