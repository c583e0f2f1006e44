// Camera mode and the roll's zoom: every level by drag, the ends of the
// roll, the reveal delay, and the ways in and out that a quick child finds.

#include <vector>

#include "StagePlayer.h"

namespace {

// What each mode leaves live; the roll only once revealed.
void expectMode(const show::ShowView& v, bool camera) {
    const uint8_t normal = camera ? 0 : 255, cam = camera ? 255 : 0;
    EXPECT_EQ(v.cameraMode(), camera);
    EXPECT_EQ(v.homeButton->opacity(), normal);
    EXPECT_EQ(v.bgButton->opacity(), normal);
    EXPECT_EQ(v.cameraModeButton->opacity(), normal);
    EXPECT_EQ(v.backButton->opacity(), cam);
    EXPECT_EQ(v.zoomRoll->opacity(), cam);
    EXPECT_EQ(v.shutterButton->visible(), camera);
    EXPECT_EQ(v.cameraFocus->visible(), camera);
}

}  // namespace

TEST(ShowCamera, EnteringAndLeavingSwapTheControls) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    player.enterCamera();
    expectMode(v, true);
    // The back button sits where home was, and home is off under it.
    game.tapNode("backButton");
    game.wait(0.2);
    expectMode(v, false);
    EXPECT_EQ(game.sceneName(), "ShowView");
    EXPECT_EQ(game.events.count("host"), 0);
}

TEST(ShowCamera, TheRollWakesHalfASecondAfterEnteringAndNotBefore) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    game.tapNode("cameraModeButton");
    EXPECT_EQ(v.zoomRoll->opacity(), 0);
    player.rollStep(true);  // over within the first half second
    EXPECT_EQ(v.zoomLevel, 0);
    EXPECT_EQ(game.events.count("effect", "camera_shutter.mp3"), 0);
    game.wait(0.1);
    EXPECT_EQ(v.zoomRoll->opacity(), 255);
}

TEST(ShowCamera, StepsDownTheRollZoomInToLevelThreeAndStepsUpBackToZero) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    player.enterCamera();
    for (int level = 1; level <= show::kTopZoom; ++level) {
        player.rollStep(true);
        EXPECT_EQ(v.zoomLevel, level);
        EXPECT_TRUE(StagePlayer::atLevel(v.character, level)) << level;
    }
    // Past the last level the roll still clicks and turns; she stays put.
    player.rollStep(true);
    EXPECT_EQ(v.zoomLevel, show::kTopZoom);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, show::kTopZoom));
    EXPECT_EQ(game.events.count("effect", "camera_shutter.mp3"), 4);
    // The level does not run on past the end: the first step up moves her.
    player.rollStep(false);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, 2));
    for (int level = 1; level >= 0; --level) {
        player.rollStep(false);
        EXPECT_TRUE(StagePlayer::atLevel(v.character, level)) << level;
    }
    player.rollStep(false);
    EXPECT_EQ(v.zoomLevel, 0);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, 0));
}

// One long drag down: a step each 0.4 s while the finger moves, each
// landing exactly on its level.
TEST(ShowCamera, ALongDragTakesAStepEveryPressOfTheRoll) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    player.enterCamera();
    player.downOnRoll(120);
    std::vector<int> framesAtStep;
    int lastLevel = 0;
    for (int frame = 0; frame < 90; ++frame) {
        player.moveBy(-2.5f);
        if (v.zoomLevel != lastLevel) {
            framesAtStep.push_back(frame);
            lastLevel = v.zoomLevel;
        }
    }
    player.lift();
    ASSERT_EQ(framesAtStep.size(), 3u);
    EXPECT_EQ(framesAtStep[0], 0);
    for (size_t i = 1; i < framesAtStep.size(); ++i)
        EXPECT_NEAR(framesAtStep[i] - framesAtStep[i - 1], 24, 1);
    game.wait(0.3);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, 3));
    EXPECT_EQ(v.touchFollower->position(), show::kFollowerParked);
}

// She comes back to level 0 on leaving, and so does the roll: the next
// visit starts from what the child sees.
TEST(ShowCamera, LeavingCameraModeStartsTheNextVisitAtLevelZero) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    player.enterCamera();
    player.rollStep(true);
    player.rollStep(true);
    game.tapNode("backButton");
    game.wait(0.4);
    EXPECT_EQ(v.zoomLevel, 0);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, 0));
    player.enterCamera();
    player.rollStep(true);
    EXPECT_EQ(v.zoomLevel, 1);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, 1));
}

// A zoom still running when the child leaves must not leave her between levels.
TEST(ShowCamera, LeavingDuringAZoomStillLandsOnLevelZero) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    player.enterCamera();
    player.downOnRoll(40);
    player.moveBy(-10);
    player.lift();
    game.tapNode("backButton");
    game.wait(0.5);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, 0));
}

// Quick taps across modes: a press or a return still under way must not
// light a button up in the other mode.
TEST(ShowCamera, NoButtonOfOneModeWakesInTheOther) {
    {
        GameHarness game;
        StagePlayer player(game);
        player.open();
        auto& v = player.view();
        player.enterCamera();
        // Out and straight back in: the quick tap is not taken, and home
        // comes back under the camera-mode button's next press.
        game.tapNode("backButton");
        game.tapNode("cameraModeButton");
        game.wait(0.35);
        expectMode(v, false);
        game.tapNode("cameraModeButton");
        game.wait(0.6);
        expectMode(v, true);
        game.tapNode("backButton");
        game.wait(1.0);
        EXPECT_EQ(game.sceneName(), "ShowView");
        EXPECT_EQ(game.events.count("host"), 0);
    }
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    // Camera mode within the background button's press.
    game.tapNode("bgButton");
    game.tapNode("cameraModeButton");
    game.wait(0.6);
    expectMode(v, true);
    game.tapNode("bgButton");
    EXPECT_EQ(v.bgIndex, 1);
}

// The back arrow lies where home comes back: a quick second tap on it stays
// on the stage, and a deliberate one afterwards goes home.
TEST(ShowCamera, ASecondTapOnTheBackArrowDoesNotGoHome) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    player.enterCamera();
    const engine::Vec2 back = StagePlayer::seenAt(v.backButton);
    game.tap(back.x, back.y);
    game.wait(0.2);
    game.tap(back.x, back.y);
    game.wait(1.0);
    EXPECT_EQ(game.sceneName(), "ShowView");
    EXPECT_EQ(game.events.count("host"), 0);
    expectMode(v, false);
    game.tap(back.x, back.y);
    EXPECT_EQ(game.events.count("host", "showInterstitial"), 1);
}
