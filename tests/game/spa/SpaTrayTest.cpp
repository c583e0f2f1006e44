// The tray, the arrows, the hint hand and the finish.

#include "SpaPlayer.h"
#include "core/GameState.h"

namespace {

// Judged by running actions, not by visibility, so a hand counts as soon as its cycle has started,
// shown or not.
bool handCycling(const spa::SpaView& v, int hand) {
    return v.hintHands[size_t(hand)]->runningActionCount() > 0;
}

}  // namespace

TEST(SpaTray, ToolsIgnoreTouchesUntilTheFirstHasSlidInAndTheHintStartsThen) {
    GameHarness game;
    SpaPlayer player(game);
    // Shorter than the default 1.5 s, to look at the tray before it is ready; the 0.2 s wait below
    // crosses that moment, at 1.3 s in all.
    player.open(1.1);
    auto& v = player.view();
    EXPECT_FALSE(v.pages.toolsEnabled());
    EXPECT_FALSE(handCycling(v, 1));
    game.wait(0.2);
    EXPECT_TRUE(v.pages.toolsEnabled());
    EXPECT_TRUE(handCycling(v, 1));
    EXPECT_EQ(v.trayTools[1]->position(), engine::Vec2(352, 106));
    // Tool 3 belongs to step 1 and still waits beyond the right edge of the 768 wide layer.
    EXPECT_EQ(v.trayTools[3]->position(), engine::Vec2(1200, 80));
    game.wait(0.5);
    EXPECT_TRUE(v.hintHands[1]->visible());
}

TEST(SpaTray, HintKeepsCyclingUntilAToolIsTakenAndThePassiveTouchLeavesIt) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    game.wait(5.0);
    EXPECT_TRUE(handCycling(v, 1));
    player.tapOn(v.trayTools[1]);  // passive: redraws the cover, keeps the hint
    EXPECT_EQ(v.trayTools[1]->opacity(), 254);
    EXPECT_TRUE(handCycling(v, 1));
    player.downOn(v.trayTools[2]);
    EXPECT_FALSE(handCycling(v, 1));
    EXPECT_FALSE(v.hintHands[1]->visible());
    player.lift();
    // A held tool's tray icon has opacity 0, so 255 below means that the tool has flown home.
    game.wait(0.85);  // the tool is back, and so is the hint
    EXPECT_EQ(v.trayTools[2]->opacity(), 255);
    EXPECT_TRUE(handCycling(v, 1));
}

TEST(SpaTray, ArrowsStartDimmedAndTheNextLightsWhenTheStepIsDone) {
    GameHarness game;
    SpaPlayer player(game);
    player.open(2.0);
    auto& v = player.view();
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
    EXPECT_EQ(v.pages.prevArrow()->opacity(), 150);
    EXPECT_EQ(v.pages.nextArrow()->scaleX(), 1.0f);
    player.tapOn(v.pages.nextArrow());
    EXPECT_EQ(v.stepIndex(), 0);
    player.play(0);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 255);
    EXPECT_EQ(v.pages.prevArrow()->opacity(), 150);
}

TEST(SpaTray, TwoTapsOnTheNextArrowWithinASecondMoveOneStep) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    player.play(0);
    player.tapOn(v.pages.nextArrow());
    // Step 1 is not done, so a dimmed arrow would refuse this tap too; the one-second lock by
    // itself is tested further down, on a lit arrow.
    player.tapOn(v.pages.nextArrow());
    EXPECT_EQ(v.stepIndex(), 1);
    EXPECT_FALSE(v.pages.toolsEnabled());
    EXPECT_FALSE(v.pages.nextArrow()->visible());
    // After 0.9 s the arrow shows again, but the tools take touches only by 1.1 s, which is why
    // SpaPlayer's next() and previous() wait that long.
    game.wait(0.9);
    EXPECT_TRUE(v.pages.nextArrow()->visible());
    game.wait(0.2);
    EXPECT_TRUE(v.pages.toolsEnabled());
    EXPECT_EQ(v.pages.prevArrow()->opacity(), 255);
    // A tool whose step lies behind is parked off the left edge, one still to come off the right,
    // so the sign of x tells which way the tray moved.
    EXPECT_EQ(v.trayTools[2]->position(), engine::Vec2(-150, 123));
    EXPECT_EQ(v.trayTools[3]->position(), engine::Vec2(376, 80));
    // Back on the done step the arrow is lit at once, yet waits out the second.
    player.tapOn(v.pages.prevArrow());
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 255);
    player.tapOn(v.pages.nextArrow());
    EXPECT_EQ(v.stepIndex(), 0);
    game.wait(1.0);
    player.tapOn(v.pages.nextArrow());
    EXPECT_EQ(v.stepIndex(), 1);
}

TEST(SpaTray, GoingBackLightsADoneStepAtOnceAndShowsNoHint) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(2);
    // Step 2 (towel) is not done; going back to the done step 1.
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
    player.previous();
    EXPECT_EQ(v.stepIndex(), 1);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 255);
    // previous() has waited until the tray is ready, so a hint started at that moment, as on
    // opening, would be running by now.
    for (int k = 1; k <= spa::kHintHands; ++k) EXPECT_FALSE(handCycling(v, k)) << k;
    EXPECT_EQ(v.trayTools[4]->position(), engine::Vec2(1200, 73));
    player.previous();
    EXPECT_EQ(v.stepIndex(), 0);
    EXPECT_EQ(v.pages.prevArrow()->opacity(), 150);
    // There is no step before 0: the dimmed arrow must not take the index below it.
    player.tapOn(v.pages.prevArrow());
    EXPECT_EQ(v.stepIndex(), 0);
}

TEST(SpaTray, TheLastStepBringsInTheFinishStoresProgressAndStaysLast) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(12);
    player.play(12);
    EXPECT_EQ(game.events.count("store", "isopenMakeupView"), 0);
    // tapOn() and not next(), which would wait 1.1 s and so hide a store that came late.
    player.tapOn(v.pages.nextArrow());
    // Stored at once, before the spray is used.
    EXPECT_EQ(isopenMakeupView, 1);
    EXPECT_EQ(game.ownStore->getInt("isopenMakeupView"), 1);
    EXPECT_EQ(game.events.count("store", "flush"), 1);
    game.wait(1.1);
    EXPECT_EQ(v.drawer.nextButton->position(), engine::Vec2(710, 935));
    player.play(13);
    // Step 13 is done by now, yet the arrow stays dimmed and the index stays at 13, as no step
    // follows.
    player.next();
    EXPECT_EQ(v.stepIndex(), 13);
    EXPECT_EQ(v.pages.nextArrow()->opacity(), 150);
    EXPECT_EQ(v.trayTools[17]->position(), engine::Vec2(360, 129));
    player.previous();
    EXPECT_EQ(v.stepIndex(), 12);
    // Once brought in, the finish button stays when the player goes back a step.
    EXPECT_EQ(v.drawer.nextButton->position(), engine::Vec2(710, 935));
}

TEST(SpaTray, TheFinishStopsTheSoundsAsksForAnAdvertAndGoesToTheMakeup) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    // Stops on the spray step without playing it: the finish can be used before the spray.
    player.reach(13);
    game.wait(1.0);
    // The next button wobbles, and reacts only at full opacity.
    const int before = LEVELNO;
    // One below full is already enough to refuse the tap, so the limit is exactly 255.
    v.drawer.nextButton->setOpacity(254);
    player.tapOn(v.drawer.nextButton);
    EXPECT_EQ(LEVELNO, before);
    v.drawer.nextButton->setOpacity(255);
    player.tapOn(v.drawer.nextButton);
    EXPECT_EQ(LEVELNO, 2);
    EXPECT_EQ(game.events.count("effect", "stop_all"), 1);
    EXPECT_EQ(game.events.count("host", "showInterstitial"), 1);
    game.wait(1.1);
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
}

// A hint asked for by a tool dropped on one step never plays on another.
TEST(SpaTray, AHintDueAfterLeavingAStepIsDropped) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    player.reach(2);
    player.tapOn(v.trayTools[4]);
    // Leaves at once, while the hint asked for by the dropped towel is still due; it would come
    // about 0.85 s after the drop.
    player.tapOn(v.pages.prevArrow());
    ASSERT_EQ(v.stepIndex(), 1);
    // Well past both that delay and the tray's 1.1 s, so a hint that was merely late would show up
    // here.
    game.wait(2.0);
    for (int k = 1; k <= spa::kHintHands; ++k) EXPECT_FALSE(handCycling(v, k)) << k;
    // Back on the towel, its own hint plays again once a tool is dropped.
    player.next();
    player.tapOn(v.trayTools[4]);
    game.wait(0.85);
    EXPECT_TRUE(handCycling(v, 3));
}
