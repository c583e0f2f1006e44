#include "show/StageScenery.h"

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "shell/Screen.h"
#include "show/ShowLayout.h"

namespace show {
namespace {

using namespace engine;

// One lap of a fish: two swims across, each followed by a jump back to a
// start out of sight and a wait before it shows again.
struct FishLap {
    Vec2 start;
    bool mirrored;
    Vec2 firstEnd, firstRestart;
    double firstWait;
    Vec2 secondEnd, secondRestart;
    double secondWait;
};

constexpr auto kFishLaps = std::to_array<FishLap>({
    {{114, 784}, false, {1114, 784}, {114, 784}, 1.5, {1114, 584}, {114, 784}, 0},
    {{-40, 798}, false, {1114, 384}, {-40, 384}, 1.5, {1114, 184}, {-40, 384}, 1.5},
    {{-77, 738}, false, {1240, 398}, {-40, 398}, 1.5, {1140, 198}, {-77, 398}, 1.5},
    {{1240, 198}, true, {-120, 398}, {1240, 534}, 1.5, {-120, 198}, {1240, 198}, 1.5},
    {{1440, 768}, true, {-120, 542}, {1540, 236}, 1.5, {-120, 498}, {1440, 768}, 1.5},
});
static_assert(kFishLaps.size() == kFish);

constexpr double kSwimSeconds = 5.5;
constexpr double kFrameSeconds = 0.1;

std::vector<std::string> fishFrames(int k) {
    std::vector<std::string> files;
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

    for (int k = 1; k <= kFish; ++k) {
        const FishLap& lap = kFishLaps[size_t(k - 1)];
        Sprite* f = screen.addSprite("All_BG.png", lap.start, 0.5f * sx, 0.5f * sy, 0,
                                     shell::numbered("fish", k));
        f->runAction(forever(frames(fishFrames(k), kFrameSeconds)));
        f->setFlipX(lap.mirrored);
        f->runAction(forever(sequence(
            moveTo(kSwimSeconds, screen.at(lap.firstEnd.x, lap.firstEnd.y)), hide(),
            place(screen.at(lap.firstRestart.x, lap.firstRestart.y)), delay(lap.firstWait),
            engine::show(), moveTo(kSwimSeconds, screen.at(lap.secondEnd.x, lap.secondEnd.y)),
            hide(), place(screen.at(lap.secondRestart.x, lap.secondRestart.y)),
            delay(lap.secondWait), engine::show())));
        made.fish[size_t(k)] = f;
    }
    return made;
}

}  // namespace show
