// Programmer errors in the game's base stop a debug build; a release build
// passes over them without harm.

#include <array>

#include "../support/GameHarness.h"
#include "core/Nth.h"
#include "core/Router.h"
#include "tests/support/Misuse.h"

TEST(Misuse, NthCountsFromOneToTheTablesSize) {
    constexpr std::array<int, 3> table{10, 20, 30};
    EXPECT_EQ(core::nth(table, 1), 10);
    EXPECT_EQ(core::nth(table, 3), 30);
#ifdef NDEBUG
    GTEST_SKIP() << "outside the table only a debug build checks";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)core::nth(table, 0), "");
    EXPECT_DEATH((void)core::nth(table, 4), "");
#endif
}

TEST(Misuse, AScreenIdWithoutAScreenBuildsNothing) {
    GameHarness game;
    for (int id = 0; id < core::kScreenIds; ++id)
        EXPECT_NE(core::buildScreen(core::ScreenId(id)), nullptr) << id;
    EXPECT_MISUSE(EXPECT_EQ(core::buildScreen(core::ScreenId::Count), nullptr));
}
