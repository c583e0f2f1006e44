#pragma once
// What the page shows its tests, as the headless driver shows its scripts:
// window.shellbright.dump() (the running scene's node tree), events() (the
// event log since the page loaded), time(), globals(), store(), step(frames),
// play(script) (a headless driver's script), sound(), request(url) and
// frameTimes(). The event record is the engine's event sink for the page.
// Only the test build has it (WebTestHook.cpp); the shipped page links
// WebShippedHook.cpp, where none of it is.

#include "engine/base/EventLog.h"

namespace engine {

class Game;

// Keeps every event as its JSON line; the oldest go once there are very many.
EventSink& webEventRecord();

// Defines window.shellbright for `game`, which must outlive the page's run.
void installWebTestHook(Game& game);

}  // namespace engine
