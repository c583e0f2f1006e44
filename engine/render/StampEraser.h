#pragma once
// Rubbing out with many stamps of one brush at once. Each stamp takes away
// what its alpha says (the erase blend: colour and alpha times 1 − α), but
// the stamps of a stroke are first multiplied together in one byte a pixel,
// and the picture's four channels are touched once, not once a stamp.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

struct PixelPoint {
    int x = 0, y = 0;
};

class StampEraser {
  public:
    // `brush` is read for its alpha only; `opacity` scales it.
    void erase(Image& target, const Image& brush, std::span<const PixelPoint> topLeftCorners,
               uint8_t opacity = 255);

  private:
    struct Span {
        int begin, end;
    };
    std::vector<uint8_t> brushStay_;  // 255 − α: how much of a pixel a texel leaves
    std::vector<Span> rowSpans_;      // per brush row, the texels that take any
    std::vector<uint8_t> keep_;       // how much of each pixel stays, 255 all of it
    std::vector<Span> touched_;       // per row of the box, the pixels stamps took from
};

}  // namespace engine
