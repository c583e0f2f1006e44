/*
 * Runs a table of short 16-bit sounds through shiftPitch and compares every output sample. The
 * function steps through frames at the pitch rate and blends neighbours where a step lands between
 * two.
 */
#include <gtest/gtest.h>

#include "engine/backends/desktop/PitchShift.h"

using namespace engine;

namespace {

using Samples = std::vector<int16_t>;

TEST(PitchShiftTest, ReadsFramesAtThePitchRate) {
    struct Case {
        const char* what;
        Samples in;
        int channels;
        float pitch;
        Samples out;
    };
    // Pitch 2 reads frames 0, 2 and 4. Pitch 0.5 reads 0, 0.5, 1, 1.5 and 2, stopping at the last
    // frame, so three frames give five. Pitch 0.01 is raised to 0.25, which puts 100, 200 and 300
    // between 0 and 400. In stereo a step moves by whole frames, so left and right never mix.
    const Case cases[] = {
        {"unchanged", {0, 100, 200, 300}, 1, 1.0f, {0, 100, 200, 300}},
        {"an octave up halves the sound", {0, 100, 200, 300, 400}, 1, 2.0f, {0, 200, 400}},
        {"an octave down fills in between", {0, 100, 200}, 1, 0.5f, {0, 50, 100, 150, 200}},
        {"stereo channels stay apart", {0, -10, 100, -20, 200, -30}, 2, 2.0f, {0, -10, 200, -30}},
        {"held to two octaves down", {0, 400}, 1, 0.01f, {0, 100, 200, 300, 400}},
        {"a broken pitch plays as recorded",
         {7, 8},
         1,
         std::numeric_limits<float>::quiet_NaN(),
         {7, 8}},
        {"a partial frame is dropped", {1, 2, 3}, 2, 1.0f, {1, 2}},
        {"nothing stays nothing", {}, 2, 1.5f, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(shiftPitch(c.in, c.channels, c.pitch), c.out) << c.what;
}

}  // namespace
