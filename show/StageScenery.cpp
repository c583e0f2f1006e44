/*
 * Adds the looping water and the fish to the given screen as its children and returns plain
 * pointers to them. Each fish runs endless actions side by side: one changes its picture, the
 * other swims the lap its row in the path table gives. Positions and scales use the screen's sx
 * and sy as they are at the call.
 */
#include "show/StageScenery.h"

#include <string>
#include <vector>

#include "dressup/DressupLayout.h"
#include "engine/action/Actions.h"
#include "shell/Screen.h"
#include "show/ShowLayout.h"

namespace show {
namespace {

using namespace engine;

constexpr double kFrameSeconds = 0.1;

std::vector<std::string> fishFrames(int k) {
    std::vector<std::string> files;
    // Picture 1 comes last so that the caller can start on back() and the loop runs on from there:
    // fish 2 starts on fish2_anim_01.png and goes to 02, 03, 04 and 01 again.
    for (int frame : {2, 3, 4, 1})
        files.push_back("fish" + std::to_string(k) + "_anim_0" + std::to_string(frame) + ".png");
    return files;
}

}  // namespace

StageScenery buildStageScenery(shell::Screen& screen) {
    StageScenery made;
    const float sx = screen.sx, sy = screen.sy;
    made.waterAnim =
        screen.addSprite("mainwater_anim01.png", kCentre, sx, 1.3f * sy, 0, "waterAnim");
    made.waterAnim->runAction(
        forever(frames({"mainwater_anim02.png", "mainwater_anim03.png", "mainwater_anim04.png",
                        "mainwater_anim05.png", "mainwater_anim01.png"},
                       kFrameSeconds)));

    // The dress-up screen's swims, so that both seas hold the same fish.
    for (int k = 1; k <= kFish; ++k) {
        const dressup::FishPath& lap = dressup::nth(dressup::kFishPaths, k);
        std::vector<std::string> pictures = fishFrames(k);
        // Starts on the loop's last picture: a fish is never seen as a shade.
        Sprite* f = screen.addSprite(pictures.back(), lap.start, 0.5f * sx, 0.5f * sy, 0,
                                     shell::numbered("fish", k));
        f->runAction(forever(frames(pictures, kFrameSeconds)));
        f->setFlipX(lap.mirrored);
        // The fish is hidden before each jump, so it is never seen crossing to its restart point.
        // Later laps set out from secondRestart; lap.start serves only the first.
        f->runAction(forever(
            sequence(moveTo(dressup::kSwimSeconds, screen.at(lap.firstEnd.x, lap.firstEnd.y)),
                     hide(), place(screen.at(lap.firstRestart.x, lap.firstRestart.y)),
                     delay(lap.firstWait), engine::show(),
                     moveTo(dressup::kSwimSeconds, screen.at(lap.secondEnd.x, lap.secondEnd.y)),
                     hide(), place(screen.at(lap.secondRestart.x, lap.secondRestart.y)),
                     delay(lap.secondWait), engine::show())));
        made.fish[size_t(k)] = f;
    }
    return made;
}

}  // namespace show
