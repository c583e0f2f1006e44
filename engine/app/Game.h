#pragma once
// What the engine calls into: the game module's entry points.

#include <string>

#include "engine/services/HostMethods.h"
#include "engine/ui/GrownUpsGate.h"

namespace engine {

class Game {
  public:
    virtual ~Game() = default;
    // The app has launched and the services are ready: build and run the first scene.
    virtual void launchFinished() = 0;
    // The app goes to the background / comes back (stop and restart the loop, music).
    virtual void enteredBackground() = 0;
    virtual void enteringForeground() = 0;
    // The game's process-wide state as one JSON object, for the headless `globals`.
    virtual std::string globalsJson() const = 0;
    // The host activity the game calls, read once before the services are made;
    // its tables must outlive the run. A game without one calls nothing.
    virtual HostActivity hostActivity() const { return {}; }
    // The pictures the grown-ups' gate is drawn from; their names must outlive the run.
    virtual GateArt gateArt() const { return {}; }
    // The PNG asset the desktop window shows as its icon; none: the system's.
    virtual std::string windowIcon() const { return {}; }
};

}  // namespace engine
