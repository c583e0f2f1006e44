#pragma once
// Timing whole frames as the player sees them.
//
// With SHELLBRIGHT_FRAME_CHECK=DIR set, a case times nothing: it draws a
// fixed 30 frames and writes a checksum of each to DIR/<case>.sums and the
// last frame to DIR/<case>.png, so that two builds of the renderer can be
// shown to draw the same pixels (`cmp` the folders).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/app/SceneRunner.h"
#include "engine/render/Png.h"

namespace bench {

inline void drawFrame(engine::Image& frame) {
    engine::sceneRunner().tick(1.0 / 60);
    engine::sceneRunner().paintFrame(frame);
}

// The case's name from its function's, "void {anon}::LoadingFrame(State&)".
inline std::string caseName(std::string_view function) {
    function = function.substr(0, function.find('('));
    if (auto colon = function.rfind(':'); colon != std::string_view::npos)
        function.remove_prefix(colon + 1);
    if (auto space = function.rfind(' '); space != std::string_view::npos)
        function.remove_prefix(space + 1);
    return std::string(function);
}

inline bool checkFrames(benchmark::State& state, const std::source_location& where) {
    const char* dir = std::getenv("SHELLBRIGHT_FRAME_CHECK");
    if (!dir) return false;
    const std::string base = std::string(dir) + "/" + caseName(where.function_name());
    engine::Image frame(768, 1024);
    std::FILE* sums = std::fopen((base + ".sums").c_str(), "w");
    for (int n = 0; n < 30; ++n) {
        drawFrame(frame);
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (uint8_t b : frame.rgba) h = (h ^ b) * 1099511628211ull;
        if (sums) std::fprintf(sums, "%016llx\n", static_cast<unsigned long long>(h));
    }
    if (sums) std::fclose(sums);
    engine::savePng(frame, base + ".png");
    state.SkipWithError("frames written, nothing timed");
    return true;
}

// Each iteration one frame: a tick of the running scene, then the whole
// window drawn.
inline void timeFrames(benchmark::State& state,
                       const std::source_location where = std::source_location::current()) {
    if (checkFrames(state, where)) return;
    engine::Image frame(768, 1024);
    for (auto _ : state) {
        drawFrame(frame);
        benchmark::DoNotOptimize(frame.rgba.data());
    }
}

}  // namespace bench
