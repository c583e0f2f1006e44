#include "engine/services/Random.h"

#include <exception>
#include <random>
#include <utility>

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: small, fast and the same on every
// platform, unlike the standard library's distributions.
uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr uint64_t kDefaultSeed = 20240229;
}  // namespace

RandomSource::RandomSource(uint64_t seed) {
    reseed(seed);
}

void RandomSource::reseed(uint64_t seed) {
    for (uint64_t& s : state_) s = splitMix64(seed);
}

uint64_t RandomSource::next64() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

uint32_t RandomSource::next32() {
    return uint32_t(next64() >> 32);
}

int RandomSource::uniform(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    // Reject the top sliver of draws so that every value is equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do {
        draw = next64();
    } while (draw >= limit);
    return int(int64_t(lo) + int64_t(draw % span));
}

RandomSource& randomSource() {
    static RandomSource source(kDefaultSeed);
    return source;
}

void seedRandomFromSystem() {
    try {
        std::random_device device;
        randomSource().reseed((uint64_t(device()) << 32) ^ device());
    } catch (const std::exception&) {
        // No entropy source: the fixed seed still makes a playable game.
    }
}

}  // namespace engine
