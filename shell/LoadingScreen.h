#pragma once
// The loading screen most screen changes pass through: it plays the "Loading"
// animation for seven seconds of running frames, then builds the screen that
// LEVELNO names. Every touch meanwhile is claimed and ignored.

#include "core/Screen.h"

namespace engine {
class SkeletonNode;
}

namespace shell {

class LoadingScreen : public core::Screen {
  public:
    static constexpr double kShowSeconds = 7.0;

    LoadingScreen();
    static std::unique_ptr<engine::Scene> scene();
    // The routing step, on the value of LEVELNO.
    void replaceScreen(float elapsed);

  private:
    engine::SkeletonNode* animation_ = nullptr;
};

}  // namespace shell
