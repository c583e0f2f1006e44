#pragma once
// The activity selection screen: three rocking activity buttons (the makeup
// and the dress-up dimmed until the activity before them is finished), home,
// more games, the cross-promotion icon and the gift box.

#include <array>

#include "core/Screen.h"
#include "furniture/GiftBox.h"

namespace platform {
class NewGame_Test;
}

namespace shell {

extern const furniture::GiftBoxConfig kLevelScreenGift;

class LevelScreen : public core::Screen {
  public:
    LevelScreen();
    static std::unique_ptr<engine::Scene> scene();

    void TapSound();

    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    // Spa, makeup, dress-up.
    std::array<engine::Sprite*, 3> activityButtons{};
    platform::NewGame_Test* newGameIcon = nullptr;
    furniture::GiftBox gift{*this, kLevelScreenGift};

  private:
    bool onTouchBegan(const engine::Touch& touch);
    void chooseActivity(int index, engine::Vec2 layerPoint);
    void goHome();
};

}  // namespace shell
