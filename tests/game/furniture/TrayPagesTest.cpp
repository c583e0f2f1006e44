// The paged tray on a bare screen, set up as the makeup's: tools wait below
// the screen and the tapped arrow bounces.

#include "../support/GameHarness.h"
#include "core/Screen.h"
#include "furniture/TrayPages.h"

using furniture::TrayPages;

namespace {

// Tools of earlier and later pages alike wait at y -281, below the bottom edge, so a tool leaves
// and returns on the same side.
constexpr furniture::TrayPagesConfig kBelowTheScreen{
    .pageCount = 3,
    .laterPages = {furniture::WaitingLine::Axis::Y, -281},
    .earlierPages = {furniture::WaitingLine::Axis::Y, -281},
    .firstSlideSeconds = 0.8,
    .arrowTap = furniture::ArrowTap::Bounce,
    .tapSound = "click.mp3",
};

class TrayScreen : public core::Screen {
  public:
    TrayScreen() : Screen("TrayScreen"), pages(*this, kBelowTheScreen) {
        const engine::Vec2 homes[] = {{382, 78}, {392, 61}, {218, 128}, {249, 104}};
        // Tools 2 and 3 share the last page, to see that a page of several tools is reported once.
        const int pageOf[] = {0, 1, 2, 2};
        for (int i = 0; i < 4; ++i) {
            tools[i] = addSprite("m_btmPanel_1.png", homes[i], sx, sy, 6);
            pages.addTool(pageOf[i], tools[i], homes[i]);
        }
        pages.onReady = [this] { ++readies; };
        pages.onTurn = [this](const furniture::PageTurn& t) { turns.push_back(t); };
        pages.onPageShown = [this](int page) { shown.push_back(page); };
        pages.buildArrows();
        pages.start();
        onTouches({[this](const engine::Touch& t) { return pages.touchBegan(toLayer(t)); }});
    }
    TrayPages pages;
    engine::Sprite* tools[4]{};
    int readies = 0;
    std::vector<furniture::PageTurn> turns;
    std::vector<int> shown;
};

}  // namespace

TEST(TrayPages, StartsDimmedAndTurnsOnePageASecondWhereTheArrowIsLit) {
    GameHarness game;
    game.run(core::sceneWith<TrayScreen>());
    auto& s = *game.screen<TrayScreen>();
    // Tool 1 waits at its own home x, 392; only its y is moved to the waiting line.
    EXPECT_EQ(s.tools[1]->position(), engine::Vec2(392, -281));
    game.wait(0.9);
    // The 0.8 s slide is over by now but the tools are still off. They come on between 0.9 and 1.1
    // s, and onReady has run by then.
    EXPECT_FALSE(s.pages.toolsEnabled());
    game.wait(0.2);
    EXPECT_TRUE(s.pages.toolsEnabled());
    EXPECT_EQ(s.readies, 1);
    EXPECT_EQ(s.tools[0]->position(), engine::Vec2(382, 78));
    game.wait(0.7);  // the arrows have grown in, dimmed
    EXPECT_EQ(s.pages.nextArrow()->scaleX(), 1.0f);
    game.tap(706, 90);
    EXPECT_TRUE(s.turns.empty());

    s.pages.setNextLit(true);
    // The second of these taps falls while the first turn is under way and is dropped, hence the
    // single turn below.
    game.tap(706, 90);
    game.tap(706, 90);
    ASSERT_EQ(s.turns.size(), 1u);
    EXPECT_EQ(s.pages.page(), 1);
    EXPECT_TRUE(s.pages.busy());
    EXPECT_FALSE(s.pages.toolsEnabled());
    // The turn has put out the next arrow, so a screen must call setNextLit(true) again before
    // each further step.
    EXPECT_FALSE(s.pages.nextLit());
    EXPECT_EQ(s.pages.prevArrow()->opacity(), TrayPages::kLit);
    EXPECT_GT(s.pages.nextArrow()->scaleX(), 1.0f);  // the bounce
    EXPECT_EQ(game.events.count("effect", "click.mp3"), 1);
    game.wait(1.0);
    EXPECT_FALSE(s.pages.busy());
    EXPECT_TRUE(s.pages.toolsEnabled());
    EXPECT_EQ(s.pages.nextArrow()->scaleX(), 1.0f);
    EXPECT_EQ(s.tools[0]->position(), engine::Vec2(382, -281));
    EXPECT_EQ(s.tools[1]->position(), engine::Vec2(392, 61));
    EXPECT_EQ(s.shown, std::vector<int>{1});
}

TEST(TrayPages, TurnsBackWithoutReportingAndStaysPutPastEitherEnd) {
    GameHarness game;
    game.run(core::sceneWith<TrayScreen>());
    auto& s = *game.screen<TrayScreen>();
    game.wait(2.0);
    // Three forward taps from page 0 give pages 1 and 2 and one turn past the end. That last one
    // still reaches onTurn, with moved false, but no page is shown for it.
    for (int i = 0; i < 3; ++i) {
        s.pages.setNextLit(true);
        game.tap(706, 90);
        game.wait(1.1);
    }
    EXPECT_EQ(s.pages.page(), 2);
    ASSERT_EQ(s.turns.size(), 3u);
    EXPECT_FALSE(s.turns.back().moved);  // past the last page
    // Both tools of the last page arrived; only the last one reports it.
    EXPECT_EQ(s.tools[2]->position(), engine::Vec2(218, 128));
    EXPECT_EQ(s.tools[3]->position(), engine::Vec2(249, 104));
    EXPECT_EQ(s.shown, (std::vector<int>{1, 2}));

    game.tap(55, 90);
    game.wait(1.1);
    game.tap(55, 90);
    game.wait(1.1);
    EXPECT_EQ(s.pages.page(), 0);
    EXPECT_EQ(s.pages.prevArrow()->opacity(), TrayPages::kDimmed);
    EXPECT_EQ(s.tools[2]->position(), engine::Vec2(218, -281));
    EXPECT_EQ(s.tools[0]->position(), engine::Vec2(382, 78));
    // Unchanged by the two turns back: onPageShown reports only pages reached going forward.
    EXPECT_EQ(s.shown, (std::vector<int>{1, 2}));
    game.tap(55, 90);  // dimmed at the first page: nothing
    // Three turns forward and two back make five; the tap on the dimmed arrow adds none.
    EXPECT_EQ(s.turns.size(), 5u);
}
