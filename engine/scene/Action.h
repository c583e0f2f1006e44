#pragma once
// A change that a node goes through over time. An action reads its start
// values when it starts (not when it is made); step() advances it and hands
// back the part of the time step it did not need, so that sequences and
// repeats carry the remainder on without drifting.

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace engine {

class Node;

class Action {
  public:
    virtual ~Action() = default;
    // (Re)starts on `target`; may be called again to restart.
    virtual void start(Node& target) { target_ = &target; }
    // Advances by dt seconds; returns the time left over once finished, else 0.
    virtual double step(double dt) = 0;
    virtual bool done() const = 0;
    // Seconds from start to finish: 0 for instant, infinity for forever.
    virtual double duration() const = 0;
    // Seconds from now in which stepping changes nothing but the action's
    // own clock (a delay, or a sequence or repeat waiting in one), so that a
    // window may sleep through them: 0 while a step may change something.
    virtual double restingFor() const { return 0; }

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    Node* target() const { return target_; }

  protected:
    Node* target_ = nullptr;

  private:
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

// Finishing within this much of the duration counts as finished, so that
// sixty steps of 1/60 s end a one-second action on the sixtieth frame.
constexpr double kTimeEpsilon = 1e-7;

// An action of fixed duration expressed as a function of progress t in [0, 1].
class TimedAction : public Action {
  public:
    explicit TimedAction(double seconds) : duration_(seconds > 0 ? seconds : 0) {}
    void start(Node& target) override;
    double step(double dt) override;
    bool done() const override { return done_; }
    double duration() const override { return duration_; }
    // Puts the target at progress t (possibly outside [0, 1] under easing).
    virtual void update(float t) = 0;

  protected:
    double secondsLeft() const { return done_ ? 0 : std::max(0.0, duration_ - elapsed_); }

  private:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

using TimedActionPtr = std::unique_ptr<TimedAction>;

// Runs in the frame it is reached and takes no time.
class InstantAction : public Action {
  public:
    void start(Node& target) override {
        Action::start(target);
        done_ = false;
    }
    double step(double dt) override {
        if (!done_) {
            done_ = true;
            run();
        }
        return dt;
    }
    bool done() const override { return done_; }
    double duration() const override { return 0; }
    virtual void run() = 0;

  private:
    bool done_ = false;
};

}  // namespace engine
