/*
 * Changes a node over time, at once, or by running other actions in order, side by side or
 * repeatedly. The classes are private here, so callers build them through the factory functions at
 * the end, which hand over ownership. A timed kind records the node's state in start() and then
 * sets each value from that start and the progress t, so nothing accumulates from frame to frame.
 * The composites start their children on their own node and step them, treating what step()
 * returns as the time left over, which a sequence or repeat passes on within the same frame.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/action/Easing.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Stepping a child can run a callback that stops the node's actions. The composites ask this right
// after each child step and, if so, return without starting or stepping another child.
bool stoppedFromInside(const Action& a) {
    return a.target() && a.target()->currentActionStopped();
}

class MoveAction : public TimedAction {
  public:
    MoveAction(double s, Vec2 v, bool relative) : TimedAction(s), value_(v), relative_(relative) {}
    void start(Node& t) override {
        // The start is read here and not at construction, so a move placed late in a sequence
        // begins wherever the earlier steps left the node. By (20, 0) from (100, 50) ends at (120,
        // 50), and each repeat of it goes 20 further.
        TimedAction::start(t);
        from_ = t.position();
        to_ = relative_ ? from_ + value_ : value_;
    }
    // t may leave 0 to 1 under an easing curve that overshoots; the position then runs past the
    // ends, as intended for the back curves.
    void update(float t) override { target_->setPosition(from_ + (to_ - from_) * t); }

  private:
    Vec2 value_, from_, to_;
    bool relative_;
};

class ScaleAction : public TimedAction {
  public:
    ScaleAction(double s, float sx, float sy) : TimedAction(s), toX_(sx), toY_(sy) {}
    void start(Node& t) override {
        TimedAction::start(t);
        fromX_ = t.scaleX();
        fromY_ = t.scaleY();
    }
    void update(float t) override {
        target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
    }

  private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class RotateAction : public TimedAction {
  public:
    RotateAction(double s, float degrees, bool relative)
        : TimedAction(s), value_(degrees), relative_(relative) {}
    void start(Node& t) override {
        TimedAction::start(t);
        from_ = t.rotation();
        if (relative_) {
            by_ = value_;
        } else {
            // Takes the difference into -180 to 180 so that the turn is the shorter one. From 350
            // to 10 gives -340, then +20, so the node ends at 370, the same heading as 10.
            by_ = std::fmod(value_ - from_, 360.0f);
            if (by_ > 180) by_ -= 360;
            if (by_ < -180) by_ += 360;
        }
    }
    void update(float t) override { target_->setRotation(from_ + by_ * t); }

  private:
    float value_, from_ = 0, by_ = 0;
    bool relative_;
};

class FadeAction : public TimedAction {
  public:
    FadeAction(double s, uint8_t to) : TimedAction(s), to_(to) {}
    void start(Node& t) override {
        TimedAction::start(t);
        from_ = t.opacity();
    }
    void update(float t) override {
        // An overshooting curve can push the value outside 0 to 255, which would wrap in a
        // uint8_t, hence the clamp. Halfway from 0 to 255 is 127.5, which rounds to 128.
        float o = std::clamp(lerp(float(from_), float(to_), t), 0.0f, 255.0f);
        target_->setOpacity(uint8_t(std::lround(o)));
    }

  private:
    uint8_t to_, from_ = 255;
};

class DelayAction : public TimedAction {
  public:
    using TimedAction::TimedAction;
    void update(float) override {}
    // Nothing changes on the node during a delay, so all the remaining time counts as rest;
    // infinity means that this action has no further change to make.
    double restingFor() const override {
        return done() ? std::numeric_limits<double>::infinity() : secondsLeft();
    }
};

class FramesAction : public TimedAction {
  public:
    FramesAction(const std::vector<std::string>& files, double perFrame)
        : TimedAction(perFrame * double(files.size())), files_(files) {
        // Textures are fetched when the action is made, not as each image comes up.
        for (auto& f : files_) textures_.push_back(textureCache().get(f));
    }
    void start(Node& t) override {
        TimedAction::start(t);
        // Forgetting the last index makes update(0) set the first image at once, even on a repeat
        // or after something else changed the sprite.
        shown_ = -1;
        update(0);
    }
    void update(float t) override {
        if (files_.empty()) return;
        int n = int(files_.size());
        // The small addition keeps a product just under a whole number from showing the previous
        // image. With four files, t = 0.5 gives index 2, and t = 1 gives 4, which the clamp brings
        // back to 3.
        int index = std::clamp(int(std::floor(t * float(n) + 1e-4f)), 0, n - 1);
        if (index == shown_) return;
        shown_ = index;
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
            // Without a cached texture the sprite is asked to load the image by name. A node that
            // is not a Sprite is left alone.
            if (textures_[size_t(index)])
                sprite->setTexture(textures_[size_t(index)]);
            else
                sprite->setImage(files_[size_t(index)]);
        }
    }

  private:
    std::vector<std::string> files_;
    std::vector<TexturePtr> textures_;
    int shown_ = -1;
};

class TweenAction : public TimedAction {
  public:
    TweenAction(double s, std::function<void(Node&, float)> fn)
        : TimedAction(s), fn_(std::move(fn)) {}
    void update(float t) override {
        if (fn_) fn_(*target_, t);
    }

  private:
    std::function<void(Node&, float)> fn_;
};

class EasedAction : public TimedAction {
  public:
    // The base is initialised before inner_, so the duration is read before the move empties the
    // pointer. A null inner gives a duration of 0.
    EasedAction(TimedActionPtr inner, float (*curve)(float))
        : TimedAction(inner ? inner->duration() : 0), inner_(std::move(inner)), curve_(curve) {}
    void start(Node& t) override {
        TimedAction::start(t);
        if (inner_) inner_->start(t);
    }
    void update(float t) override {
        // The end passes exactly 1, so the inner action lands on its target even if the curve
        // returns something slightly different there. The inner action is driven through update()
        // alone; its own step() is not called.
        if (inner_) inner_->update(t >= 1.0f ? 1.0f : curve_(t));
    }

  private:
    TimedActionPtr inner_;
    float (*curve_)(float);
};

class CallAction : public InstantAction {
  public:
    explicit CallAction(std::function<void(Node&)> fn) : fn_(std::move(fn)) {}
    void run() override {
        if (fn_) fn_(*target_);
    }

  private:
    std::function<void(Node&)> fn_;
};

// Runs its steps one after another; null steps are dropped at construction, so the loops need no
// check.
class SequenceAction : public Action {
  public:
    explicit SequenceAction(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
        std::erase(steps_, nullptr);
    }
    void start(Node& t) override {
        Action::start(t);
        index_ = 0;
        done_ = steps_.empty();
        if (!done_) steps_[0]->start(t);
    }
    double step(double dt) override {
        while (index_ < steps_.size()) {
            // If a step finishes with 0.03 seconds over, the next one starts and receives that
            // 0.03 in the same frame, so a chain does not lose time at its joints.
            double left = steps_[index_]->step(dt);
            if (!steps_[index_]->done() || stoppedFromInside(*this)) return 0;
            dt = left;
            // Each step is started only once the one before it is done, because start() reads the
            // node's current state.
            if (++index_ < steps_.size()) steps_[index_]->start(*target_);
        }
        done_ = true;
        return dt;
    }
    bool done() const override { return done_; }
    double duration() const override {
        double d = 0;
        for (auto& s : steps_) d += s->duration();
        return d;
    }
    // The next step starts, and may change something, when this one ends.
    double restingFor() const override {
        if (done_ || index_ >= steps_.size()) return std::numeric_limits<double>::infinity();
        return steps_[index_]->restingFor();
    }

  private:
    std::vector<ActionPtr> steps_;
    size_t index_ = 0;
    bool done_ = false;
};

// Runs its parts side by side on one node and is done when the last of them is.
class TogetherAction : public Action {
  public:
    explicit TogetherAction(std::vector<ActionPtr> parts) : parts_(std::move(parts)) {
        std::erase(parts_, nullptr);
    }
    void start(Node& t) override {
        Action::start(t);
        for (auto& p : parts_) p->start(t);
        done_ = parts_.empty();
    }
    double step(double dt) override {
        double left = dt;
        bool all = true;
        for (auto& p : parts_) {
            if (p->done()) continue;
            double l = p->step(dt);
            if (stoppedFromInside(*this)) return 0;
            if (p->done())
                left = std::min(left, l);
            else
                all = false;
        }
        done_ = all;
        return all ? left : 0;
    }
    bool done() const override { return done_; }
    double duration() const override {
        double d = 0;
        for (auto& p : parts_) d = std::max(d, p->duration());
        return d;
    }
    double restingFor() const override {
        double rest = std::numeric_limits<double>::infinity();
        if (done_) return rest;
        for (auto& p : parts_)
            if (!p->done()) rest = std::min(rest, p->restingFor());
        return rest;
    }

  private:
    std::vector<ActionPtr> parts_;
    bool done_ = false;
};

class RepeatAction : public Action {
  public:
    RepeatAction(ActionPtr body, int times) : body_(std::move(body)), times_(times) {}
    void start(Node& t) override {
        Action::start(t);
        count_ = 0;
        // A null body or a count of 0 is done from the start, and step() then returns its time
        // untouched. This also keeps the null body from being used in step() and restingFor().
        done_ = !body_ || times_ == 0;
        if (!done_) body_->start(t);
    }
    double step(double dt) override {
        if (done_) return dt;
        // A body that takes no time runs once a frame rather than looping forever.
        for (;;) {
            double left = body_->step(dt);
            if (!body_->done() || stoppedFromInside(*this)) return 0;
            ++count_;
            if (times_ > 0 && count_ >= times_) {
                done_ = true;
                return left;
            }
            // Restarted before any return, so the next frame finds a running body. With 0.25
            // seconds and a body of 0.1, two rounds complete and the third is given 0.05.
            body_->start(*target_);
            if (left <= 0 || body_->duration() <= 0) return 0;
            dt = left;
        }
    }
    bool done() const override { return done_; }
    double duration() const override {
        // Infinity carries through the sum or maximum of an enclosing sequence or group.
        if (times_ < 0) return std::numeric_limits<double>::infinity();
        return body_ ? body_->duration() * times_ : 0;
    }
    double restingFor() const override {
        if (done_) return std::numeric_limits<double>::infinity();
        return body_->restingFor();
    }

  private:
    ActionPtr body_;
    int times_;  // negative: forever
    int count_ = 0;
    bool done_ = false;
};

}  // namespace

TimedActionPtr moveTo(double s, Vec2 to) {
    return std::make_unique<MoveAction>(s, to, false);
}
TimedActionPtr moveBy(double s, Vec2 by) {
    return std::make_unique<MoveAction>(s, by, true);
}
TimedActionPtr scaleTo(double s, float k) {
    return std::make_unique<ScaleAction>(s, k, k);
}
TimedActionPtr scaleTo(double s, float sx, float sy) {
    return std::make_unique<ScaleAction>(s, sx, sy);
}
TimedActionPtr rotateTo(double s, float d) {
    return std::make_unique<RotateAction>(s, d, false);
}
TimedActionPtr rotateBy(double s, float d) {
    return std::make_unique<RotateAction>(s, d, true);
}
// Fades from the node's current opacity, not from 0, so a node already at 255 shows no change.
TimedActionPtr fadeIn(double s) {
    return std::make_unique<FadeAction>(s, 255);
}
TimedActionPtr fadeOut(double s) {
    return std::make_unique<FadeAction>(s, 0);
}
TimedActionPtr fadeTo(double s, uint8_t o) {
    return std::make_unique<FadeAction>(s, o);
}
TimedActionPtr delay(double s) {
    return std::make_unique<DelayAction>(s);
}
TimedActionPtr frames(const std::vector<std::string>& files, double perFrame) {
    return std::make_unique<FramesAction>(files, perFrame);
}
TimedActionPtr tween(double s, std::function<void(Node&, float)> apply) {
    return std::make_unique<TweenAction>(s, std::move(apply));
}

TimedActionPtr eased(TimedActionPtr inner, float (*curve)(float)) {
    return std::make_unique<EasedAction>(std::move(inner), curve);
}
TimedActionPtr backInOut(TimedActionPtr inner) {
    return eased(std::move(inner), easing::backInOut);
}
TimedActionPtr backOut(TimedActionPtr inner) {
    return eased(std::move(inner), easing::backOut);
}

ActionPtr show() {
    return std::make_unique<CallAction>([](Node& n) { n.setVisible(true); });
}
ActionPtr hide() {
    return std::make_unique<CallAction>([](Node& n) { n.setVisible(false); });
}
ActionPtr place(Vec2 at) {
    return std::make_unique<CallAction>([at](Node& n) { n.setPosition(at); });
}
// An empty function is accepted and makes a step that does nothing.
ActionPtr callBack(std::function<void()> fn) {
    return std::make_unique<CallAction>([fn = std::move(fn)](Node&) {
        if (fn) fn();
    });
}

ActionPtr sequence(std::vector<ActionPtr> steps) {
    return std::make_unique<SequenceAction>(std::move(steps));
}
ActionPtr together(std::vector<ActionPtr> parts) {
    return std::make_unique<TogetherAction>(std::move(parts));
}
// Never finishes by itself, so a step placed after it in a sequence is not reached.
ActionPtr forever(ActionPtr body) {
    return std::make_unique<RepeatAction>(std::move(body), -1);
}
ActionPtr repeat(ActionPtr body, int times) {
    return std::make_unique<RepeatAction>(std::move(body), times);
}

}  // namespace engine
