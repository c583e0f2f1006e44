#pragma once
// The kinds of action a node can run, made by small factory functions:
//
//   node->runAction(sequence(backOut(moveTo(0.5, {384, 200})), delay(1), callBack([] {…})));

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Action.h"

namespace engine {

// --- over time ---------------------------------------------------------------
TimedActionPtr moveTo(double seconds, Vec2 to);
TimedActionPtr moveBy(double seconds, Vec2 by);
TimedActionPtr scaleTo(double seconds, float s);
TimedActionPtr scaleTo(double seconds, float sx, float sy);
// Turns the shorter way round to the given angle.
TimedActionPtr rotateTo(double seconds, float degrees);
TimedActionPtr rotateBy(double seconds, float degrees);
TimedActionPtr fadeIn(double seconds);
TimedActionPtr fadeOut(double seconds);
TimedActionPtr fadeTo(double seconds, uint8_t opacity);
TimedActionPtr delay(double seconds);
// Shows each image for `secondsPerFrame` on a sprite; ends on the last one.
TimedActionPtr frames(const std::vector<std::string>& files, double secondsPerFrame);
// A custom change of progress t, for anything the kinds above do not cover.
TimedActionPtr tween(double seconds, std::function<void(Node&, float t)> apply);

// --- easing --------------------------------------------------------------------
TimedActionPtr backInOut(TimedActionPtr inner);
TimedActionPtr backOut(TimedActionPtr inner);
TimedActionPtr eased(TimedActionPtr inner, float (*curve)(float));

// --- instant -------------------------------------------------------------------
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 at);
// May remove nodes or replace the scene; the engine stays safe when it does.
ActionPtr callBack(std::function<void()> fn);

// --- composition ---------------------------------------------------------------
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr together(std::vector<ActionPtr> parts);
ActionPtr forever(ActionPtr body);
ActionPtr repeat(ActionPtr body, int times);

template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(ActionPtr(std::forward<A>(rest))), ...);
    return sequence(std::move(v));
}

template <class... A>
ActionPtr together(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(ActionPtr(std::forward<A>(rest))), ...);
    return together(std::move(v));
}

}  // namespace engine
