#include "engine/app/SceneRunner.h"

#include <algorithm>
#include <limits>

#include "engine/app/FrameStats.h"
#include "engine/base/EventLog.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Action.h"
#include "engine/scene/FrameRenderer.h"

namespace engine {
namespace {

// Only nodes with actions or timers: what a frame adds to the others cannot
// step before the next frame.
constexpr size_t kTrimmedBytesPerFrame = size_t(16) << 20;

void collectHandles(Node& node, std::vector<NodeHandle<Node>>& out) {
    if (node.hasFrameWork()) out.emplace_back(&node);
    for (auto& child : node.children()) collectHandles(*child, out);
}

double restingOf(const Node& node) {
    double rest = node.restingFor();
    for (auto& child : node.children()) {
        if (rest <= 0) break;
        rest = std::min(rest, restingOf(*child));
    }
    return rest;
}

}  // namespace

SceneRunner::SceneRunner() : overlay_(std::make_unique<Scene>()) {
    overlay_->setName("overlay");
}
SceneRunner::~SceneRunner() {
    reset();
}

void SceneRunner::reset() {
    current_.reset();
    outgoing_.reset();
    pending_.reset();
    overlay_->removeAllChildren();
    inputToOverlay_ = false;
    sceneChanged_ = false;
    sceneTookInputAt_ = -kBackKeyRest;
    holding_ = false;
    destroyRemovedNodes();
    input_ = InputDispatcher();
    paused_ = false;
    redraw_.forget();
}

void SceneRunner::runFirstScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    emitEvent("scene", {{"name", scene->name()}, {"fade", 0.0}});
    current_ = std::move(scene);
    holdForTextures();
}

void SceneRunner::replaceScene(std::unique_ptr<Scene> scene, double fadeSeconds) {
    if (!scene) return;
    // A later request in the same frame wins; the earlier scene never shows.
    pending_ = std::move(scene);
    pendingFade_ = fadeSeconds > 0 ? fadeSeconds : 0;
}

Scene* SceneRunner::runningScene() const {
    return current_.get();
}

void SceneRunner::addFrameHook(std::function<void()> hook, std::function<bool()> busy) {
    hooks_.push_back({std::move(hook), std::move(busy)});
}

double SceneRunner::restingFor() const {
    if (paused_) return std::numeric_limits<double>::infinity();
    // A fade, a held scene, or pictures still to arrive and be shown.
    if (outgoing_ || pending_ || holding_ || textureCache().decodesPending() > 0) return 0;
    for (const FrameHook& hook : hooks_)
        if (!hook.busy || hook.busy()) return 0;
    double rest = std::numeric_limits<double>::infinity();
    for (const Scene* s : {current_.get(), overlay_.get()})
        if (s) rest = std::min(rest, restingOf(*s));
    return rest;
}

void SceneRunner::collectTickingNodes() {
    // Handles, because a call back may remove nodes or replace the scene.
    // Collected once a frame for both actions and timers: nodes added during
    // the frame start on the next one.
    ticking_.clear();
    tickingOwners_.clear();
    for (Scene* s : {outgoing_.get(), current_.get(), overlay_.get()}) {
        if (!s || (holding_ && s == current_.get())) continue;
        size_t before = ticking_.size();
        collectHandles(*s, ticking_);
        tickingOwners_.insert(tickingOwners_.end(), ticking_.size() - before, s);
    }
}

template <class Fn>
void SceneRunner::forEachTickingNode(Fn fn) {
    for (size_t i = 0; i < ticking_.size(); ++i) {
        Node* n = ticking_[i].get();
        // Removed from its scene since: it waits, paused, until it is back.
        if (n && n->isDescendantOf(*tickingOwners_[i])) fn(*n);
    }
}

void SceneRunner::tick(double dt) {
    if (paused_) return;
    const int64_t cpuBefore = stats_ ? threadCpuMicros() : 0;
    tickBody(dt);
    if (stats_) tickCpuMicros_ = threadCpuMicros() - cpuBefore;
}

void SceneRunner::tickBody(double dt) {
    ++frame_;
    time_ += dt;
    setCurrentFrame(frame_);

    textureCache().deliverDecoded();
    if (holding_) {
        heldFor_ += dt;
        if (textureCache().decodedThrough(holdMark_) || heldFor_ + kTimeEpsilon >= kMaxTextureWait)
            holding_ = false;
    }

    const bool toOverlay = overlayShown();
    if (toOverlay != inputToOverlay_) {
        // A finger that came down on one side is not carried over to the other.
        input_.cancelTouch(inputToOverlay_ ? overlay_.get() : current_.get());
        inputToOverlay_ = toOverlay;
    }
    if (toOverlay) {
        input_.deliver(overlay_.get(), true);
    } else {
        const bool accept = outgoing_ == nullptr && !holding_;
        if (accept && sceneChanged_) {
            sceneChanged_ = false;
            sceneTookInputAt_ = time_;
        }
        input_.deliver(current_.get(), accept, time_ - sceneTookInputAt_ >= kBackKeyRest);
    }

    collectTickingNodes();
    setActionPhase(true);
    forEachTickingNode([&](Node& n) { n.stepActions(dt, frame_); });
    setActionPhase(false);
    forEachTickingNode([&](Node& n) { n.stepTimers(dt, frame_); });
    ticking_.clear();
    for (auto& hook : hooks_) hook.run();

    if (outgoing_) {
        // A held scene waits behind the black middle of its fade.
        fadeElapsed_ =
            holding_ ? std::min(fadeElapsed_ + dt, fadeDuration_ / 2) : fadeElapsed_ + dt;
        if (!holding_ && fadeElapsed_ + kTimeEpsilon >= fadeDuration_) finishTransition();
    }
    applyPending();
    destroyRemovedNodes();
    // What a screen that has gone let go is freed a little each frame: all
    // at once, in the frame that builds the next screen, it took 15 ms (155 MB).
    if (trimDue_) trimDue_ = textureCache().trimUnusedSome(kTrimmedBytesPerFrame);
}

void SceneRunner::finishTransition() {
    // Destroyed only now, after every call back of this frame has run.
    outgoing_.reset();
    trimDue_ = true;
    fadeElapsed_ = fadeDuration_ = 0;
}

void SceneRunner::applyPending() {
    if (!pending_) return;
    if (outgoing_) finishTransition();
    emitEvent("scene", {{"name", pending_->name()}, {"fade", pendingFade_}});
    current_.swap(pending_);
    sceneChanged_ = true;
    trimDue_ = true;
    holdForTextures();
    // Without a fade, the old scene stays on screen while the new one is held.
    if (pendingFade_ > 0 || holding_) {
        outgoing_ = std::move(pending_);
        fadeDuration_ = pendingFade_;
        fadeElapsed_ = 0;
    }
    pending_.reset();
}

void SceneRunner::holdForTextures() {
    // Every texture asked for so far: the scene's own were asked for as it was built.
    holdMark_ = textureCache().decodeMark();
    heldFor_ = 0;
    holding_ = !textureCache().decodedThrough(holdMark_);
}

void SceneRunner::paintFrame(Image& frame) {
    const int64_t cpuBefore = stats_ ? threadCpuMicros() : 0;
    // The black is cleared only where the scene leaves pixels uncovered: a
    // full-screen opaque backdrop skips it.
    lastPaint_ = renderFrameInto(
        frame, [this](Renderer& renderer) { drawFrame(renderer); }, kFrameBlack,
        PendingTextures::Skip, &culling_, &redraw_);
    if (stats_) {
        const int64_t paint = threadCpuMicros() - cpuBefore;
        stats_->write(current_ ? current_->name() : std::string(), tickCpuMicros_ + paint,
                      lastPaint_.redrawn);
    }
}

void SceneRunner::drawFrame(Renderer& renderer) {
    Size size = visibleSize();
    Rect full{0, 0, size.width, size.height};
    float shade = 0;
    Scene* shown = holding_ ? nullptr : current_.get();
    if (outgoing_ && fadeDuration_ > 0) {
        double half = fadeDuration_ / 2;
        if (fadeElapsed_ < half) {
            shown = outgoing_.get();
            shade = float(fadeElapsed_ / half);
        } else {
            shade = float(1.0 - (fadeElapsed_ - half) / half);
        }
    } else if (outgoing_ && holding_) {
        shown = outgoing_.get();
    }
    if (shown) shown->visit(renderer, Affine::identity());
    if (shade > 0) {
        auto a = uint8_t(std::clamp(shade, 0.0f, 1.0f) * 255.0f + 0.5f);
        renderer.fillRect(full, {0, 0, 0, a});
    }
    overlay_->visit(renderer, Affine::identity());
}

SceneRunner& sceneRunner() {
    static SceneRunner runner;
    return runner;
}

}  // namespace engine
