/*
 * Checks both faces of SB_ASSERT: with NDEBUG its condition is not evaluated, and without it a
 * false condition ends the process, printing file, line and condition.
 */
#include "engine/base/Check.h"

#include <gtest/gtest.h>

namespace {

TEST(Check, AConditionThatHoldsGoesOn) {
    int rows = 1;
    SB_ASSERT(rows < 2);
    EXPECT_EQ(rows, 1);
}

#if defined(NDEBUG)
TEST(Check, AReleaseBuildDoesNotEvaluateTheCondition) {
    int evaluated = 0;
    SB_ASSERT(++evaluated > 5);
    EXPECT_EQ(evaluated, 0);
}
#else
TEST(CheckDeathTest, MisuseStopsADebugBuildWithThePlaceAndTheCondition) {
    int rows = 3;
    EXPECT_DEATH(SB_ASSERT(rows < 2), "CheckTest\\.cpp:[0-9]+: misuse: rows < 2");
}
#endif

}  // namespace
