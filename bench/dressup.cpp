// Cost of a dress-up frame as the child sees it while dressing: a side panel
// open, item sparkles going off, the water animation, the sea's emitters and
// the fish.
//   taskset -c 3 bench_dressup
// Assets come from $SHELLBRIGHT_ASSETS, else from ../assets beside the binary.

#include <benchmark/benchmark.h>

#include "BenchAssets.h"
#include "core/GameState.h"
#include "dressup/DressupView.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void DressupFrame(benchmark::State& state) {
    bench::useAssets();
    core::resetGameState();
    setVisibleSize({768, 1024});
    sceneRunner().reset();
    sceneRunner().runFirstScene(dressup::DressupView::scene());
    auto* view =
        dynamic_cast<dressup::DressupView*>(sceneRunner().runningScene()->children().front().get());
    view->event(*view->mainButtons[6], TouchPhase::Ended);
    for (int i = 0; i < 70; ++i) sceneRunner().tick(1.0 / 60);
    Image frame(768, 1024);
    int n = 0;
    for (auto _ : state) {
        // A new choice every 20 frames keeps the earrings' two sparkles and
        // the touch sparkle alive all through the run.
        if (n++ % 20 == 0) view->event(*view->itemButtons[6][1 + (n / 20) % 2], TouchPhase::Ended);
        sceneRunner().tick(1.0 / 60);
        renderFrameInto(frame, *sceneRunner().runningScene());
        benchmark::DoNotOptimize(frame.rgba.data());
    }
    sceneRunner().reset();
}
BENCHMARK(DressupFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
