// Cost of the makeup on the real screen and assets: one fast painting move,
// one cover refresh and one whole frame.
//   taskset -c 3 bench_makeup_paint
// Assets come from $SHELLBRIGHT_ASSETS, else from ../assets beside the binary.

#include <benchmark/benchmark.h>

#include "BenchAssets.h"
#include "BenchFrames.h"
#include "core/GameState.h"
#include "engine/app/SceneRunner.h"
#include "makeup/MakeupView.h"

using namespace engine;
using makeup::PaintKind;

namespace {

makeup::MakeupView& openMakeup() {
    bench::useAssets();
    core::resetGameState();
    setVisibleSize({768, 1024});
    sceneRunner().reset();
    sceneRunner().runFirstScene(makeup::MakeupView::scene());
    for (int i = 0; i < 90; ++i) sceneRunner().tick(1.0 / 60);
    return *dynamic_cast<makeup::MakeupView*>(
        sceneRunner().runningScene()->children().front().get());
}

// A tool in the hand swept 300 units across the face between two touch
// events, back and forth: 300 stamps, the point test and the applied rule.
// Blusher's brush is the broadest (3 × the average scale), the eyebrow's 1.5.
void PaintingMove(benchmark::State& state) {
    makeup::MakeupView& view = openMakeup();
    const auto kind = PaintKind(state.range(0));
    view.face.pick(kind, 3);
    Sprite* tool = view.trayTools[size_t(kind == PaintKind::Eyebrow ? 7 : 13)];
    tool->setOpacity(255);
    if (!view.face.touchBegan(tool->position())) state.SkipWithError("tool not taken");
    const Vec2 a{230, 300}, b{530, 300};
    view.face.touchMoved(a);
    bool there = false;
    for (auto _ : state) {
        view.face.touchMoved(there ? a : b);
        there = !there;
    }
    view.face.touchEnded();
    sceneRunner().reset();
}
BENCHMARK(PaintingMove)
    ->Arg(int(PaintKind::Eyebrow))
    ->Arg(int(PaintKind::SimpleBlusher))
    ->Unit(benchmark::kMillisecond);

// A colour picked: the cover drawn anew from the face less the category.
void CoverRefresh(benchmark::State& state) {
    makeup::MakeupView& view = openMakeup();
    const auto kind = PaintKind(state.range(0));
    // Something of every category on the face, as late in a play.
    for (int k = 0; k < makeup::kPaintKinds; k += 2)
        view.face.layer(PaintKind(k), 2)->setVisible(true);
    int item = 1;
    for (auto _ : state) {
        view.face.pick(kind, item);
        item = item % 8 + 1;
    }
    sceneRunner().reset();
}
BENCHMARK(CoverRefresh)
    ->Arg(int(PaintKind::Eyebrow))
    ->Arg(int(PaintKind::SimpleEyeshadow))
    ->Arg(int(PaintKind::SimpleLipstick))
    ->Unit(benchmark::kMillisecond);

// One frame as the player sees it late in a play: a colour picked (the cover
// shown), its side panel in, a layer of every kind and every accessory on.
void MakeupFrame(benchmark::State& state) {
    makeup::MakeupView& view = openMakeup();
    for (int k = 0; k < makeup::kPaintKinds; ++k)
        view.face.layer(PaintKind(k), 2)->setVisible(true);
    for (int w = 0; w < int(makeup::Wearable::Count); ++w) view.face.wear(makeup::Wearable(w), 2);
    view.face.pick(PaintKind::SimpleBlusher, 3);
    view.sidePanels[9]->setPosition(687, 517);
    for (int i = 0; i < 120; ++i) sceneRunner().tick(1.0 / 60);
    bench::timeFrames(state, __func__);
    sceneRunner().reset();
}
BENCHMARK(MakeupFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
