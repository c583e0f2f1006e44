// The blemish and finishing steps: pop, cream, eye pads, tweezers, cheek
// patches with the clock, powder, spray.

#include "SpaPlayer.h"

namespace {

// A hint hand at work has an action running on it; one at rest has none.
bool handCycling(const GameHarness& game, int hand) {
    return game.sprite("hintHands", hand)->runningActionCount() > 0;
}

}  // namespace

// A pimple's opacity carries its state: 255 untouched, 254 just after the pop, 253 by the end of
// the step. Such small changes hardly show on the screen. The tool leaves the hand at the first
// pop though the finger is still down, which is why pimple 5 needs a new pick-up.
TEST(SpaPop, EachPickUpPopsOnePimpleAndTheHintMovesOnToTheNext) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(4);
    auto& v = player.view();
    // A stroke over pimples 3 and 5 pops only the first it meets.
    player.downOn(player.tool(6));
    // The table counts from 0 and the sprites from 1, so kPimpleAt[4] is pimple 5. The finger
    // stops 90 to the right of it and 75 below, as the tool works up and to the left of the
    // finger.
    player.strokeTo(spa::kPimpleAt[4] + engine::Vec2{90, -75}, 10);
    EXPECT_EQ(game.sprite("pimples", 3)->opacity(), 254);
    EXPECT_EQ(game.sprite("pimples", 3)->imageName(), "pimple_3.png");
    EXPECT_EQ(game.sprite("pimples", 5)->opacity(), 255);
    EXPECT_FALSE(v.tools.holding(4));
    EXPECT_EQ(game.events.count("effect", "Pimple Burst.mp3"), 1);
    player.lift();
    game.wait(0.85);
    EXPECT_EQ(player.tool(6)->opacity(), 255);
    EXPECT_EQ(game.sprite("useTools", 5)->position(), spa::kToolParked);
    // Hand 5 now points at pimple 1, the first one left.
    EXPECT_TRUE(handCycling(game, 5));
    game.wait(0.85);  // its first move done
    EXPECT_EQ(game.sprite("hintHands", 5)->position(), engine::Vec2(393, 534));
    player.pop();
    EXPECT_TRUE(v.stepDone[4]);
    for (int i = 1; i <= spa::kPimples; ++i)
        EXPECT_EQ(game.sprite("pimples", i)->opacity(), 253) << i;
}

TEST(SpaCream, CreamsEachPoppedPimpleOnceAndCompletesOnce) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(5);
    auto& v = player.view();
    // The sound may have played on the way to step 5, so the count starts here; the last check
    // then allows one more for two passes of cream.
    const int sparkles = game.events.count("effect", "UseDress.mp3");
    player.cream();
    EXPECT_TRUE(v.stepDone[5]);
    EXPECT_EQ(v.tools.pimpleCleared(1), 2);
    EXPECT_GT(game.sprite("creamDots", 1)->opacity(), 200);  // creamed last, just beginning to fade
    game.wait(3.1);
    EXPECT_EQ(game.sprite("creamDots", 1)->opacity(), 0);
    EXPECT_EQ(game.sprite("pimples", 1)->opacity(), 0);
    player.cream();
    EXPECT_EQ(game.events.count("effect", "UseDress.mp3"), sparkles + 1);
}

// Pad 2 is tried on eye 1 first: that mask stays at 255, and after the lift the pad is home within
// 0.85 s. On its own eye it settles on kPadSpots[1] while the finger is still down, and the tray
// is at 255 again at once, with no flight to wait for.
TEST(SpaEyePads, APadOnlyFitsItsOwnEyeAndFliesBackWhenDroppedElsewhere) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(6);
    auto& v = player.view();
    player.downOn(game.sprite("eyePadIcons", 2));
    EXPECT_EQ(player.tool(8)->opacity(), 254);
    EXPECT_EQ(game.sprite("eyePadIcons", 2)->opacity(), 0);
    player.strokeTo(spa::kEyeMaskAt[0], 10);  // pad 2 on the left eye
    EXPECT_EQ(game.sprite("eyeMasks", 1)->opacity(), 255);
    player.lift();
    game.wait(0.85);
    EXPECT_EQ(game.sprite("eyePadIcons", 2)->opacity(), 255);
    EXPECT_EQ(player.tool(8)->opacity(), 255);
    EXPECT_EQ(game.sprite("eyePads", 2)->position(), spa::kToolParked);

    player.downOn(game.sprite("eyePadIcons", 2));
    player.strokeTo(spa::kEyeMaskAt[1], 10);
    EXPECT_EQ(game.sprite("eyeMasks", 2)->opacity(), 0);
    EXPECT_EQ(game.sprite("eyePads", 2)->position(), spa::kPadSpots[1]);
    EXPECT_EQ(player.tool(8)->opacity(), 255);
    player.lift();
    EXPECT_FALSE(v.stepDone[6]);
    player.downOn(game.sprite("eyePadIcons", 1));
    player.strokeTo(spa::kEyeMaskAt[0], 10);
    player.lift();
    EXPECT_TRUE(v.stepDone[6]);
    EXPECT_EQ(game.sprite("eyeMasks", 1)->opacity(), 1);
    // The pads fall away after 3 s and the icons come back.
    game.wait(4.1);
    EXPECT_EQ(game.sprite("eyePads", 1)->position().y, -300);
    EXPECT_EQ(game.sprite("eyePadIcons", 1)->opacity(), 255);
    EXPECT_EQ(game.sprite("eyePadIcons", 2)->opacity(), 255);
}

TEST(SpaTweezers, OneStrokePlucksSeveralHairs) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(7);
    auto& v = player.view();
    player.downOn(player.tool(9));
    player.strokeTo(spa::kStrayHairAt[0] + engine::Vec2{90, -75}, 10);
    // The finger goes to hair 1 and then to hair 3; hair 2 is plucked along the way. Unlike the
    // pimple tool, the tweezers stay in the hand after a catch.
    player.strokeTo(spa::kStrayHairAt[2] + engine::Vec2{90, -75}, 5);
    EXPECT_TRUE(v.tools.holding(7));
    EXPECT_EQ(game.sprite("strayHairs", 1)->opacity(), 254);
    EXPECT_EQ(game.sprite("strayHairs", 2)->opacity(), 254);
    EXPECT_GE(game.events.count("effect", "Twizzer.mp3"), 3);
    for (engine::Vec2 hair : spa::kStrayHairAt) player.strokeTo(hair + engine::Vec2{90, -75}, 5);
    EXPECT_TRUE(v.stepDone[7]);
    // The last hair takes the tweezers out of the hand before the finger lifts.
    EXPECT_FALSE(v.tools.holding(7));
    player.lift();
    game.wait(1.6);
    EXPECT_EQ(game.sprite("strayHairs", 8)->position().y, -300);
}

// The first argument of cheekPatch picks the patch, the second the cheek: (2, 1) empties icon 2
// and shows mark 1. The second patch completes the step, locks input and starts the clock. The
// lock ends first, at 5 s, with the arrow still at 150; the arrow is lit once the patches have
// gone.
TEST(SpaCheeks, EitherPatchFitsEitherCheekAndTheClockLocksTheScreenForFiveSeconds) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(9);
    auto& v = player.view();
    const int taps = game.events.count("effect", "selecttap.mp3");
    player.cheekPatch(2, 1);
    EXPECT_EQ(game.events.count("effect", "selecttap.mp3"), taps + 1);
    EXPECT_EQ(game.sprite("cheekMarks", 1)->opacity(), 255);
    EXPECT_TRUE(v.tools.cheekApplied(1));
    EXPECT_EQ(game.sprite("cheekIcons", 2)->opacity(), 0);
    game.wait(1.0);
    // Counted before the second patch goes on, so that the one stop added later is the ticking
    // ending with the clock.
    const int stops = game.events.count("effect", "\"stop\"");
    player.cheekPatch(1, 2);
    EXPECT_TRUE(v.inputLocked);
    EXPECT_TRUE(v.stepDone[9]);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
    ASSERT_NE(v.clock, nullptr);
    game.wait(1.05);
    EXPECT_EQ(game.sprite("dimOverlay")->opacity(), 255);
    EXPECT_EQ(game.events.count("effect", "TickingClock.mp3"), 1);
    game.wait(1.0);
    EXPECT_EQ(v.clock->position(), engine::Vec2(375, 312));
    // No touch is taken while the clock runs, not even the drawer's.
    game.tapNode("settingsButton");
    EXPECT_FALSE(v.drawer.drawerOpen);
    game.wait(3.0);  // 5.0 s
    EXPECT_FALSE(v.inputLocked);
    EXPECT_EQ(game.sprite("dimOverlay")->opacity(), 0);
    EXPECT_EQ(v.clock->position(), spa::kClockParked);
    EXPECT_EQ(game.events.count("effect", "\"stop\""), stops + 1);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
    game.wait(0.85);  // 5.85 s: the patches are gone, the arrow is lit
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 255);
    EXPECT_EQ(game.sprite("cheekMarks", 1)->opacity(), 0);
    EXPECT_EQ(game.sprite("cheekMarks", 1)->position(), spa::kCheekSpots[0]);
    EXPECT_FALSE(v.tools.cheekApplied(2));
    EXPECT_EQ(game.sprite("cheekIcons", 1)->opacity(), 255);
    EXPECT_EQ(game.sprite("cheekIcons", 2)->opacity(), 255);
    // The step can be played again, with a clock of its own.
    auto* first = v.clock;
    player.cheekPatch(1, 1);
    game.wait(1.0);
    player.cheekPatch(2, 2);
    EXPECT_NE(v.clock, first);
    EXPECT_TRUE(v.inputLocked);
}

TEST(SpaPowder, NeedsAboutTwoHundredFortyFiveMovesThenSnapsToFull) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(12);
    auto& v = player.view();
    player.downOn(player.tool(16));
    EXPECT_EQ(player.tool(15)->opacity(), 254);
    // Each move adds 1 to the layer's opacity, so 245 moves give 245. x swings between 380 and 384
    // to make each move a real one. The last, k = 244, ends at 380, so the move to 384 after the
    // loop is the 246th; it finishes the step and jumps the layer to 255.
    for (int k = 0; k < 245; ++k) player.moveTo({380 + float(k % 2) * 4, 470});
    EXPECT_EQ(game.sprite("powderLayer")->opacity(), 245);
    EXPECT_FALSE(v.stepDone[12]);
    player.moveTo({384, 470});
    EXPECT_TRUE(v.stepDone[12]);
    EXPECT_EQ(game.sprite("powderLayer")->opacity(), 255);
    EXPECT_EQ(game.sprite("powderArea")->position(), spa::kPowderParked);
    player.lift();
    game.wait(0.85);
    EXPECT_EQ(player.tool(15)->opacity(), 255);
    EXPECT_EQ(player.tool(16)->opacity(), 255);
}

TEST(SpaSounds, LoopingToolSoundsStayOffWithTheSoundOffAndStopWhenDropped) {
    for (int music : {1, 0}) {
        GameHarness game;
        MUSIC = music;
        SpaPlayer player(game);
        player.open();
        player.reach(12);
        auto& v = player.view();
        const int starts = game.events.count("effect", "\"loop\":true");
        player.downOn(player.tool(16));
        for (int k = 0; k < 10; ++k) player.moveTo({380 + float(k % 2) * 4, 470});
        // The expected count is music itself: 1 with the sound on, 0 with it off. Ten moves still
        // give one start, because the loop is begun once and not at each move.
        EXPECT_EQ(game.events.count("effect", "magicsound.mp3"), music) << music;
        const int stops = game.events.count("effect", "\"stop\"");
        player.lift();
        // A loop that did not start is not stopped either, so with the sound off the count stays.
        EXPECT_EQ(game.events.count("effect", "\"stop\""), stops + music) << music;
        player.powder();
        player.next();
        player.downOn(player.tool(17));
        player.strokeTo({380, 470});
        EXPECT_TRUE(v.stepDone[13]);
        EXPECT_TRUE(game.node("sprayEmitter")->visible());
        EXPECT_EQ(game.events.count("effect", "bubbelsound.mp3"), music) << music;
        player.lift();
        EXPECT_FALSE(game.node("sprayEmitter")->visible());
        EXPECT_FALSE(v.tools.spraySound().playing);
        // starts was taken before the first tool was picked up, so this covers both the powder and
        // the spray.
        if (music == 0) {
            EXPECT_EQ(game.events.count("effect", "\"loop\":true"), starts);
        }
    }
}
