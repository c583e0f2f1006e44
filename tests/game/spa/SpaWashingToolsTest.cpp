// The face cover and the washing steps: scrub, shower, towel, steam.

#include "SpaPlayer.h"

namespace {

// Alpha of the cover where the player sees a design point of the layer.
int coverAlpha(const spa::SpaView& v, engine::Vec2 layerPoint) {
    // The cover's pixels are unsquashed layer units, y down.
    return v.faceCover.target()->image().pixel(int(layerPoint.x), 1024 - int(layerPoint.y))[3];
}

}  // namespace

TEST(SpaScrub, TheFirstTouchDrawsTheCoverOverTheFishAndSoundsTwice) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    player.downOn(v.trayTools[2]);
    EXPECT_EQ(game.events.count("effect", "panelitemselect.mp3"), 2);
    EXPECT_EQ(v.trayTools[1]->opacity(), 254);
    EXPECT_EQ(v.trayTools[2]->opacity(), 0);
    // Opaque everywhere, the fish at the top included.
    EXPECT_EQ(coverAlpha(v, {114, 984}), 255);
    EXPECT_EQ(coverAlpha(v, {384, 512}), 255);
    // A stroke rubs the cover away where the sponge is, not under the finger.
    player.strokeTo({450, 400}, 12);
    player.strokeTo({470, 400}, 12);
    EXPECT_EQ(coverAlpha(v, {460 - 70, 400 + 100}), 0);
    EXPECT_EQ(coverAlpha(v, {470, 400}), 255);
    EXPECT_TRUE(v.masks[1]->visible());
    EXPECT_TRUE(v.closedEyes->visible());
    EXPECT_EQ(game.events.count("effect", "Scrubber.mp3"), 1);
    // Dropping reopens the eyes at once and stops the scrub sound.
    player.lift();
    EXPECT_FALSE(v.closedEyes->visible());
    EXPECT_EQ(game.events.count("effect", "\"stop\""), 1);
    EXPECT_FALSE(v.stepDone[0]);
}

TEST(SpaScrub, IsDoneOnceAllButTwoMarkersArePassed) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    auto passed = [&v] {
        int n = 0;
        for (int i = 1; i <= spa::kCoverageMarkers; ++i)
            n += v.coverageMarkers[size_t(i)]->opacity() == 0;
        return n;
    };
    player.downOn(v.trayTools[2]);
    for (engine::Vec2 m : spa::kCoverageMarkerAt) {
        player.strokeTo(m + engine::Vec2{70, -100}, 30);
        if (v.stepDone[0]) break;
        ASSERT_EQ(v.scrubCounts[0], passed());
    }
    EXPECT_TRUE(v.stepDone[0]);
    EXPECT_GE(passed(), spa::kScrubFinishes);
    EXPECT_EQ(v.scrubCounts[0], 0);
    EXPECT_FALSE(v.held[0]);
    EXPECT_EQ(game.events.count("effect", "UseDress.mp3"), 1);
    EXPECT_EQ(game.events.count("effect", "vocal_"), 1);
    // The finger goes on; the sponge flies home and nothing follows.
    player.strokeTo({600, 300});
    game.wait(0.85);
    EXPECT_EQ(v.useTools[1]->position(), spa::kToolParked);
    EXPECT_EQ(v.trayTools[2]->opacity(), 255);
    // The sides of the face were never reached: the cover is still there.
    EXPECT_EQ(coverAlpha(v, {150, 470}), 255);
    // Without a shower in between the markers stay passed: no second finish.
    player.scrub(2);
    EXPECT_EQ(game.events.count("effect", "UseDress.mp3"), 1);
}

TEST(SpaScrub, EveryMarkerWhereTheFoamShowsCountsAsPassed) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    // A quick zigzag, 40 units a move, as a scribbling child makes it; the
    // finger is below and to the right of the sponge.
    const engine::Vec2 fingerFromSponge{70, -100};
    player.downOn(v.trayTools[2]);
    player.moveTo(engine::Vec2{300, 560} + fingerFromSponge);
    for (int k = 0; k < 10; ++k) {
        const engine::Vec2 sponge{300.0f + 40.0f * float(k + 1), k % 2 ? 560.0f : 520.0f};
        player.moveTo(sponge + fingerFromSponge);
        for (int i = 1; i <= spa::kCoverageMarkers; ++i) {
            const engine::Vec2 at = spa::kCoverageMarkerAt[size_t(i - 1)];
            if (coverAlpha(v, at) < 128) {
                EXPECT_EQ(v.coverageMarkers[size_t(i)]->opacity(), 0)
                    << "marker " << i << " shows foam but is not passed, move " << k;
            }
        }
    }
    player.lift();
}

TEST(SpaShower, NeedsAboutTwoHundredFiftyMovesOverTheMaskAndKeepsTheEyesShutAfter) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(1);
    auto& v = player.view();
    player.downOn(v.trayTools[3]);
    // Moves away from the mask do not count.
    for (int k = 0; k < 50; ++k) player.moveTo({700 - float(k % 2) * 4, 700});
    EXPECT_EQ(v.masks[1]->opacity(), 255);
    for (int k = 0; k < 254; ++k) player.moveTo({400 + float(k % 2) * 4, 250});
    EXPECT_EQ(v.masks[1]->opacity(), 1);
    EXPECT_FALSE(v.stepDone[1]);
    player.moveTo({404, 250});
    EXPECT_TRUE(v.stepDone[1]);
    EXPECT_FALSE(v.masks[1]->visible());
    EXPECT_EQ(v.masks[1]->opacity(), 255);
    EXPECT_EQ(v.coverageMarkers[1]->opacity(), 255);  // re-armed for a later scrub
    EXPECT_EQ(v.showerEmitter->position(), spa::kEmitterParked);
    player.lift();
    // Completing keeps the eyes shut, then they open 1.8 s later.
    EXPECT_TRUE(v.closedEyes->visible());
    game.wait(1.7);
    EXPECT_TRUE(v.closedEyes->visible());
    game.wait(0.2);
    EXPECT_FALSE(v.closedEyes->visible());
}

// The child aims the water, not the hand: the finger is far below the face
// while the spray is on it, in both rounds.
TEST(SpaShower, SoundsWhileTheSprayIsOnTheMaskWhereverTheFingerIs) {
    for (int step : {1, 10}) {
        SCOPED_TRACE(step);
        GameHarness game;
        SpaPlayer player(game);
        player.open();
        player.reach(step);
        auto& v = player.view();
        const int mask = step == 1 ? 1 : 2;
        engine::Sprite* shower = v.trayTools[size_t(spa::kToolSteps[size_t(step)].trayTool)];
        const int sounds = game.events.count("effect", "Shower.mp3");
        // The finger below the chin sprays the middle of the face.
        player.downOn(shower);
        player.strokeTo({392, 245}, 10);
        ASSERT_FALSE(v.masks[size_t(mask)]->boundingBox().contains(player.finger));
        EXPECT_EQ(game.events.count("effect", "Shower.mp3"), sounds + 1);
        player.lift();
        game.wait(1.0);
        // Round the side to the forehead: the spray goes over the head, silent.
        // (Over the tray the spray reaches the chin, so the hand jumps away.)
        player.downOn(shower);
        player.moveTo({700, 40});
        player.strokeTo({700, 600}, 10);
        player.strokeTo({372, 600}, 10);
        ASSERT_TRUE(v.masks[size_t(mask)]->boundingBox().contains(player.finger));
        EXPECT_EQ(game.events.count("effect", "Shower.mp3"), sounds + 1);
        player.lift();
    }
}

// A current step must always be completable by the gesture its hint shows.
// Wiping a face with no drops left on it dries it at once: the shower may have
// made none, or a return to the brush may have redrawn the cover and taken them.
TEST(SpaTowel, WithNoDropsLeftOneWipeOverTheFaceFinishes) {
    struct Case {
        const char* name;
        bool showerMakesDrops;
        bool backToTheBrush;
    };
    for (Case c : {Case{"no drops made", false, false}, Case{"brush touched again", true, true}}) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        SpaPlayer player(game);
        player.open();
        player.reach(1);
        auto& v = player.view();
        if (c.showerMakesDrops) {
            player.shower(3);
        } else {
            // Showered with the drops' area avoided: the mask goes, no drop shows.
            player.downOn(v.trayTools[3]);
            for (int k = 0; k < 260; ++k) player.moveTo({262 + float(k % 2) * 4, 395});
            player.lift();
        }
        ASSERT_TRUE(v.stepDone[1]);
        EXPECT_EQ(v.washCycles[0].dropsMade, c.showerMakesDrops);
        player.next();
        if (c.backToTheBrush) {
            player.previous();
            player.previous();
            player.downOn(v.trayTools[2]);
            player.lift();
            game.wait(1.0);
            player.next();
            player.next();
        }
        for (int i = 1; i <= spa::kWaterDrops; ++i)
            EXPECT_FALSE(v.waterDrops[size_t(i)]->visible());
        // Moves off the face do nothing; the first over it finishes.
        player.downOn(v.trayTools[4]);
        player.moveTo({700, 700});
        EXPECT_FALSE(v.stepDone[2]);
        player.strokeTo({380, 420}, 20);
        EXPECT_TRUE(v.stepDone[2]);
        EXPECT_EQ(v.pages.nextArrow()->opacity(), 255);
        player.lift();
    }
}

TEST(SpaTowel, WipesEveryDropTheShowerMadeBeforeItFinishes) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(2);
    auto& v = player.view();
    ASSERT_TRUE(v.washCycles[0].dropsMade);
    const int made = v.washCycles[0].dropsVisible;
    ASSERT_GT(made, 1);
    // A wipe over the face that misses the drops does not finish.
    player.downOn(v.trayTools[4]);
    player.moveTo({250, 700});
    player.moveTo({252, 700});
    EXPECT_FALSE(v.stepDone[2]);
    player.lift();
    game.wait(1.0);
    player.towel(4);
    EXPECT_TRUE(v.stepDone[2]);
    EXPECT_EQ(v.washCycles[0].dropsVisible, 0);
    for (int i = 1; i <= spa::kWaterDrops; ++i) EXPECT_FALSE(v.waterDrops[size_t(i)]->visible());
}

// The folded towel is wider than the collider at its middle: a drop its
// cloth passes over is wiped, one a hand's width away is not.
TEST(SpaTowel, WipesADropTheClothPassesOverBesideTheCollider) {
    for (float gap : {10.0f, 30.0f}) {
        SCOPED_TRACE(gap);
        GameHarness game;
        SpaPlayer player(game);
        player.open();
        player.reach(2);
        auto& v = player.view();
        engine::Sprite* drop = nullptr;
        for (int i = 1; i <= spa::kWaterDrops && !drop; ++i)
            if (v.waterDrops[size_t(i)]->visible()) drop = v.waterDrops[size_t(i)];
        ASSERT_TRUE(drop);
        player.downOn(v.trayTools[4]);
        // One jump, so that the towel sweeps nothing on the way; the collider
        // works 50 above the finger.
        const engine::Rect box = drop->boundingBox();
        const float half = v.collider->boundingBox().size.width / 2;
        player.moveTo({box.minX() - gap - half, box.midY() - 50});
        EXPECT_EQ(drop->visible(), gap > 20);
        player.lift();
    }
}

TEST(SpaSteam, FadesTheDirtRedrawsTheCoverAndSoftensEveryPimpleItTouches) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(3);
    auto& v = player.view();
    const int stops = game.events.count("effect", "\"stop\"");
    player.downOn(v.trayTools[5]);
    player.strokeTo(spa::kPimpleAt[4], 10);  // pimple 5, on the way up
    EXPECT_EQ(v.pimples[5]->imageName(), "pimple_2.png");
    EXPECT_EQ(v.pimples[1]->imageName(), "pimple_1.png");
    EXPECT_EQ(game.events.count("effect", "Steam.mp3"), 1);
    player.lift();
    EXPECT_EQ(game.events.count("effect", "\"stop\""), stops + 1);
    game.wait(0.85);
    player.steam();
    EXPECT_TRUE(v.stepDone[3]);
    EXPECT_TRUE(v.dirtCleaned);
    EXPECT_EQ(v.dirtMask->opacity(), 0);
    EXPECT_EQ(v.steamEmitter->position(), spa::kSteamParked);
    // The cover is whole again: what the scrub rubbed away is painted back.
    EXPECT_EQ(coverAlpha(v, {384, 480}), 255);
    // Popped pimples still soften when the step is played again.
    player.next();
    player.pop();
    EXPECT_EQ(v.pimples[5]->imageName(), "pimple_3.png");
    player.previous();
    player.steam(20);
    EXPECT_EQ(v.pimples[5]->imageName(), "pimple_2.png");
}

TEST(SpaScrub, TheSecondScrubSparklesWithoutAVoice) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(8);
    const int voices = game.events.count("effect", "vocal_");
    const int sparkles = game.events.count("effect", "UseDress.mp3");
    player.play(8);
    auto& v = player.view();
    EXPECT_TRUE(v.stepDone[8]);
    EXPECT_TRUE(v.masks[2]->visible());
    EXPECT_EQ(game.events.count("effect", "UseDress.mp3"), sparkles + 1);
    EXPECT_EQ(game.events.count("effect", "vocal_"), voices);
}

// A scrub played again on a redrawn cover must count again, or the other
// scrub, which shares the markers, can never pass them all.
TEST(SpaScrub, AShortScrubAfterGoingBackLeavesTheSecondScrubCompletable) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    player.reach(4);
    auto& v = player.view();
    for (int i = 0; i < 4; ++i) player.previous();
    ASSERT_EQ(v.stepIndex(), 0);
    player.downOn(v.trayTools[2]);
    player.strokeTo({450, 400}, 12);
    player.strokeTo({470, 420}, 12);
    player.lift();
    game.wait(1.0);
    for (int i = 0; i < 4; ++i) player.next();
    for (int step = 4; step < 8; ++step) {
        player.play(step);
        ASSERT_TRUE(v.stepDone[size_t(step)]) << step;
        player.next();
    }
    player.play(8);
    EXPECT_TRUE(v.stepDone[8]);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 255);
}
