// The gift popup and the photo over the dress-up: quick taps as they open and
// close, the popup's two buttons, and what is drawn over them.

#include <gtest/gtest.h>

#include <algorithm>

#include "DressupPlayer.h"

namespace {

// Where a direct child of the screen comes in its drawing order.
size_t drawIndex(const engine::Node& screen, const engine::Node* child) {
    const auto& order = screen.childrenInDrawOrder();
    return size_t(std::find(order.begin(), order.end(), child) - order.begin());
}

// A popup that shows is dimmed behind and closes with its skip button.
void expectAnswerable(GameHarness& game, DressupPlayer& player) {
    auto& gift = player.view().gift;
    if (gift.panel->scaleX() == 0) return;
    EXPECT_EQ(gift.dimOverlay->opacity(), 255) << "a popup over an undimmed screen";
    EXPECT_TRUE(gift.popupOpen());
    player.tapOn(gift.skipButton);
    game.wait(0.5);
    EXPECT_EQ(gift.panel->scaleX(), 0) << "skip does not close the popup";
    EXPECT_EQ(gift.dimOverlay->opacity(), 0);
}

}  // namespace

// The photo's close fades its shade out; a gift tapped in the same moment
// opens a popup that must still be dimmed and answerable.
TEST(DressupOverlay, AGiftTappedAsThePhotoClosesOpensAPopupThatCanBeAnswered) {
    GameHarness game;
    game.finishSavesEachFrame();
    DressupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.bringGiftIn();
    player.tapOn(v.drawer.cameraButton);
    game.wait(1.0);
    ASSERT_NE(v.snapshot.photo, nullptr);
    player.tapOn(v.snapshot.closeButton);
    player.tapOn(v.giftButton());
    game.wait(0.5);
    expectAnswerable(game, player);

    // And once the screen has settled, the gift opens as ever.
    game.wait(0.5);
    player.tapOn(v.giftButton());
    game.wait(0.5);
    ASSERT_GT(v.gift.panel->scaleX(), 0);
    expectAnswerable(game, player);
}

// Skip and video are one choice: the first tap wins, the second does nothing.
TEST(DressupOverlay, SkipThenVideoAtOnceIsASkip) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.bringGiftIn();
    player.tapOn(v.giftButton());
    game.wait(0.5);
    player.tapOn(v.gift.skipButton);
    player.tapOn(v.gift.videoButton);
    game.wait(0.5);
    EXPECT_EQ(game.events.count("host", "showApplovinVedioAds"), 0);
    EXPECT_EQ(v.gift.rewardRow, 0);
    EXPECT_FALSE(v.gift.popupOpen());
    for (int c = 1; c <= dressup::kCategories; ++c)
        for (int j = 1; j <= dressup::kItems; ++j)
            EXPECT_EQ(player.lock(c, j)->visible(),
                      j >= dressup::kFirstLockable && spVideoBtnadd[c][j] == kLocked)
                << c << "," << j;
}

// What the store holds as unlocked shows unlocked: a tap on a badge the
// store has since opened dresses the girl and takes the badge away.
TEST(DressupOverlay, ABadgeOverAnItemTheStoreHoldsUnlockedGivesTheItem) {
    GameHarness game;
    DressupPlayer player(game);
    player.open();
    player.openCategory(1);
    ASSERT_TRUE(player.lock(1, 5)->visible());
    core::unlockGridCell(1, 5);
    player.tapButton(player.lock(1, 5));
    EXPECT_EQ(TOPNO, 5);
    EXPECT_FALSE(player.lock(1, 5)->visible());
    EXPECT_EQ(game.events.count("host", "showApplovinVedioAds"), 0);
}

// The photo's close button lies over the next button: a quick second tap on
// it stays on the screen.
TEST(DressupOverlay, ASecondTapOnThePhotosCloseStaysOnTheScreen) {
    GameHarness game;
    game.finishSavesEachFrame();
    DressupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.openCategory(1);
    player.choose(1, 1);
    game.wait(1.0);  // the next button has come in
    player.tapOn(v.drawer.cameraButton);
    game.wait(1.0);
    ASSERT_NE(v.snapshot.photo, nullptr);
    // Where the close button lies over the next button.
    const engine::Rect both =
        v.snapshot.closeButton->worldBox().intersection(v.drawer.nextButton->worldBox());
    ASSERT_GT(both.size.width, 0);
    ASSERT_GT(both.size.height, 0);
    const engine::Vec2 close{both.midX(), both.midY()};
    game.tap(close.x, close.y);
    game.wait(0.2);
    game.tap(close.x, close.y);
    game.wait(1.5);
    EXPECT_EQ(game.sceneName(), "DressupView");
    EXPECT_EQ(game.events.count("host"), 0);
    // A deliberate tap afterwards is taken.
    player.tapOn(v.drawer.nextButton);
    game.wait(1.5);
    EXPECT_NE(game.sceneName(), "DressupView");
}

// The sparkles of a choice stay under the popup and the photo, those made
// after the first photo too.
TEST(DressupOverlay, SparklesAreDrawnUnderThePopupAndThePhoto) {
    GameHarness game;
    game.finishSavesEachFrame();
    DressupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.bringGiftIn();
    player.openCategory(2);
    auto expectUnder = [&v](const engine::Node* over, const char* what) {
        for (const engine::Node* sparkle : {static_cast<const engine::Node*>(v.touchParticle.get()),
                                            static_cast<const engine::Node*>(v.itemParticle.get())})
            if (sparkle) {
                EXPECT_LT(drawIndex(v, sparkle), drawIndex(v, over)) << what;
            }
    };
    player.choose(2, 1);
    ASSERT_NE(v.itemParticle.get(), nullptr);
    player.tapOn(v.giftButton());
    game.wait(0.5);
    expectUnder(v.gift.dimOverlay, "gift shade");
    expectUnder(v.gift.panel, "gift panel");
    player.tapOn(v.gift.skipButton);
    game.wait(1.0);

    player.tapOn(v.drawer.cameraButton);
    game.wait(1.0);
    expectUnder(v.snapshot.dimOverlay, "photo shade");
    expectUnder(v.snapshot.photo, "photo");
    player.tapOn(v.snapshot.closeButton);
    game.wait(1.0);
    player.choose(2, 2);
    player.tapOn(v.drawer.cameraButton);
    game.wait(1.0);
    expectUnder(v.snapshot.dimOverlay, "photo shade, second photo");
    expectUnder(v.snapshot.photo, "reused photo");
}
