#pragma once
// A programmer's error stops a debug build at once and is passed over safely
// in a release build. EXPECT_MISUSE(statement) checks the build in hand: a
// debug build must die of it; a release build runs it, and the test goes on
// to check that it did no harm.

#include <gtest/gtest.h>

#ifdef NDEBUG
#define EXPECT_MISUSE(statement) statement
#else
// The engine runs worker threads: the child starts afresh rather than fork.
#define EXPECT_MISUSE(statement)                        \
    do {                                                \
        GTEST_FLAG_SET(death_test_style, "threadsafe"); \
        EXPECT_DEATH(statement, "");                    \
    } while (0)
#endif
