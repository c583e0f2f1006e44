/*
 * Plays the spa from its opening to the finish spray and saves the running scene as numbered PNG
 * files along the way, so the names sort in playing order. It has no expectations of its own; the
 * pictures are there to be looked at. Steps must be played in order, because the next arrow works
 * only once the current step is done.
 */
#include "SpaPlayer.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Png.h"
#include "shell/GameState.h"

static void shot(GameHarness& g, const std::string& name) {
    auto img = engine::renderFrame(*g.scene(), 768, 1024);
    engine::savePng(img, "/tmp/spashots/" + name + ".png");
}

TEST(ZzShots, Play) {
    GameHarness game;
    SpaPlayer p(game);
    p.open(0.1);
    shot(game, "00-build");
    game.wait(1.5);
    shot(game, "01-tray");
    // mid scrub
    auto& v = p.view();
    p.downOn(p.tool(2));
    shot(game, "02-cover-drawn");
    // The sponge sits 70 left of the finger and 100 above it, so a finger at (460, 400) scrubs a
    // marker at (390, 500).
    for (int i = 0; i < 60; ++i) p.strokeTo(spa::kCoverageMarkerAt[size_t(i)] + engine::Vec2{70, -100}, 30);
    shot(game, "03-mid-scrub");
    for (int i = 60; i < 140; ++i) p.strokeTo(spa::kCoverageMarkerAt[size_t(i)] + engine::Vec2{70, -100}, 30);
    p.lift();
    game.wait(1.0);
    shot(game, "04-scrubbed");
    p.next();
    p.downOn(p.tool(3));
    // Ten moves a drop, round the six: k 0 to 9 uses drop 0, k 60 returns to it.
    for (int k = 0; k < 100; ++k) p.moveTo(spa::kWaterDropAt[size_t(k / 10 % 6)].home + engine::Vec2{20, -230});
    shot(game, "05-mid-shower");
    p.lift();
    game.wait(1.0);
    p.play(1);
    shot(game, "06-showered");
    p.next();
    p.play(2); shot(game, "07-towel"); p.next();
    p.play(3); shot(game, "08-steam"); p.next();
    p.play(4); shot(game, "09-pop"); p.next();
    p.play(5); shot(game, "10-cream"); p.next();
    p.eyePads(); shot(game, "11-pads"); game.wait(4.5); shot(game, "11b-pads-gone"); p.next();
    p.play(7); shot(game, "12-hairs"); p.next();
    p.play(8); shot(game, "13-scrub2"); p.next();
    p.cheekPatch(1, 1); game.wait(1.0); p.cheekPatch(2, 2); game.wait(2.5); shot(game, "14-clock"); game.wait(4.0);
    shot(game, "15-after-clock"); p.next();
    p.play(10); p.next(); p.play(11); shot(game, "16-wash2"); p.next();
    p.play(12); shot(game, "17-powder"); p.next();
    p.downOn(p.tool(17)); p.strokeTo({380, 460}, 20); game.wait(0.5); shot(game, "18-spray"); p.lift(); game.wait(1.0);
    shot(game, "19-finished");
    (void)v;
}
