// Painting end to end on the makeup screen, by touch only: the tray, the
// side panels and the face together.

#include <cstdlib>
#include <string>

#include "MakeupPlayer.h"
#include "engine/render/Png.h"
#include "engine/scene/FrameRenderer.h"

using engine::Vec2;
using makeup::PaintKind;

TEST(MakeupPaintThroughTheScreen, BrowsThenBlusherLeftUnfinishedThenLipsTwice) {
    GameHarness game;
    MakeupPlayer play(game);
    play.open();
    makeup::MakeupView& v = play.view();

    play.reach(5);
    play.openWith(6);
    play.tapOn(play.item(6, 3));
    EXPECT_TRUE(v.face.picked(PaintKind::Eyebrow));
    EXPECT_EQ(play.tool(7)->imageName(), "m_moveeyebrow_03.png");
    // Along the brows, the brush's tip where the child sees the tool's tip.
    play.downOn(play.tool(7));
    play.strokeTo({300, 381});
    play.strokeTo({470, 381});
    play.lift();
    EXPECT_EQ(EYEBROWNO, 3);
    EXPECT_TRUE(v.face.layer(PaintKind::Eyebrow, 3)->visible());
    game.wait(1.0);
    EXPECT_EQ(play.tool(7)->opacity(), 255);

    // The blusher's colour picked, and the page turned before any rubbing.
    play.next();
    play.tapOn(play.tool(8));
    play.next();
    play.tapOn(play.tool(10));
    play.next();
    ASSERT_EQ(v.page(), 8);
    play.openWith(12);
    play.tapOn(play.item(9, 2));
    EXPECT_EQ(BLUSHERNO, 0);
    EXPECT_EQ(blushertype, 1);
    play.next();
    EXPECT_FALSE(v.face.picked(PaintKind::SimpleBlusher));
    EXPECT_EQ(play.view().face.cover().target()->image().pixel(384, 1024 - 420)[3], 0);
    EXPECT_EQ(BLUSHERNO, 0);

    // Lipstick: the first tap opens its panel, the second paints.
    play.tapOn(play.tool(16));
    play.next();
    ASSERT_EQ(v.page(), 10);
    play.openWith(20);
    play.tapOn(play.item(13, 4));
    EXPECT_EQ(lipstype, 1);
    play.rub(20, {400, 254});
    EXPECT_EQ(LIPSNO, 4);
    EXPECT_TRUE(v.face.layer(PaintKind::SimpleLipstick, 4)->visible());
    game.wait(0.9);
    EXPECT_EQ(play.tool(20)->opacity(), 254);
    // Again at once, without reopening the panel.
    play.rub(20, {420, 254});
    EXPECT_EQ(play.tool(20)->opacity(), 0);  // taken, and on its way back

    // The glitter lipstick right after: the simple one is let go.
    game.wait(0.3);
    play.openWith(21);
    ASSERT_TRUE(play.panelShown(14)) << int(play.tool(21)->opacity());
    play.tapOn(play.item(14, 2));
    ASSERT_TRUE(v.face.picked(PaintKind::GlitterLipstick));
    play.rub(21, {400, 254});
    EXPECT_EQ(LIPSNO, 2);
    EXPECT_EQ(lipstype, 2);
    EXPECT_FALSE(v.face.layer(PaintKind::SimpleLipstick, 4)->visible());
    game.wait(1.0);
    EXPECT_EQ(play.tool(20)->opacity(), 255);
    EXPECT_EQ(play.tool(21)->opacity(), 254);
    EXPECT_EQ(engine::missingFileCount(), 0);

    if (const char* dir = std::getenv("MAKEUP_SHOTS")) {
        EXPECT_TRUE(engine::savePng(engine::renderFrame(*game.scene(), 768, 1024),
                                    std::string(dir) + "/painted-face.png"));
    }
}
