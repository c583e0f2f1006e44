/*
 * Adapts the game to the engine's interface without state of its own, forwarding to core, platform
 * and the engine's services.
 */
#pragma once
// The game module's entry points: start-up, background and foreground.

#include "engine/app/Game.h"

namespace shellbright {

class ShellbrightGame : public engine::Game {
  public:
    void launchFinished() override;
    // Pauses scenes, then music and effects if a sound service exists; enteringForeground must
    // resume each of them.
    void enteredBackground() override;
    void enteringForeground() override;
    std::string globalsJson() const override;
    engine::Product product() const override { return {"shellbright", "Shellbright"}; }
    engine::HostActivity hostActivity() const override;
    engine::GateArt gateArt() const override;
    std::string windowIcon() const override { return "app_icon.png"; }
};

}  // namespace shellbright
