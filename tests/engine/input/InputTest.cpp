/*
 * Drives the global scene runner one frame at a time with made-up touches, keys and wheel turns,
 * and checks who hears them. Listeners and buttons append short strings to a shared log, so a test
 * can compare both who was told and in what order. Input is sent first and a frame is run after
 * it, before the log, counters or scroll offsets are read. Time moves only through those frames,
 * which makes the length of a fade or a delay a whole number of ticks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/app/SceneRunner.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/VerticalScrollView.h"

using namespace engine;

namespace {

// Durations in the tests are meant as multiples of this: a fade of 1.0 second lasts 60 frames, one
// of 0.5 lasts 30.
constexpr double kFrame = 1.0 / 60.0;

// Starts each test with a fresh runner showing one empty scene. The runner is shared between tests
// and the callbacks capture the fixture, so the runner is reset again in TearDown, while the
// fixture still exists.
class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        sceneRunner().reset();
        scene = newScene();
        sceneRunner().runFirstScene(std::unique_ptr<Scene>(scene));
        // The picture gives a button its size, 100 by 100, on which the coordinates in the tests
        // rely. It has to be in the cache before addButton names it.
        Image img(100, 100);
        for (auto& b : img.rgba) b = 255;
        textureCache().put("button100.png", std::move(img));
    }
    void TearDown() override { sceneRunner().reset(); }
    static Scene* newScene() { return new Scene(); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) sceneRunner().tick(kFrame);
    }
    // Takes two frames, one for each half of the tap; the frame counts in the fade and panel tests
    // depend on that.
    void tap(Vec2 at) {
        sceneRunner().input().touchDown(at);
        frames();
        sceneRunner().input().touchUp(at);
        frames();
    }
    // The last of the equal steps lands on `to`, where the finger is then lifted. The step length
    // matters inside a scroll view, which takes over the touch once it has moved far enough.
    void drag(Vec2 from, Vec2 to, int steps) {
        sceneRunner().input().touchDown(from);
        frames();
        for (int i = 1; i <= steps; ++i) {
            sceneRunner().input().touchMove(from + (to - from) * (float(i) / float(steps)));
            frames();
        }
        sceneRunner().input().touchUp(to);
        frames();
    }
    // A listener that records what it hears under `name`.
    void listen(Node& n, std::string name, bool claim, bool swallow) {
        // The fourth handler is null, so such a listener leaves no trace in the log for anything
        // but began, moved and ended.
        listenForTouches(n,
                         {[this, name, claim](const Touch&) {
                              log.push_back(name + ":began");
                              return claim;
                          },
                          [this, name](const Touch&) { log.push_back(name + ":moved"); },
                          [this, name](const Touch&) { log.push_back(name + ":ended"); }, nullptr},
                         swallow);
    }
    Button* addButton(Node& parent, Vec2 at) {
        auto* b = parent.makeChild<Button>("button100.png");
        b->setPosition(at);
        b->setCallback([this](Button&, TouchPhase p) {
            // Indexed by the phase's number, so the names must stay in the order of TouchPhase.
            static const char* names[] = {"began", "moved", "ended", "cancelled"};
            log.push_back(std::string("button:") + names[int(p)]);
        });
        return b;
    }
    // Not owned: the runner holds the scene, and a test that replaces it should not use this
    // pointer after the fade.
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(Input, FrontMostHearsFirstAndASwallowingClaimStopsTheRest) {
    Node* back = scene->makeChild<Node>();
    Node* middle = scene->makeChild<Node>();
    Node* front = scene->makeChild<Node>();
    Node* behindParent = front->makeChild<Node>();
    behindParent->setZ(-1);
    listen(*back, "back", true, true);
    listen(*middle, "middle", true, true);
    listen(*front, "front", true, false);
    // Asks to swallow but does not claim. Swallowing counts only with a claim, so middle still
    // hears the touch, and this node gets no moved or ended.
    listen(*behindParent, "underFront", false, true);
    sceneRunner().input().touchDown({10, 10});
    sceneRunner().input().touchMove({12, 10});
    sceneRunner().input().touchUp({12, 10});
    frames();
    // front claims without swallowing; its negative-z child is drawn before
    // it and so hears after it; middle's swallowing claim ends the round.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "underFront:began", "middle:began",
                                             "front:moved", "middle:moved", "front:ended",
                                             "middle:ended"}));
}

TEST_F(Input, KeysReachEveryListenerAndFadesSwallowInput) {
    int backs = 0;
    listenForKeys(*scene->makeChild<Node>(), [&](Key) { ++backs; });
    listenForKeys(*scene->makeChild<Node>(), [&](Key) { ++backs; });
    sceneRunner().input().keyReleased(Key::Back);
    frames();
    EXPECT_EQ(backs, 2);

    auto next = std::make_unique<Scene>();
    listen(*next, "next", true, true);
    listenForKeys(*next, [&](Key) { ++backs; });
    sceneRunner().replaceScene(std::move(next), 1.0);
    frames();  // the replacement takes effect at the end of this frame
    // 29 taps of two frames make 58, and the two frames after the key press bring the fade to its
    // 60.
    for (int i = 0; i < 29; ++i) tap({5, 5});
    sceneRunner().input().keyReleased(Key::Back);
    frames(2);  // the fade's 60th and last frame still drops input
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(backs, 2);
    tap({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"next:began", "next:ended"}));
}

TEST_F(Input, BothScenesTickDuringAFade) {
    int oldTicks = 0, newTicks = 0;
    // The delay is exactly one frame long, so the callback counts the ticks its scene receives.
    scene->runAction(forever(sequence(delay(kFrame), callBack([&] { ++oldTicks; }))));
    auto next = std::make_unique<Scene>();
    next->runAction(forever(sequence(delay(kFrame), callBack([&] { ++newTicks; }))));
    sceneRunner().replaceScene(std::move(next), 0.5);
    // The old scene runs alone in the first frame, at whose end the fade begins, and both run in
    // the 30 after it: 31 ticks against 30.
    frames(1 + 30);
    EXPECT_EQ(oldTicks, 31);
    EXPECT_EQ(newTicks, 30);
    EXPECT_EQ(sceneRunner().outgoingScene(), nullptr);
}

TEST_F(Input, ButtonInAScrollViewTapsAndADragScrollsAndCancels) {
    auto* view = scene->makeChild<VerticalScrollView>(Size{200, 300}, Size{200, 900});
    view->setPosition(100, 100);
    addButton(view->inner(), {100, 850});  // near the top of the inner area
    // The list starts at its top, with the inner area shifted down by 900 - 300 = 600. The
    // button's centre is then at 850 - 600 = 250 in the view, which is 350 in the scene.
    tap({200, 100 + 300 - 50});
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:ended"}));

    log.clear();
    // Each step is 20 long, enough for the view to take the touch at once: the button is cancelled
    // without hearing a move, yet the full 200 is scrolled.
    drag({200, 350}, {200, 550}, 10);  // drag up by 200
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:cancelled"}));
    EXPECT_NEAR(view->scrollOffset(), 200, 1e-3);
    // The button has scrolled out of the clip: a tap where it now is does nothing.
    log.clear();
    // The button's centre moved from 350 to 550, while the clip ends at 400.
    tap({200, 550});
    EXPECT_TRUE(log.empty());
    // No bounce: dragging far past the end stops at the end.
    drag({200, 150}, {200, 1000}, 20);
    EXPECT_NEAR(view->scrollOffset(), view->maxScrollOffset(), 1e-3);
    view->jumpToTop();
    EXPECT_EQ(view->scrollOffset(), 0);
}

TEST_F(Input, TheMouseWheelScrollsTheListUnderThePointerOnly) {
    auto* back = scene->makeChild<VerticalScrollView>(Size{200, 300}, Size{200, 900});
    back->setPosition(100, 100);
    auto* front = scene->makeChild<VerticalScrollView>(Size{200, 300}, Size{200, 900});
    front->setPosition(200, 100);  // overlaps the back one from x 200 to 300
    auto turn = [this](Vec2 at, float notches) {
        sceneRunner().input().wheel(at, notches);
        frames();
    };
    const float step = VerticalScrollView::kWheelStep;
    struct Case {
        const char* what;
        Vec2 at;
        float notches;
        float backOffset, frontOffset;
    };
    // The rows build on each other, as offsets carry over from one to the next. The back list
    // spans x 100 to 300 and the front one 200 to 400, both y 100 to 400. Negative notches scroll
    // towards the end, which is at 900 - 300 = 600.
    const Case cases[] = {
        {"towards the player, over the back list", {150, 250}, -2, 2 * step, 0},
        {"over both: the front one takes it", {250, 250}, -1, 2 * step, step},
        {"away from the player", {150, 250}, 1, step, step},
        {"past the top stops there", {150, 250}, 5, 0, step},
        {"past the end stops there", {350, 250}, -40, 0, 600},
        {"outside every clip", {150, 450}, -1, 0, 600},
    };
    for (const Case& c : cases) {
        turn(c.at, c.notches);
        EXPECT_NEAR(back->scrollOffset(), c.backOffset, 1e-3) << c.what;
        EXPECT_NEAR(front->scrollOffset(), c.frontOffset, 1e-3) << c.what;
    }
    // A disabled or hidden list lets the wheel through to the one behind.
    front->setEnabled(false);
    turn({250, 250}, -1);
    EXPECT_NEAR(back->scrollOffset(), step, 1e-3);
    // Enabled again before it is hidden, so that each state is tested on its own.
    front->setEnabled(true);
    front->setVisible(false);
    turn({250, 250}, -1);
    EXPECT_NEAR(back->scrollOffset(), 2 * step, 1e-3);
    EXPECT_NEAR(front->scrollOffset(), 600, 1e-3);
}

TEST_F(Input, DisabledScrollViewDisablesItsButtonsAndHiddenButtonsTakeNothing) {
    auto* view = scene->makeChild<VerticalScrollView>(Size{200, 300}, Size{200, 900});
    Button* b = addButton(view->inner(), {100, 850});
    view->setEnabled(false);
    // The view stays at the origin here, so the button's centre is at (100, 250) in the scene as
    // well.
    tap({100, 250});
    drag({100, 50}, {100, 250}, 10);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view->scrollOffset(), 0);
    view->setEnabled(true);
    b->setVisible(false);
    tap({100, 250});
    EXPECT_TRUE(log.empty());
    b->setVisible(true);
    tap({100, 250});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Input, AButtonFiresOnlyWhenTheFingerIsLiftedInsideIt) {
    addButton(*scene, {200, 200});  // covers 150..250 both ways
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // down at the first point, moves, up at the last
        const char* last;
    };
    // The right edge is at 250, so 251 is just outside. Leaving the button does not settle the
    // outcome; only the place of the lift does, as the last row shows by returning to (240, 160).
    const Case cases[] = {
        {"lifted where it went down", {{200, 200}}, "button:ended"},
        {"slid off and lifted far away", {{200, 200}, {400, 300}, {700, 900}}, "button:cancelled"},
        {"lifted just past the edge", {{200, 200}, {251, 200}}, "button:cancelled"},
        {"wandered off and came back", {{200, 200}, {500, 500}, {240, 160}}, "button:ended"},
    };
    for (const Case& c : cases) {
        log.clear();
        sceneRunner().input().touchDown(c.path.front());
        frames();
        for (size_t i = 1; i < c.path.size(); ++i) {
            sceneRunner().input().touchMove(c.path[i]);
            frames();
        }
        sceneRunner().input().touchUp(c.path.back());
        frames();
        ASSERT_FALSE(log.empty()) << c.what;
        EXPECT_EQ(log.front(), "button:began") << c.what;
        EXPECT_EQ(log.back(), c.last) << c.what;
        // A touch must finish once, as either ended or cancelled. Moves are not counted, so the
        // test does not depend on how many are reported.
        EXPECT_EQ(std::count(log.begin(), log.end(), "button:ended") +
                      std::count(log.begin(), log.end(), "button:cancelled"),
                  1)
            << c.what;
    }
}

TEST_F(Input, AButtonInAScrollViewIsOnlyInsideItWithinTheClip) {
    // The button's lower half hangs below the view's clip.
    auto* view = scene->makeChild<VerticalScrollView>(Size{200, 300}, Size{200, 300});
    view->setPosition(100, 100);
    addButton(view->inner(), {100, 0});  // covers 50..150 wide, -50..50 high in the view
    tap({200, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:ended"}));
    // Lifted on the part of the button that the clip hides: not inside it.
    // Short moves, so that the view does not take the drag as a scroll.
    log.clear();
    sceneRunner().input().touchDown({200, 105});
    frames();
    // The clip starts at y 100 and the button reaches down to 50, so 97 is on the button but
    // hidden.
    sceneRunner().input().touchMove({200, 97});
    frames();
    sceneRunner().input().touchUp({200, 97});
    frames();
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:moved", "button:cancelled"}));
}

// The runner's overlay (the grown-ups' gate) takes every touch and key while
// it shows something; a touch already on the scene ends there, cancelled.
TEST_F(Input, APanelOverTheSceneTakesTheInputAndTheSceneGoesOnTicking) {
    Button* underneath = addButton(*scene, {50, 50});
    int sceneKeys = 0, panelKeys = 0, sceneTicks = 0;
    listenForKeys(*scene, [&](Key) { ++sceneKeys; });
    scene->runAction(forever(sequence(delay(kFrame), callBack([&] { ++sceneTicks; }))));

    sceneRunner().input().touchDown({50, 50});
    frames();
    Node* panel = sceneRunner().overlay().makeChild<Node>();
    listen(*panel, "panel", true, true);
    listenForKeys(*panel, [&](Key) { ++panelKeys; });
    // No touch event is sent before this frame: the panel's presence alone cancels the button's
    // touch.
    frames();
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:cancelled"}));
    EXPECT_FALSE(underneath->tracking());
    // Lifts the finger that was cancelled. Neither the button nor the panel, which never saw it go
    // down, logs anything for it.
    sceneRunner().input().touchUp({50, 50});
    tap({50, 50});
    sceneRunner().input().keyReleased(Key::Back);
    frames();
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:cancelled", "panel:began",
                                             "panel:ended"}));
    EXPECT_EQ(panelKeys, 1);
    EXPECT_EQ(sceneKeys, 0);
    // One frame for the touch, one for the panel, two for the tap and one for the key.
    EXPECT_EQ(sceneTicks, 5);

    // Gone again: the scene hears the next tap, and the panel nothing more.
    panel->removeFromParent();
    log.clear();
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:ended"}));
}
