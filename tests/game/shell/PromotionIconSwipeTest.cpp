// The promotion icon's button opens the store only for a finger lifted on it.
// Replies come from a table on the virtual clock, so nothing waits for a network.

#include "../support/GameHarness.h"
#include "../support/TableHttp.h"
#include "platform/CrossPromotionIcon.h"
#include "shell/HelloWorld.h"

TEST(PromotionIcon, ASwipeThatStartsOnItAndEndsFarAwayOpensNothing) {
    GameHarness game;
    auto http = std::make_unique<TableHttp>();
    const std::string server = "http://promo.test";
    http->bodies[server + platform::NewGame_Test::kQueryPath] =
        R"({"data":[{"app_url":"https://store.example/app","app_icon":")" + server +
        R"(/icon.png","id":"77"}]})";
    http->bodies[server + "/icon.png"] = greyIconPng(8);
    http->bodies[server + "/probe"] = "ok";
    game.useHttp(std::move(http));
    engine::services().settings.promoServer = server;
    engine::services().settings.probeUrl = server + "/probe";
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
