/*
 * Runs the desktop loop on SDL's dummy drivers and drives it from inside: a test fills a list of
 * steps, the game plays them as timers, and a step pushes SDL events or asks to quit. The loop
 * turns the events into touches, keys, wheel notches and pauses, which the game records and the
 * test compares once the loop has returned. Steps must be set before run(), which launches the
 * game, and a script has to lead to a quit or a close, or the loop would not return. The scene
 * runner is global, so the fixture resets it around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/desktop/DesktopIcon.h"
#include "engine/backends/desktop/DesktopLoop.h"
#include "engine/backends/desktop/WindowFit.h"
#include "engine/base/Assets.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Shared by setVisibleSize in SetUp and the letterbox in pixelOf; if the two differed, pushed
// pixels would come back as other design points.
constexpr Size kDesign{768, 1024};

// A scene that notes every touch and back key, and plays `steps` one frame
// apart, so that the events each step pushes are handled before the next.
class WindowGame : public Game {
  public:
    std::vector<Vec2> began, moved, ended;
    std::vector<std::pair<Vec2, float>> wheels;
    // Counters and not flags, so that a notification delivered twice shows up.
    int backKeys = 0, backgrounds = 0, foregrounds = 0;
    std::vector<std::function<void()>> steps;
    // Optional; runs inside the began handler, after the point has been recorded.
    std::function<void()> onTouch;

    void launchFinished() override {
        auto scene = std::make_unique<Scene>();
        Node* pad = scene->makeChild<Node>();
        listenForTouches(*pad, {
                                   .began =
                                       [this](const Touch& t) {
                                           began.push_back(t.location);
                                           if (onTouch) onTouch();
                                           return true;
                                       },
                                   .moved = [this](const Touch& t) { moved.push_back(t.location); },
                                   .ended = [this](const Touch& t) { ended.push_back(t.location); },
                                   .wheel =
                                       [this](Vec2 at, float notches) {
                                           return wheels.push_back({at, notches}), true;
                                       },
                               });
        listenForKeys(*pad, [this](Key) { ++backKeys; });
        // The scene owns the node, so this pointer is good only while the scene lives. It must be
        // set before playStep(0), which hangs its timer on it.
        pad_ = pad;
        sceneRunner().runFirstScene(std::move(scene));
        playStep(0);
    }
    void enteredBackground() override {
        ++backgrounds;
        sceneRunner().pause();
    }
    void enteringForeground() override {
        ++foregrounds;
        sceneRunner().resume();
    }
    std::string globalsJson() const override { return "{}"; }

  private:
    // Sets a timer of no delay for step i; only when that step has run is the timer for i + 1 set,
    // so steps keep their order and do not share a timer. The chain ends when i reaches
    // steps.size(), and an empty list sets no timer at all.
    void playStep(size_t i) {
        if (i >= steps.size()) return;
        pad_->after(0, [this, i] {
            steps[i]();
            playStep(i + 1);
        });
    }
    Node* pad_ = nullptr;
};

// The loop hands out no pointer to its window, so it is looked up by SDL's ids, which start above
// 0. The lowest id in use wins; null means that no window is open.
SDL_Window* openWindow() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// The window pixel that shows design point `p`.
SDL_Point pixelOf(Vec2 p) {
    // Measured afresh on each call, since a step may have resized the window.
    int w = 0, h = 0;
    SDL_GetWindowSize(openWindow(), &w, &h);
    PixelRect view = letterbox(kDesign, w, h);
    // Design y points up and window y down, hence 1 - y / height. With a 768 × 1024 view at (0,
    // 0), the point (100, 900) lands at about x = 100, y = (1 - 900 / 1024) · 1024 = 124. int()
    // drops the fraction, which expectNear allows for.
    return {int(view.x + p.x / kDesign.width * float(view.w)),
            int(view.y + (1 - p.y / kDesign.height) * float(view.h))};
}

// SDL_Event is a union, so only the member that belongs to `type` may be filled. SDL copies the
// event into its queue, so a local one is enough.
void pushMouse(Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = at.x;
        e.motion.y = at.y;
        // The left button is reported as held in every motion, even the one pushed with no finger
        // down, so the loop has to go by the presses it has seen and not by this mask alone.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = at.x;
        e.button.y = at.y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

// `repeat` is non-zero for the key-downs SDL sends while a key is held, and `mod` carries the Alt
// keys of the Alt+Enter cases.
void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

void pushKeyUp(SDL_Keycode key) {
    pushKey(SDL_KEYUP, key);
}

void pushWheel(SDL_Point at, float notches, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // int() cuts towards zero, so half a notch would have y = 0 and only preciseY would tell of
    // it.
    e.wheel.y = int(notches);
    e.wheel.preciseY = notches;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = at.x;
    e.wheel.mouseY = at.y;
    SDL_PushEvent(&e);
}

bool fullScreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so both kinds of full screen count.
    return (SDL_GetWindowFlags(openWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Queues only the notice: the window itself is not minimised, closed or uncovered by it, and
// windowID stays 0.
void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// Window pixels are whole, so a point comes back within a pixel's worth of design points.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1.5) << "x";
    EXPECT_NEAR(got.y, want.y, 1.5) << "y";
}

class DesktopLoopTest : public ::testing::Test {
  protected:
    // SDL reads the driver names from the environment when it starts a subsystem, so they must be
    // set before run(). Overwriting them also undoes the unusable driver name that one of the
    // tests sets.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sceneRunner().reset();
        setVisibleSize(kDesign);
    }
    void TearDown() override { sceneRunner().reset(); }
    // Launching first puts the scene and the timer of step 0 in place before the loop starts.
    // Returns the loop's exit code: 0 after a quit or close, 1 when no window could be opened.
    int run(DesktopConfig cfg = {}) {
        game.launchFinished();
        return runDesktopLoop(game, cfg);
    }
    WindowGame game;
};

TEST_F(DesktopLoopTest, TheMouseIsTheFingerInDesignPoints) {
    game.steps = {
        [] {
            pushMouse(SDL_MOUSEBUTTONDOWN, pixelOf({100, 900}));
            pushMouse(SDL_MOUSEMOTION, pixelOf({200, 800}));
            pushMouse(SDL_MOUSEBUTTONUP, pixelOf({300, 50}));
            // No finger is down: a move alone is not a touch.
            pushMouse(SDL_MOUSEMOTION, pixelOf({400, 400}));
        },
        [] {
            // Twice as wide: black bars at the sides, and a click on one is off the screen.
            int w = 0, h = 0;
            SDL_GetWindowSize(openWindow(), &w, &h);
            SDL_SetWindowSize(openWindow(), w * 2, h);
            // The picture keeps its width w in a window of 2w, which leaves a bar of w / 2 on each
            // side; x = 2 is inside the left one.
            pushMouse(SDL_MOUSEBUTTONDOWN, {2, h / 2});
            pushMouse(SDL_MOUSEBUTTONUP, {2, h / 2});
        },
        [] {
            // pixelOf measures the widened window here, so the same mapping now starts to the
            // right of the bar.
            pushMouse(SDL_MOUSEBUTTONDOWN, pixelOf({700, 1000}));
        },
        // A finger still down when the window loses focus is lifted where it was.
        [] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
        [] { requestDesktopQuit(); },
    };
    ASSERT_EQ(run(), 0);

    // The first and third steps each begin a touch; the click on the bar adds neither a start nor
    // an end.
    ASSERT_EQ(game.began.size(), 2u);
    expectNear(game.began[0], {100, 900});
    expectNear(game.began[1], {700, 1000});
    ASSERT_EQ(game.moved.size(), 1u);
    expectNear(game.moved[0], {200, 800});
    ASSERT_EQ(game.ended.size(), 2u);
    expectNear(game.ended[0], {300, 50});
    expectNear(game.ended[1], {700, 1000});
}

TEST_F(DesktopLoopTest, KeysAndWindowStatesReachTheGame) {
    game.steps = {
        [] {
            pushKeyUp(SDLK_ESCAPE);
            pushKeyUp(SDLK_BACKSPACE);
            pushKeyUp(SDLK_a);
            // Each state is announced twice, yet the game must hear of it once: the loop has to
            // ignore a state it is already in.
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        },
        [] { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); },
    };
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(game.backKeys, 2);
    EXPECT_EQ(game.backgrounds, 1);
    EXPECT_EQ(game.foregrounds, 1);
    EXPECT_FALSE(sceneRunner().paused());
}

TEST_F(DesktopLoopTest, TheWheelScrollsWhereThePointerIsAwayFromThePlayerPositive) {
    game.steps = {
        [] {
            pushWheel(pixelOf({200, 300}), -2);
            // Natural scrolling turns the other way; the game hears the same.
            pushWheel(pixelOf({600, 700}), 1, true);
            // No notches, no scrolling: three events are pushed and two reach the game.
            pushWheel(pixelOf({600, 700}), 0);
        },
        [] { requestDesktopQuit(); },
    };
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(game.wheels.size(), 2u);
    expectNear(game.wheels[0].first, {200, 300});
    EXPECT_EQ(game.wheels[0].second, -2);
    expectNear(game.wheels[1].first, {600, 700});
    EXPECT_EQ(game.wheels[1].second, -1);
}

TEST_F(DesktopLoopTest, F11AndAltEnterSwitchFullScreenAndTheWindowKeepsAMinimumSize) {
    std::vector<bool> full;
    SDL_Point least{};
    // Played as a step of its own, because the key pushed by the step before is handled only after
    // that step has returned.
    auto note = [&full] { full.push_back(fullScreen()); };
    game.steps = {
        [&least] {
            // Read inside a step, as there is no window yet before run().
            SDL_GetWindowMinimumSize(openWindow(), &least.x, &least.y);
            pushKey(SDL_KEYDOWN, SDLK_F11);
        },
        note,
        [] {
            // A held key's repeats and its release change nothing.
            pushKey(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1);
            pushKey(SDL_KEYUP, SDLK_F11);
        },
        note,
        [] { pushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT); },
        note,
        [] { pushKey(SDL_KEYDOWN, SDLK_RETURN); },
        note,
        [] { pushKey(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT); },
        note,
        [] { requestDesktopQuit(); },
    };
    ASSERT_EQ(run(), 0);
    // F11 turns it on, its repeat and release leave it on, Alt+Enter turns it off, Enter alone
    // leaves it off, and Alt with the keypad's Enter turns it on again.
    EXPECT_EQ(full, (std::vector<bool>{true, true, false, false, true}));
    // The design's shape, 480 pixels high.
    EXPECT_EQ(least.x, 360);
    // The width above follows from this height: 480 · 768 / 1024 = 360.
    EXPECT_EQ(least.y, 480);
    EXPECT_EQ(game.backKeys, 0);
}

TEST_F(DesktopLoopTest, AMinimisedWindowStillHearsItIsClosed) {
    SDL_TimerID closer = 0;
    game.steps = {[&closer] {
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        // Nothing ticks in the background, so the close comes from SDL's timer thread.
        SDL_InitSubSystem(SDL_INIT_TIMER);
        // SDL takes a plain function pointer, so the callback captures nothing. Returning 0 makes
        // the timer fire once instead of every 20 ms.
        closer = SDL_AddTimer(
            20,
            [](Uint32, void*) -> Uint32 {
                pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
                return 0;
            },
            nullptr);
    }};
    ASSERT_EQ(run(), 0);
    SDL_RemoveTimer(closer);
    // Matches the SDL_InitSubSystem in the step; SDL counts the users of each subsystem.
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    EXPECT_EQ(game.backgrounds, 1);
    EXPECT_EQ(game.foregrounds, 0);
}

TEST_F(DesktopLoopTest, LongFramesAdvanceTheGameByTheCapOnly) {
    DesktopConfig cfg;
    cfg.maxFrameSeconds = 0.001;
    game.steps.assign(5, [] {});
    game.steps.push_back([] { requestDesktopQuit(); });
    // Only differences are compared, so it does not matter where the runner's counters stand at
    // the start.
    unsigned long long framesBefore = sceneRunner().frameCount();
    double timeBefore = sceneRunner().gameTime();
    ASSERT_EQ(run(cfg), 0);
    unsigned long long frames = sceneRunner().frameCount() - framesBefore;
    double elapsed = sceneRunner().gameTime() - timeBefore;
    // Five empty steps and the quit take at least a frame each.
    EXPECT_GE(frames, 6u);
    EXPECT_GT(elapsed, 0.0);
    // A frame of 1/60 s lasts about 16.7 ms but may count for 1 ms at most, so six frames add up
    // to 6 ms or less. The 1e-9 absorbs rounding in the sum.
    EXPECT_LE(elapsed, double(frames) * 0.001 + 1e-9);
}

// A frame the same as the one on screen is not presented again, yet the loop
// ticks on (the steps are timers) without events to wake it; a change and an
// uncovered window are presented.
TEST_F(DesktopLoopTest, OnlyFramesThatChangedOrAnUncoveredWindowArePresented) {
    int frames = 0, presented = 0;
    watchDesktopFrames([&](const DesktopFrameCost& cost) {
        ++frames;
        presented += cost.presented ? 1 : 0;
    });
    auto still = [] {};
    game.steps = {still,
                  still,
                  still,
                  [] {
                      Image white(8, 8);
                      // Sets all four channels, alpha included, so the sprite is opaque and does
                      // change the frame.
                      std::fill(white.rgba.begin(), white.rgba.end(), uint8_t(255));
                      auto sprite = std::make_unique<Sprite>(textureCache().put("white", white));
                      sprite->setPosition(100, 100);
                      sceneRunner().runningScene()->addChild(std::move(sprite));
                  },
                  still,
                  still,
                  [] { pushWindowEvent(SDL_WINDOWEVENT_EXPOSED); },
                  still,
                  still,
                  [] { requestDesktopQuit(); }};
    ASSERT_EQ(run(), 0);
    // The watcher outlives the loop and holds references to this test's locals, so it must be
    // removed before they go out of scope.
    watchDesktopFrames(nullptr);
    textureCache().clear();

    EXPECT_GE(frames, 10);
    // The first frame, the one the sprite appeared in, the one after the exposure.
    EXPECT_EQ(presented, 3);
}

// A scene that waits for a timer is not ticked every 1/60 s meanwhile; the
// tick after the rest takes the whole of it, past the cap on a long frame.
TEST_F(DesktopLoopTest, AStillSceneSleepsUntilItsTimerIsDue) {
    DesktopConfig cfg;
    // Under this cap, 0.3 s of game time would need 300 ticks if the rest counted as a long frame;
    // passing in 3 means the time slept is credited in full.
    cfg.maxFrameSeconds = 0.001;
    unsigned long long setAt = 0, firedAt = 0;
    double setTime = 0, firedTime = 0;
    game.steps = {[&] {
        setAt = sceneRunner().frameCount();
        setTime = sceneRunner().gameTime();
        sceneRunner().runningScene()->after(0.3, [&] {
            firedAt = sceneRunner().frameCount();
            firedTime = sceneRunner().gameTime();
            requestDesktopQuit();
        });
    }};
    ASSERT_EQ(run(cfg), 0);
    ASSERT_GT(firedAt, setAt);
    // Ticked every 1/60 s it would take 18 frames.
    EXPECT_LE(firedAt - setAt, 3u);
    EXPECT_GE(firedTime - setTime, 0.3 - 1e-6);
}

// A scene with nothing due sleeps until an event comes, which it takes at once.
TEST_F(DesktopLoopTest, AnEventWakesAWindowWithNothingDue) {
    SDL_TimerID clicker = 0;
    unsigned long long idleFrom = 0;
    game.steps = {[&] {
        idleFrom = sceneRunner().frameCount();
        SDL_InitSubSystem(SDL_INIT_TIMER);
        clicker = SDL_AddTimer(
            200,
            [](Uint32, void*) -> Uint32 {
                pushMouse(SDL_MOUSEBUTTONDOWN, pixelOf({300, 300}));
                return 0;
            },
            nullptr);
    }};
    unsigned long long touchedAt = 0;
    // The quit comes from the touch itself, so the loop returns only if the click has woken it.
    game.onTouch = [&] {
        touchedAt = sceneRunner().frameCount();
        requestDesktopQuit();
    };
    ASSERT_EQ(run(), 0);
    SDL_RemoveTimer(clicker);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    ASSERT_EQ(game.began.size(), 1u);
    // Ticking at 1/60 s through the 200 ms before the click would take about 12 frames.
    EXPECT_LE(touchedAt - idleFrom, 3u);
}

TEST_F(DesktopLoopTest, AQuitAskedForBeforeTheLoopEndsItAtOnceAndOnlyIt) {
    unsigned long long before = sceneRunner().frameCount();
    requestDesktopQuit();
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(sceneRunner().frameCount(), before);

    // A second run shows that the first one used up the request: were it still pending, the frame
    // count would not rise.
    sceneRunner().reset();
    game.steps = {[] { requestDesktopQuit(); }};
    ASSERT_EQ(run(), 0);
    EXPECT_GT(sceneRunner().frameCount(), before);
}

// The game's own icon, from the built assets; anything else leaves the system's.
TEST_F(DesktopLoopTest, TheWindowTakesTheGamesIconFromItsPicture) {
    // No loop runs in this test, so it starts video itself and makes a window of its own, and has
    // to release both at the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Window* window = SDL_CreateWindow("icon", 0, 0, 300, 400, 0);
    ASSERT_NE(window, nullptr);
    // The asset root is global; it is kept here and put back below, so that later tests do not
    // read from the build folder.
    const std::string root = assetRoot();
    setAssetRoot(SHELLBRIGHT_BINARY_DIR "/assets");
    EXPECT_TRUE(setWindowIcon(window, "app_icon.png"));
    EXPECT_FALSE(setWindowIcon(window, "no_such_icon.png"));
    EXPECT_FALSE(setWindowIcon(window, "Loading.atlas")) << "not a PNG";
    EXPECT_FALSE(setWindowIcon(window, ""));
    setAssetRoot(root);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(DesktopLoopTest, NoWindowIsAFailureNotACrash) {
    // SDL knows no driver of this name, so video cannot start and the loop has to report 1 without
    // playing the game.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(run(), 1);
}

}  // namespace
