#pragma once
// What the engine calls into: the game module's entry points.

#include <string>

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
};

}  // namespace engine
