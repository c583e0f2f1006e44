// Cost of a snapshot on the UI thread and until its file is complete.
//   taskset -c 3 bench_snapshot
// The spa stands in for a full activity screen (backdrop, character layers,
// face cover, emitters, tray); its tray and tools are the controls left out.
// Assets come from $SHELLBRIGHT_ASSETS, else from ../assets beside the binary.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "BenchAssets.h"
#include "core/GameState.h"
#include "engine/app/SceneRunner.h"
#include "engine/render/Png.h"
#include "engine/render/PngSaver.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "furniture/Snapshot.h"
#include "makeup/MakeupView.h"
#include "spa/SpaView.h"

using namespace engine;

namespace {

struct SnapshotBench {
    SnapshotBench() : dir(std::filesystem::temp_directory_path() / "shellbright_bench_snapshot") {
        bench::useAssets();
        core::resetGameState();
        setVisibleSize({768, 1024});
        std::filesystem::create_directories(dir);
        services().writableDir = dir.string() + "/";
        sceneRunner().reset();
        sceneRunner().runFirstScene(spa::SpaView::scene());
        for (int i = 0; i < 90; ++i) sceneRunner().tick(1.0 / 60);
        view = dynamic_cast<spa::SpaView*>(sceneRunner().runningScene()->children().front().get());
        view->clearTexture();
        snapshot.emplace(*view, makeup::kMakeupSnapshot);
        auto* camera = view->addSprite("camera.png", {65, 757}, view->s(), view->s(), 10);
        snapshot->build(camera);
        snapshot->hideInPicture(view->tray);
        for (auto* tool : view->trayTools) snapshot->hideInPicture(tool);
    }
    ~SnapshotBench() {
        waitForPendingSaves();
        deliverFinishedSaves();
        sceneRunner().reset();
        services() = {};
        std::filesystem::remove_all(dir);
    }
    // What a snapshot left behind, so that each one starts alike and
    // writes over the same file.
    void settle() {
        waitForPendingSaves();
        deliverFinishedSaves();
        view->cancelAllTimers();
        SNAP = 0;
    }

    std::filesystem::path dir;
    spa::SpaView* view = nullptr;
    std::optional<furniture::Snapshot> snapshot;
};

// Hide, unsquash, draw the screen into a window-sized target, copy the
// pixels out, restore, hand the copy to the save worker.
void SnapshotUiThread(benchmark::State& state) {
    SnapshotBench b;
    for (auto _ : state) {
        b.snapshot->createScreenshot(0);
        state.PauseTiming();
        b.settle();
        state.ResumeTiming();
    }
}
// Each iteration waits for its save outside the timing: a fixed count keeps the run short.
BENCHMARK(SnapshotUiThread)->Iterations(100)->Unit(benchmark::kMillisecond);

// The photo 0.5 s later: a texture from the kept pixels, the photo placed.
void SnapshotShowPhoto(benchmark::State& state) {
    SnapshotBench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.snapshot->createScreenshot(0);
        b.settle();
        state.ResumeTiming();
        b.snapshot->setFrame(0);
    }
}
BENCHMARK(SnapshotShowPhoto)->Iterations(100)->Unit(benchmark::kMillisecond);

// The size of the one picture the snapshots left in the folder.
double snapshotFileBytes(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".png") return double(entry.file_size());
    return 0;
}

// From the render until the file is complete under its own name. The tap
// itself comes one frame (16.7 ms) earlier.
void SnapshotFileComplete(benchmark::State& state) {
    SnapshotBench b;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        b.snapshot->createScreenshot(0);
        waitForPendingSaves();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        b.settle();
    }
    state.counters["file_bytes"] = snapshotFileBytes(b.dir);
}
BENCHMARK(SnapshotFileComplete)->UseManualTime()->Unit(benchmark::kMillisecond);

// The file alone, of the screen the snapshot shows, by each encoding: libpng's
// adaptive filters (what snapshots were written with) and the quick one.
void SnapshotFileEncoding(benchmark::State& state) {
    SnapshotBench b;
    const Image frame = renderFrame(*sceneRunner().runningScene(), 768, 1024);
    const auto encoding = PngEncoding(state.range(0));
    const std::string path = (b.dir / "encoded.png").string();
    for (auto _ : state) benchmark::DoNotOptimize(savePng(frame, path, encoding));
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
    state.SetLabel(encoding == PngEncoding::Quick ? "quick" : "adaptive");
}
BENCHMARK(SnapshotFileEncoding)
    ->Arg(int(PngEncoding::Adaptive))
    ->Arg(int(PngEncoding::Quick))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
