#pragma once
// Premultiplies decoded pixels four at a time (PixelVectors), to the byte
// what premultiplyInPlace gives.

#include <cstddef>
#include <cstdint>

namespace engine {

// Straight RGBA to premultiplied, in place: each colour channel c becomes
// c·a / 255 rounded, alpha stays.
void premultiplyPixels(uint8_t* rgba, size_t pixels);

}  // namespace engine
