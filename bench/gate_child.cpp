// How often a child tapping at random gets through the grown-ups' gate in an
// hour. Plays the gate on the headless engine, a fresh store each session,
// two taps a second for an hour, asking again at once whenever the gate
// closes (the X), and counts the sessions that pass. Two children: one who
// taps the gate's buttons (the ten number keys and the tick) at random, one
// who taps anywhere on the panel.
//   gate_child [sessions]
// Assets come from $SHELLBRIGHT_ASSETS, else from ../assets beside the binary.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "BenchAssets.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/headless/HeadlessSound.h"
#include "engine/scene/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "engine/ui/GrownUpsGate.h"
#include "platform/GateArt.h"

using engine::Vec2;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTapEvery = 0.5;
constexpr double kSessionSeconds = 3600;
// The panel, 680 x 760, on the window's centre.
constexpr Vec2 kPanelCentre{384, 512};
constexpr Vec2 kPanelHalf{340, 380};
// A finger lands within this of a button's centre (the buttons are 112 across).
constexpr float kFingerSpread = 40;

enum class Child { Keys, Panel };

struct Session {
    bool passed = false;
    int lockouts = 0;
};

Session playSession(Child child, unsigned seed) {
    auto store = engine::makeMemoryStore();
    engine::services().store = store.get();
    engine::randomSource().reseed(seed);
    std::mt19937 rng(seed * 7919u + 1);
    std::uniform_real_distribution<float> unit(0, 1);
    std::uniform_int_distribution<int> button(0, 10);

    engine::GrownUpsGate& gate = engine::grownUpsGate();
    gate.reset();
    gate.setWallClock([] { return 1.9e9; });
    engine::sceneRunner().reset();
    engine::sceneRunner().runFirstScene(std::make_unique<engine::Scene>());

    Session result;
    auto ask = [&] { gate.ask([&result] { result.passed = true; }); };
    ask();
    engine::SceneRunner& runner = engine::sceneRunner();
    // The game's clock runs on from the session before.
    const double start = runner.gameTime();
    while (!result.passed && runner.gameTime() - start < kSessionSeconds) {
        if (!gate.isUp()) ask();
        Vec2 at;
        if (child == Child::Keys) {
            const int which = button(rng);
            const std::optional<Vec2> centre =
                which == 10 ? gate.enterCentre() : gate.keyCentre(which);
            if (!centre) continue;
            at = {centre->x + (unit(rng) * 2 - 1) * kFingerSpread,
                  centre->y + (unit(rng) * 2 - 1) * kFingerSpread};
        } else {
            at = {kPanelCentre.x + (unit(rng) * 2 - 1) * kPanelHalf.x,
                  kPanelCentre.y + (unit(rng) * 2 - 1) * kPanelHalf.y};
        }
        runner.input().touchDown(at);
        runner.tick(kFrame);
        runner.input().touchUp(at);
        runner.tick(kTapEvery - kFrame);
    }
    result.lockouts = store->getInt(engine::GrownUpsGate::kLockoutsKey);
    gate.reset();
    engine::services().store = nullptr;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const int sessions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    bench::useAssets();
    engine::setVisibleSize({768, 1024});
    auto sound = engine::makeHeadlessSoundPlayer();
    engine::services().sound = sound.get();
    engine::services().settings.grownUpsGate = true;
    engine::grownUpsGate().setArt(platform::kGateArt);

    // Lockouts: of the hour's sessions that did not pass, the share that
    // reached the hour-long lockout.
    std::printf("%-24s %9s %7s %8s %14s\n", "child (2 taps a second)", "sessions", "passed",
                "per 100", "reached 1 h");
    for (Child child : {Child::Keys, Child::Panel}) {
        int passed = 0, reachedHour = 0;
        for (int s = 0; s < sessions; ++s) {
            const Session session = playSession(child, unsigned(s + 1));
            passed += session.passed;
            reachedHour += !session.passed &&
                           session.lockouts == int(engine::GrownUpsGate::kLockoutSeconds.size());
        }
        std::printf("%-24s %9d %7d %8.2f %13.1f%%\n",
                    child == Child::Keys ? "random buttons" : "anywhere on the panel", sessions,
                    passed, 100.0 * passed / sessions,
                    100.0 * reachedHour / std::max(1, sessions - passed));
    }
    engine::sceneRunner().reset();
    engine::services() = {};
    return 0;
}
