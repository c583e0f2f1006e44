#include "engine/backends/desktop/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include "engine/app/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/desktop/DesktopIcon.h"
#include "engine/backends/desktop/DesktopInput.h"
#include "engine/backends/desktop/WindowFit.h"
#include "engine/render/Image.h"
#include "engine/render/PixelScale.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

std::atomic<bool> gQuitRequested{false};
std::atomic<bool> gLoopRunning{false};
std::function<void(const DesktopFrameCost&)> gFrameWatcher;

// Frames come no faster than this, whether or not the renderer waits for the
// display (software and dummy ones do not, nor does a frame not presented).
constexpr double kPacedFrameSeconds = 1.0 / 60.0;

int failed(const char* what) {
    std::fprintf(stderr, "shellbright: cannot open the window: %s (%s)\n", what, SDL_GetError());
    return 1;
}

// SDL's video subsystem, the window and what draws into it, released in order.
class DesktopWindow {
  public:
    DesktopWindow() = default;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }

    // Empty on success, else what failed.
    const char* open(const std::string& title, const std::string& icon, int frameW, int frameH) {
        // The frame is drawn in software at the window's own pixels, so a
        // present is one copy: SDL's software renderer does it without a GL
        // driver, which on a software rasteriser alone costs 80 MB and more
        // of the CPU than the copy. SDL_RENDER_DRIVER in the environment
        // still picks another renderer.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "video";
        videoUp_ = true;
        SDL_Rect usable{0, 0, 768, 1024};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, frameW, frameH};
        PixelRect size = windowSizeFor({float(frameW), float(frameH)}, usable.w, usable.h);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.w, size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return "window";
        const SDL_Point least = minimumWindowSize(float(frameW), float(frameH));
        SDL_SetWindowMinimumSize(window_, least.x, least.y);
        setWindowIcon(window_, icon);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return "renderer";
        // What the window said while it was being built is not news for the game.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
        return "";
    }

    // The letterbox in the window's own pixels (a high-density screen has
    // more of them than window coordinates): the frame is drawn at its size.
    PixelRect viewInPixels(Size design) const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return letterbox(design, w, h);
    }

    // Empty on success. The frame is shown pixel for pixel in the letterbox.
    const char* present(const Image& frame, const PixelRect& view) {
        if (!texture_ || textureW_ != frame.width || textureH_ != frame.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            // Byte order R, G, B, A on every machine, as the software renderer writes it.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
            if (!texture_) return "texture";
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            textureW_ = frame.width;
            textureH_ = frame.height;
        }
        SDL_UpdateTexture(texture_, nullptr, frame.rgba.data(), frame.width * 4);
        SDL_Rect dst{view.x, view.y, view.w, view.h};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
        return "";
    }

    void toggleFullScreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // The letterbox in window coordinates, where mouse events are given.
    PixelRect viewInWindow(Size design) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return letterbox(design, w, h);
    }

  private:
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
};

// The frame follows the window's pixels; a window smaller than the design
// draws fewer pixels, never less than one.
void fitFrame(Image& frame, const PixelRect& view) {
    const int w = std::max(1, view.w), h = std::max(1, view.h);
    if (frame.width != w || frame.height != h) frame = Image(w, h);
}

// Turns SDL's events into the game's: touches, the back key, background and
// foreground, quitting.
class EventTranslator {
  public:
    EventTranslator(Game& game, DesktopWindow& window) : game_(game), window_(window) {}

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) press(e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (touching_) {
                    last_ = toDesign(e.motion.x, e.motion.y);
                    sceneRunner().input().touchMove(last_);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && touching_) {
                    last_ = toDesign(e.button.x, e.button.y);
                    lift();
                }
                break;
            case SDL_MOUSEWHEEL:
                wheel(e.wheel);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                switch (windowCommandFor(e.key)) {
                    case WindowCommand::BackKey:
                        sceneRunner().input().keyReleased(Key::Back);
                        break;
                    case WindowCommand::ToggleFullScreen:
                        window_.toggleFullScreen();
                        break;
                    case WindowCommand::None:
                        break;
                }
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                goBackground();
                break;
            case SDL_APP_WILLENTERFOREGROUND:
                comeForeground();
                break;
            case SDL_WINDOWEVENT:
                windowEvent(e.window.event);
                break;
            default:
                break;
        }
    }

    bool quit() const { return quit_; }
    bool background() const { return background_; }
    // Whether the window must be drawn again though the frame has not changed.
    bool takeExposed() { return std::exchange(exposed_, false); }

  private:
    void wheel(const SDL_MouseWheelEvent& w) {
        if (w.which == SDL_TOUCH_MOUSEID) return;
        const float notches = wheelNotches(w);
        if (notches == 0) return;
        const Vec2 at = toDesign(w.mouseX, w.mouseY);
        if (onScreen(at)) sceneRunner().input().wheel(at, notches);
    }

    static bool onScreen(Vec2 at) {
        Size design = visibleSize();
        return at.x >= 0 && at.y >= 0 && at.x <= design.width && at.y <= design.height;
    }

    void windowEvent(Uint8 what) {
        switch (what) {
            case SDL_WINDOWEVENT_CLOSE:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                exposed_ = true;
                break;
            // Hidden and shown also come when a window is rebuilt; only
            // these mean the player put the game away and back.
            case SDL_WINDOWEVENT_MINIMIZED:
                goBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                comeForeground();
                break;
            // A finger that leaves with the focus must not stay down for ever.
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (touching_) lift();
                break;
            default:
                break;
        }
    }

    Vec2 toDesign(int x, int y) const {
        Size design = visibleSize();
        return windowToDesign({float(x), float(y)}, window_.viewInWindow(design), design);
    }

    void press(int x, int y) {
        if (touching_) return;
        Vec2 at = toDesign(x, y);
        // Clicks on the black bars are not on the screen.
        if (!onScreen(at)) return;
        touching_ = true;
        last_ = at;
        sceneRunner().input().touchDown(at);
    }

    void lift() {
        touching_ = false;
        sceneRunner().input().touchUp(last_);
    }

    void goBackground() {
        if (background_) return;
        if (touching_) lift();
        background_ = true;
        // What rests in the background (music, effects) is the game's to say.
        game_.enteredBackground();
    }

    void comeForeground() {
        if (!background_) return;
        background_ = false;
        game_.enteringForeground();
    }

    Game& game_;
    DesktopWindow& window_;
    bool quit_ = false;
    bool background_ = false;
    bool touching_ = false;
    bool exposed_ = false;
    Vec2 last_;
};

class FrameClock {
  public:
    explicit FrameClock(double maxSeconds) : max_(maxSeconds), last_(SDL_GetPerformanceCounter()) {}
    // Seconds since the last call, capped; the first frame after a pause starts afresh.
    double next() {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last_) / double(SDL_GetPerformanceFrequency());
        last_ = now;
        return std::clamp(dt, 0.0, max_);
    }
    void restart() { last_ = SDL_GetPerformanceCounter(); }
    double sinceLast() const {
        return double(SDL_GetPerformanceCounter() - last_) / double(SDL_GetPerformanceFrequency());
    }

  private:
    double max_;
    Uint64 last_;
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times the steps of one frame for the watcher; costs nothing without one.
class FrameCostMeter {
  public:
    FrameCostMeter() : on_(bool(gFrameWatcher)) {
        if (!on_) return;
        cpu_ = threadCpuSeconds();
        lap_ = SDL_GetPerformanceCounter();
    }
    // Seconds since the last lap into `into`.
    void lap(double& into) {
        if (!on_) return;
        Uint64 now = SDL_GetPerformanceCounter();
        into = double(now - lap_) / double(SDL_GetPerformanceFrequency());
        lap_ = now;
    }
    void report(DesktopFrameCost& cost) {
        if (!on_) return;
        cost.cpuSeconds = threadCpuSeconds() - cpu_;
        gFrameWatcher(cost);
    }

  private:
    bool on_;
    double cpu_ = 0;
    Uint64 lap_ = 0;
};

// What the window shows. A frame whose draws changed may still give the
// same pixels (a draw that moved under a cover, a step too small to see):
// it is not presented again either.
class ShownFrame {
  public:
    // False when `frame` is what is shown already; else it is shown from now on.
    bool update(const Image& frame) {
        if (shown_.width == frame.width && shown_.height == frame.height &&
            shown_.rgba == frame.rgba)
            return false;
        shown_ = frame;
        return true;
    }

  private:
    Image shown_;
};

// Until the next frame is due the loop sleeps in the event queue, taking
// events as they come; the frame ticks with the time that has passed.
void restUntilDue(EventTranslator& events, const FrameClock& clock) {
    SDL_Event e;
    for (;;) {
        const double rest = kPacedFrameSeconds - clock.sinceLast();
        if (rest < 0.001 || events.quit() || gQuitRequested) return;
        if (SDL_WaitEventTimeout(&e, int(rest * 1000.0))) events.handle(e);
    }
}

}  // namespace

int runDesktopLoop(Game& game, const DesktopConfig& cfg) {
    Size design = visibleSize();
    DesktopWindow window;
    if (const char* what =
            window.open(cfg.title, cfg.iconFile, std::max(1, int(std::lround(design.width))),
                        std::max(1, int(std::lround(design.height))));
        *what)
        return failed(what);
    // Render targets and pictures follow the density the window opened at:
    // the pictures loaded before it was known are made again for it.
    const float opened = float(window.viewInPixels(design).h) / design.height;
    if (opened > pixelScale()) {
        const int before = pictureSetFor(pixelScale());
        setPixelScale(opened);
        if (pictureSetFor(pixelScale()) != before) textureCache().clear();
    }
    Image frame;

    gLoopRunning = true;
    int result = 0;
    EventTranslator events(game, window);
    FrameClock clock(std::max(0.0, cfg.maxFrameSeconds));
    ShownFrame shown;
    PixelRect shownView;
    while (!gQuitRequested && !events.quit()) {
        SDL_Event e;
        // In the background nothing runs: sleep until the window comes back.
        if (events.background() && SDL_WaitEventTimeout(&e, 250)) events.handle(e);
        while (SDL_PollEvent(&e)) events.handle(e);
        if (events.quit() || gQuitRequested) break;
        if (events.background()) {
            clock.restart();
            continue;
        }
        DesktopFrameCost cost;
        FrameCostMeter meter;
        sceneRunner().tick(clock.next());
        meter.lap(cost.tickSeconds);
        const PixelRect view = window.viewInPixels(design);
        fitFrame(frame, view);
        sceneRunner().paintFrame(frame);
        meter.lap(cost.paintSeconds);
        // A frame that changed nothing is not shown again, unless the window
        // lost its picture or the letterbox moved.
        const bool exposed = events.takeExposed();
        const bool moved = !(view == shownView);
        const bool changed = sceneRunner().lastPaint().changed && shown.update(frame);
        if (changed || exposed || moved) {
            if (const char* what = window.present(frame, view); *what) {
                result = failed(what);
                break;
            }
            shownView = view;
            cost.presented = true;
        }
        meter.lap(cost.presentSeconds);
        meter.report(cost);
        restUntilDue(events, clock);
    }
    gLoopRunning = false;
    gQuitRequested = false;
    return result;
}

void watchDesktopFrames(std::function<void(const DesktopFrameCost&)> watcher) {
    gFrameWatcher = std::move(watcher);
}

void requestDesktopQuit() {
    gQuitRequested = true;
    // Wakes a loop that sleeps in the background.
    if (gLoopRunning) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
}

}  // namespace engine
