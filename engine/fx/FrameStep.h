#pragma once
// Drives a node's own simulation from its action list, so that it pauses
// while the node is off the running scene and ends with the node.

#include <functional>
#include <limits>
#include <memory>

#include "engine/scene/Action.h"

namespace engine {

class FrameStepAction : public Action {
  public:
    explicit FrameStepAction(std::function<void(double)> advance) : advance_(std::move(advance)) {}
    double step(double dt) override {
        if (advance_) advance_(dt);
        return 0;
    }
    bool done() const override { return false; }
    double duration() const override { return std::numeric_limits<double>::infinity(); }

  private:
    std::function<void(double)> advance_;
};

inline std::unique_ptr<Action> frameStep(std::function<void(double)> advance) {
    return std::make_unique<FrameStepAction>(std::move(advance));
}

}  // namespace engine
