#include "SpaPlayer.h"
#include "shell/GameState.h"

TEST(SpaPlaythrough, EveryStepPlayedByTouchLeadsToTheMakeup) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(13);
    EXPECT_EQ(isopenMakeupView, 1);
    player.play(13);
    EXPECT_TRUE(player.view().stepDone[13]);
    game.wait(1.0);
    player.tapOn(player.view().drawer.nextButton);
    EXPECT_EQ(LEVELNO, 2);
    game.wait(1.5);
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
}

TEST(SpaDebug, Pop) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(4);
    auto& v = player.view();
    for (int i = 1; i <= 5; ++i) printf("pimple %d op %d pos %f %f\n", i, v.pimples[i]->opacity(), v.pimples[i]->position().x, v.pimples[i]->position().y);
    printf("tool6 op %d pos %f %f toolsEnabled %d step %d\n", v.trayTools[6]->opacity(), v.trayTools[6]->position().x, v.trayTools[6]->position().y, v.toolsEnabled, v.stepIndex);
    player.downOn(player.tool(6));
    printf("held %d\n", (int)v.held[4]);
    player.strokeTo(spa::kPimpleAt[0] + engine::Vec2{90, -75}, 20);
    printf("held %d collider %f %f  p1 %d\n", (int)v.held[4], v.collider->position().x, v.collider->position().y, v.pimples[1]->opacity());
}
