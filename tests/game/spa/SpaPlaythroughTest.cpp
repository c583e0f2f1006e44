/*
 * Plays the steps in order by touch: arriving at step 13 already sets isopenMakeupView, and the
 * finish button then leads to LoadingScreen.
 */
#include "SpaPlayer.h"
#include "core/GameState.h"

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
