// Misuse of the game's base stops a debug build at once; a release build
// passes over it without harm.

#include <array>

#include "../support/GameHarness.h"
#include "core/GameStore.h"
#include "core/Nth.h"
#include "core/Router.h"

namespace {

constexpr std::array<int, 3> kTable{10, 20, 30};

TEST(Misuse, NthCountsFromOneToTheTablesSize) {
    EXPECT_EQ(core::nth(kTable, 1), 10);
    EXPECT_EQ(core::nth(kTable, 3), 30);
}

TEST(Misuse, EveryScreenIdBuildsItsScreen) {
    GameHarness game;
    for (int id = 0; id < core::kScreenIds; ++id)
        EXPECT_NE(core::buildScreen(core::ScreenId(id)), nullptr) << id;
}

#if defined(NDEBUG)
TEST(Misuse, OutsideTheGridOrTheScreensNothingHappens) {
    GameHarness game;
    EXPECT_EQ(core::buildScreen(core::ScreenId::Count), nullptr);
    core::unlockGridCell(0, 3);
    core::unlockGridCell(8, 3);
    core::unlockGridCell(3, 9);
    core::unlockEyeColour(9);
    EXPECT_EQ(game.events.count("store"), 0);
}
#else
// The game runs worker threads: a dying child starts afresh rather than forks.
class MisuseDeathTest : public testing::Test {
  protected:
    MisuseDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(MisuseDeathTest, ANumberOutsideTheTableStops) {
    EXPECT_DEATH((void)core::nth(kTable, 0), "misuse: n >= 1");
    EXPECT_DEATH((void)core::nth(kTable, 4), "misuse: n >= 1");
}

TEST_F(MisuseDeathTest, AScreenIdWithoutAScreenStops) {
    GameHarness game;
    EXPECT_DEATH((void)core::buildScreen(core::ScreenId::Count), "misuse: id != ScreenId::Count");
}

TEST_F(MisuseDeathTest, UnlockingOutsideTheGridStops) {
    GameHarness game;
    EXPECT_DEATH(core::unlockGridCell(0, 3), "misuse: inGrid");
    EXPECT_DEATH(core::unlockGridCell(3, 9), "misuse: inGrid");
    EXPECT_DEATH(core::unlockEyeColour(9), "misuse: index >= 1");
}
#endif

}  // namespace
