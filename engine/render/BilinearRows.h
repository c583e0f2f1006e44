#pragma once
// Bilinear sampling along one target row of a turned or sheared sprite.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::bilinear {

// The texel rectangle a draw reads; samples clamp to its edge texels.
struct Window {
    const Texture& tex;
    PixelRect rect;
};

// Where a row's samples fall: texel coordinates relative to the window, in
// 16.16 fixed point with texel centres on whole numbers, and their step from
// one pixel to the next.
struct Walk {
    int64_t u, v, du, dv;
    Walk advanced(int k) const { return {u + du * k, v + dv * k, du, dv}; }
};

// An outline around the samples that can read a texel with alpha > 0,
// made once per draw (whose rows all step by `du`, `dv`) from the texture's
// row spans, or from the window's own once it has been drawn twice: bounds
// on u, v, u + v and u − v that every such walk position lies within.
class InkFootprint {
  public:
    void build(const Window& src, int64_t du, int64_t dv);
    // Narrows [k0, k1) (k0 >= 0) of a row of the draw to the pixels whose samples fall
    // inside the outline (a pixel or two more at either end): the clear ends
    // of a row draw nothing under any blend. Looking for the very first and
    // last pixel that touch costs more than sampling the few clear ones the
    // outline keeps, on a round spark or brush. The row must already be cut
    // to the quad: the outline reaches only a texel or two past the window.
    // A long row of a picture of some size is then cut further by whole
    // eights of pixels whose samples the rows' ink shows clear: a thin shape turned (a frond)
    // leaves much clear inside its outline.
    void trimClearEnds(const Walk& walk, int& k0, int& k1) const;

  private:
    // Whether none of the `n` samples from pixel `k` on reads ink.
    bool clearRun(const Walk& walk, int k, int n) const;
    // For each row a sample's 2 × 2 texels start on (−1 to h − 1), the
    // starting columns (−1 to w − 1) whose texels reach ink: lo > hi for none.
    struct Reach {
        int lo, hi;
    };
    static constexpr int kLeastForEights = 48;
    std::vector<Reach> reach_;
    int w_ = 0, h_ = 0;
    bool eights_ = false;
    // Bounds on one of the sums, the one a row's walk crosses first as
    // `enter`, and the reciprocal of how far the sum moves a pixel (0 for
    // not at all: those slabs are marked in `still_`).
    struct Slab {
        double enter, leave, perStep;
    };
    static constexpr int kSlabs = 4;
    Slab slabs_[kSlabs]{};
    int still_ = 0;
    bool inkless_ = true;
};

// Samples the rows of one draw, whose walks all step by `du`, `dv`.
class RowSampler {
  public:
    RowSampler(const Window& src, int64_t du, int64_t dv);
    // `count` samples from (u, v) on, premultiplied RGBA8 into `out`.
    void sample(uint8_t* out, int64_t u, int64_t v, int count) const;

  private:
    const uint8_t* base_;  // the window's top-left texel
    size_t stride_;
    int w_, h_;
    int64_t du_, dv_;
    bool lanes_;
    bool wide_;  // eight pixels a step, in AVX2
    // 0 to 7 steps, wrapped to 32 bits as the vector lanes hold them.
    int32_t uSteps_[8], vSteps_[8];
};

// `count` samples along the walk, premultiplied RGBA8 into `out`.
void sampleRow(uint8_t* out, const Window& src, const Walk& walk, int count);

}  // namespace engine::bilinear
