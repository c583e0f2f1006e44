/*
 * Replaces the running screen's scene with another, finding builders and routing codes in the
 * screen table. An exit through the loading screen records its code in LEVELNO and then takes the
 * same path as a direct one.
 */
#include "core/Router.h"

#include "core/GameState.h"
#include "core/Screen.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Check.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"

namespace core {
namespace {

constexpr double kLoadingFade = 1.0;

bool isRunning(const Screen& screen) {
    const engine::Scene* running = engine::sceneRunner().runningScene();
    return running && screen.isDescendantOf(*running);
}

}  // namespace

std::unique_ptr<engine::Scene> buildScreen(ScreenId id) {
    for (const ScreenEntry& row : screenTable())
        if (row.id == id) return row.build();
    // The table holds every id (checked where it is filled): only Count gets here.
    SB_ASSERT(id != ScreenId::Count);
    return nullptr;
}

ScreenId screenForRoutingCode(int code) {
    // Code 0 marks a row without a route, so it must not match; asking for 0 falls through to the
    // title.
    for (const ScreenEntry& row : screenTable())
        if (row.routingCode != 0 && row.routingCode == code) return row.id;
    return ScreenId::Title;
}

bool goTo(Screen& from, ScreenId to, double fadeSeconds, Effects effects) {
    if (from.hasLeft() || !isRunning(from)) return false;
    auto scene = buildScreen(to);
    if (!scene) return false;
    // Marked only once the new scene exists, so a failed build leaves the screen able to leave
    // later.
    from.markLeft();
    if (effects == Effects::StopFirst)
        if (auto* sound = engine::services().sound) sound->stopAllEffects();
    engine::sceneRunner().replaceScene(std::move(scene), fadeSeconds);
    return true;
}

bool goThroughLoading(Screen& from, int code, Effects effects) {
    // goTo repeats this check, but a late call must be turned away before it overwrites the
    // LEVELNO of the exit already under way.
    if (from.hasLeft() || !isRunning(from)) return false;
    LEVELNO = code;
    return goTo(from, ScreenId::Loading, kLoadingFade, effects);
}

void runFirstScreen(ScreenId id) {
    engine::sceneRunner().runFirstScene(buildScreen(id));
}

}  // namespace core
