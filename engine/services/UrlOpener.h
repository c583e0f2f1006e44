#pragma once
// Shows a web page to the player, outside the game.

#include <string>

namespace engine {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Only http and https addresses are opened; anything else returns false.
    virtual bool open(const std::string& url) = 0;
};

}  // namespace engine
