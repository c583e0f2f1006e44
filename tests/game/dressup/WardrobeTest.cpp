// The wardrobe: categories, items dressing the girl, locks, the next button.

#include <gtest/gtest.h>

#include "DressupPlayer.h"

using Layer = furniture::CharacterLayer;

// Each case gets a harness of its own, so the selections start clean and the sound counts of 1 are
// exact instead of adding up over the seven categories.
TEST(Wardrobe, AnItemOfEveryCategoryDressesTheGirlAtOnceWithSparklesAndSounds) {
    // The selection is held as a pointer because the number is a global that changes during the
    // test. A copy made in the table would still hold the old value when it is compared.
    struct Case {
        int category;
        int item;
        const int* selection;
        Layer layer;
        const char* image;
        const char* sound;
        int emitters;
    };
    // Only items 1 and 2 are used, since these never carry a badge and need no unlocking first.
    // The earrings are the one category with two emitters.
    const Case cases[] = {
        {1, 2, &TOPNO, Layer::Top, "d_useTop_2.png", "ParticleSound2.mp3", 1},
        {2, 1, &BOTTOMNO, Layer::Bottom, "d_usebottom_1.png", "necklessparticle.mp3", 1},
        {3, 2, &HAIRNO, Layer::Hair, "d_usehair_2.png", "ParticleSound1.mp3", 1},
        {4, 1, &NECKLASHNO, Layer::Necklace, "d_usenecklash_1.png", "necklessparticle.mp3", 1},
        {5, 2, &HAIRBANDNO, Layer::Hairband, "d_usehairband_2.png", "ParticleSound1.mp3", 1},
        {6, 1, &EARRINGNO, Layer::Earring, "d_useearring_1.png", "ParticleSound2.mp3", 2},
        {7, 2, &BRACLATENO, Layer::Bracelet, "d_usebraclate_2.png", "necklessparticle.mp3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        GameHarness game;
        DressupPlayer player(game);
        player.open();
        player.openCategory(c.category);
        // Counted after the panel is open, because opening may already have played the same sound.
        // If it did so once, the check below expects 2, not 1.
        int sounds = game.events.count("effect", c.sound);
        player.choose(c.category, c.item);
        auto& v = player.view();
        EXPECT_EQ(*c.selection, c.item);
        EXPECT_EQ(player.shown(c.layer), c.image);
        EXPECT_EQ(v.lastCategory, c.category);
        EXPECT_EQ(game.events.count("effect", "item_selection.mp3"), 1);
        EXPECT_EQ(game.events.count("effect", "vocal_"), 1);
        EXPECT_EQ(game.events.count("effect", c.sound), sounds + 1);
        ASSERT_TRUE(v.itemParticle);
        EXPECT_EQ(bool(v.itemParticle2), c.emitters == 2);
        // The sparkle shows where the child sees the item, through the squash.
        ASSERT_TRUE(v.touchParticle);
        auto seen = player.seenAt(player.item(c.category, c.item));
        auto sparkle = v.touchParticle->toWorldSpace({0, 0});
        EXPECT_NEAR(sparkle.x, seen.x, 1);
        EXPECT_NEAR(sparkle.y, seen.y, 1);
    }
}

// Sound must not influence the random sequence. Both runs make the same choices from a fresh game
// and differ only in MUSIC.
TEST(Wardrobe, WithTheSoundOffChoosingPlaysNothingButStillDrawsTheVoiceAndSparkles) {
    auto play = [](int music) {
        GameHarness game;
        DressupPlayer player(game);
        player.open();
        MUSIC = music;
        player.openCategory(6);
        player.choose(6, 1);
        player.choose(6, 2);
        EXPECT_TRUE(player.view().itemParticle2);
        int effects = game.events.count("effect");
        // The next random number works as a fingerprint of how many were drawn before it. If the
        // silent run skipped the draw for the voice, its sequence would lag behind and the two
        // numbers would, except by chance, differ.
        return std::pair{effects, engine::randomSource().uniform(1, 1000)};
    };
    auto [quietEffects, quietNext] = play(0);
    auto [loudEffects, loudNext] = play(1);
    EXPECT_EQ(quietEffects, 0);
    EXPECT_GT(loudEffects, 0);
    EXPECT_EQ(quietNext, loudNext);
}

TEST(Wardrobe, TheNextButtonComesInOnTheFirstItemOnlyAndLeadsToTheShowStage) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    auto* next = player.view().drawer.nextButton;
    EXPECT_EQ(next->position(), (engine::Vec2{1100, 860 + 85}));
    player.openCategory(2);
    player.choose(2, 2);
    // Outlasts the slide from x 1100 to x 710, so the position can be compared exactly.
    game.wait(0.9);
    EXPECT_EQ(next->position(), (engine::Vec2{710, 850 + 85}));
    EXPECT_EQ(next->opacity(), 254);
    player.choose(2, 1);
    game.wait(0.9);
    EXPECT_EQ(next->position(), (engine::Vec2{710, 850 + 85}));
    player.tapOn(next);
    game.wait(1.1);
    EXPECT_EQ(game.sceneName(), "ShowView");
    // The second choice replaced the first, 2 by 1, and the number outlives the change of scene.
    // The show stage dresses her from it.
    EXPECT_EQ(BOTTOMNO, 1);
}

TEST(Wardrobe, ASecondCategoryWhileAPanelSlidesInIsIgnoredEvenItsSound) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    auto& v = player.view();
    // tapButton presses without waiting for the panel, which openCategory does not promise. The
    // next tap has to fall 0.3 seconds into the slide, while panelMoving still holds.
    player.tapButton(v.mainButtons[1]);
    game.wait(0.3);
    player.tapButton(v.mainButtons[2]);
    EXPECT_EQ(game.events.count("effect", "button_press.mp3"), 1);
    game.wait(1.0);
    EXPECT_EQ(v.sidePanels[1]->position(), v.panelShownPos);
    // The second panel never left its resting place at x 1200. panelMoving must be false by now,
    // or no category could be opened any more.
    EXPECT_EQ(v.sidePanels[2]->position(), (engine::Vec2{1200, 467}));
    EXPECT_FALSE(v.panelMoving);
}

TEST(Wardrobe, ReopeningTheShownPanelKeepsItAndScrollsEveryListBackToTheTop) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.openCategory(3);
    player.reveal(player.item(3, 8));
    // Guards the test itself: if item 8 were in view without scrolling, the check for offset 0
    // below would pass without proving anything.
    ASSERT_GT(v.sideScrolls[3]->scrollOffset(), 0);
    player.openCategory(3);
    EXPECT_EQ(v.sidePanels[3]->position(), v.panelShownPos);
    EXPECT_EQ(v.sideScrolls[3]->scrollOffset(), 0);
    // Another category slides this one out.
    player.openCategory(4);
    EXPECT_EQ(v.sidePanels[3]->position(), (engine::Vec2{1200, 467}));
    EXPECT_EQ(v.sidePanels[4]->position(), v.panelShownPos);
}

TEST(Wardrobe, ABadgeUnlocksItsItemForGoodOnlineAndTheItemIsThenChosenByATap) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    // Offline, neither the badge nor the locked item under it may react. The host count of 0 shows
    // that no video was even asked for.
    isRechability = false;
    player.openCategory(1);
    player.tapButton(player.lock(1, 5));
    player.tapButton(player.item(1, 5));
    EXPECT_TRUE(player.lock(1, 5)->visible());
    EXPECT_EQ(spVideoBtnadd[1][5], 0);
    EXPECT_EQ(TOPNO, 0);
    EXPECT_EQ(game.events.count("host"), 0);

    isRechability = true;
    player.tapButton(player.lock(1, 5));
    EXPECT_FALSE(player.lock(1, 5)->visible());
    // The unlock is written both to the grid in memory, which the running screen uses, and to the
    // store under the same cell name, which is what makes it last.
    EXPECT_EQ(spVideoBtnadd[1][5], 1);
    EXPECT_EQ(engine::services().store->getInt("spVideoBtnadd[1][5]"), 1);
    EXPECT_EQ(game.events.count("host", "showApplovinVedioAds"), 1);
    EXPECT_EQ(TOPNO, 0);  // the badge's tap does not dress
    player.tapButton(player.item(1, 5));
    EXPECT_EQ(TOPNO, 5);
    EXPECT_EQ(player.shown(Layer::Top), "d_useTop_5.png");
}

TEST(Wardrobe, ItemsOneAndTwoNeverShowABadgeEvenFromADamagedStore) {
    GameHarness game;
    engine::services().store = game.ownStore.get();
    // The steps of opening the screen are written out here because the damage has to fall between
    // them: after the seeding, which would otherwise write over it, and before the scene is built.
    core::runStartupCheck();
    engine::services().store->setInt("spVideoBtnadd[4][2]", 0);
    // Only the store is changed, not the grid in memory. That item 3 then shows no badge proves
    // that opening the screen reads the store.
    engine::services().store->setInt("spVideoBtnadd[4][3]", 1);
    I5Height = 85;
    game.run(dressup::DressupView::scene());
    game.frames(2);
    DressupPlayer player(game);
    EXPECT_FALSE(player.lock(4, 1)->visible());
    // The store says 0, which is locked, yet no badge shows, because the first two items are open
    // whatever was saved. Item 4, with its seeded lock, shows that badges work at all.
    EXPECT_FALSE(player.lock(4, 2)->visible());
    EXPECT_FALSE(player.lock(4, 3)->visible());
    EXPECT_TRUE(player.lock(4, 4)->visible());
    player.openCategory(4);
    player.choose(4, 2);
    EXPECT_EQ(NECKLASHNO, 2);
}
