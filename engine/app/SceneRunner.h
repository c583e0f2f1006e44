#pragma once
// Runs one scene at a time and replaces it through a fade to black; drives
// the frame: input, actions, timers, frame hooks (HTTP replies, finished
// saves), removal of dead nodes. Drawing is asked for separately, so that a
// headless run can advance minutes of game time without painting a pixel.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/InputDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

class FrameStatsWriter;

class SceneRunner {
  public:
    SceneRunner();
    ~SceneRunner();

    // Shows `scene` at once, without a fade (start-up).
    void runFirstScene(std::unique_ptr<Scene> scene);
    // Takes effect at the end of the current frame. With a fade, the old scene
    // darkens in the first half and the new one brightens in the second; both
    // tick meanwhile and input is ignored until the fade ends.
    //
    // When textures decode elsewhere, a new scene (the first one too) whose
    // textures have not all arrived is held: it neither ticks nor shows, and
    // the old one (or black, past the middle of the fade) stays on screen,
    // until they are there or kMaxTextureWait seconds have passed.
    void replaceScene(std::unique_ptr<Scene> scene, double fadeSeconds);
    static constexpr double kMaxTextureWait = 3.0;
    bool holdingForTextures() const { return holding_; }

    // The scene that receives input: the incoming one during a fade.
    Scene* runningScene() const;
    Scene* outgoingScene() const { return outgoing_.get(); }
    bool inTransition() const { return outgoing_ != nullptr || pending_ != nullptr; }

    // What the host side shows over every scene (the grown-ups' gate): drawn
    // after the scene and its fade, ticked with it, and while it has a child
    // every touch and key goes to it instead of the scene. It outlives scene
    // changes; reset() empties it.
    Node& overlay() { return *overlay_; }
    const Node& overlay() const { return *overlay_; }
    bool overlayShown() const { return !overlay_->children().empty(); }

    InputDispatcher& input() { return input_; }
    // Runs once a frame after the timers, in the order added. `busy` says
    // whether the hook may have something to do in the next frame (replies
    // to deliver, a save to finish); without it the hook is always busy.
    void addFrameHook(std::function<void()> hook, std::function<bool()> busy = {});
    void clearFrameHooks() { hooks_.clear(); }

    // One frame of dt seconds; does nothing while paused.
    void tick(double dt);
    // Seconds in which, without input, ticks would change nothing but the
    // clocks: the time to the next timer or to the end of the delay every
    // running action waits in; 0 while anything moves, fades, waits for
    // its pictures or may have work in a frame hook; infinity when nothing
    // is due at all. A window may sleep that long, then tick the time that
    // has passed in one step.
    double restingFor() const;
    // The frame as the player sees it, over black, into `frame` (its size is
    // the resolution): the one path of the window, the headless driver's
    // pictures and the frame benchmarks. Painting into the picture it painted
    // last draws only the tiles whose draws changed; a picture that anything
    // else drew into needs forgetPaintedFrame() first.
    void paintFrame(Image& frame);
    // What the last paintFrame drew: when nothing changed, a backend need not
    // show the picture again.
    const FrameResult& lastPaint() const { return lastPaint_; }
    void forgetPaintedFrame() { redraw_.forget(); }
    // A line for each painted frame (null: none); the writer must outlive its use.
    void setFrameStats(FrameStatsWriter* stats) { stats_ = stats; }
    // The running scene, or the fade between two, over what the renderer
    // already holds.
    void drawFrame(Renderer& renderer);

    // Background and foreground: the loop stops and restarts.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool paused() const { return paused_; }

    double gameTime() const { return time_; }
    unsigned long long frameCount() const { return frame_; }

    // Ends every scene and destroys them (shutdown, tests).
    void reset();

    // A back key released this soon after a new scene began to take input is
    // dropped: a second quick press meant for the screen that has just gone
    // would otherwise act on the new one (leave the game from the title).
    static constexpr double kBackKeyRest = 0.5;

  private:
    void tickBody(double dt);
    void applyPending();
    void holdForTextures();
    void finishTransition();
    void collectTickingNodes();
    template <class Fn>
    void forEachTickingNode(Fn fn);

    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> outgoing_;
    std::unique_ptr<Scene> pending_;
    std::unique_ptr<Scene> overlay_;
    bool inputToOverlay_ = false;
    // A replacing scene has not yet taken input; when it did.
    bool sceneChanged_ = false;
    double sceneTookInputAt_ = -kBackKeyRest;
    double pendingFade_ = 0;
    double fadeDuration_ = 0;
    double fadeElapsed_ = 0;
    // Whether the window's frames are drawn in two passes.
    CullingPolicy culling_;
    RedrawHistory redraw_;
    FrameResult lastPaint_;
    FrameStatsWriter* stats_ = nullptr;
    int64_t tickCpuMicros_ = 0;  // the last tick's, while stats are written
    // The held scene waits for the textures asked for up to this mark.
    bool holding_ = false;
    uint64_t holdMark_ = 0;
    // A scene has gone: the pictures it let go are trimmed until within budget.
    bool trimDue_ = false;
    double heldFor_ = 0;

    // The nodes of this frame's scenes, and the scene each belongs to.
    std::vector<NodeHandle<Node>> ticking_;
    std::vector<const Scene*> tickingOwners_;

    InputDispatcher input_;
    struct FrameHook {
        std::function<void()> run;
        std::function<bool()> busy;
    };
    std::vector<FrameHook> hooks_;
    bool paused_ = false;
    double time_ = 0;
    unsigned long long frame_ = 0;
};

// The process-wide runner that screens use to change scene.
SceneRunner& sceneRunner();

}  // namespace engine
