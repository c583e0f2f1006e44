#include "engine/backends/web/WebLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/app/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/web/WebPage.h"
#include "engine/render/Image.h"
#include "engine/render/PixelScale.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Main-thread time of each frame's tick and paint, the last few thousand
// frames, for the page's own timing (window.shellbright.frameTimes()).
class FrameTimes {
  public:
    void add(double ms) {
        ms_[next_ % ms_.size()] = ms;
        ++next_;
    }
    std::string json() const {
        std::string out = "[";
        const size_t n = std::min(next_, ms_.size());
        for (size_t i = 0; i < n; ++i) {
            if (i) out += ',';
            out += std::to_string(ms_[(next_ - n + i) % ms_.size()]);
        }
        return out + "]";
    }
    void clear() { next_ = 0; }

  private:
    std::array<double, 4096> ms_{};
    size_t next_ = 0;
};

// The pointer's phases as WebPage.js numbers them.
enum class PointerPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

// What the page's callbacks reach; made once by runWebLoop, for the page's life.
class WebLoop {
  public:
    WebLoop(Game& game, const WebConfig& cfg)
        : game_(game),
          maxFrame_(std::max(0.0, cfg.maxFrameSeconds)),
          frame_(std::max(1, int(std::lround(visibleSize().width))),
                 std::max(1, int(std::lround(visibleSize().height)))),
          manualClock_(webManualClock()) {}

    void animationFrame() {
        const double now = emscripten_get_now();
        const double dt = std::clamp((now - last_) / 1000.0, 0.0, maxFrame_);
        last_ = now;
        if (background_) return;
        // On the test hook's clock the page shows the first picture and then
        // waits for step(); a picture changes nothing in the game.
        if (manualClock_) {
            if (!presented_) advance(0, 0);
            return;
        }
        advance(dt, 1);
    }

    // The test hook's clock: `frames` ticks of 1/60 s, then one picture.
    void step(int frames) {
        if (background_) return;
        advance(1.0 / 60.0, std::max(0, frames));
    }

    // Fractions of the canvas from its top left, as the page measures them.
    void touch(PointerPhase phase, double fx, double fy) {
        const Size design = visibleSize();
        const Vec2 at{float(fx * design.width), float((1.0 - fy) * design.height)};
        InputDispatcher& input = sceneRunner().input();
        switch (phase) {
            case PointerPhase::Down:
                if (touching_ || background_) return;
                touching_ = true;
                lastTouch_ = at;
                input.touchDown(at);
                break;
            case PointerPhase::Move:
                if (!touching_) return;
                lastTouch_ = at;
                input.touchMove(at);
                break;
            case PointerPhase::Up:
            case PointerPhase::Cancel:
                if (!touching_) return;
                // A cancelled pointer ends where it was last seen.
                if (phase == PointerPhase::Up) lastTouch_ = at;
                lift();
                break;
        }
    }

    void back() {
        if (!background_) sceneRunner().input().keyReleased(Key::Back);
    }

    void visibility(bool hidden) {
        if (hidden == background_) return;
        if (hidden) {
            if (touching_) lift();
            background_ = true;
            game_.enteredBackground();
        } else {
            background_ = false;
            last_ = emscripten_get_now();
            game_.enteringForeground();
        }
    }

    // The canvas's own pixels (its box times the pixel ratio, in the design's
    // shape, never fewer than the design's): the frame is drawn at that size
    // and the scale follows, from the next frame on. Render targets made
    // before keep the pixels they were made with; pictures loaded before stay
    // in the set they came from unless a larger one is wanted now.
    void resize(int width, int height) {
        const Size design = visibleSize();
        const auto within = [](int pixels, float points) {
            return std::clamp(pixels, int(std::lround(points)),
                              int(std::lround(points * kMostPixelScale)));
        };
        width = within(width, design.width);
        height = within(height, design.height);
        if (width == frame_.width && height == frame_.height) return;
        followPixelScale(float(height / design.height));
        frame_ = Image(width, height);
        resized_ = true;
    }

    FrameTimes& times() { return times_; }

  private:
    // Whether the page holds the clock in the running scene, which has run
    // for so many seconds of game time, while its assets come.
    bool holding() {
        const Scene* scene = sceneRunner().runningScene();
        if (!scene) return false;
        if (scene != holdScene_) {
            holdScene_ = scene;
            holdSceneSince_ = sceneRunner().gameTime();
        }
        const double shown = sceneRunner().gameTime() - holdSceneSince_;
        return sb_page_hold(scene->name().c_str(), shown) != 0;
    }

    void advance(double dt, int ticks) {
        const double start = emscripten_get_now();
        for (int i = 0; i < ticks && !holding(); ++i) sceneRunner().tick(dt);
        // On real time, a frame whose tick ran long (a screen was built)
        // leaves the last picture up rather than run past the frame's end;
        // the next frame paints what is current then. Never twice running.
        const bool late = !manualClock_ && emscripten_get_now() - start > kLongTickMs;
        if (late && presented_ && !skipped_) {
            skipped_ = true;
            times_.add(emscripten_get_now() - start);
            return;
        }
        skipped_ = false;
        sceneRunner().paintFrame(frame_);
        // An unchanged frame is not copied to the canvas again: at a pixel
        // ratio of 2 the copy alone is 12 MB.
        if (!presented_ || resized_ || sceneRunner().lastPaint().changed) {
            sb_page_present(frame_.rgba.data(), frame_.width, frame_.height);
            presented_ = true;
            resized_ = false;
        }
        times_.add(emscripten_get_now() - start);
    }

    // Half a frame at 60 Hz: with a paint on top, the frame would run over.
    static constexpr double kLongTickMs = 1000.0 / 120;

    void lift() {
        touching_ = false;
        sceneRunner().input().touchUp(lastTouch_);
    }

    Game& game_;
    double maxFrame_;
    Image frame_;
    bool manualClock_;
    bool presented_ = false;
    bool resized_ = false;
    bool skipped_ = false;
    double last_ = emscripten_get_now();
    bool background_ = false;
    bool touching_ = false;
    Vec2 lastTouch_;
    FrameTimes times_;
    // Compared only, never followed: the scene whose age holding() counts.
    const Scene* holdScene_ = nullptr;
    double holdSceneSince_ = 0;
};

WebLoop* gLoop = nullptr;

void onAnimationFrame(void* loop) {
    static_cast<WebLoop*>(loop)->animationFrame();
}

}  // namespace

bool webManualClock() {
    return sb_page_manual_clock() != 0;
}

int runWebLoop(Game& game, const WebConfig& cfg) {
    // Lives as long as the page; the call below never returns.
    static WebLoop loop(game, cfg);
    gLoop = &loop;
    const Size design = visibleSize();
    sb_page_attach(int(std::lround(design.width)), int(std::lround(design.height)));
    emscripten_set_main_loop_arg(onAnimationFrame, &loop, 0, 1);
    return 0;
}

}  // namespace engine

// The page's events, called from WebPage.js on the main thread.
extern "C" {

EMSCRIPTEN_KEEPALIVE void sb_page_touch(int phase, double fx, double fy) {
    if (engine::gLoop && phase >= 0 && phase <= 3)
        engine::gLoop->touch(engine::PointerPhase(phase), fx, fy);
}

EMSCRIPTEN_KEEPALIVE void sb_page_resize(int width, int height) {
    if (engine::gLoop && width > 0 && height > 0) engine::gLoop->resize(width, height);
}

// The page has mounted pictures made for larger frames.
EMSCRIPTEN_KEEPALIVE void sb_page_pictures_arrived() {
    engine::followPixelScale(engine::pixelScale(), true);
}

EMSCRIPTEN_KEEPALIVE void sb_page_back() {
    if (engine::gLoop) engine::gLoop->back();
}

EMSCRIPTEN_KEEPALIVE void sb_page_visibility(int hidden) {
    if (engine::gLoop) engine::gLoop->visibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void sb_test_step(int frames) {
    if (engine::gLoop) engine::gLoop->step(frames);
}

EMSCRIPTEN_KEEPALIVE const char* sb_test_frame_times(int clear) {
    static std::string text;
    if (!engine::gLoop) return "[]";
    text = engine::gLoop->times().json();
    if (clear) engine::gLoop->times().clear();
    return text.c_str();
}
}
