/*
 * Maps SDL key and wheel events to window commands and notches, and works out the smallest window
 * size, all without keeping state.
 */
#include "engine/backends/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMinimumWindowHeight = 480;

bool isBackKey(SDL_Keycode k) {
    return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
}

bool isFullScreenKey(const SDL_Keysym& k) {
    const bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
    return k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT) != 0);
}

}  // namespace

WindowCommand windowCommandFor(const SDL_KeyboardEvent& key) {
    if (key.type == SDL_KEYUP && isBackKey(key.keysym.sym)) return WindowCommand::BackKey;
    if (key.type == SDL_KEYDOWN && key.repeat == 0 && isFullScreenKey(key.keysym))
        return WindowCommand::ToggleFullScreen;
    return WindowCommand::None;
}

float wheelNotches(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 0, 18)
    float notches = wheel.preciseY;
#else
    float notches = float(wheel.y);
#endif
    // A flipped wheel reports its turns with the sign reversed, so negating them gives one
    // direction for both settings.
    return wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
}

SDL_Point minimumWindowSize(float designWidth, float designHeight) {
    if (designWidth <= 0 || designHeight <= 0) return {1, 1};
    // A design lower than 480 keeps its own height. For 768 by 1024, h is 480 and the width 768 *
    // 480 / 1024 = 360.
    const float h = std::min(kMinimumWindowHeight, designHeight);
    return {std::max(1, int(std::lround(designWidth * h / designHeight))),
            std::max(1, int(std::lround(h)))};
}

}  // namespace engine
