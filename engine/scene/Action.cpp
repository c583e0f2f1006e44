/*
 * Rewinds a timed action's clock, then turns elapsed seconds into progress for update().
 */
#include "engine/scene/Action.h"

#include <algorithm>

namespace engine {

void TimedAction::start(Node& target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

double TimedAction::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // A zero duration finishes here, before the division below.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        // Clamped, since the epsilon can finish slightly early.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(float(elapsed_ / duration_));
    return 0;
}

}  // namespace engine
