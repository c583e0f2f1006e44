// A child who taps, drags and scribbles anywhere for a while, except on the
// ways out: afterwards the screen must still be playable end to end.

#include <gtest/gtest.h>

#include "DressupPlayer.h"
#include "engine/services/Random.h"

namespace {

bool onAWayOut(const dressup::DressupView& v, engine::Vec2 p) {
    const auto& d = v.drawer;
    for (const engine::Sprite* b : {d.nextButton, d.refreshButton, d.levelButton})
        if (b->worldBox().contains(p)) return true;
    return false;
}

int emittersIn(const engine::Node& n) {
    int count = dynamic_cast<const engine::ParticleEmitter*>(&n) ? 1 : 0;
    for (auto& child : n.children()) count += emittersIn(*child);
    return count;
}

}  // namespace

TEST(ScribblingChild, TheScreenStaysPlayable) {
    for (uint32_t seed : {3u, 11u, 42u}) {
        SCOPED_TRACE(seed);
        GameHarness game;
        game.finishSavesEachFrame();
        DressupPlayer player(game);
        player.open();
        isRechability = (seed % 2) == 1;
        engine::RandomSource rng(seed);
        auto& v = player.view();
        for (int step = 0; step < 400; ++step) {
            engine::Vec2 p{float(rng.uniform(0, 767)), float(rng.uniform(0, 1023))};
            if (onAWayOut(v, p)) continue;
            switch (rng.uniform(0, 3)) {
                case 0:
                case 1:
                    game.tap(p.x, p.y);
                    break;
                case 2: {
                    engine::Vec2 q{p.x + float(rng.uniform(-150, 150)),
                                   p.y + float(rng.uniform(-300, 300))};
                    if (!onAWayOut(v, q)) game.drag(p.x, p.y, q.x, q.y, 0.2);
                    break;
                }
                default:
                    game.wait(rng.uniform(1, 20) / 10.0);
            }
            ASSERT_TRUE(player.onScreen()) << step;
            // A photo the camera took is closed before she plays on.
            if (v.snapshot.photo && v.snapshot.photo->position().x < 1000 &&
                v.snapshot.dimOverlay->opacity() == 255) {
                game.wait(0.5);
                player.tapOn(v.snapshot.closeButton);
                game.wait(0.3);
            }
        }
        // Let every animation settle and any popup close by itself.
        game.wait(6);
        if (v.gift.popupOpen()) player.tapOn(v.gift.skipButton);
        game.wait(1);
        EXPECT_FALSE(v.gift.popupOpen());
        EXPECT_FALSE(v.panelMoving);
        int inView = 0;
        for (int c = 1; c <= dressup::kCategories; ++c)
            inView += v.sidePanels[size_t(c)]->position().x < 1000;
        EXPECT_LE(inView, 1);
        // Sparkles leave once done: the sea's two emitters are what remains.
        EXPECT_EQ(emittersIn(v), 2);

        // Every category still opens and dresses; the next button is reachable.
        for (int c = 1; c <= dressup::kCategories; ++c) {
            player.openCategory(c);
            EXPECT_EQ(v.sidePanels[size_t(c)]->position(), v.panelShownPos);
            player.choose(c, 1);
            EXPECT_EQ(*nth(dressup::kWardrobe, c).selection, 1) << c;
        }
        game.wait(1);
        game.tapNode("nextButton");
        game.wait(1.1);
        EXPECT_EQ(game.sceneName(), "ShowView");
    }
}
