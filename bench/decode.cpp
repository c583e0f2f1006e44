// What decoding the game's pictures costs: every PNG of the asset folder
// decoded in turn (inflate, rows, premultiply), and the premultiply on its own
// over all their pixels, the scalar reference beside the vector form.
//   taskset -c 3 bench_decode
// Assets come from $SHELLBRIGHT_ASSETS, else from ../assets beside the binary.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "BenchAssets.h"
#include "engine/base/Assets.h"
#include "engine/render/AlphaPremultiply.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Png.h"

using namespace engine;

namespace {

std::vector<std::vector<uint8_t>> everyPicture() {
    bench::useAssets();
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(assetRoot()))
        if (entry.path().extension() == ".png") names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    std::vector<std::vector<uint8_t>> files;
    for (const auto& name : names)
        if (auto bytes = readAsset(name.filename().string(), PngLimits{}.maxInputBytes))
            files.push_back(std::move(*bytes));
    return files;
}

const std::vector<std::vector<uint8_t>>& pictures() {
    static const auto files = everyPicture();
    return files;
}

// Their pixels end to end, as premultiplied: the alphas, and so the
// shortcuts taken, are the pictures' own.
const std::vector<uint8_t>& allPixels() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> out;
        for (const auto& file : pictures())
            if (auto image = decodePng(file))
                out.insert(out.end(), image->rgba.begin(), image->rgba.end());
        return out;
    }();
    return pixels;
}

void BM_DecodeEveryPicture(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& file : pictures()) {
            auto image = decodePng(file);
            benchmark::DoNotOptimize(image);
        }
    }
    for (const auto& file : pictures()) bytes += file.size();
    state.counters["files"] = double(pictures().size());
    state.counters["MB_in"] = double(bytes) / 1e6;
}
BENCHMARK(BM_DecodeEveryPicture)->Unit(benchmark::kMillisecond);

template <void (*kPremultiply)(uint8_t*, size_t)>
void BM_Premultiply(benchmark::State& state) {
    std::vector<uint8_t> pixels = allPixels();
    for (auto _ : state) {
        kPremultiply(pixels.data(), pixels.size() / 4);
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels"] = double(pixels.size() / 4) / 1e6;
}
BENCHMARK(BM_Premultiply<premultiplyInPlace>)
    ->Name("BM_PremultiplyScalar")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Premultiply<premultiplyPixels>)
    ->Name("BM_PremultiplyVector")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
