// The spa screen as built: its layers, the squash, the ambient animations
// and the back key.

#include "../support/BuiltSprites.h"
#include "SpaPlayer.h"
#include "core/GameState.h"
#include "engine/fx/ParticleEmitter.h"

namespace {

// A sample of the face table: one row of each kind of layer.
constexpr BuiltSprite kLayers[] = {
    {"background", "spaviewbg.png", {384, 512}, 0, 255, true},
    {"character", "spachrecter.png", {384, 512}, 0, 255, true},
    {"closedEyes", "spa_closeeye.png", {384, 512}, 5, 255, true},
    {"towelLayer", "spatowel.png", {384, 512}, 5, 255, true},
    {"pimples[2]", "pimple_1.png", {290, 416}, 1, 255, true},
    {"creamDots[5]", "tubedot.png", {375, 451}, 6, 0, true},
    {"dirtMask", "dritymask.png", {376, 464}, 1, 255, true},
    {"strayHairs[4]", "extrahair_1.png", {416, 543}, 6, 255, true},
    {"strayHairs[5]", "extrahair_2.png", {442, 548}, 6, 255, true},
    {"masks[2]", "mask_2.png", {372, 475}, 1, 255, false},
    {"eyeMasks[2]", "eyemask_2.png", {452, 478}, 1, 255, true},
    {"eyePads[1]", "panel_eyedark_1.png", {1111283, 478}, 7, 255, true},
    {"coverageMarkers[140]", "CloseNormal.png", {478, 449}, -1, 255, true},
    {"waterDrops[6]", "waterdrops.png", {350, 340}, 6, 255, false},
    {"cheekMarks[2]", "facekaku.png", {454, 496}, 7, 0, true},
    {"heldCheekMark", "facekaku.png", {11511290, 493}, 8, 255, true},
    {"powderLayer", "powdermask.png", {372, 475}, 8, 0, true},
    {"powderArea", "powdermask.png", {372, 475}, 8, 0, true},
    {"collider", "CloseNormal.png", {384, 512}, -1155, 255, true},
    {"brush", "Main_Brush_1.png", {1000000, 100000}, -100, 255, true},
};

}  // namespace

TEST(SpaScreen, FaceLayersAreBuiltAsTheTableSaysAndEveryFileLoads) {
    GameHarness game;
    SpaPlayer player(game);
    player.open(0);
    expectBuilt(game, kLayers);
    auto& v = player.view();
    EXPECT_EQ(v.cheekMarks[1]->scaleX(), 0.2f);
    EXPECT_EQ(v.faceCover.brush()->scaleX(), 4.0f);
    EXPECT_EQ(v.faceCover.brush()->blend(), engine::BlendMode::Erase);
    EXPECT_EQ(v.faceCover.target()->pixelWidth(), 768);
    EXPECT_EQ(v.faceCover.target()->pixelHeight(), 1024);
    EXPECT_EQ(v.faceCover.target()->z(), 3);
    // Until first drawn the cover hides nothing.
    EXPECT_EQ(v.faceCover.target()->image().pixel(384, 512)[3], 0);
    EXPECT_EQ(v.scaleY(), 0.8f);
    EXPECT_EQ(v.background->scaleY(), 1.3f);
    EXPECT_EQ(engine::missingFileCount(), 0);
}

TEST(SpaScreen, TouchesHitWhatTheyCoverThroughTheSquash) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    // The tool is drawn nearer the middle than its design point; a tap where
    // it is seen lands on it, a tap on its design point does not.
    engine::Vec2 seen = player.seenAt(v.trayTools[2]);
    EXPECT_NEAR(seen.y, 512 - (512 - 123) * 0.8f, 0.01);
    game.down(495, 123);
    EXPECT_FALSE(v.held[0]);
    game.up(495, 123);
    game.down(seen.x, seen.y);
    EXPECT_TRUE(v.held[0]);
}

TEST(SpaScreen, EyesStayShutForTheFirstSecondsThenBlink) {
    GameHarness game;
    SpaPlayer player(game);
    player.open(0);
    auto* eyes = player.view().closedEyes;
    game.wait(3.7);
    EXPECT_TRUE(eyes->visible());
    game.wait(0.2);
    EXPECT_FALSE(eyes->visible());
    game.wait(2.8);  // 6.7 s
    EXPECT_FALSE(eyes->visible());
    game.wait(0.2);  // 6.9 s: shut again for 0.8 s
    EXPECT_TRUE(eyes->visible());
    game.wait(0.6);
    EXPECT_TRUE(eyes->visible());
    game.wait(0.2);  // 7.7 s
    EXPECT_FALSE(eyes->visible());
}

TEST(SpaScreen, HiddenDropsKeepMovingAndFishSwimOnBothLegs) {
    GameHarness game;
    SpaPlayer player(game);
    player.open(0);
    auto& v = player.view();
    game.wait(1.5);
    EXPECT_FALSE(v.waterDrops[1]->visible());
    EXPECT_NEAR(v.waterDrops[1]->position().y, 566, 0.5);
    EXPECT_EQ(v.waterDrops[1]->opacity(), 0);
    game.wait(1.25);  // after its 0.5 s wait it jumped above its home: 40 units now
    EXPECT_NEAR(v.waterDrops[1]->position().y, 586, 0.5);
    EXPECT_NEAR(v.waterDrops[1]->opacity(), 128, 2);

    game.wait(5.5 - 2.75 + 0.1);  // fish 1 has reached its first end and jumped back
    EXPECT_FALSE(v.fish[1]->visible());
    EXPECT_EQ(v.fish[1]->position(), engine::Vec2(114, 884));
    game.wait(1.5);
    EXPECT_TRUE(v.fish[1]->visible());
}

TEST(SpaScreen, BackKeyStopsTheToolSoundsAndLeavesStraightForTheActivities) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    LEVELNO = 1;
    auto& v = player.view();
    player.downOn(v.trayTools[2]);
    for (int i = 0; i < 10; ++i)
        player.strokeTo(engine::Vec2{440, 480} + engine::Vec2{float(i) * 6, 0});
    EXPECT_EQ(game.events.count("effect", "Scrubber.mp3"), 1);
    game.backKey();
    EXPECT_EQ(game.events.count("effect", "stop_all"), 1);
    game.wait(0.6);
    EXPECT_EQ(game.sceneName(), "LevelScreen");
    EXPECT_EQ(game.events.count("scene", "\"fade\":0.5"), 1);
    EXPECT_EQ(LEVELNO, 1);
}
