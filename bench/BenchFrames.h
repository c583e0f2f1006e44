#pragma once
// Timing whole frames as the player sees them.
//
// With SHELLBRIGHT_FRAME_CHECK=DIR set, a case times nothing: it draws a
// fixed 30 frames and writes a checksum of each to DIR/<case>.sums and the
// last frame to DIR/<case>.png, so that two builds of the renderer can be
// shown to draw the same pixels (`cmp` the folders).
//
// With SHELLBRIGHT_BENCH_SCALE=S (1 to 8) the frame has S times the pixels a
// side, drawn from the picture set for it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/app/SceneRunner.h"
#include "engine/render/PixelScale.h"
#include "engine/render/Png.h"

namespace bench {

inline float frameScale() {
    const char* s = std::getenv("SHELLBRIGHT_BENCH_SCALE");
    const float scale = s ? std::strtof(s, nullptr) : 1;
    return scale >= 1 && scale <= 8 ? scale : 1;
}

// The frame a case draws into, at the scale; the pixel scale and the
// picture set follow it (set before the screen is built).
inline engine::Image scaledFrame() {
    const float s = frameScale();
    engine::setPixelScale(s);
    return engine::Image(engine::pixelsFor(768, s), engine::pixelsFor(1024, s));
}

inline void drawFrame(engine::Image& frame) {
    engine::sceneRunner().tick(1.0 / 60);
    engine::sceneRunner().paintFrame(frame);
}

inline bool checkFrames(benchmark::State& state, std::string_view name) {
    const char* dir = std::getenv("SHELLBRIGHT_FRAME_CHECK");
    if (!dir) return false;
    const std::string base = std::string(dir) + "/" + std::string(name);
    engine::Image frame = scaledFrame();
    std::FILE* sums = std::fopen((base + ".sums").c_str(), "w");
    for (int n = 0; n < 30; ++n) {
        drawFrame(frame);
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (uint8_t b : frame.rgba) h = (h ^ b) * 1099511628211ull;
        if (sums) std::fprintf(sums, "%016llx\n", static_cast<unsigned long long>(h));
    }
    if (sums) std::fclose(sums);
    if (!engine::savePng(frame, base + ".png"))
        std::fprintf(stderr, "cannot write %s.png\n", base.c_str());
    state.SkipWithError("frames written, nothing timed");
    return true;
}

// Each iteration one frame: a tick of the running scene, then the whole
// window drawn. `name` is the case's, for the frame check (its `__func__`).
inline void timeFrames(benchmark::State& state, std::string_view name) {
    if (checkFrames(state, name)) return;
    engine::Image frame = scaledFrame();
    for (auto _ : state) {
        drawFrame(frame);
        benchmark::DoNotOptimize(frame.rgba.data());
    }
}

}  // namespace bench
