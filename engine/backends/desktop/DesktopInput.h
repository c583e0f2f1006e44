#pragma once
// What the window's keys and wheel mean to the game: Escape, Backspace and
// the back key are the game's back key (when released); F11, or Enter with
// Alt, switches between the window and full screen (when pressed, not on a
// key's repeats).

#include <SDL.h>

namespace engine {

enum class WindowCommand { None, BackKey, ToggleFullScreen };

WindowCommand windowCommandFor(const SDL_KeyboardEvent& key);

// Notches the wheel turned, positive away from the player, whichever way the
// system is set to turn them.
float wheelNotches(const SDL_MouseWheelEvent& wheel);

// The smallest window that still shows the design's buttons large enough to
// hit: `design` at a fixed height, in the design's shape.
SDL_Point minimumWindowSize(float designWidth, float designHeight);

}  // namespace engine
