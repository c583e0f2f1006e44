#pragma once
// The compositor's row kernels eight pixels a step, in AVX2, for the CPUs
// that have it (internal to PixelSpans.cpp, which chooses between these and
// its four-pixel kernels, and to the sampler in BilinearRows.cpp). Each takes
// whole blocks of eight only: `count` is a multiple of eight, and the caller
// finishes a row's last pixels with the four-pixel kernel of the same blend,
// which gives the same bytes.

#include <cstdint>

#include "engine/render/PixelSpans.h"
#include "engine/render/PixelVectors.h"

// AVX2 is an x86 extension, chosen at run time; the portable build has none,
// and neither has the browser's (its SSE2 is a translation onto 128-bit
// WebAssembly vectors). The kernels carry the attribute in their declarations
// too, or GCC builds their instances for the plain target.
#if SHELLBRIGHT_SPANS_SSE2 && !defined(__EMSCRIPTEN__)
#define SHELLBRIGHT_SPANS_WIDE 1
#define SHELLBRIGHT_AVX2 __attribute__((target("avx2")))
#endif

namespace engine::spans::wide {

enum class Op { Over, Add, Erase, Copy };

#if SHELLBRIGHT_SPANS_WIDE

// True on a CPU with AVX2, where the kernels below may run.
bool supported();
// True while the eight-pixel kernels are in use: supported, and not turned
// off by SHELLBRIGHT_SPANS=sse2 or useWideKernels(false). The turned-sprite
// sampler follows the same choice.
bool chosen();

template <Op kOp, bool kModulate>
SHELLBRIGHT_AVX2 void plainBlocks(uint8_t* dst, const uint8_t* src, int count,
                                  const uint16_t* factor);
template <Op kOp, bool kModulate>
SHELLBRIGHT_AVX2 void mixBlocks(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, int weight,
                                int count, const uint16_t* factor);
template <Op kOp, bool kModulate>
SHELLBRIGHT_AVX2 void gatherBlocks(uint8_t* dst, const uint8_t* line, Columns cols, int count,
                                   const uint16_t* factor);
SHELLBRIGHT_AVX2 void fillBlocks(uint8_t* out, int count, uint32_t pixel);
// A Normal blend of one translucent premultiplied colour over every pixel.
SHELLBRIGHT_AVX2 void overUniformBlocks(uint8_t* dst, int count, uint32_t pixel);

#endif

}  // namespace engine::spans::wide
