// The tray: its pages, the page used rule, the last page, and the panel pairs.

#include "MakeupPlayer.h"

using engine::Vec2;
using makeup::PaintKind;

TEST(MakeupTray, ToolsReactOnlyOnceTheFirstHasArrivedAndTheOthersWaitBelowTheScreen) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open(0.9);
    auto& v = player.view();
    player.tapOn(player.tool(1));
    EXPECT_EQ(player.tool(1)->opacity(), 255);
    game.wait(0.2);
    EXPECT_TRUE(v.pages.toolsEnabled());
    EXPECT_EQ(player.tool(1)->position(), Vec2(382, 78));
    for (int k = 2; k <= makeup::kTrayTools; ++k)
        EXPECT_EQ(player.tool(k)->position().y, -281) << k;
    EXPECT_EQ(v.jarOverlays[1]->position(), Vec2(249, -281));
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
    EXPECT_EQ(v.pages.prevArrow()->opacity(), 150);
    EXPECT_TRUE(v.pages.prevArrow()->flipX());
}

TEST(MakeupTray, TheNextArrowLightsOnceThePagesPanelToolIsTappedAndTwoQuickTapsTurnOnce) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open(1.8);
    auto& v = player.view();
    player.tapOn(v.pages.nextArrow());
    EXPECT_EQ(v.page(), 0);
    player.tapOn(player.tool(1));
    EXPECT_EQ(player.tool(1)->opacity(), 254);
    EXPECT_EQ(game.events.count("effect", "panelitemselect.mp3"), 1);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 255);
    EXPECT_EQ(v.pageUsed[0], 1);

    player.tapOn(v.pages.nextArrow());
    player.tapOn(v.pages.nextArrow());
    EXPECT_EQ(v.page(), 1);
    EXPECT_EQ(game.events.count("effect", "click.mp3"), 1);
    EXPECT_EQ(v.pages.prevArrow()->opacity(), 255);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
    game.wait(1.0);
    EXPECT_EQ(player.tool(1)->position(), Vec2(382, -281));
    EXPECT_EQ(player.tool(2)->position(), Vec2(392, 61));
    // A page turn gives the panel tools back and sends every panel away.
    EXPECT_EQ(player.tool(1)->opacity(), 255);
    EXPECT_TRUE(player.panelAway(1));

    // Back on a used page the next arrow is lit at once.
    player.previous();
    EXPECT_EQ(v.page(), 0);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 255);
    EXPECT_EQ(v.pages.prevArrow()->opacity(), 150);
    player.next();
    EXPECT_EQ(v.page(), 1);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
}

TEST(MakeupTray, ATurnForgetsThePickedColoursAndScrollsEveryListBackToTheTop) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(5);
    player.openWith(6);
    player.tapOn(player.item(6, 3));
    ASSERT_TRUE(v.face.picked(PaintKind::Eyebrow));
    // Scroll the list down by dragging it.
    auto from = MakeupPlayer::seenAt(player.item(6, 3));
    game.drag(from.x, from.y, from.x, from.y + 200, 0.3);
    ASSERT_GT(v.itemLists[6]->scrollOffset(), 0);
    player.next();
    EXPECT_FALSE(v.face.picked(PaintKind::Eyebrow));
    EXPECT_EQ(v.itemLists[6]->scrollOffset(), 0);
    player.previous();
    // The brush of the page cannot be picked up until a colour is picked again.
    player.downOn(player.tool(7));
    EXPECT_FALSE(v.face.painting(PaintKind::Eyebrow));
    player.lift();
}

TEST(MakeupTray, TheLastPageStoresTheFinishBringsInTheDressUpButtonAndKeepsItOnGoingBack) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(10);
    EXPECT_EQ(v.page(), 10);
    EXPECT_EQ(isopenDressupView, 1);
    EXPECT_EQ(game.ownStore->getInt("isopenDressupView"), 1);
    EXPECT_GE(game.events.count("store", "flush"), 1);
    EXPECT_EQ(v.drawer.nextButton->position(), Vec2(710, 935));
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
    player.tapOn(player.tool(20));
    EXPECT_EQ(v.pageUsed[10], 1);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
    player.tapOn(v.pages.nextArrow());
    EXPECT_EQ(v.page(), 10);

    player.previous();
    EXPECT_EQ(v.page(), 9);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 255);
    EXPECT_EQ(v.drawer.nextButton->position(), Vec2(710, 935));

    // The dress-up button leaves through the loading screen with an advert.
    game.tapNode("nextButton");
    EXPECT_EQ(LEVELNO, 3);
    EXPECT_EQ(game.events.count("host", "showInterstitial"), 1);
    game.wait(1.1);
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
}

// Each pair of finishes shares the panel place: opening one sends the other
// away, forgets its colour, and gives its tool back once it has gone.
TEST(MakeupTray, PanelPairsShowOnePanelAtATimeAndGiveThePartnerBack) {
    struct Pair {
        int page, tool, partner, panel, partnerPanel;
        PaintKind partnerKind;
    };
    const Pair pairs[] = {{8, 12, 14, 9, 10, PaintKind::GlitterBlusher},
                          {8, 14, 12, 10, 9, PaintKind::SimpleBlusher},
                          {9, 16, 18, 11, 12, PaintKind::GlitterEyeshadow},
                          {9, 18, 16, 12, 11, PaintKind::SimpleEyeshadow}};
    for (const Pair& c : pairs) {
        GameHarness game;
        MakeupPlayer player(game);
        player.open();
        auto& v = player.view();
        player.reach(c.page);
        player.openWith(c.partner);
        player.tapOn(player.item(c.partnerPanel, 1));
        ASSERT_TRUE(v.face.picked(c.partnerKind)) << c.tool;
        player.tapOn(player.tool(c.tool));
        EXPECT_FALSE(v.face.picked(c.partnerKind)) << c.tool;
        EXPECT_EQ(player.tool(c.tool)->opacity(), 254) << c.tool;
        EXPECT_EQ(player.tool(c.partner)->opacity(), 254) << c.tool;
        game.wait(1.05);
        EXPECT_TRUE(player.panelShown(c.panel)) << c.tool;
        EXPECT_TRUE(player.panelAway(c.partnerPanel)) << c.tool;
        EXPECT_EQ(player.tool(c.partner)->opacity(), 255) << c.tool;
        // A panel tool whose panel is open does not react again.
        const int taps = game.events.count("effect", "panelitemselect.mp3");
        player.tapOn(player.tool(c.tool));
        EXPECT_EQ(game.events.count("effect", "panelitemselect.mp3"), taps) << c.tool;
    }
}

// Quick taps from one finish to the other and back must still end with the
// panel of the last tap shown and its partner's tool ready.
TEST(MakeupTray, SwitchingFinishesQuicklyEndsOnTheLastTappedPanel) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(8);
    player.tapOn(player.tool(12));
    game.wait(0.2);
    player.tapOn(player.tool(14));
    game.wait(2.0);
    EXPECT_TRUE(player.panelShown(10));
    EXPECT_TRUE(player.panelAway(9));
    EXPECT_EQ(player.tool(14)->opacity(), 254);
    EXPECT_EQ(player.tool(12)->opacity(), 255);
    player.tapOn(player.item(10, 2));
    EXPECT_TRUE(v.face.picked(PaintKind::GlitterBlusher));
}

TEST(MakeupTray, ALipstickOpensItsPanelOnTheFirstTapAndPaintsOnTheNext) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(10);
    player.openWith(20);
    EXPECT_TRUE(player.panelShown(13));
    EXPECT_EQ(v.lipstickPanelOpen, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(player.tool(20)->opacity(), 254);
    player.tapOn(player.item(13, 2));
    player.downOn(player.tool(20));
    EXPECT_TRUE(v.face.painting(PaintKind::SimpleLipstick));
    EXPECT_EQ(player.tool(20)->opacity(), 0);
    player.strokeTo({402, 300});
    player.lift();
    game.wait(0.9);
    // Back on the tray, ready to paint again without reopening the panel.
    EXPECT_EQ(player.tool(20)->opacity(), 254);
    EXPECT_TRUE(player.panelShown(13));
    player.rub(20, {402, 254});
    EXPECT_EQ(LIPSNO, 2);
    EXPECT_EQ(lipstype, 1);
}

// A lipstick put down comes back 0.8 s later; when a page turn has meanwhile
// closed its panel and forgotten its colour, one tap must open its panel again.
TEST(MakeupTray, ALipstickPutDownJustBeforeATurnStillOpensItsPanelOnReturn) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(10);
    player.openWith(21);
    player.tapOn(player.item(14, 2));
    player.rub(21, {416, 254});
    player.previous();
    player.next();
    ASSERT_EQ(v.page(), 10);
    EXPECT_FALSE(v.face.picked(PaintKind::GlitterLipstick));
    player.openWith(21);
    EXPECT_TRUE(player.panelShown(14));
    player.tapOn(player.item(14, 4));
    EXPECT_TRUE(v.face.picked(PaintKind::GlitterLipstick));
}

// A second finger (or the system) cancelling the touch must not leave the
// tool in the hand, hidden from the tray.
TEST(MakeupTray, ACancelledTouchPutsTheToolBack) {
    GameHarness game;
    MakeupPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(6);
    player.openWith(8);
    player.tapOn(player.item(7, 1));
    player.downOn(player.tool(9));
    ASSERT_TRUE(v.face.painting(PaintKind::Eyeliner));
    engine::sceneRunner().input().touchCancel();
    game.frames();
    EXPECT_FALSE(v.face.painting(PaintKind::Eyeliner));
    game.wait(0.9);
    EXPECT_EQ(player.tool(9)->opacity(), 255);
}
