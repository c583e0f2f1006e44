/*
 * Follows a gift box from the offer to the reward: the button flies in and opens a popup, the
 * video unlocks one item, the box shows it, and the button may return later. The tests share the
 * lock grid spVideoBtnadd, where 0 is locked and 1 is open, and its saved copy in the store. Most
 * seed the grid with the startup check, set the locks they need and then run a screen, because the
 * first offer depends on the locks found there. Winnable cells lie in columns 3 to 8, and an offer
 * also needs a lock in rows 3 to 7.
 */
#include "../support/GameHarness.h"
#include "core/GameStore.h"
#include "dressup/DressupView.h"
#include "furniture/GiftBox.h"
#include "shell/LevelScreen.h"
#include "spa/SpaView.h"

using furniture::GiftBox;

namespace {

// Gives null when the name is missing or belongs to a node that is not a sprite. The callers use
// the result unchecked, so they must ask for names the running screen has.
engine::Sprite* sprite(GameHarness& g, const std::string& name) {
    return dynamic_cast<engine::Sprite*>(g.find(name));
}

// A first run, then the activity selection with its gift button flown in.
void levelScreenWithGiftReady(GameHarness& g) {
    core::runStartupCheck();
    g.run(shell::LevelScreen::scene());
    // The wait before the flight, the flight itself and a small margin: 3.0 + 2.6 + 0.1 seconds.
    g.wait(3.0 + 2.6 + 0.1);
    // A failed ASSERT leaves only this helper. The calling test goes on and then fails at its own
    // checks.
    ASSERT_EQ(sprite(g, "giftButton")->opacity(), 255);
}

// Rows 1 and 2 are left alone on purpose, so a test can have locked tops while everything below
// them is open.
void openAllOfRows3To7() {
    for (int row = 3; row <= 7; ++row)
        for (int column = 1; column <= 8; ++column) core::unlockGridCell(row, column);
}

// Counts from 1 in both directions, as the grid is used. Comparing the count before and after
// shows that a step unlocked exactly one cell, whichever cell the draw picked.
int lockedCells() {
    int n = 0;
    for (int row = 1; row <= 7; ++row)
        for (int column = 1; column <= 8; ++column) n += spVideoBtnadd[row][column] == 0;
    return n;
}

// A bare screen carrying one gift box row, for screens not built yet.
class BareScreen : public core::Screen {
  public:
    explicit BareScreen(const furniture::GiftBoxConfig& cfg)
        : Screen(cfg.screenName), gift(*this, cfg) {
        // The button and the popup are added before the squash at the end, so that it finds them
        // in place.
        gift.buildGiftButton();
        gift.setGiftPopup();
        engine::listenForTouches(*this, {[this](const engine::Touch& t) {
                                             gift.touchBegan(toLayer(t));
                                             return true;
                                         },
                                         nullptr, nullptr, nullptr});
        squash(nullptr);
    }
    GiftBox gift;
};

}  // namespace

TEST(GiftBox, NoButtonWhenRowsThreeToSevenAreOpenEvenWithTopsLocked) {
    GameHarness game;
    core::runStartupCheck();
    openAllOfRows3To7();
    game.run(shell::LevelScreen::scene());
    game.wait(6.0);
    auto* button = sprite(game, "giftButton");
    EXPECT_EQ(button->texture(), nullptr);
    // The button node exists even without an offer. It has no texture and waits beyond the right
    // edge at 768, so code that looks it up by name still finds it.
    EXPECT_GT(button->position().x, 768);
}

TEST(GiftBox, NeverComesWhenNothingCanBeWon) {
    GameHarness game;
    core::runStartupCheck();
    // A damaged store: only cells of the first two columns are locked, and
    // no gift can win those.
    for (int row = 1; row <= 7; ++row)
        for (int column = 3; column <= 8; ++column) core::unlockGridCell(row, column);
    // Only the store is changed. The later check that the grid also holds 0 at this cell shows
    // that the screen loads the saved locks and does not repair this one.
    engine::services().store->setInt(core::gridKey(4, 1), 0);
    game.run(shell::LevelScreen::scene());
    game.wait(6.0);
    EXPECT_EQ(sprite(game, "giftButton")->texture(), nullptr);
    EXPECT_EQ(spVideoBtnadd[4][1], 0);
    EXPECT_FALSE(furniture::giftOffered());

    // The last item that could be won goes: the gift does not come back.
    auto* screen = game.screen<shell::LevelScreen>();
    // Now both conditions hold: cell 4, 1 is a lock in rows 3 to 7, and cell 2, 5 can be won. The
    // draw has a single candidate, so the reward must be in row 2, and taking it ends the offer.
    spVideoBtnadd[2][5] = 0;
    ASSERT_TRUE(furniture::giftOffered());
    screen->gift.openGiftObject();
    EXPECT_EQ(screen->gift.rewardRow, 2);
    EXPECT_FALSE(furniture::giftOffered());
}

TEST(GiftBox, VideoUnlocksAtOnceAndTheBoxThenShowsTheItem) {
    GameHarness game;
    levelScreenWithGiftReady(game);
    int lockedBefore = lockedCells();
    game.tapNode("giftBoxBack");  // popup closed: this is not the box yet
    game.tapNode("giftButton");
    EXPECT_EQ(game.events.count("effect", "PopUpSound.mp3"), 1);
    game.wait(0.5);
    game.tapNode("giftBoxBack");  // box before video: nothing
    EXPECT_EQ(sprite(game, "giftBoxBack")->imageName(), "giftbox_3.png");
    EXPECT_EQ(lockedCells(), lockedBefore);

    game.tapNode("giftVideoButton");
    EXPECT_EQ(game.events.count("host", "showApplovinVedioAds"), 1);
    EXPECT_EQ(lockedCells(), lockedBefore - 1);
    EXPECT_EQ(game.events.count("store", "flush"), 1 + 8 + 1);  // seeding, then the unlock at once
    auto* reward = sprite(game, "giftReward");
    // rfind with position 0 looks only at the start of the name, so this checks the prefix and
    // leaves open which item was drawn.
    EXPECT_EQ(reward->imageName().rfind("g_tool", 0), 0u);
    // Skipping is no longer possible, and the button looks it.
    EXPECT_EQ(sprite(game, "giftSkipButton")->opacity(), 150);
    game.tapNode("giftSkipButton");
    // The overlay is still fully dark, so the popup ignored the skip button. Leaving now would
    // hide the item that has already been won.
    EXPECT_EQ(sprite(game, "dimOverlay")->opacity(), 255);

    game.tapNode("giftBoxBack");
    EXPECT_EQ(sprite(game, "giftBoxBack")->imageName(), "giftbox_2.png");
    game.tapNode("giftBoxBack");  // while the reward rises: nothing more
    EXPECT_EQ(game.events.count("effect", "necklessparticle.mp3"), 1);
    // While the popup is open the screen's buttons do nothing.
    game.tapNode("homeButton");
    EXPECT_EQ(game.events.count("host", "showPopupAds"), 0);
    game.wait(2.0);
    EXPECT_EQ(sprite(game, "dimOverlay")->opacity(), 0);
    // After a win the button disappears, unlike after skipping, where it stays ready at 255.
    EXPECT_EQ(sprite(game, "giftButton")->opacity(), 0);
    EXPECT_EQ(sprite(game, "giftPanel")->scaleX(), 0);
}

TEST(GiftBox, AnUnlockSurvivesARestartBeforeTheBoxIsOpened) {
    // The store is created outside the harness so that it outlives the game. The inner block ends
    // the game before the box is tapped, and only what was saved can be read afterwards.
    auto kept = engine::makeMemoryStore();
    int row = 0, column = 0;
    {
        GameHarness game(kept.get());
        levelScreenWithGiftReady(game);
        game.tapNode("giftButton");
        game.wait(0.5);
        game.tapNode("giftVideoButton");
        auto* screen = game.screen<shell::LevelScreen>();
        ASSERT_NE(screen, nullptr);
        row = screen->gift.rewardRow;
        column = screen->gift.rewardColumn;
    }
    // Row 0 would mean that no item was drawn. The column is at least 3 because the first two
    // columns cannot be won.
    ASSERT_GE(row, 1);
    ASSERT_GE(column, 3);
    EXPECT_EQ(kept->getInt(core::gridKey(row, column)), 1);
}

TEST(GiftBox, SkipLeavesTheButtonReadyAndPulsing) {
    GameHarness game;
    levelScreenWithGiftReady(game);
    game.tapNode("giftButton");
    game.wait(0.5);
    game.tapNode("giftSkipButton");
    game.wait(0.3);
    EXPECT_EQ(sprite(game, "dimOverlay")->opacity(), 0);
    EXPECT_EQ(sprite(game, "giftButton")->opacity(), 255);
    EXPECT_EQ(sprite(game, "giftSkipButton")->opacity(), 255);
    // Two samples a quarter of a second apart differ only if the pulse runs again. Opacity alone
    // would not show a button that stands still.
    float before = sprite(game, "giftButton")->scaleX();
    game.wait(0.25);
    EXPECT_NE(sprite(game, "giftButton")->scaleX(), before);
    game.tapNode("giftButton");
    EXPECT_EQ(sprite(game, "dimOverlay")->opacity(), 255);
}

TEST(GiftBox, RearmsAfterFiftySecondsOnlyWhileRowsThreeToSevenHoldALock) {
    for (bool lastLock : {false, true}) {
        GameHarness game;
        levelScreenWithGiftReady(game);
        if (lastLock) {
            // Leave exactly one locked cell, so the reward is the last one.
            openAllOfRows3To7();
            // The locks are changed after the screen was built, with the button already flown in.
            // The draw looks at the grid as it is at that moment, so this cell is the only one it
            // can pick.
            spVideoBtnadd[5][6] = 0;
            for (int row = 1; row <= 2; ++row)
                for (int column = 3; column <= 8; ++column) core::unlockGridCell(row, column);
        }
        game.tapNode("giftButton");
        game.wait(0.5);
        game.tapNode("giftVideoButton");
        game.tapNode("giftBoxBack");
        // The popup needs 2.0 seconds to close, and the 50 seconds until the next flight come
        // after that.
        game.wait(2.0 + 50.0);
        auto* button = sprite(game, "giftButton");
        if (lastLock) {
            EXPECT_EQ(spVideoBtnadd[5][6], 1);
            EXPECT_EQ(button->opacity(), 0) << "nothing left to win: the button stays away";
        } else {
            EXPECT_EQ(button->opacity(), 254) << "flying in again";
            EXPECT_TRUE(sprite(game, "giftVideoButton")->visible());
            // The flight of 2.6 seconds plus a margin. The opacity then changes from 254, on its
            // way, to 255, landed.
            game.wait(2.7);
            EXPECT_EQ(button->opacity(), 255);
        }
    }
}

TEST(GiftBox, ADamagedStoreWithNothingToWinEndsTheDraw) {
    GameHarness game;
    core::runStartupCheck();
    // Offered through a lock in column 1, but columns 3–8 are all open.
    for (int row = 1; row <= 7; ++row)
        for (int column = 3; column <= 8; ++column) spVideoBtnadd[row][column] = 1;
    spVideoBtnadd[4][1] = 0;
    EXPECT_FALSE(furniture::giftOffered());
    auto scene = core::sceneWith<BareScreen>(spa::kSpaGift);
    // The pointer is taken before the scene is handed over. Moving the scene moves only its
    // ownership, so the screen stays at the same address.
    auto* screen = dynamic_cast<BareScreen*>(scene->children()[0].get());
    game.run(std::move(scene));
    // Clears the writes made by seeding and building, so the count below covers the draw alone.
    game.events.clear();
    screen->gift.openGiftObject();
    // With no candidate the draw must come to an end rather than search on. Row 0 stands for
    // nothing won, and no cell is written.
    EXPECT_EQ(screen->gift.rewardRow, 0);
    EXPECT_EQ(game.events.count("store", "set"), 0);
}

TEST(GiftBox, SpaAndDressupRowsFlyAsTheirScreensSay) {
    {
        // The first game lives in its own block, so it is gone before the second harness is built.
        GameHarness game;
        core::runStartupCheck();
        game.run(core::sceneWith<BareScreen>(spa::kSpaGift));
        // Tappable while it waits to fly in.
        EXPECT_EQ(sprite(game, "giftButton")->opacity(), 255);
        game.wait(10.0 + 2.6 + 0.1);
        auto* b = sprite(game, "giftButton");
        EXPECT_NEAR(b->position().x, 700, 1e-3);
        EXPECT_NEAR(b->position().y, 250, 1e-3);
    }
    GameHarness game;
    core::runStartupCheck();
    auto scene = core::sceneWith<BareScreen>(dressup::kDressupGift);
    auto* screen = dynamic_cast<BareScreen*>(scene->children()[0].get());
    int refreshed = 0;
    screen->gift.onRewardShown = [&] { ++refreshed; };
    game.run(std::move(scene));
    game.wait(5.0);
    auto* b = sprite(game, "giftButton");
    // Unlike the spa's gift, this one does not come by itself. After five seconds it still waits
    // below the screen at 254, until a flight is started.
    EXPECT_EQ(b->opacity(), 254);
    EXPECT_NEAR(b->position().y, 1150 + 85, 1e-3);
    screen->gift.startFlight(dressup::kDressupGift.rearmFlight, 0);
    game.wait(5.1);
    EXPECT_NEAR(b->position().x, 72, 1e-3);
    EXPECT_EQ(b->opacity(), 255);
    game.tapNode("giftButton");
    game.wait(0.5);
    game.tapNode("giftVideoButton");
    game.tapNode("giftBoxBack");
    // The callback runs once, on the tap that opens the box, without waiting for the popup to
    // close. The dress-up screen needs such a moment to take the badge off the won item.
    EXPECT_EQ(refreshed, 1);
}
