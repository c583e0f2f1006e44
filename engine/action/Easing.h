/*
 * Reshapes progress so that a motion pulls back before setting off, overshoots its end, or does
 * both; each curve still runs from 0 at the start to 1.
 */
#pragma once
// Easing curves: pure functions of progress t in [0, 1].

namespace engine::easing {

constexpr float kBackOvershoot = 1.70158f;

inline float backIn(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

inline float backOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

inline float backInOut(float t) {
    const float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

}  // namespace engine::easing
