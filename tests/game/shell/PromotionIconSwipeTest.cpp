// The promotion icon's button opens the store only for a finger lifted on it.
// Replies come from a table on the virtual clock, so nothing waits for a network.

#include "../support/GameHarness.h"
#include "../support/TableHttp.h"
#include "shell/HelloWorld.h"

TEST(PromotionIcon, ASwipeThatStartsOnItAndEndsFarAwayOpensNothing) {
    GameHarness game;
    usePromotionTable(game, 8);
    game.run(shell::HelloWorld::scene());
    game.wait(1.0);
    ASSERT_NE(game.find("newGameButton"), nullptr);

    engine::Vec2 icon = game.centreOf("newGameButton");
    game.drag(icon.x, icon.y, 384, 512, 0.3);
    EXPECT_EQ(game.events.count("url"), 0);
    // The same button still opens the store for a tap.
    game.tap(icon.x, icon.y);
    EXPECT_EQ(game.events.count("url", "https://store.example/app"), 1);
}
