// The compositor's row kernels on their own, four pixels a step (/0) against
// eight (/1) in one process, so that a shared machine's noise falls on both.
// Each iteration lands one 768 × 1024 frame of rows, a row at a time, as the
// renderer's hot draws do. Run on one core:
//   taskset -c 7 build/bench/bench_spans --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true  (one line)

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/render/PixelSpans.h"

using namespace engine;

namespace {

constexpr int kW = 768, kH = 1024;

// Premultiplied pixels, about a third clear, a third opaque and the rest between,
// in runs, as sprites' edges and insides come.
std::vector<uint8_t> pixels(int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(size_t(count) * 4);
    int kind = 0;
    for (int i = 0, run = 0; i < count; ++i, --run) {
        if (run <= 0) {
            kind = int(rng() % 3);
            run = 1 + int(rng() % 64);
        }
        const uint8_t a = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
        for (int c = 0; c < 3; ++c) out[i * 4 + c] = a ? uint8_t(rng() % (a + 1u)) : 0;
        out[i * 4 + 3] = a;
    }
    return out;
}

struct Rows {
    std::vector<uint8_t> target = pixels(kW * kH, 1), top = pixels(kW, 2), bottom = pixels(kW, 3);
    std::vector<uint32_t> offset = std::vector<uint32_t>(kW + 3);
    std::vector<uint16_t> weight = std::vector<uint16_t>((kW + 3) * 4);
    Rows() {
        // A row scaled up by 1.3: each pixel between two texels of `top`.
        for (int k = 0; k < kW + 3; ++k) {
            const int at = k * 256 * 10 / 13, texel = std::min(at >> 8, kW - 2);
            offset[k] = uint32_t(texel * 4);
            for (int c = 0; c < 4; ++c) weight[k * 4 + c] = uint16_t(at & 255);
        }
    }
};

enum Kernel { kMixOver, kMixCopy, kGatherOver, kPlainOver, kLerp, kFill };

void BM_RowKernel(benchmark::State& state) {
    const auto kernel = Kernel(state.range(0));
    if (spans::useWideKernels(state.range(1) == 1) != (state.range(1) == 1)) {
        state.SkipWithError("no AVX2 on this CPU");
        return;
    }
    Rows rows;
    const spans::RowBlender over({BlendMode::Normal, false});
    const spans::RowBlender copy({BlendMode::Normal, false, 255, Color3B{}, true});
    for (auto _ : state) {
        for (int y = 0; y < kH; ++y) {
            uint8_t* d = rows.target.data() + size_t(y) * kW * 4;
            switch (kernel) {
                case kMixOver:
                    over.compositeMix(d, rows.top.data(), rows.bottom.data(), y & 255, kW);
                    break;
                case kMixCopy:
                    copy.compositeMix(d, rows.top.data(), rows.bottom.data(), y & 255, kW);
                    break;
                case kGatherOver:
                    over.compositeGather(d, rows.top.data(),
                                         {rows.offset.data(), rows.weight.data()}, kW);
                    break;
                case kPlainOver:
                    over.composite(d, rows.top.data(), kW);
                    break;
                case kLerp:
                    spans::lerpRows(d, rows.top.data(), rows.bottom.data(), kW, y & 255);
                    break;
                case kFill:
                    spans::fill(d, kW, 0x80402010u);
                    break;
            }
        }
        benchmark::DoNotOptimize(rows.target.data());
        benchmark::ClobberMemory();
    }
    spans::useWideKernels(true);
}
BENCHMARK(BM_RowKernel)
    ->ArgNames({"kernel", "wide"})
    ->ArgsProduct({{kMixOver, kMixCopy, kGatherOver, kPlainOver, kLerp, kFill}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
