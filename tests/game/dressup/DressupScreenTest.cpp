// The dress-up screen as a whole: its gift box, the touch gates and the exits.

#include <gtest/gtest.h>

#include "DressupPlayer.h"

using Layer = furniture::CharacterLayer;

// Runs twice, once with rows 3 to 7 fully unlocked and once with the locks that startup leaves, so
// that both forms of the gift button are checked against the same steps.
TEST(DressupScreen, TheGiftWaitsAsAnEmptyStandInWhenNoHairOrAccessoryIsLocked) {
    for (bool allUnlocked : {true, false}) {
        SCOPED_TRACE(allUnlocked);
        GameHarness game;
        // The locks are seeded first and then changed, and only after that is the screen opened.
        // Unlocking after player.open() would come too late for a button whose image is checked
        // right after opening.
        core::runStartupCheck();
        for (int row = 3; row <= 7; ++row)
            for (int column = 1; column <= 8; ++column)
                if (allUnlocked) core::unlockGridCell(row, column);
        DressupPlayer player(game);
        player.open();
        auto* gift = player.view().giftButton();
        if (allUnlocked) {
            EXPECT_EQ(gift->imageName(), "");
            EXPECT_EQ(gift->position(), (engine::Vec2{1024, 135}));
        } else {
            EXPECT_EQ(gift->imageName(), "giftbtn.png");
            EXPECT_EQ(gift->position(), (engine::Vec2{768, 1150 + 85}));
            EXPECT_EQ(gift->opacity(), 254);
        }
        // Opening the bracelets flies only a real gift in.
        player.bringGiftIn();
        // The comparison is itself the value under test: the button stands at (72, 79) exactly
        // when something was locked. With everything open it must still be elsewhere after the
        // bracelets.
        EXPECT_EQ(gift->position() == (engine::Vec2{72, 79}), !allUnlocked);
        if (!allUnlocked) {
            player.tapOn(gift);
            EXPECT_TRUE(player.view().gift.popupOpen());
        }
    }
}

// The flight is tied to the first opening of category 7. Opacity tells the states apart: the
// waiting button has 254 and the landed one 255, so a flight started over would show in the last
// two checks.
TEST(DressupScreen, TheBraceletsFirstOpeningBringsTheGiftInOnce) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    auto* gift = player.view().giftButton();
    player.openCategory(7);
    EXPECT_EQ(player.view().braceletSeen, 1);
    // Long enough for the flight to end, so the second opening meets a button that has already
    // landed.
    game.wait(4.0);
    player.openCategory(1);
    player.openCategory(7);  // a second opening does not start the flight over
    EXPECT_EQ(gift->position(), (engine::Vec2{72, 79}));
    EXPECT_EQ(gift->opacity(), 255);
}

// Under the open popup the wardrobe keeps still: a child aims at the popup,
// and the girl must not change behind the shade.
TEST(DressupScreen, UnderTheGiftPopupOnlyThePopupReactsAndTheWonItemLosesItsBadge) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.bringGiftIn();
    // The tops panel is opened before the popup, because under the popup no category can be opened
    // and the item tapped below would not be in view.
    player.openCategory(1);
    player.tapOn(v.giftButton());
    ASSERT_TRUE(v.gift.popupOpen());
    game.wait(0.5);

    // Without the popup each of these three taps would have an effect: dress the girl, change the
    // panel, open the drawer. The checks after them look for one effect each.
    player.tapOn(player.item(1, 1));
    player.tapOn(v.mainButtons[3]);
    player.tapOn(v.drawer.settingsButton);
    EXPECT_EQ(TOPNO, 0);
    EXPECT_EQ(v.sidePanels[1]->position(), v.panelShownPos);
    EXPECT_FALSE(v.drawer.drawerOpen);

    player.tapOn(v.gift.videoButton);
    int row = v.gift.rewardRow, column = v.gift.rewardColumn;
    // The row is 0 when nothing was drawn, and the lock lookups below need a real cell, so the
    // test stops here rather than going on with row 0.
    ASSERT_GT(row, 0);
    // The video has already won the item, but its badge stays until the box is tapped. The player
    // sees the change only together with the reward.
    EXPECT_TRUE(player.lock(row, column)->visible());
    player.tapOn(v.gift.boxBack);
    EXPECT_FALSE(player.lock(row, column)->visible());
    game.wait(2.1);
    EXPECT_FALSE(v.gift.popupOpen());
    // The popup has closed, but the wardrobe gets some settling time before it is used again. Then
    // the same item that ignored the tap above can be chosen, and TOPNO goes from 0 to 1.
    game.wait(core::Screen::kSettleSeconds);
    player.choose(1, 1);
    EXPECT_EQ(TOPNO, 1);
}

TEST(DressupScreen, ThePopupsSkipButtonWorksWhereverItLies) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.bringGiftIn();
    player.tapOn(v.giftButton());
    game.wait(0.5);
    player.tapOn(v.gift.skipButton);
    game.wait(0.3);
    EXPECT_FALSE(v.gift.popupOpen());
    // Skipping wins nothing, so the button keeps the landed opacity of 255 and can be tapped
    // again.
    EXPECT_EQ(v.giftButton()->opacity(), 255);
}

TEST(DressupScreen, APhotoOrARunningSnapshotShutsTheScreensButtons) {
    GameHarness game;
    game.finishSavesEachFrame();
    DressupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.tapOn(v.drawer.cameraButton);
    // The camera button's opacity doubles as the state of the snapshot: 254 from the tap on, and
    // 255 again once the photo has been closed.
    EXPECT_EQ(v.drawer.cameraButton->opacity(), 254);  // a snapshot runs
    player.tapOn(v.drawer.settingsButton);
    EXPECT_FALSE(v.drawer.drawerOpen);

    game.wait(1.0);  // the photo is shown
    ASSERT_NE(v.snapshot.photo, nullptr);
    EXPECT_EQ(v.snapshot.dimOverlay->opacity(), 255);
    player.tapOn(v.drawer.settingsButton);
    player.tapOn(v.mainButtons[1]);
    EXPECT_FALSE(v.drawer.drawerOpen);
    // The button sound counts as a reaction too. A count of 0 shows that the taps were stopped
    // before any handler could play it.
    EXPECT_EQ(game.events.count("effect", "button_press.mp3"), 0);
    EXPECT_EQ(SNAP, 1);

    player.tapOn(v.snapshot.closeButton);
    game.wait(0.4);
    EXPECT_EQ(v.drawer.cameraButton->opacity(), 255);
    // The same button was tapped twice in vain above. That it works now shows the gates held it
    // back, not a missed tap.
    player.tapOn(v.drawer.settingsButton);
    EXPECT_TRUE(v.drawer.drawerOpen);
}

TEST(DressupScreen, TheBackKeyStopsTheSoundsAndGoesStraightToTheTitle) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    // A value set by hand so that a stray write would show: the level button puts 4 here, while
    // the back key must leave the 3 alone.
    LEVELNO = 3;
    game.backKey();
    // Checked before any waiting, because the sounds must stop with the key press and not when the
    // title appears 0.6 seconds later.
    EXPECT_EQ(game.events.count("effect", "stop_all"), 1);
    game.wait(0.6);
    EXPECT_EQ(game.sceneName(), "HelloWorld");
    EXPECT_EQ(game.events.count("scene", "\"fade\":0.5"), 1);
    EXPECT_EQ(LEVELNO, 3);
}

TEST(DressupScreen, RefreshStartsAgainInTheDefaultOutfitKeepingTheChoicesForTheShow) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    player.openCategory(1);
    player.choose(1, 2);
    player.tapOn(player.view().drawer.settingsButton);
    game.wait(0.6);
    player.tapOn(player.view().drawer.refreshButton);
    game.wait(0.8);
    EXPECT_EQ(game.sceneName(), "DressupView");
    // What she wears and what was chosen part ways here. The fresh character is built with top 0
    // whatever TOPNO says, while TOPNO keeps the 2 for the show stage.
    EXPECT_EQ(player.shown(Layer::Top), "d_useTop_0.png");
    EXPECT_EQ(TOPNO, 2);
    // Back at its starting place right of the screen, so the next button has to be earned again by
    // choosing an item.
    EXPECT_EQ(player.view().drawer.nextButton->position(), (engine::Vec2{1100, 860 + 85}));
}

TEST(DressupScreen, TheLevelButtonGoesThroughLoadingToTheActivities) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    player.tapOn(player.view().drawer.settingsButton);
    game.wait(0.6);
    player.tapOn(player.view().drawer.levelButton);
    // The level is set by the tap itself, before the scene changes, so the screens that follow can
    // already read it.
    EXPECT_EQ(LEVELNO, 4);
    game.wait(1.1 + 7.1);
    EXPECT_EQ(game.sceneName(), "LevelScreen");
}
