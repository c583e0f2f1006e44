/*
 * Plays the title and the activity selection as a child would, tapping nodes by name and reading
 * the results from the event log, the sprites and the game's global state. A tap takes effect at
 * once in state and sound, while the change of scene needs time, so tests check the first directly
 * and wait for the second. The globals that a screen reads while it is built must be set before it
 * runs. Progress reaches a screen through the store, which some tests keep across two harnesses
 * and one replaces with a store that keeps nothing.
 */
#include "../support/GameHarness.h"
#include "core/GameStore.h"
#include "engine/scene/Sprite.h"
#include "shell/HelloWorld.h"
#include "shell/LevelScreen.h"

namespace {

// Gives null both for a missing node and for one that is not a sprite.
engine::Sprite* sprite(GameHarness& g, const std::string& name) {
    return dynamic_cast<engine::Sprite*>(g.find(name));
}

// The title with its buttons rolled in and grown.
void openTitle(GameHarness& g) {
    g.run(shell::HelloWorld::scene());
    g.wait(1.0);
}

}  // namespace

TEST(Title, PlayButtonGrowsOutOfNothingAndTwoTapsStartOneTransition) {
    GameHarness game;
    game.run(shell::HelloWorld::scene());
    EXPECT_EQ(sprite(game, "playButton")->scaleX(), 0);
    game.wait(1.0);
    EXPECT_NEAR(sprite(game, "playButton")->scaleX(), 1.1f, 1e-3);
    game.tapNode("playButton");
    // One step below full opacity cannot be seen, yet it shows that the first tap was taken.
    EXPECT_EQ(sprite(game, "playButton")->opacity(), 254);
    game.tapNode("playButton");
    game.wait(1.0);
    // The second tap came before any frame had run, so a single scene event shows that the button
    // closed itself at once and did not rely on the transition.
    EXPECT_EQ(game.events.count("scene", "LevelScreen"), 1);
    EXPECT_EQ(game.events.count("scene", "\"fade\":0.5"), 1);
    EXPECT_EQ(game.events.count("effect", "necklessparticle.mp3"), 1);
    game.wait(0.5);
    EXPECT_EQ(game.sceneName(), "LevelScreen");
}

TEST(Title, SoundSwitchChangesOnlyTheVolumeAndItsPicture) {
    GameHarness game;
    openTitle(game);
    game.tapNode("soundButton");
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(game.sound->musicVolume(), 0.0f);
    EXPECT_EQ(sprite(game, "soundButton")->imageName(), "ms_mute.png");
    EXPECT_EQ(game.events.count("effect", "tapbutton.mp3"), 1);  // heard switching off
    // The music keeps running at volume 0, so switching back on only has to raise the volume
    // again.
    EXPECT_EQ(game.events.count("music", "pause"), 0);
    game.wait(0.5);
    game.tapNode("soundButton");
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(game.sound->musicVolume(), 0.5f);
    // Still the one from before: the tap is heard only if sound was on when the finger came down.
    EXPECT_EQ(game.events.count("effect", "tapbutton.mp3"), 1);  // silent switching on
}

TEST(Title, BuiltWithSoundOffShowsMuteAndBackKeyAsksToLeaveOnce) {
    GameHarness game;
    // Set before the title is built, because the button picks its picture then.
    MUSIC = 0;
    openTitle(game);
    EXPECT_EQ(sprite(game, "soundButton")->imageName(), "ms_mute.png");
    game.tapNode("soundButton");
    EXPECT_EQ(game.events.count("effect"), 0);
    game.backKey();
    EXPECT_EQ(game.events.count("host", "exitByBackKey"), 1);
    EXPECT_EQ(game.sceneName(), "HelloWorld");
    game.tapNode("moreButton");
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 1);
}

TEST(Title, ClosedEyesBlinkOnTheirSchedule) {
    GameHarness game;
    game.run(shell::HelloWorld::scene());
    auto* eyes = sprite(game, "closedEyes");
    // The waits add up to 3.7, 3.9, 6.7, 6.9 and 7.7 s. The lids are thus seen shut at 3.7 and 6.9
    // and open at the other three.
    game.wait(3.7);
    EXPECT_TRUE(eyes->visible());
    game.wait(0.2);
    EXPECT_FALSE(eyes->visible());
    game.wait(2.8);  // 6.7 s: still open
    EXPECT_FALSE(eyes->visible());
    game.wait(0.2);  // 6.9 s: the next blink has begun
    EXPECT_TRUE(eyes->visible());
    game.wait(0.8);
    EXPECT_FALSE(eyes->visible());
}

TEST(Level, FreshInstallOpensOnlyTheSpaAndDimButtonsIgnoreTaps) {
    GameHarness game;
    core::runStartupCheck();
    // Choices left from earlier play. Entering the activity selection clears the first two, while
    // lipstype keeps its 2.
    EYEBALLNO = 3;
    TOPNO = 2;
    lipstype = 2;
    game.run(shell::LevelScreen::scene());
    EXPECT_EQ(EYEBALLNO, 0);
    EXPECT_EQ(TOPNO, 0);
    EXPECT_EQ(lipstype, 2);
    EXPECT_EQ(sprite(game, "activityButtons[1]")->opacity(), 255);
    // 255 marks an open activity and 150 a closed one; a closed one neither routes nor asks for an
    // advert.
    EXPECT_EQ(sprite(game, "activityButtons[2]")->opacity(), 150);
    EXPECT_EQ(sprite(game, "activityButtons[3]")->opacity(), 150);
    game.tapNode("activityButtons[2]");
    game.tapNode("activityButtons[3]");
    game.wait(2);
    EXPECT_EQ(game.events.count("host"), 0);
    EXPECT_EQ(game.sceneName(), "LevelScreen");
}

TEST(Level, ChoosingTheSpaOnceRoutesOnceWithOneInterstitial) {
    GameHarness game;
    core::runStartupCheck();
    game.run(shell::LevelScreen::scene());
    game.wait(0.1);
    game.tapNode("activityButtons[1]");
    game.tapNode("activityButtons[1]");
    game.wait(0.4);
    EXPECT_EQ(game.events.count("host", "showInterstitial"), 1);
    EXPECT_EQ(game.events.count("effect", "selectlevel.mp3"), 1);
    EXPECT_EQ(LEVELNO, 1);
    EXPECT_EQ(game.events.count("scene", "LoadingScreen"), 1);
    // About 1 s for the change to the loading screen, then its own 7 s.
    game.wait(1.0 + 7.0);
    EXPECT_EQ(game.sceneName(), "SpaView");
}

TEST(Level, FinishedSpaOpensTheMakeupAcrossRestarts) {
    auto kept = engine::makeMemoryStore();
    {
        GameHarness game(kept.get());
        core::runStartupCheck();
        // Finishing the spa twice must leave the flag at 1 and neither count up nor open the
        // dress-up, as the checks at the end confirm.
        core::markSpaFinished();
        core::markSpaFinished();
    }
    GameHarness game(kept.get());
    // Clears the globals as a restart would, so an open makeup button can only come from the kept
    // store.
    core::resetGameState();
    core::runStartupCheck();
    game.run(shell::LevelScreen::scene());
    EXPECT_EQ(sprite(game, "activityButtons[2]")->opacity(), 255);
    EXPECT_EQ(sprite(game, "activityButtons[3]")->opacity(), 150);
    EXPECT_EQ(kept->getInt("isopenMakeupView"), 1);
}

TEST(Level, HomeGoesThroughTheLoadingScreenAndBackGoesStraightToTheTitle) {
    {
        GameHarness game;
        game.run(shell::LevelScreen::scene());
        game.tapNode("homeButton");
        // 10 leads to the title like 0 does, but without starting the music again.
        EXPECT_EQ(LEVELNO, 10);
        EXPECT_EQ(game.events.count("host", "showPopupAds"), 1);
        // The change to the loading screen, its 7 s, and the change to the title.
        game.wait(1.0 + 7.0 + 1.0);
        EXPECT_EQ(game.sceneName(), "HelloWorld");
        EXPECT_EQ(game.events.count("music"), 0);
    }
    GameHarness game;
    // A value other than the default, so the last check can tell that the back key left it alone:
    // that way out does not go through a routing code.
    LEVELNO = 4;
    game.run(shell::LevelScreen::scene());
    game.backKey();
    EXPECT_EQ(game.events.count("effect", "stop_all"), 1);
    game.wait(0.5);
    EXPECT_EQ(game.sceneName(), "HelloWorld");
    EXPECT_EQ(game.events.count("scene", "LoadingScreen"), 0);
    EXPECT_EQ(game.events.count("host"), 0);
    EXPECT_EQ(LEVELNO, 4);
}

// The title leaves the game on the back key without asking; a second quick
// press meant for the activity selection does not reach it.
TEST(Level, TwoQuickBackKeysGoToTheTitleAndStayInTheGame) {
    GameHarness game;
    game.run(shell::LevelScreen::scene());
    game.wait(1.0);
    game.backKey();
    // Through the 0.5 s fade, then just after the title has come.
    game.wait(0.5);
    ASSERT_EQ(game.sceneName(), "HelloWorld");
    // Four presses 0.05 s apart all fall just after the title has come and are ignored. Half a
    // second later the same key asks to leave, so the title is deaf only for a short while.
    for (int press = 0; press < 4; ++press) {
        game.backKey();
        game.wait(0.05);
    }
    EXPECT_EQ(game.events.count("host", "exitByBackKey"), 0);
    game.wait(0.5);
    game.backKey();
    EXPECT_EQ(game.events.count("host", "exitByBackKey"), 1);
}

// A store that keeps nothing (a read-only or full data folder): the title
// tells a grown-up once, quietly, and the child plays on as before.
TEST(Title, AStoreThatKeepsNothingIsToldOnceInAQuietLineThatTakesNoTouches) {
    auto unkept = engine::makeUnkeptStore();
    GameHarness game(unkept.get());
    core::runStartupCheck();
    EXPECT_GE(game.events.count("store", "flush_failed"), 1);
    // The closing quote in the searched text keeps flush_failed from matching, so this counts
    // successful writes only.
    EXPECT_EQ(game.events.count("store", "\"flush\""), 0);
    openTitle(game);

    auto* notice = sprite(game, "progressNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->imageName(), "notice_progress_not_kept.png");
    EXPECT_TRUE(notice->visible());
    EXPECT_GT(notice->opacity(), 200);
    // The box is in window coordinates, which are 768 wide with y growing upward, so a small maxY
    // means the foot of the window.
    const engine::Rect box = notice->worldBox();
    // Small, at the foot of the window, clear of the play button.
    EXPECT_LT(box.size.height, 50);
    EXPECT_LT(box.maxY(), 60);
    EXPECT_GT(box.minX(), 0);
    EXPECT_LT(box.maxX(), 768);
    EXPECT_LT(box.maxY(), sprite(game, "playButton")->worldBox().minY());
    EXPECT_EQ(game.events.count("notice", "progress_not_kept"), 1);

    // Read, then gone; the play button answers meanwhile.
    game.wait(10.0);
    // The node is taken out of the scene and not just made invisible, so nothing is left over the
    // title.
    EXPECT_EQ(game.find("progressNotice"), nullptr);
    game.tapNode("playButton");
    game.wait(1.0);
    EXPECT_EQ(game.sceneName(), "LevelScreen");

    // A second title in the same run must stay quiet: the count below is still the single event of
    // the first.
    openTitle(game);
    EXPECT_EQ(game.find("progressNotice"), nullptr);
    EXPECT_EQ(game.events.count("notice"), 1);
}

// The counterpart to the test above: with the harness's default store, which does keep what is
// written, neither the node nor the event may appear.
TEST(Title, AStoreThatKeepsProgressShowsNoNotice) {
    GameHarness game;
    core::runStartupCheck();
    openTitle(game);
    EXPECT_EQ(game.find("progressNotice"), nullptr);
    EXPECT_EQ(game.events.count("notice"), 0);
}
