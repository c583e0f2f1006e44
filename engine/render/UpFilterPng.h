#pragma once
// The quick PNG encoder for snapshots: every row filtered by the row above
// ("up") and deflated by libdeflate at level 6, which writes files no larger
// than libpng's adaptive filters at a third of the time. Where the build has
// no libdeflate (the browser) it is encodePng. Straight alpha, as PNG requires.

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// Nothing for an empty or malformed picture.
[[nodiscard]] std::vector<uint8_t> encodeUpFilteredPng(const Image& image);

}  // namespace engine
