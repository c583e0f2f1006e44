// The show stage as built, its backgrounds, its exits and the shutter's gate.

#include "../support/BuiltSprites.h"
#include "StagePlayer.h"
#include "engine/base/Assets.h"
#include "furniture/ComposedCharacter.h"
#include "furniture/OverlayLayers.h"

namespace {

// I5Height is 85, so the top row sits at 855 + 85.
constexpr BuiltSprite kBuilt[] = {
    {"background", "d_bg_1.png", {384, 512}, 0, 255, true},
    // A frame into its loop.
    {"waterAnim", "mainwater_anim02.png", {384, 512}, 0, 255, true},
    {"homeButton", "home.png", {55, 940}, 8, 255, true},
    {"bgButton", "bgchange.png", {710, 940}, 8, 255, true},
    {"shutterButton", "camera.png", {385, 40}, 8, 255, false},
    {"cameraModeButton", "d_camera.png", {111, 74}, 0, 255, true},
    {"zoomRoll", "d_cameraroll_1.png", {50, 81}, 1, 0, true},
    {"backButton", "prev.png", {55, 940}, 8, 0, true},
    {"cameraFocus", "camerafocus.png", {384, 512}, 0, 255, false},
    {"dimOverlay", "All_BG.png", {384, 512}, furniture::kOverlayZ, 0, true},
    {"flash", "flash.png", {384, 512}, furniture::kFlashZ, 0, true},
    {"touchFollower", "CloseNormal.png", show::kFollowerParked, 150, 255, true},
};

// Walks the parent's children in draw order and returns the child's place, so a larger number
// means drawn later, over the others. A node that is not a direct child gives -1.
int drawIndex(const engine::Node& parent, const engine::Node* child) {
    const auto& order = parent.childrenInDrawOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == child) return int(i);
    return -1;
}

}  // namespace

TEST(ShowStage, BuiltInOrderWithTheChosenClothesAndEveryFileLoads) {
    GameHarness game;
    // The choices must be in place before open(), since the clothes are read straight after
    // building. The numbers come back in the file names: TOPNO 3 gives d_useTop_3.png, BOTTOMNO 2
    // gives d_usebottom_2.png.
    TOPNO = 3;
    BOTTOMNO = 2;
    BRACLATENO = 4;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    expectBuilt(game, kBuilt);
    for (int k = 1; k <= show::kFish; ++k) EXPECT_NE(v.fish[size_t(k)], nullptr);
    EXPECT_TRUE(v.zoomRoll->flipX());
    EXPECT_FLOAT_EQ(v.dimOverlay->scaleY(), 1.5f);
    EXPECT_FLOAT_EQ(v.touchFollower->scaleX(), 0.05f);
    // The show stage wears what the wardrobe chose.
    using Layer = furniture::CharacterLayer;
    EXPECT_EQ(v.composed.layer(Layer::Top)->imageName(), "d_useTop_3.png");
    EXPECT_EQ(v.composed.layer(Layer::Bottom)->imageName(), "d_usebottom_2.png");
    EXPECT_EQ(v.composed.layer(Layer::Bracelet)->imageName(), "d_usebraclate_4.png");
    // The viewfinder lies over her; the buttons over both.
    EXPECT_GT(drawIndex(v, v.cameraFocus), drawIndex(v, v.character));
    EXPECT_GT(drawIndex(v, v.shutterButton), drawIndex(v, v.cameraFocus));
    EXPECT_GT(drawIndex(v, v.zoomRoll), drawIndex(v, v.cameraFocus));
    // The layer is squashed to 0.8 of its height, so a design position is not where the glass must
    // be touched; the player converts its points first.
    EXPECT_EQ(v.scaleY(), 0.8f);
    EXPECT_EQ(v.background->scaleY(), 1.3f);
    EXPECT_EQ(engine::missingFileCount(), 0);
}

// The tap changes the picture at once and drops the button to 254, which the eye can hardly tell
// from full but during which it refuses taps; 0.45 s after the first tap it is back at 255. The
// stage starts on d_bg_1.png, so the fourth round wraps to that picture and to index 0.
TEST(ShowStage, TheBackgroundButtonCyclesTheFourBackdropsAndRestsDuringItsPress) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    for (const char* expected : {"d_bg_2.png", "d_bg_3.png", "d_bg_4.png", "d_bg_1.png"}) {
        player.tapOn(v.bgButton);
        EXPECT_EQ(v.background->imageName(), expected);
        EXPECT_EQ(v.bgButton->opacity(), 254);
        // A second tap within the press is not taken.
        game.wait(0.2);
        player.tapOn(v.bgButton);
        EXPECT_EQ(v.background->imageName(), expected);
        game.wait(0.25);
        EXPECT_EQ(v.bgButton->opacity(), 255);
    }
    EXPECT_EQ(v.bgIndex, 0);
    // Eight taps were made, two a round; the four refused ones make no sound.
    EXPECT_EQ(game.events.count("effect", "tapbutton.mp3"), 4);
}

TEST(ShowStage, HomeGoesThroughTheLoadingScreenToTheTitleAfterAnInterstitial) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    player.tapOn(player.view().homeButton);
    EXPECT_EQ(LEVELNO, 10);
    EXPECT_EQ(game.events.count("host", "showInterstitial"), 1);
    game.wait(1.0);
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
    game.wait(7.0 + 1.0);
    EXPECT_EQ(game.sceneName(), "HelloWorld");
}

// Unlike home, the back key leaves LEVELNO alone and skips the loading screen. The 3 is there to
// show this, as home would write 10. Each pass has a harness of its own, so the counts belong to
// one key press.
TEST(ShowStage, TheBackKeyGoesToTheActivitiesFromEitherMode) {
    for (bool camera : {false, true}) {
        GameHarness game;
        LEVELNO = 3;
        StagePlayer player(game);
        player.open();
        if (camera) player.enterCamera();
        game.backKey();
        EXPECT_EQ(game.events.count("effect", "stop_all"), 1) << camera;
        game.wait(0.5);
        EXPECT_EQ(game.sceneName(), "LevelScreen") << camera;
        EXPECT_EQ(game.events.count("scene", "LoadingScreen"), 0) << camera;
        EXPECT_EQ(LEVELNO, 3) << camera;
    }
}

TEST(ShowStage, TheHiddenShutterTakesNoTapAndTheShownOneDoes) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    player.tapAt(show::kShutterAt);
    game.wait(0.5);
    EXPECT_EQ(game.events.count("effect", "tapbutton.mp3"), 0);
    EXPECT_FLOAT_EQ(v.shutterButton->scaleX(), 1.0f);

    player.enterCamera();
    // Entering camera mode took a tap too, so the log is emptied to count the shutter's sound
    // alone.
    game.events.clear();
    player.tapOn(v.shutterButton);
    EXPECT_EQ(game.events.count("effect", "tapbutton.mp3"), 1);
    game.wait(0.5);
    EXPECT_FLOAT_EQ(v.shutterButton->scaleX(), 0.9f);
}

// While a snapshot runs (the shutter at 254) nothing of the stage reacts,
// not even the roll under the dimmed screen.
TEST(ShowStage, ARunningSnapshotStopsEveryControl) {
    GameHarness game;
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    v.shutterButton->setOpacity(254);
    player.tapOn(v.bgButton);
    player.tapOn(v.homeButton);
    player.tapOn(v.cameraModeButton);
    // Home reaches the loading screen within 1 s, so 1.2 s is long enough to show that its tap was
    // refused.
    game.wait(1.2);
    EXPECT_EQ(v.bgIndex, 0);
    EXPECT_FALSE(v.cameraMode());
    EXPECT_EQ(game.sceneName(), "ShowView");

    // The camera-mode button must work to get in, so the shutter goes back to 255 first, and to
    // 254 once the roll is ready.
    v.shutterButton->setOpacity(255);
    player.enterCamera();
    v.shutterButton->setOpacity(254);
    player.rollStep(true);
    EXPECT_EQ(v.zoomLevel, 0);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, 0));
    // The roll clicks even for a step past its last level, so silence shows that no step was taken
    // at all.
    EXPECT_EQ(game.events.count("effect", "camera_shutter.mp3"), 0);
}
