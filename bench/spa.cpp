// Cost of the spa's face cover and of a whole spa frame, on the real assets.
//   taskset -c 3 bench_spa
// Assets come from $SHELLBRIGHT_ASSETS, else from ../assets beside the binary.
// With SHELLBRIGHT_FRAME_CHECK=DIR set, nothing is timed: SpaFrame writes its
// frames' checksums (see BenchFrames.h) and ScrubMove/N the cover's after one
// move, to DIR/ScrubMoveN.sums.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchAssets.h"
#include "BenchFrames.h"
#include "core/GameState.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "spa/SpaView.h"

using namespace engine;

namespace {

// A spa on screen with its tray slid in and the cover drawn.
spa::SpaView& openSpa() {
    bench::useAssets();
    core::resetGameState();
    setVisibleSize({768, 1024});
    sceneRunner().reset();
    sceneRunner().runFirstScene(spa::SpaView::scene());
    for (int i = 0; i < 90; ++i) sceneRunner().tick(1.0 / 60);
    auto* view =
        dynamic_cast<spa::SpaView*>(sceneRunner().runningScene()->children().front().get());
    view->clearTexture();
    return *view;
}

// A fast stroke across the face: 300 units between two touch events, one
// stamp a unit, as the scrub lays them.
// A single stamp shows what one drawing pass costs whatever its length.
void ScrubMove(benchmark::State& state) {
    spa::SpaView& view = openSpa();
    std::vector<Vec2> stamps;
    for (int i = 0; i < int(state.range(0)); ++i)
        stamps.push_back({240 + float(i) * 0.6f, 330 + float(i) * 0.8f});
    if (const char* dir = std::getenv("SHELLBRIGHT_FRAME_CHECK")) {
        view.faceCover.stamp(stamps);
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (uint8_t b : view.faceCover.target()->image().rgba) h = (h ^ b) * 1099511628211ull;
        std::string path =
            std::string(dir) + "/ScrubMove" + std::to_string(state.range(0)) + ".sums";
        if (std::FILE* f = std::fopen(path.c_str(), "w")) {
            std::fprintf(f, "%016llx\n", static_cast<unsigned long long>(h));
            std::fclose(f);
        }
        state.SkipWithError("sums written, nothing timed");
    } else {
        for (auto _ : state) view.faceCover.stamp(stamps);
    }
    sceneRunner().reset();
}
BENCHMARK(ScrubMove)->Arg(1)->Arg(300)->Unit(benchmark::kMillisecond);

void ClearTexture(benchmark::State& state) {
    spa::SpaView& view = openSpa();
    for (auto _ : state) view.clearTexture();
    sceneRunner().reset();
}
BENCHMARK(ClearTexture)->Unit(benchmark::kMillisecond);

// One frame as the player sees it: the cover, the four scenery emitters and
// the shower and steam at work over the face, the tray and its tools.
void SpaFrame(benchmark::State& state) {
    spa::SpaView& view = openSpa();
    view.showerEmitter->setPosition(340, 700);
    view.steamEmitter->setPosition(420, 500);
    for (int i = 0; i < 120; ++i) sceneRunner().tick(1.0 / 60);
    bench::timeFrames(state, __func__);
    sceneRunner().reset();
}
BENCHMARK(SpaFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
