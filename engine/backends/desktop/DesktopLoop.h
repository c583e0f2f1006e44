#pragma once
// The desktop window: the design space at its own shape, as large as the
// screen allows, ticked on real time; it shows only the pixels that changed,
// and while the scene rests it sleeps until an event or the scene's next
// timer or the end of the pause its animations wait in. The mouse is the finger
// and its wheel scrolls the list under it, Escape and Backspace are the back
// key, F11 and Alt+Enter switch to full screen and back, minimising and
// restoring are going to the background and coming back. The window carries
// the game's icon and is never made so small that its buttons are hard to
// hit. Runs with SDL's dummy video and audio drivers too, for machines
// without a display.

#include <functional>
#include <string>

namespace engine {

class Game;

struct DesktopConfig {
    // The game's (Game::product).
    std::string title;
    // A PNG asset; none: the system's icon.
    std::string iconFile;
    // A longer frame (a stall, a debugger stop) advances the game by this much only.
    double maxFrameSeconds = 0.1;
};

// Runs until the window closes or a quit is requested. The game has launched
// already; the loop only ticks and draws. Returns 0, or 1 when no window opens.
int runDesktopLoop(Game& game, const DesktopConfig& cfg);

// What one frame of the window took on the UI thread, for measuring it
// (bench/desktop_frames): wall seconds of the tick, the paint and the
// present, and the thread's CPU seconds over all three.
struct DesktopFrameCost {
    double tickSeconds = 0;
    double paintSeconds = 0;
    double presentSeconds = 0;
    double cpuSeconds = 0;
    bool presented = false;
};
// Called after every frame of the loop; an empty one stops it. Thread: UI.
void watchDesktopFrames(std::function<void(const DesktopFrameCost&)> watcher);

// Ends the running loop after the current frame. A request made while no
// loop runs ends the next loop before its first frame. Thread: UI.
void requestDesktopQuit();

}  // namespace engine
