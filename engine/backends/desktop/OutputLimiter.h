#pragma once
// The last stage of the desktop mix: holds the sum of the music and every
// effect below full scale, however many of them sound at once. It looks a
// little ahead, so that the gain is already down when a peak comes, and lets
// the gain back up slowly afterwards, so that the music under a burst of
// rewards dips instead of crackling. Thread: the audio callback's.

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

class OutputLimiter {
  public:
    // No output sample's magnitude ever exceeds this.
    static constexpr float kCeiling = 0.89f;  // -1 dBFS

    OutputLimiter(int channels, int frequency);

    // Limits interleaved frames in place; they come out `latencyFrames()` later.
    void process(std::span<float> samples);
    int latencyFrames() const { return lookahead_; }

  private:
    int channels_;
    int lookahead_;
    float release_;
    // The frames waiting to go out, and the gain each one needs on its own.
    std::vector<float> delayed_;
    std::vector<float> needed_;
    size_t head_ = 0;
    // How many of `needed_` are below 1.
    size_t lowered_ = 0;
    float gain_ = 1.0f;
};

}  // namespace engine
