#pragma once
// The browser page: the frame on a canvas that keeps the design's shape
// between black bars, a frame for each of the browser's animation frames on
// real time, pointer events (mouse and touch, the first finger only) as the
// touch, Escape and the browser's back button as the back key, the page
// hidden and shown as going to the background and coming back.

namespace engine {

class Game;

struct WebConfig {
    // A longer frame (a tab that was throttled) advances the game by this much only.
    double maxFrameSeconds = 0.1;
};

// True when the page asked for the test hook's clock (?clock=manual): frames
// of 1/60 s advance only through window.shellbright.step() or play().
bool webManualClock();

// Hands the frame loop to the browser. The game has launched already. The
// call never returns: the loop runs for as long as the page is open, and what
// the caller holds on its stack stays alive with it.
int runWebLoop(Game& game, const WebConfig& cfg);

}  // namespace engine
