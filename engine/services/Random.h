#pragma once
// The game's one source of chance. The same seed gives the same numbers on
// every machine, so headless runs with --seed repeat exactly. UI thread only.

#include <cstdint>

namespace engine {

class RandomSource {
  public:
    explicit RandomSource(uint64_t seed);
    void reseed(uint64_t seed);
    // Closed range [lo, hi]; the bounds may come in either order.
    int uniform(int lo, int hi);
    uint32_t next32();

  private:
    uint64_t next64();
    uint64_t state_[4];
};

// Seeded with a fixed value until someone reseeds it.
RandomSource& randomSource();
void seedRandomFromSystem();

}  // namespace engine
