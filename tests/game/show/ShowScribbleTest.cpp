// A child let loose on the stage: taps and scribbles anywhere, the roll
// most of all. Whatever she does, the stage stays in one mode or the other,
// she rests on a level, and every control still works afterwards.

#include <random>

#include "StagePlayer.h"

namespace {

void expectSettled(const show::ShowView& v, int gesture) {
    SCOPED_TRACE(gesture);
    const bool camera = v.cameraMode();
    // Home and back share a place: never both live.
    EXPECT_FALSE(v.homeButton->opacity() == 255 && v.backButton->opacity() == 255);
    EXPECT_EQ(v.backButton->opacity() == 255, camera);
    EXPECT_EQ(v.bgButton->opacity() == 255, !camera);
    EXPECT_EQ(v.cameraModeButton->opacity() == 255, !camera);
    EXPECT_EQ(v.shutterButton->visible(), camera);
    EXPECT_EQ(v.cameraFocus->visible(), camera);
    EXPECT_EQ(v.zoomRoll->opacity() == 0, !camera);
    EXPECT_EQ(v.background->imageName(), show::kBackgrounds[size_t(v.bgIndex)]);
    EXPECT_GE(v.zoomLevel, 0);
    EXPECT_LE(v.zoomLevel, show::kTopZoom);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, camera ? v.zoomLevel : 0)) << v.zoomLevel;
}

}  // namespace

TEST(ShowScribble, TheStageStaysUsableWhateverAChildDoes) {
    GameHarness game;
    game.finishSavesEachFrame();
    StagePlayer player(game);
    player.open();
    auto& v = player.view();
    std::mt19937 rng(20240613);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    int levelsSeen[show::kTopZoom + 1] = {};

    for (int gesture = 0; gesture < 300; ++gesture) {
        // Half the gestures start on the roll, the rest anywhere on the glass.
        engine::Vec2 from = rng() % 2
                                ? player.window(player.rollCentre() +
                                                engine::Vec2{uniform(-40, 40), uniform(-120, 120)})
                                : engine::Vec2{uniform(0, 768), uniform(0, 1024)};
        // Home leaves the stage; a child who goes home is another test.
        if (v.homeButton->worldBox().contains(from) && v.homeButton->opacity() == 255) continue;
        if (rng() % 3 == 0) {
            game.tap(from.x, from.y);
        } else {
            engine::Vec2 to{from.x + uniform(-150, 150), from.y + uniform(-300, 300)};
            game.drag(from.x, from.y, to.x, to.y, uniform(0.05f, 1.5f));
        }
        game.wait(0.7);
        // A photo the shutter took is closed before she plays on.
        if (v.snapshot.photo && v.dimOverlay->opacity() == 255) {
            player.tapOn(v.snapshot.closeButton);
            game.wait(0.4);
        }
        expectSettled(v, gesture);
        if (v.cameraMode()) ++levelsSeen[v.zoomLevel];
        ASSERT_EQ(game.sceneName(), "ShowView") << gesture;
    }
    for (int level = 0; level <= show::kTopZoom; ++level) EXPECT_GT(levelsSeen[level], 0) << level;

    // Afterwards every control still does its job.
    if (v.cameraMode()) {
        game.tapNode("backButton");
        game.wait(0.4);
    }
    int bg = v.bgIndex;
    game.tapNode("bgButton");
    EXPECT_EQ(v.bgIndex, (bg + 1) % show::kBackgroundCount);
    game.wait(0.5);
    player.enterCamera();
    player.rollStep(true);
    EXPECT_TRUE(StagePlayer::atLevel(v.character, 1));
    game.tapNode("backButton");
    game.wait(0.4);
    game.tapNode("homeButton");
    game.wait(1.0);
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
}
