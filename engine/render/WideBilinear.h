#pragma once
// The interior run of the turned-sprite sampler eight pixels a step, in AVX2,
// for the CPUs that have it (internal to BilinearRows.cpp, which finishes a
// row's last pixels with its four-pixel run, the same bytes).

#include <cstddef>
#include <cstdint>

#include "engine/render/WideSpans.h"

namespace engine::bilinear::wide {

#if SHELLBRIGHT_SPANS_WIDE

// `count` (a multiple of eight) samples whose 2 × 2 texels all lie inside the
// window, from 32-bit walk positions u, v on, as the four-pixel run: texel
// places from one multiply-add of (column, row) halves, so the picture must
// be narrower and shorter than 32768. `uSteps` and `vSteps` hold 0 to 7 steps.
SHELLBRIGHT_AVX2 void interiorBlocks(uint8_t* out, const uint8_t* base, size_t stride, int64_t u,
                                     int64_t v, const int32_t* uSteps, const int32_t* vSteps,
                                     int count);

#endif

}  // namespace engine::bilinear::wide
