/*
 * Drives actions, timers and the scene runner on a virtual clock and checks what they leave on a
 * node, frame by frame. The fixture tests put nodes in a scene owned by the shared runner and
 * advance it by ticks of a sixtieth of a second, so expected values follow from counting frames.
 * The ActionRest tests start and step actions directly on a bare node, without a runner. The last
 * test asks the runner itself how long it may sleep, combining timers, actions, the overlay, scene
 * fades and frame hooks. Because the runner is shared state, tests that use it reset it before and
 * after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/action/Actions.h"
#include "engine/action/Easing.h"
#include "engine/app/SceneRunner.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A running scene on the virtual clock, torn down after each test.
class RunningScene : public ::testing::Test {
  protected:
    // The raw pointer is taken before the move, since the runner owns the scene from then on. It
    // dangles once a test replaces the scene.
    void SetUp() override {
        sceneRunner().reset();
        auto s = std::make_unique<Scene>();
        scene = s.get();
        sceneRunner().runFirstScene(std::move(s));
    }
    void TearDown() override { sceneRunner().reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) sceneRunner().tick(kFrame);
    }
    Node* addNode() { return scene->makeChild<Node>(); }
    Scene* scene = nullptr;
};

}  // namespace

// Back easing overshoots its range: with the usual constant 1.70158, backOut(0.5) is 1 - 2.70158 *
// 0.125 + 1.70158 * 0.25 = 1.0876975. backIn mirrors it, 1 - 1.0876975 = -0.0876975.
TEST(Easing, BackCurvesAtSampleTimes) {
    struct Case {
        float (*fn)(float);
        float t, want;
    };
    const Case cases[] = {
        {easing::backOut, 0.0f, 0.0f},           {easing::backOut, 1.0f, 1.0f},
        {easing::backOut, 0.5f, 1.0876975f},     {easing::backIn, 0.5f, -0.0876975f},
        {easing::backInOut, 0.0f, 0.0f},         {easing::backInOut, 0.5f, 0.5f},
        {easing::backInOut, 0.25f, -0.0996818f}, {easing::backInOut, 0.75f, 1.0996818f},
        {easing::backInOut, 1.0f, 1.0f},
    };
    for (auto& c : cases) EXPECT_NEAR(c.fn(c.t), c.want, 1e-5) << "t=" << c.t;
}

TEST_F(RunningScene, MoveEndsExactlyOnItsLastFrameAndReadsItsStartWhenItStarts) {
    Node* n = addNode();
    n->setPosition(0, 0);
    n->runAction(sequence(delay(0.5), moveTo(1.0, {60, 0})));
    n->setPosition(0, 30);  // moved before the move begins: it starts from here
    // 30 frames use up the delay and 30 more make half of the move from (0, 30) to (60, 0), which
    // gives (30, 15). Had the start been read when the action was queued, y would be 0.
    frames(30 + 30);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    EXPECT_NEAR(n->position().y, 15, 1e-3);
    // This is frame 89 of 90: the move must neither arrive early nor be dropped before its last
    // frame.
    frames(29);
    EXPECT_LT(n->position().x, 60);
    EXPECT_EQ(n->runningActionCount(), 1u);
    frames(1);
    EXPECT_EQ(n->position(), (Vec2{60, 0}));
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(RunningScene, EasedScaleRotateAndFadeValuesAtSampleTimes) {
    Node* n = addNode();
    n->setRotation(350);
    n->runAction(together(backOut(scaleTo(1.0, 2.0f)), rotateTo(1.0, 10), fadeTo(1.0, 55)));
    // Half of each action: the scale is 1 + (2 - 1) * 1.0877, past its goal for now, and the
    // opacity is 255 - 200 / 2 = 155. The rotation runs 20 degrees up from 350 and is not wrapped,
    // so it ends at 370 and not at 10.
    frames(30);
    EXPECT_NEAR(n->scaleX(), 1 + easing::backOut(0.5f), 1e-4);
    EXPECT_NEAR(n->rotation(), 360, 1e-3);  // the short way round, through 0
    EXPECT_EQ(n->opacity(), 155);
    frames(30);
    EXPECT_FLOAT_EQ(n->scaleY(), 2.0f);
    EXPECT_NEAR(n->rotation(), 370, 1e-3);
    EXPECT_EQ(n->opacity(), 55);
}

TEST_F(RunningScene, InstantActionsInASequenceRunInTheFrameTheyAreReached) {
    Node* n = addNode();
    std::vector<std::string> log;
    n->runAction(sequence(callBack([&] { log.push_back("a"); }), hide(), place({7, 8}),
                          callBack([&] { log.push_back("b"); }), delay(1.5 * kFrame),
                          callBack([&] { log.push_back("c"); }), show()));
    // The first tick runs everything up to the delay and spends one frame of its 1.5. The second
    // tick needs only half a frame to finish it, and the call back and show() behind it run in
    // that same tick.
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(n->visible());
    EXPECT_EQ(n->position(), (Vec2{7, 8}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(n->visible());
}

TEST_F(RunningScene, ForeverRepeatedSequenceDoesNotDriftOverAThousandCycles) {
    Node* n = addNode();
    int cycles = 0;
    // 0.35 s is not a whole number of frames, so remainders must carry over.
    n->runAction(forever(sequence(moveBy(0.2, {1, 0}), delay(0.15), callBack([&] { ++cycles; }))));
    // A cycle is 12 frames of move and 9 of delay, so 21000 frames hold 1000 cycles and the last
    // call back is due on the very last frame. Time lost at the joins would leave the count short.
    frames(21000);  // 350 s
    EXPECT_EQ(cycles, 1000);
    EXPECT_NEAR(n->position().x, 1000, 1e-2);
}

TEST_F(RunningScene, FrameAnimationShowsEachImageForItsTime) {
    // The widths differ, 3, 4 and 5, so that the size check at the end shows the sprite took the
    // size of its last image.
    for (auto name : {"f1", "f2", "f3"}) textureCache().put(name, Image(2 + (name[1] - '0'), 2));
    auto* s = scene->makeChild<Sprite>();
    // Qualified because the fixture's own frames(int) hides the engine function of that name.
    s->runAction(engine::frames({"f1", "f2", "f3"}, 0.1));
    std::vector<std::string> seen;
    for (int i = 0; i < 18; ++i) {
        // Recorded before the tick, so seen[i] is the image after i ticks. At 0.1 s, or 6 frames,
        // an image, f2 comes at index 6 and f3 at 12.
        seen.push_back(s->imageName());
        frames(1);
    }
    EXPECT_EQ(seen[0], "f1");
    EXPECT_EQ(seen[5], "f1");
    EXPECT_EQ(seen[6], "f2");
    EXPECT_EQ(seen[12], "f3");
    EXPECT_EQ(s->imageName(), "f3");
    EXPECT_EQ(s->contentSize().width, 5);
}

TEST_F(RunningScene, StoppingLeavesTheNodeWhereItIs) {
    Node* n = addNode();
    n->runAction(moveTo(1.0, {60, 0}));
    auto* tagged = n->runAction(fadeOut(1.0));
    tagged->setTag(7);
    frames(30);
    n->stopActionsByTag(7);
    uint8_t opacity = n->opacity();
    frames(10);
    EXPECT_EQ(n->opacity(), opacity);
    // The move was at about 30 when the fade was stopped, so being past it shows that stopping by
    // tag left the other action running.
    EXPECT_GT(n->position().x, 30);
    n->stopAllActions();
    Vec2 at = n->position();
    frames(30);
    EXPECT_EQ(n->position(), at);
}

TEST_F(RunningScene, ACallBackThatStopsItsOwnActionEndsTheSequenceThere) {
    Node* n = addNode();
    int after = 0;
    // The first call back stops the sequence that is running it, so the sequence must notice this
    // before going on to its next part in the same step.
    n->runAction(sequence(callBack([&] { n->stopAllActions(); }), callBack([&] { ++after; })));
    frames(2);
    EXPECT_EQ(after, 0);
}

TEST_F(RunningScene, TimerWithDelayZeroFiresOnTheNextFrameOnce) {
    Node* n = addNode();
    int fired = 0;
    n->after(0, [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(5);
    EXPECT_EQ(fired, 1);
    n->after(1.0, [&] { ++fired; });
    frames(59);
    EXPECT_EQ(fired, 1);
    frames(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(RunningScene, ActionsAndTimersPauseWhileTheirNodeIsOffTheRunningScene) {
    Node* n = addNode();
    int fired = 0;
    n->runAction(moveTo(1.0, {60, 0}));
    n->after(0.5, [&] { ++fired; });
    frames(15);
    // The returned pointer owns the node while it is off the scene, which keeps n valid until it
    // is added back.
    auto parked = n->detachFromParent();
    frames(120);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(n->position().x, 15, 1e-3);
    scene->addChild(std::move(parked));
    // 15 frames before the detaching and 15 after make 0.5 s of the node's own time, so the timer
    // fires and the move is halfway. The 120 frames in between count for neither.
    frames(15);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    // Paused loop: nothing moves at all.
    sceneRunner().pause();
    frames(60);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    sceneRunner().resume();
    frames(30);
    EXPECT_EQ(n->position(), (Vec2{60, 0}));
}

TEST_F(RunningScene, ACallBackMayRemoveItsOwnNodeOrReplaceTheScene) {
    Node* n = addNode();
    NodeHandle<Node> handle(n);
    // The child has a timer due in the same tick that destroys its parent, so the runner must also
    // cope with a whole subtree going away while it ticks.
    n->makeChild<Node>()->after(0, [] {});
    n->runAction(
        sequence(delay(kFrame), callBack([&] { n->removeFromParent(); }), moveBy(1, {1, 1})));
    frames(1);
    EXPECT_FALSE(handle);
    Node* m = addNode();
    NodeHandle<Node> oldScene(scene);
    bool replaced = false;
    // m is used after the scene is replaced, so the old scene has to outlive the call back, yet it
    // must be gone by the end of the tick. Setting the flag after the removal also needs the
    // running closure to survive its node leaving the tree.
    m->runAction(callBack([&] {
        sceneRunner().replaceScene(std::make_unique<Scene>(), 0);
        m->removeFromParent();
        replaced = true;
    }));
    frames(1);
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(oldScene);
    EXPECT_NE(sceneRunner().runningScene(), nullptr);
}

namespace {

// One row of the rest table: a fresh action is made, started, stepped for a time and then asked
// for its rest.
struct RestCase {
    const char* what;
    std::function<ActionPtr()> make;
    double after;  // seconds stepped, a frame at a time
    // Seconds expected from restingFor(), with infinity for an action that is done.
    double resting;
};

}  // namespace

// How long an action changes nothing: a delay, a sequence or repeat in one,
// all parts of a together; 0 while anything may change, infinity once done.
TEST(ActionRest, ActionsSayHowLongTheyChangeNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    // Parts running together rest as long as the shortest: at 0.2 s, delays of 1 and 0.5 leave 0.8
    // and 0.3, so 0.3. At 0.6 s the shorter one is done and no longer counts, leaving 0.4. The
    // pulse lasts 2 s, its second half a delay: at 1.25 s it rests for 0.75, and at 2.25 s it is
    // scaling again.
    const RestCase cases[] = {
        {"a move",
         [] {
             return ActionPtr(moveTo(1, {10, 0}));
         },
         0.25, 0},
        {"a delay", [] { return ActionPtr(delay(1)); }, 0.25, 0.75},
        {"a finished delay", [] { return ActionPtr(delay(0.5)); }, 0.75, inf},
        {"a call back not yet run", [] { return callBack([] {}); }, 0, 0},
        {"a sequence moving",
         [] {
             return sequence(moveBy(0.2, {1, 0}), delay(0.5));
         },
         0.1, 0},
        {"a sequence in its delay",
         [] {
             return sequence(moveBy(0.2, {1, 0}), delay(0.5));
         },
         0.3, 0.4},
        {"a sequence at its end", [] { return sequence(delay(0.2)); }, 0.5, inf},
        {"together, both waiting", [] { return together(delay(1), delay(0.5)); }, 0.2, 0.3},
        {"together, one moving",
         [] {
             return together(delay(1), moveBy(0.5, {1, 0}));
         },
         0.2, 0},
        {"together, the other done", [] { return together(delay(1), delay(0.5)); }, 0.6, 0.4},
        {"a pulse, scaling",
         [] { return forever(sequence(scaleTo(0.5, 1), scaleTo(0.5, 1.1f), delay(1))); }, 0.75, 0},
        {"a pulse, waiting",
         [] { return forever(sequence(scaleTo(0.5, 1), scaleTo(0.5, 1.1f), delay(1))); }, 1.25,
         0.75},
        {"a pulse, scaling again",
         [] { return forever(sequence(scaleTo(0.5, 1), scaleTo(0.5, 1.1f), delay(1))); }, 2.25, 0},
        {"a repeat in its second delay", [] { return repeat(delay(0.5), 2); }, 0.75, 0.25},
        {"a repeat done", [] { return repeat(delay(0.5), 2); }, 1.25, inf},
        {"an eased move",
         [] {
             return ActionPtr(backOut(moveTo(1, {1, 0})));
         },
         0.5, 0},
    };
    for (const RestCase& c : cases) {
        Node node;
        ActionPtr action = c.make();
        action->start(node);
        // Rounded, not cut: a quotient a hair under 15 must still give 15 steps.
        const int steps = int(std::lround(c.after / kFrame));
        for (int i = 0; i < steps; ++i) action->step(kFrame);
        // Infinity is tested apart because infinity minus infinity is not a number, so no
        // tolerance would accept it.
        if (std::isinf(c.resting))
            EXPECT_TRUE(std::isinf(action->restingFor())) << c.what;
        else
            EXPECT_NEAR(action->restingFor(), c.resting, 1e-6) << c.what;
    }
}

// A window that sleeps through a rest and then steps the time in one go
// sees what stepping every frame shows.
TEST(ActionRest, ARestSteppedInOneGoEndsWhereItsFramesEnd) {
    Node framed, rested;
    auto pulse = [] {
        return forever(sequence(scaleTo(0.5, 1), scaleTo(0.5, 1.1f), delay(1), callBack([] {}),
                                rotateBy(0.25, 10), delay(0.3)));
    };
    ActionPtr a = pulse(), b = pulse();
    a->start(framed);
    b->start(rested);
    const int frames = 1200;  // 20 s
    for (int f = 0; f < frames; ++f) a->step(kFrame);
    int steps = 0;
    // The step length is the rest in whole frames. The small addition keeps a rest of 59.9999999
    // frames from being cut to 59, the lower bound of 1 lets a moving action advance, and the
    // upper bound stops both nodes at the same 20 s.
    for (int f = 0; f < frames; ++steps) {
        // Whole frames of rest, as the window's next tick comes on a frame.
        const int k = std::clamp(int(std::floor(b->restingFor() / kFrame + 1e-6)), 1, frames - f);
        b->step(k * kFrame);
        f += k;
    }
    EXPECT_NEAR(framed.scaleX(), rested.scaleX(), 1e-4);
    EXPECT_NEAR(framed.rotation(), rested.rotation(), 1e-3);
    // A cycle of 2.55 s is 153 frames, 78 of them in the two delays, so about half the steps
    // should be saved. The bound fails if rests are not reported.
    EXPECT_LT(steps, frames * 3 / 4);
}

// What a runner says it may sleep through: the time to the next timer or the
// end of every delay; nothing while anything moves, fades or a frame hook
// may have work; for ever when nothing is due.
TEST(RunnerRest, AStillSceneRestsUntilItsNextTimerAndAMovingOneNotAtAll) {
    const double inf = std::numeric_limits<double>::infinity();
    SceneRunner& runner = sceneRunner();
    runner.reset();
    auto frames = [&runner](int n) {
        for (int i = 0; i < n; ++i) runner.tick(kFrame);
    };
    auto first = std::make_unique<Scene>();
    Scene* scene = first.get();
    runner.runFirstScene(std::move(first));
    EXPECT_EQ(runner.restingFor(), inf) << "nothing is due";

    // Two levels down, so the runner has to search the tree below the scene's direct children.
    Node* deep = scene->makeChild<Node>()->makeChild<Node>();
    deep->after(2.0, [] {});
    EXPECT_NEAR(runner.restingFor(), 2.0, 1e-9);
    frames(60);
    EXPECT_NEAR(runner.restingFor(), 1.0, 1e-6);
    // The timer still has 1 s to go and the new delay 0.5 s, and the nearer one decides.
    deep->runAction(sequence(delay(0.5), moveBy(1, {1, 0})));
    EXPECT_NEAR(runner.restingFor(), 0.5, 1e-9);
    frames(30);
    EXPECT_EQ(runner.restingFor(), 0) << "moving";
    frames(60);
    EXPECT_EQ(deep->runningActionCount(), 0u);
    EXPECT_EQ(runner.restingFor(), inf) << "the timer has fired, the move ended";

    // A node taken off the scene waits, and so keeps nothing awake.
    Node* parked = scene->makeChild<Node>();
    parked->runAction(moveBy(1, {1, 0}));
    EXPECT_EQ(runner.restingFor(), 0);
    auto away = parked->detachFromParent();
    EXPECT_EQ(runner.restingFor(), inf);

    // The overlay is ticked as the scene is.
    runner.overlay().makeChild<Node>()->runAction(delay(0.25));
    EXPECT_NEAR(runner.restingFor(), 0.25, 1e-9);
    // 20 frames are 0.33 s, enough to end the 0.25 s delay.
    frames(20);
    EXPECT_EQ(runner.restingFor(), inf);

    // A fade to the next scene moves every frame.
    runner.replaceScene(std::make_unique<Scene>(), 1.0);
    frames(1);
    EXPECT_EQ(runner.restingFor(), 0);
    // With the tick before, 61 frames, just past the 1 s fade. The first scene has been replaced,
    // so its node pointers are not used from here on.
    frames(60);
    EXPECT_EQ(runner.restingFor(), inf);

    // A frame hook is busy unless it says otherwise; paused, nothing is due.
    bool busy = true;
    runner.addFrameHook([] {}, [&busy] { return busy; });
    EXPECT_EQ(runner.restingFor(), 0);
    busy = false;
    EXPECT_EQ(runner.restingFor(), inf);
    // Without a second function the hook counts as busy, and one busy hook is enough to bring the
    // rest to 0 although the other is idle.
    runner.addFrameHook([] {});
    EXPECT_EQ(runner.restingFor(), 0);
    runner.pause();
    EXPECT_EQ(runner.restingFor(), inf);
    runner.resume();
    // The first hook refers to the local flag, so it must not stay in the shared runner after this
    // test returns.
    runner.clearFrameHooks();
    runner.reset();
}
