// The makeup screen as built, its fish, and the ways out of it.

#include "MakeupPlayer.h"
#include "core/GameStore.h"
#include "furniture/OverlayLayers.h"

using engine::Vec2;

// Both choices are set before the screen is built and read again at the end: the face must show
// its build images, while the stored 4 and 3 stay as they were.
TEST(MakeupScreen, BuildsSquashedWithItsOverlaysIdleAndStartsFromTheBuildImagesEveryVisit) {
    GameHarness game;
    EYEBALLNO = 4;
    HAIRNO = 3;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    EXPECT_EQ(game.sceneName(), "MakeupView");
    EXPECT_EQ(v.scaleY(), 0.8f);
    // The layer is squashed to 0.8, so a picture inside it scaled by 1.3 stands at 0.8 * 1.3 =
    // 1.04 of its own height.
    EXPECT_EQ(v.background->scaleY(), 1.3f);
    EXPECT_EQ(v.background->imageName(), "makeupbg.png");
    for (auto* overlay : {v.dimOverlay, v.flash}) {
        EXPECT_EQ(overlay->opacity(), 0);
        EXPECT_EQ(overlay->position(), Vec2(384, 512));
        EXPECT_EQ(overlay->scaleY(), 1.3f);
    }
    EXPECT_EQ(v.dimOverlay->z(), furniture::kOverlayZ);
    EXPECT_EQ(v.flash->z(), furniture::kFlashZ);
    ASSERT_TRUE(v.touchParticle);
    EXPECT_EQ(v.touchParticle->position(), Vec2(150000, 12000));
    EXPECT_EQ(v.touchParticle->z(), 50);
    EXPECT_EQ(v.sideBubbles[1]->position(), Vec2(23, 381));
    EXPECT_EQ(v.sideBubbles[2]->position(), Vec2(756, 416));
    // The screen never builds its face from the earlier choices.
    EXPECT_EQ(v.face.layer(makeup::Wearable::EyeColour)->imageName(), "m_useeyeball_0.png");
    EXPECT_EQ(v.face.layer(makeup::Wearable::Hair)->imageName(), "m_use_hair_00.png");
    EXPECT_EQ(EYEBALLNO, 4);
    EXPECT_EQ(HAIRNO, 3);
    EXPECT_EQ(engine::missingFileCount(), 0);
}

// Times add up from the build, hence open(0). Leg A takes 5.5 s, the fish then waits hidden, leg B
// runs from 7.0 s to 12.5 s and leg A follows at once. The checks fall at 2.75, 6.25, 9.75 and
// 15.25 s.
TEST(MakeupScreen, EachFishSwimsItsTwoLegsInTurnAndShowsAgainAfterEachCycle) {
    struct Path {
        Vec2 start, firstEnd, restart, secondEnd;
    };
    // Only the first leg A begins at start; the second cycle begins at restart. Fish 1 is
    // therefore halfway at (614, 934) the first time and at (614, 884) the next. The fish count
    // from 1 and this table from 0, hence paths[i - 1].
    const Path paths[] = {{{114, 984}, {1114, 884}, {114, 884}, {1114, 984}},
                          {{40, 898}, {1040, 898}, {40, 898}, {1040, 998}},
                          {{77, 838}, {1077, 838}, {77, 838}, {1077, 938}}};
    GameHarness game;
    MakeupPlayer player(game);
    player.open(0);
    auto& v = player.view();
    EXPECT_EQ(v.fish[2]->imageName(), "m_fish.png");
    auto halfway = [](Vec2 a, Vec2 b) { return a + (b - a) * 0.5f; };
    // A fish covers 1000 units in 5.5 s, about 3 units a frame at 60 frames a second, so the
    // tolerance is roughly one frame.
    auto expectNear = [&](int i, Vec2 want, const char* when) {
        Vec2 at = v.fish[size_t(i)]->position();
        EXPECT_NEAR(at.x, want.x, 3) << "fish " << i << " " << when;
        EXPECT_NEAR(at.y, want.y, 3) << "fish " << i << " " << when;
    };
    game.wait(2.75);
    for (int i = 1; i <= 3; ++i)
        expectNear(i, halfway(paths[i - 1].start, paths[i - 1].firstEnd), "leg A");
    game.wait(3.5);  // at the return point, waiting unseen
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(v.fish[size_t(i)]->visible()) << i;
        expectNear(i, paths[i - 1].restart, "waiting");
    }
    game.wait(3.5);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(v.fish[size_t(i)]->visible()) << i;
        expectNear(i, halfway(paths[i - 1].restart, paths[i - 1].secondEnd), "leg B");
    }
    game.wait(5.5);  // the second cycle swims the first leg again, seen
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(v.fish[size_t(i)]->visible()) << i;
        expectNear(i, halfway(paths[i - 1].restart, paths[i - 1].firstEnd), "leg A again");
    }
}

TEST(MakeupScreen, TheBackKeyLeavesForTheActivitiesAtOnceEvenMidStrokeAndStopsTheSounds) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(5);
    player.openWith(6);
    player.tapOn(player.item(6, 2));
    player.tapOn(v.drawer.settingsButton);  // the drawer animates
    // Tool 7 paints only because a colour was picked from panel 6 first. No lift follows the
    // stroke, so the back key comes with the finger still down.
    player.downOn(player.tool(7));
    player.strokeTo({380, 500});
    ASSERT_TRUE(v.face.painting(makeup::PaintKind::Eyebrow));
    const int levelBefore = LEVELNO;
    game.backKey();
    EXPECT_EQ(game.events.count("effect", "stop_all"), 1);
    game.wait(0.6);
    EXPECT_EQ(game.sceneName(), "LevelScreen");
    EXPECT_EQ(game.events.count("scene", "\"fade\":0.5"), 1);
    EXPECT_EQ(LEVELNO, levelBefore);
}

TEST(MakeupScreen, WhileTheCameraIsBusyNothingOfTheScreenReacts) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    // The busy state is carried by the button's opacity alone: 254 is busy, 255 is ready.
    v.drawer.cameraButton->setOpacity(254);
    player.tapOn(player.tool(1));
    EXPECT_EQ(player.tool(1)->opacity(), 255);
    player.tapOn(v.drawer.settingsButton);
    EXPECT_FALSE(v.drawer.drawerOpen);
    // Tool 1 did not react, so the arrow is still unlit and would refuse the tap anyway. Lighting
    // it by hand leaves the busy camera as the only thing that can stop the turn.
    v.pages.setNextLit(true);
    player.tapOn(v.pages.nextArrow());
    EXPECT_EQ(v.page(), 0);

    // An item reached while the camera was ready does nothing once it is busy.
    v.drawer.cameraButton->setOpacity(255);
    player.openWith(1);
    v.drawer.cameraButton->setOpacity(254);
    player.tapOn(player.item(1, 2));
    EXPECT_EQ(EYEBALLNO, 0);
    v.drawer.cameraButton->setOpacity(255);
    player.tapOn(player.item(1, 2));
    EXPECT_EQ(EYEBALLNO, 2);
}
