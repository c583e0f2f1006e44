/*
 * Changes pitch by resampling interleaved frames with linear interpolation, so a higher pitch also
 * makes the sound shorter. Both overloads share one template.
 */
#include "engine/backends/desktop/PitchShift.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine {
namespace {

template <typename Sample>
Sample fromMix(double v) {
    if constexpr (std::is_integral_v<Sample>) {
        // A plain cast would cut toward zero. The mix lies between two samples of the same type,
        // so it cannot overflow.
        return Sample(std::lround(v));
    } else {
        return Sample(v);
    }
}

template <typename Sample>
std::vector<Sample> shiftFrames(std::span<const Sample> frames, int channels, float pitch) {
    if (channels <= 0) return {};
    double step = std::isfinite(pitch) ? std::clamp(double(pitch), 0.25, 4.0) : 1.0;
    size_t inFrames = frames.size() / size_t(channels);
    if (inFrames == 0) return {};
    // Counts the steps that stay within the input: 5 frames at step 2 give 4 / 2 + 1 = 3, read at
    // 0, 2 and 4.
    size_t outFrames = size_t(std::floor(double(inFrames - 1) / step)) + 1;
    std::vector<Sample> out(outFrames * size_t(channels));
    for (size_t i = 0; i < outFrames; ++i) {
        double at = double(i) * step;
        size_t i0 = std::min(size_t(at), inFrames - 1);
        // The last frame has no successor, so it is blended with itself.
        size_t i1 = std::min(i0 + 1, inFrames - 1);
        double frac = at - double(i0);
        for (int c = 0; c < channels; ++c) {
            double a = frames[i0 * size_t(channels) + size_t(c)];
            double b = frames[i1 * size_t(channels) + size_t(c)];
            out[i * size_t(channels) + size_t(c)] = fromMix<Sample>(a + (b - a) * frac);
        }
    }
    return out;
}

}  // namespace

std::vector<int16_t> shiftPitch(std::span<const int16_t> frames, int channels, float pitch) {
    return shiftFrames(frames, channels, pitch);
}

std::vector<float> shiftPitch(std::span<const float> frames, int channels, float pitch) {
    return shiftFrames(frames, channels, pitch);
}

}  // namespace engine
