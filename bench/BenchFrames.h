#pragma once
// Timing whole frames as the player sees them.

#include <benchmark/benchmark.h>

#include "engine/app/SceneRunner.h"
#include "engine/render/FrameRenderer.h"

namespace bench {

// Each iteration one frame: a tick of the running scene, then the whole
// window drawn.
inline void timeFrames(benchmark::State& state) {
    engine::Image frame(768, 1024);
    for (auto _ : state) {
        engine::sceneRunner().tick(1.0 / 60);
        engine::renderFrameInto(frame, *engine::sceneRunner().runningScene());
        benchmark::DoNotOptimize(frame.rgba.data());
    }
}

}  // namespace bench
