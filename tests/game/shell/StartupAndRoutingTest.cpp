/*
 * Starts the game on a fresh and on a used store, then follows the loading screen to the screen it
 * routes to. LEVELNO carries the choice: it is set before the loading screen runs and read when
 * its 7 s are over. Routing with code 0 on first launch also starts the music and asks for a popup
 * advert, which the other codes tested do not. Time runs on the harness's virtual clock, so waits
 * are exact and may be split around an event.
 */
#include "../support/GameHarness.h"
#include "core/GameStore.h"
#include "engine/backends/headless/HeadlessSound.h"
#include "main/ShellbrightGame.h"
#include "shell/LoadingScreen.h"

using core::gridKey;

TEST(Startup, FirstRunSeedsTheStoreAndASecondStartLeavesItAlone) {
    // Lives outside the block, so the second harness starts on what the first one wrote.
    auto kept = engine::makeMemoryStore();
    {
        GameHarness game(kept.get());
        core::runStartupCheck();
        EXPECT_TRUE(kept->getBool("isRunMoreThanOnce"));
        // Of the eight cells in each row the first two start at 2 and the rest at 0. Cell (3, 5)
        // is therefore 0 here and reads 1 after the unlock below.
        for (int row = 1; row <= 7; ++row)
            for (int column = 1; column <= 8; ++column)
                EXPECT_EQ(kept->getInt(gridKey(row, column)), column <= 2 ? 2 : 0)
                    << row << "," << column;
        for (int i = 1; i <= 8; ++i) EXPECT_EQ(kept->getInt(core::eyeColourKey(i)), i <= 2 ? 2 : 0);
        EXPECT_EQ(kept->getInt("isopenMakeupView"), 0);
        EXPECT_EQ(spVideoBtnadd[1][2], 2);
        EXPECT_EQ(I5Height, 85);
        core::unlockGridCell(3, 5);
        core::markSpaFinished();
    }
    GameHarness again(kept.get());
    core::runStartupCheck();
    // The new harness has an empty log, so no store event means the second startup check wrote
    // nothing.
    EXPECT_EQ(again.events.count("store"), 0);
    EXPECT_EQ(I5Height, 85);
    core::loadLockGrid();
    core::loadActivityFlags();
    EXPECT_EQ(spVideoBtnadd[3][5], 1);
    EXPECT_EQ(isopenMakeupView, 1);
}

TEST(Routing, FirstRoutingStartsTheMusicAndAsksForOnePopupAd) {
    GameHarness game;
    shellbright::ShellbrightGame entry;
    entry.launchFinished();
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
    // Stops 0.1 s short of the 7 s, to show that the music waits for the routing and not for the
    // launch.
    game.wait(6.9);
    EXPECT_EQ(game.events.count("music"), 0);
    game.wait(0.1);
    EXPECT_EQ(game.events.count("music", "\"play\""), 1);
    EXPECT_EQ(game.events.count("music", "\"BG_Sound.mp3\""), 1);
    EXPECT_EQ(game.sound->musicVolume(), 0.5f);
    EXPECT_EQ(game.events.count("host", "showPopupAds"), 1);
    EXPECT_EQ(game.sceneName(), "HelloWorld");
    EXPECT_EQ(game.events.count("scene", "\"fade\":1"), 1);
}

TEST(Routing, EachCodeBuildsItsScreenWithoutTouchingTheMusic) {
    struct Case {
        int code;
        const char* screen;
    };
    // 7 and 10 both reach the title, as code 0 does, but without its music and popup advert.
    const Case cases[] = {{1, "SpaView"},     {2, "MakeupView"},  {3, "DressupView"},
                          {4, "LevelScreen"}, {10, "HelloWorld"}, {7, "HelloWorld"}};
    for (auto& c : cases) {
        GameHarness game;
        LEVELNO = c.code;
        game.run(shell::LoadingScreen::scene());
        game.wait(7.0);
        EXPECT_EQ(game.sceneName(), c.screen) << c.code;
        EXPECT_EQ(game.events.count("music"), 0) << c.code;
        EXPECT_EQ(game.events.count("host"), 0) << c.code;
        EXPECT_EQ(LEVELNO, c.code);
    }
}

TEST(Routing, TapsDuringLoadingDoNothingAndBackgroundStopsTheClock) {
    GameHarness game;
    LEVELNO = 4;
    shellbright::ShellbrightGame entry;
    game.run(shell::LoadingScreen::scene());
    for (int i = 0; i < 20; ++i) game.tap(384, 300 + 20 * i);
    entry.enteredBackground();
    EXPECT_EQ(game.events.count("music", "pause"), 1);
    game.wait(30);
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
    entry.enteringForeground();
    EXPECT_EQ(game.events.count("music", "resume"), 1);
    // The twenty taps took 40 frames, two each, which leaves 7.0 - 0.67 = 6.33 s. The 30 s spent
    // in the background do not count.
    game.wait(7.0 - 40.0 / 60);
    EXPECT_EQ(game.sceneName(), "LevelScreen");
    game.frames(60);
    // The taps made during the loading did not reach the new screen.
    EXPECT_EQ(game.events.count("host"), 0);
    EXPECT_EQ(game.events.count("effect", R"("op":"play")"), 0);
}
