#include "engine/backends/desktop/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <span>
#include <utility>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/desktop/DesktopIcon.h"
#include "engine/backends/desktop/DesktopInput.h"
#include "engine/backends/desktop/WindowFit.h"
#include "engine/backends/desktop/WindowPixels.h"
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

// Where the window's pixels sit in memory, when a row copy can write them.
WindowByteOrder byteOrderOf(const SDL_PixelFormat& f) {
    if (f.BytesPerPixel != 4) return WindowByteOrder::Other;
    // The byte of memory a channel's mask stands for.
    auto byteOf = [](Uint32 mask) {
        for (int k = 0; k < 4; ++k) {
            const int shift = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 8 * k : 8 * (3 - k);
            if (mask == (0xFFu << shift)) return k;
        }
        return -1;
    };
    const int r = byteOf(f.Rmask), g = byteOf(f.Gmask), b = byteOf(f.Bmask);
    if (g != 1) return WindowByteOrder::Other;
    if (r == 0 && b == 2) return WindowByteOrder::Rgba;
    if (r == 2 && b == 0) return WindowByteOrder::Bgra;
    return WindowByteOrder::Other;
}

// SDL's video subsystem, the window and what draws into it, released in order.
//
// The frame is drawn in software at the window's own pixels, so a present
// is a copy of the pixels that changed into the window's own, and an update
// of those boxes alone. A renderer named in SDL_RENDER_DRIVER takes the
// frame as a texture instead (the changed boxes uploaded), and draws it
// whole every present.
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
        // The window's own pixels, not a renderer made to stand in for them
        // (on a software rasteriser a GL driver alone costs 80 MB).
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
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (driver && *driver) {
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer_) return "renderer";
        } else if (!SDL_GetWindowSurface(window_)) {
            return "surface";
        }
        // What the window said while it was being built is not news for the game.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
        return "";
    }

    // The letterbox in the window's own pixels (a high-density screen has
    // more of them than window coordinates): the frame is drawn at its size.
    PixelRect viewInPixels(Size design) const {
        int w = 0, h = 0;
        if (renderer_) {
            SDL_GetRendererOutputSize(renderer_, &w, &h);
        } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            w = surface->w;
            h = surface->h;
        }
        return letterbox(design, w, h);
    }

    // Empty on success. The frame is shown pixel for pixel in the letterbox:
    // the boxes of it given, or the whole window when `whole`.
    const char* present(const Image& frame, const PixelRect& view, std::span<const PixelBox> boxes,
                        bool whole) {
        const PixelBox all{0, 0, frame.width, frame.height};
        if (whole) boxes = std::span<const PixelBox>(&all, 1);
        return renderer_ ? presentTexture(frame, view, boxes)
                         : presentSurface(frame, view, boxes, whole);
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
    const char* presentSurface(const Image& frame, const PixelRect& view,
                               std::span<const PixelBox> boxes, bool whole) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return "surface";
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return "surface";
        // The frame's part of the window; the rest is the black bars.
        const PixelBox inside{0, 0, std::min(frame.width, surface->w - view.x),
                              std::min(frame.height, surface->h - view.y)};
        if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        rects_.clear();
        uint8_t* origin = static_cast<uint8_t*>(surface->pixels) +
                          std::ptrdiff_t(view.y) * surface->pitch + std::ptrdiff_t(view.x) * 4;
        const WindowByteOrder order = byteOrderOf(*surface->format);
        for (const PixelBox& b : boxes) {
            const PixelBox box{std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, inside.x1),
                               std::min(b.y1, inside.y1)};
            if (box.empty() || view.x < 0 || view.y < 0) continue;
            if (order != WindowByteOrder::Other) {
                copyFrameBox(frame, box, origin, surface->pitch, order);
            } else {
                const uint8_t* from =
                    frame.rgba.data() + (size_t(box.y0) * size_t(frame.width) + size_t(box.x0)) * 4;
                uint8_t* to = static_cast<uint8_t*>(surface->pixels) +
                              std::ptrdiff_t(view.y + box.y0) * surface->pitch +
                              std::ptrdiff_t(view.x + box.x0) * surface->format->BytesPerPixel;
                SDL_ConvertPixels(box.x1 - box.x0, box.y1 - box.y0, SDL_PIXELFORMAT_RGBA32, from,
                                  frame.width * 4, surface->format->format, to, surface->pitch);
            }
            rects_.push_back({view.x + box.x0, view.y + box.y0, box.x1 - box.x0, box.y1 - box.y0});
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (whole) return SDL_UpdateWindowSurface(window_) == 0 ? "" : "present";
        if (rects_.empty()) return "";
        return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size())) == 0
                   ? ""
                   : "present";
    }

    const char* presentTexture(const Image& frame, const PixelRect& view,
                               std::span<const PixelBox> boxes) {
        if (!texture_ || textureW_ != frame.width || textureH_ != frame.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            // Byte order R, G, B, A on every machine, as the software renderer writes it.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
            if (!texture_) return "texture";
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            textureW_ = frame.width;
            textureH_ = frame.height;
            boxes = {};
            SDL_UpdateTexture(texture_, nullptr, frame.rgba.data(), frame.width * 4);
        }
        for (const PixelBox& b : boxes) {
            const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
            SDL_UpdateTexture(
                texture_, &r,
                frame.rgba.data() + (size_t(b.y0) * size_t(frame.width) + size_t(b.x0)) * 4,
                frame.width * 4);
        }
        SDL_Rect dst{view.x, view.y, view.w, view.h};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
        return "";
    }

    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    std::vector<SDL_Rect> rects_;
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
    // Whether a handled event may change what the game does or shows.
    bool wakes(const SDL_Event& e) const {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                return touching_;
            case SDL_QUIT:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_APP_DIDENTERBACKGROUND:
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_WINDOWEVENT:
                return true;
            default:
                return false;
        }
    }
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
    // Seconds since the last call, capped, though never below `rested` (a
    // rest the loop took on purpose); the first frame after a pause starts afresh.
    double next(double rested = 0) {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last_) / double(SDL_GetPerformanceFrequency());
        last_ = now;
        return std::clamp(dt, 0.0, std::max(max_, rested));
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

// Until the next frame is due the loop sleeps in the event queue, taking
// events as they come; the frame ticks with the time that has passed. A
// scene that rests (nothing moves until a timer or the end of a delay) is
// not ticked until then, or until an event wakes it. Returns the rest the
// loop meant to take beyond a frame's pace, which the next tick may take
// whole; 0 when none.
double restUntilDue(EventTranslator& events, const FrameClock& clock) {
    const double resting = sceneRunner().restingFor();
    const bool rests = resting > kPacedFrameSeconds;
    const double until = rests ? resting : kPacedFrameSeconds;
    SDL_Event e;
    for (;;) {
        const double rest = until - clock.sinceLast();
        if (rest < 0.001 || events.quit() || gQuitRequested) break;
        const bool forever = !std::isfinite(rest);
        const int ms = forever ? -1 : int(std::min(rest, 3600.0) * 1000.0);
        if (!(forever ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms))) continue;
        events.handle(e);
        // An event during a rest may have changed anything: tick now.
        if (rests && events.wakes(e)) break;
    }
    return rests ? until : 0;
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
    bool shownAny = false;
    double rested = 0;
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
        sceneRunner().tick(clock.next(rested));
        meter.lap(cost.tickSeconds);
        const PixelRect view = window.viewInPixels(design);
        fitFrame(frame, view);
        sceneRunner().paintFrame(frame);
        meter.lap(cost.paintSeconds);
        // A frame that changed nothing is not shown again, unless the window
        // lost its picture or the letterbox moved; a changed one shows only
        // the boxes whose pixels differ from those on screen.
        const bool exposed = events.takeExposed();
        const bool whole = exposed || !shownAny || !(view == shownView);
        std::vector<PixelBox> boxes;
        if (whole) {
            shown.showWhole(frame);
        } else if (sceneRunner().lastPaint().changed) {
            boxes = shown.update(frame, sceneRunner().lastPaint().boxes);
            fewerBoxes(boxes);
        }
        if (whole || !boxes.empty()) {
            if (const char* what = window.present(frame, view, boxes, whole); *what) {
                result = failed(what);
                break;
            }
            shownView = view;
            shownAny = true;
            cost.presented = true;
        }
        meter.lap(cost.presentSeconds);
        meter.report(cost);
        rested = restUntilDue(events, clock);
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
