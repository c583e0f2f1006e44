// On the activity selection screen the promotion badge sits just above the
// place where the gift button lands: neither its button nor its frame may
// reach the gift, whatever the two pulses are doing, so a tap on the gift
// opens the gift. Replies come from a table on the virtual clock.

#include <algorithm>

#include "../support/GameHarness.h"
#include "../support/TableHttp.h"
#include "platform/CrossPromotionIcon.h"
#include "shell/LevelScreen.h"

namespace {

bool inside(const engine::Rect& in, const engine::Rect& out) {
    return in.minX() >= out.minX() && in.maxX() <= out.maxX() && in.minY() >= out.minY() &&
           in.maxY() <= out.maxY();
}

// The activity selection screen with the badge shown and the gift landed.
struct LevelsWithBadge {
    GameHarness game;
    LevelsWithBadge() {
        // A store icon of the usual 256 px.
        usePromotionTable(game, 256);
        game.run(shell::LevelScreen::scene());
        // The gift waits 3 s and flies for 2.6 s.
        game.wait(6.0);
    }
    engine::Rect box(const char* name) { return game.find(name)->worldBox(); }
};

}  // namespace

TEST(PromotionIconLayout, TheBadgeNeverReachesTheLandedGiftThroughBothPulses) {
    LevelsWithBadge s;
    ASSERT_NE(s.game.find("newGameButton"), nullptr);
    ASSERT_NE(s.game.find("giftButton"), nullptr);
    EXPECT_TRUE(inside(s.box("newGameIconImage"), s.box("newGameFrame")));

    // Four seconds hold whole periods of both pulses (1 s for the gift, 0.8 s for the badge).
    float largestGift = 0;
    for (int frame = 0; frame < 240; ++frame) {
        s.game.frames();
        largestGift = std::max(largestGift, s.game.find("giftButton")->scaleX());
        engine::Rect gift = s.box("giftButton");
        ASSERT_FALSE(s.box("newGameButton").intersects(gift)) << "frame " << frame;
        ASSERT_FALSE(s.box("newGameFrame").intersects(gift)) << "frame " << frame;
    }
    EXPECT_GT(largestGift, 1.09f);
}

TEST(PromotionIconLayout, ATapOnTheTopOfTheGiftOpensTheGiftNotTheStore) {
    LevelsWithBadge s;
    engine::Rect gift = s.box("giftButton");
    s.game.tap(gift.midX(), gift.maxY() - 3);
    EXPECT_EQ(s.game.events.count("url"), 0);
    EXPECT_EQ(s.game.find("dimOverlay")->opacity(), 255);
}
