// The side panels: items worn at once, colours picked, and the video locks.

#include "MakeupPlayer.h"
#include "core/GameStore.h"
#include "engine/services/KeyValueStore.h"

using engine::Vec2;

namespace {

// Every worn row, with what it sets and what a choice sets off.
struct WornRow {
    // The row number indexes makeup::kCategoryRows and names the side panel for player.item(); the
    // page goes to reach() and the tray tool to openWith().
    int row, page, trayTool;
    // Points at the game's own global, so a read after a tap gives the live selection.
    int* variable;
    const char* layerImage;
    const char* sound;
    const char* effect;
    // One point for each sparkle expected on the face, in slot order: two for the eyes and the
    // ears, one for the other rows.
    std::vector<Vec2> effectsAt;
};

// The image names are those of item 2, so a test that uses these rows has to tap item 2.
std::vector<WornRow> wornRows() {
    return {{1,
             0,
             1,
             &EYEBALLNO,
             "m_use_eyeball_02.png",
             "ParticleSound2.mp3",
             "eyeballParticle.plist",
             {{322, 491}, {481, 491}}},
            {2,
             1,
             2,
             &HAIRNO,
             "m_use_hair_02.png",
             "ParticleSound1.mp3",
             "HairParticle.plist",
             {{401, 674}}},
            {3,
             2,
             3,
             &HAIRBANDNO,
             "m_use_hairband_02.png",
             "ParticleSound1.mp3",
             "hairbandParticle.plist",
             {{408, 762}}},
            {4,
             3,
             4,
             &EARRINGNO,
             "m_use_earring_02.png",
             "ParticleSound2.mp3",
             "EarringParticle.plist",
             {{278, 410}, {526, 410}}},
            {5,
             4,
             5,
             &NECKLASHNO,
             "m_use_necklash_02.png",
             "necklessparticle.mp3",
             "necklash_particle.plist",
             {{409, 195}}}};
}

}  // namespace

TEST(MakeupPanels, AWornItemShowsAtOnceWithItsSparkleSoundAndAVoice) {
    for (const WornRow& c : wornRows()) {
        // A new game for each row starts the event counts afresh, which the exact counts of 1
        // below rely on.
        GameHarness game;
        MakeupPlayer player(game);
        player.open();
        auto& v = player.view();
        player.reach(c.page);
        player.openWith(c.trayTool);
        player.tapOn(player.item(c.row, 2));
        EXPECT_EQ(*c.variable, 2) << c.row;
        EXPECT_EQ(v.face.layer(makeup::kCategoryRows[size_t(c.row)].wears)->imageName(),
                  c.layerImage)
            << c.row;
        EXPECT_EQ(game.events.count("effect", "item_selection.mp3"), 1) << c.row;
        EXPECT_EQ(game.events.count("effect", "vocal_"), 1) << c.row;
        EXPECT_EQ(game.events.count("effect", c.sound), 1) << c.row;
        EXPECT_EQ(v.itemEffectKind, c.row);
        // Both slots are looked at for every row: a row with a single point must leave the second
        // slot empty.
        for (size_t i = 0; i < 2; ++i) {
            auto* effect = v.itemEffects[i].get();
            if (i >= c.effectsAt.size()) {
                EXPECT_EQ(effect, nullptr) << c.row;
                continue;
            }
            ASSERT_NE(effect, nullptr) << c.row;
            EXPECT_EQ(effect->position(), c.effectsAt[i]) << c.row;
            EXPECT_EQ(effect->z(), 100);
        }
        // The sparkle plays where the child sees the tapped item.
        Vec2 seen = player.window(v.touchParticle->position());
        // The sparkle's position is in layer space and the button's is where it is seen, so the
        // sparkle is converted to window space before the two are compared.
        Vec2 button = MakeupPlayer::seenAt(player.item(c.row, 2));
        EXPECT_NEAR(seen.x, button.x, 1) << c.row;
        EXPECT_NEAR(seen.y, button.y, 1) << c.row;
        // The effects go once played, however many items are tapped.
        for (int k = 0; k < 20; ++k) player.tapOn(player.item(c.row, 1 + k % 2));
        game.wait(2.0);
        EXPECT_FALSE(v.itemEffects[0]) << c.row;
        // The last of the twenty taps has k = 19, and 1 + 19 % 2 = 2, so item 2 is worn again at
        // the end.
        EXPECT_EQ(*c.variable, 2) << c.row;
    }
}

TEST(MakeupPanels, APickedColourWaitsForTheToolWithoutAVoice) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(8);
    player.openWith(12);
    player.tapOn(player.item(9, 3));
    EXPECT_TRUE(v.face.picked(makeup::PaintKind::SimpleBlusher));
    // A pick sets the blusher's type at once, but the number stays 0 because no stroke has painted
    // the colour yet.
    EXPECT_EQ(BLUSHERNO, 0);
    EXPECT_EQ(blushertype, 1);
    EXPECT_EQ(game.events.count("effect", "item_selection.mp3"), 1);
    EXPECT_EQ(game.events.count("effect", "vocal_"), 0);
    // A swipe that starts on an item and lifts elsewhere picks nothing.
    auto from = MakeupPlayer::seenAt(player.item(9, 1));
    game.drag(from.x, from.y, from.x - 300, from.y, 0.2);
    // The count runs over the whole game, so the 1 is still the pick made before the swipe.
    EXPECT_EQ(game.events.count("effect", "item_selection.mp3"), 1);
}

// The store's keys of each row of locks, for item 3.
TEST(MakeupPanels, ALockedItemOpensForGoodThroughItsBadgeWhileTheNetworkIsThere) {
    struct LockedRow {
        int row, page;
        const char* key;
    };
    // The first index in a key is not the panel's row: rows 3, 4 and 5 are stored under 5, 6 and
    // 4.
    const LockedRow rows[] = {{1, 0, "eyeballvideoadd[3]"},
                              {2, 1, "spVideoBtnadd[3][3]"},
                              {3, 2, "spVideoBtnadd[5][3]"},
                              {4, 3, "spVideoBtnadd[6][3]"},
                              {5, 4, "spVideoBtnadd[4][3]"}};
    for (const LockedRow& c : rows) {
        // Declared outside the inner block because both games use this store through a plain
        // pointer; it has to outlive them.
        auto kept = engine::makeMemoryStore();
        {
            GameHarness game(kept.get());
            // Comes before the screen opens, so that the locks shown are read after the startup
            // check has run on the new store.
            core::runStartupCheck();
            MakeupPlayer player(game);
            player.open();
            auto& v = player.view();
            for (int j = 1; j <= makeup::kItems; ++j)
                EXPECT_EQ(player.lock(c.row, j)->visible(), j >= 3) << c.row << " " << j;
            player.reach(c.page);
            // For these five rows the tray tool has the same number as the row, so the row serves
            // for both.
            player.openWith(c.row);
            // Tapped where the child sees the item: the badge takes it.
            isRechability = false;
            player.tapOn(player.item(c.row, 3));
            EXPECT_TRUE(player.lock(c.row, 3)->visible()) << c.row;
            // No name is given, so a host call of any kind would fail this, not just the advert.
            EXPECT_EQ(game.events.count("host"), 0) << c.row;
            isRechability = true;
            player.tapOn(player.item(c.row, 3));
            EXPECT_FALSE(player.lock(c.row, 3)->visible()) << c.row;
            EXPECT_EQ(kept->getInt(c.key), 1) << c.row;
            EXPECT_EQ(game.events.count("host", "showApplovinVedioAds"), 1) << c.row;
            // The tap that removes the badge must not choose the item as well; that takes another
            // tap.
            EXPECT_EQ(game.events.count("effect", "vocal_"), 0) << c.row;
            // Now the item itself answers.
            player.tapOn(player.item(c.row, 3));
            EXPECT_EQ(v.itemEffectKind, c.row);
            EXPECT_EQ(game.events.count("effect", "vocal_"), 1) << c.row;
        }
        // The first game has ended with its block, so an open lock here can only come from the
        // store. Item 4 still being locked shows that just the tapped item was opened.
        GameHarness again(kept.get());
        MakeupPlayer player(again);
        player.open();
        EXPECT_FALSE(player.lock(c.row, 3)->visible()) << c.row;
        EXPECT_TRUE(player.lock(c.row, 4)->visible()) << c.row;
    }
}

// A store that lost its seeding must not lock the two free items of a row
// behind badges that have no way to open.
TEST(MakeupPanels, TheFirstTwoItemsOfARowAreNeverLocked) {
    // No store is handed in and no startup check is run, unlike in the test above.
    GameHarness game;
    MakeupPlayer player(game);
    player.open();  // an empty store: every lock value reads 0
    for (int row = 1; row <= makeup::kLockedRows; ++row)
        for (int j = 1; j <= 2; ++j) EXPECT_FALSE(player.lock(row, j)->visible()) << row;
    player.openWith(1);
    player.tapOn(player.item(1, 1));
    // Row 1 belongs to page 0, so its panel opens without turning a page, and one tap wears the
    // item with no badge in between.
    EXPECT_EQ(EYEBALLNO, 1);
}
