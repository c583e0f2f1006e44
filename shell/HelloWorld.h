#pragma once
// The title screen: water, fish and bubbles, the blinking girl, the rolling
// sound and more-games buttons, and the play button that leads to the
// activity selection.

#include <array>

#include "core/Screen.h"

namespace platform {
class NewGame_Test;
}

namespace shell {

class HelloWorld : public core::Screen {
  public:
    HelloWorld();
    static std::unique_ptr<engine::Scene> scene();

    void eyeAnimation(float elapsed);
    void TapSound();

    engine::Sprite* background = nullptr;
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* closedEyes = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* playButton = nullptr;
    std::array<engine::Sprite*, 10> fish{};
    platform::NewGame_Test* newGameIcon = nullptr;

  private:
    void buildFish();
    bool onTouchBegan(const engine::Touch& touch);
    void onPlay(engine::Vec2 layerPoint);
    void toggleSound();
};

}  // namespace shell
