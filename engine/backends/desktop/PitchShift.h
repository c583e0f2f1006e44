#pragma once
// Pitch by speed, as a record player does it: playing the samples `pitch`
// times faster raises them and shortens the sound by the same factor.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Interleaved frames of `channels` samples, read at `pitch` frames per output
// frame with linear interpolation. A pitch outside 0.25..4 is held to it.
std::vector<int16_t> shiftPitch(std::span<const int16_t> frames, int channels, float pitch);
std::vector<float> shiftPitch(std::span<const float> frames, int channels, float pitch);

}  // namespace engine
