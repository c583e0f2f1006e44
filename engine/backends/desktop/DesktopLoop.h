#pragma once
// The desktop window: the design space at its own shape, as large as the
// screen allows, redrawn every frame on real time. The mouse is the finger,
// Escape and Backspace are the back key, minimising and restoring are going
// to the background and coming back. Runs with SDL's dummy video and audio
// drivers too, for machines without a display.

#include <string>

namespace engine {

class Game;

struct DesktopConfig {
    std::string title = "Shellbright";
    // A longer frame (a stall, a debugger stop) advances the game by this much only.
    double maxFrameSeconds = 0.1;
};

// Runs until the window closes or a quit is requested. The game has launched
// already; the loop only ticks and draws. Returns 0, or 1 when no window opens.
int runDesktopLoop(Game& game, const DesktopConfig& cfg);

// Ends the running loop after the current frame. A request made while no
// loop runs ends the next loop before its first frame. Thread: UI.
void requestDesktopQuit();

}  // namespace engine
