#pragma once
// What the engine calls into: the game module's entry points.

#include <string>
#include <string_view>

#include "engine/services/HostMethods.h"
#include "engine/ui/GateArt.h"

namespace engine {

// The product's names, written where people read them.
struct Product {
    // The command's name (lower case, no spaces): the usage, messages, the
    // data folder, temporary folders, the page's storage.
    std::string_view program = "game";
    // The name people read: the window's title and the gallery's folder.
    std::string_view title = "Game";
};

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
    // Its names, read once at start-up; their text must outlive the run.
    virtual Product product() const { return {}; }
    // The host activity the game calls, read once before the services are made;
    // its tables must outlive the run. A game without one calls nothing.
    virtual HostActivity hostActivity() const { return {}; }
    // The pictures the grown-ups' gate is drawn from; their names must outlive the run.
    virtual GateArt gateArt() const { return {}; }
    // The PNG asset the desktop window shows as its icon; none: the system's.
    virtual std::string windowIcon() const { return {}; }
};

}  // namespace engine
