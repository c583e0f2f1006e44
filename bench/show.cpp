// Cost of a show-stage frame at the roll's closest level, on the real assets.
//   taskset -c 3 bench_show
// Assets come from $SHELLBRIGHT_ASSETS, else from ../assets beside the binary.

#include <benchmark/benchmark.h>

#include "BenchAssets.h"
#include "BenchFrames.h"
#include "core/GameState.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Assets.h"
#include "engine/scene/Scene.h"
#include "show/ShowView.h"

using namespace engine;

namespace {

void tick(int frames) {
    for (int i = 0; i < frames; ++i) sceneRunner().tick(1.0 / 60);
}

// Camera mode at level 3, dressed in every layer: the viewfinder over her,
// the roll, the water and the five fish swimming.
void ShowFrameZoom3(benchmark::State& state) {
    bench::useAssets();
    core::resetGameState();
    I5Height = 85;
    for (int* n :
         {&EYEBALLNO, &HAIRNO, &HAIRBANDNO, &EARRINGNO, &NECKLASHNO, &EYEBROWNO, &EYELINERNO,
          &EYELASHESNO, &EYESHADOWNO, &BLUSHERNO, &LIPSNO, &TOPNO, &BRACLATENO, &BOTTOMNO})
        *n = 2;
    eyeshadowtype = blushertype = lipstype = 2;
    setVisibleSize({768, 1024});
    resetMissingFileCount();
    sceneRunner().reset();
    sceneRunner().runFirstScene(show::ShowView::scene());
    tick(1);
    auto* view =
        dynamic_cast<show::ShowView*>(sceneRunner().runningScene()->children().front().get());
    view->enterCameraMode();
    tick(40);
    for (int step = 0; step < 3; ++step) {
        view->zoomStep(true);
        tick(30);
    }
    if (view->zoomLevel != 3) state.SkipWithError("not at level 3");
    if (missingFileCount() != 0) state.SkipWithError("a picture is missing");
    bench::timeFrames(state, __func__);
    sceneRunner().reset();
}
BENCHMARK(ShowFrameZoom3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
