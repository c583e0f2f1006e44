/*
 * Checks a seeded number source both as local objects and as the one object shared by the whole
 * process. Raw 32-bit output is pinned to exact values, while bounded draws are judged by their
 * limits and their spread. Every source here starts from a fixed seed, so a failure repeats on the
 * next run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "engine/services/Random.h"

namespace {

using engine::RandomSource;

TEST(RandomSource, TheSameSeedGivesTheSameNumbersEverywhere) {
    // Pinned: headless runs under --seed must repeat on every machine.
    RandomSource source(42);
    std::array<uint32_t, 4> first{};
    for (uint32_t& v : first) v = source.next32();
    EXPECT_THAT(first, testing::ElementsAre(360188718u, 1627707782u, 2920764210u, 3971525959u));
    source.reseed(42);
    EXPECT_EQ(source.next32(), first[0]);
    EXPECT_NE(RandomSource(43).next32(), first[0]);
}

TEST(RandomSource, UniformCoversTheClosedRangeEvenly) {
    RandomSource source(7);
    std::array<int, 5> counts{};
    for (int i = 0; i < 50000; ++i) {
        const int v = source.uniform(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        // v - 3 maps 3..7 to slots 0..4. The two ASSERTs must come first, since a value out of
        // range would index outside the array.
        ++counts[size_t(v - 3)];
    }
    // 50000 draws over 5 values average 10000 each with a standard deviation near 89, so 500
    // leaves room for chance but still shows a skew.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST(RandomSource, UniformHandlesDegenerateAndExtremeRanges) {
    RandomSource source(1);
    EXPECT_EQ(source.uniform(5, 5), 5);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 200; ++i) {
        const int v = source.uniform(2, 1);  // bounds given the wrong way round
        sawLow |= v == 1;
        sawHigh |= v == 2;
        ASSERT_TRUE(v == 1 || v == 2);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // The whole int range must neither overflow nor stick to one end.
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 64; ++i) {
        // This range has 2^32 values, so a width worked out as high - low + 1 in 32 bits would
        // wrap to zero.
        const int v = source.uniform(INT_MIN, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomSource, TheSharedSourceCanBeReseeded) {
    engine::randomSource().reseed(99);
    const uint32_t a = engine::randomSource().next32();
    engine::randomSource().reseed(99);
    EXPECT_EQ(engine::randomSource().next32(), a);
    EXPECT_EQ(&engine::randomSource(), &engine::randomSource());
}

}  // namespace
