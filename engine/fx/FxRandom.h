#pragma once
// A small generator of the effects' own, so that an emitter's particles
// depend only on its seed and never on what else drew random numbers.

#include <cstdint>

namespace engine {

class FxRandom {
  public:
    explicit FxRandom(uint32_t seed = 0) { reseed(seed); }
    void reseed(uint32_t seed) { state_ = 0x9E3779B97F4A7C15ull ^ seed; }
    // SplitMix64: tiny, fast and well spread even for neighbouring seeds.
    uint64_t next64() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1], for "value ± variance".
    float signedUnit() { return float(double(next64() >> 11) * 0x1.0p-53 * 2.0 - 1.0); }

  private:
    uint64_t state_ = 0;
};

}  // namespace engine
