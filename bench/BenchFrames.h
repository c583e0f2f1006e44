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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

inline double medianOf(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The median of copying one frame's pixels, warm, just now: the floor a
// frame is measured against on the same machine at the same moment.
inline double warmCopySeconds(const engine::Image& frame) {
    std::vector<uint8_t> to(frame.rgba.size());
    std::vector<double> times;
    for (int n = 0; n < 400; ++n) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), frame.rgba.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return medianOf(times);
}

// Each iteration one frame: a tick of the running scene, then the window
// painted, as the player's window paints it (only what changed). `name` is
// the case's, for the frame check (its `__func__`). Reports the median frame
// (`median_us`), as a multiple of a warm copy of one frame (`x_copy`), and
// the mean fraction of the pixels drawn again (`redrawn`), and the median
// tick alone (`tick_us`).
inline void timeFrames(benchmark::State& state, std::string_view name) {
    if (checkFrames(state, name)) return;
    engine::Image frame = scaledFrame();
    std::vector<double> times, ticks;
    double redrawn = 0;
    for (auto _ : state) {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        engine::sceneRunner().tick(1.0 / 60);
        const auto ticked = clock::now();
        engine::sceneRunner().paintFrame(frame);
        benchmark::DoNotOptimize(frame.rgba.data());
        const auto end = clock::now();
        times.push_back(std::chrono::duration<double>(end - start).count());
        ticks.push_back(std::chrono::duration<double>(ticked - start).count());
        redrawn += engine::sceneRunner().lastPaint().redrawn;
    }
    const double median = medianOf(times), copy = warmCopySeconds(frame);
    state.counters["median_us"] = median * 1e6;
    state.counters["tick_us"] = medianOf(ticks) * 1e6;
    state.counters["x_copy"] = copy > 0 ? median / copy : 0;
    state.counters["redrawn"] = times.empty() ? 0 : redrawn / double(times.size());
}

}  // namespace bench
