#include "engine/backends/desktop/OutputLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kLookaheadSeconds = 0.0015;
constexpr double kReleaseSeconds = 0.12;

}  // namespace

OutputLimiter::OutputLimiter(int channels, int frequency)
    : channels_(std::max(1, channels)),
      lookahead_(std::max(1, int(std::lround(std::max(1, frequency) * kLookaheadSeconds)))),
      release_(float(1.0 - std::exp(-1.0 / (std::max(1, frequency) * kReleaseSeconds)))),
      delayed_(size_t(lookahead_) * size_t(channels_), 0.0f),
      needed_(size_t(lookahead_), 1.0f) {}

void OutputLimiter::process(std::span<float> samples) {
    const size_t width = size_t(channels_);
    // Close to the needed gain within the look-ahead; the last step is taken
    // by holding each frame to its own need.
    const float attack = float(1.0 - std::exp(-5.0 / lookahead_));
    for (size_t at = 0; at + width <= samples.size(); at += width) {
        float* frame = samples.data() + at;
        float peak = 0;
        for (size_t c = 0; c < width; ++c) {
            // A broken source must not stick the gain at nothing.
            if (!std::isfinite(frame[c])) frame[c] = 0;
            peak = std::max(peak, std::abs(frame[c]));
        }
        float* slot = delayed_.data() + head_ * width;
        const float outNeed = needed_[head_];
        for (size_t c = 0; c < width; ++c) std::swap(slot[c], frame[c]);
        const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
        if (outNeed < 1.0f) --lowered_;
        if (need < 1.0f) ++lowered_;
        needed_[head_] = need;
        head_ = (head_ + 1) % size_t(lookahead_);

        // Below the ceiling, as the mix mostly is, every frame needs all of it.
        const float target = lowered_ ? *std::min_element(needed_.begin(), needed_.end()) : 1.0f;
        gain_ += (target - gain_) * (target < gain_ ? attack : release_);
        const float g = std::min(gain_, outNeed);
        for (size_t c = 0; c < width; ++c) frame[c] *= g;
    }
}

}  // namespace engine
