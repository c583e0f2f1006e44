#pragma once
// The settings drawer of the activity screens: a settings button that spins
// and fans out sound, level and refresh buttons, pushing the always-visible
// buttons (more games, the camera) along the same line, and beside it the
// button that leads to the next activity.
//
// One component for the makeup, spa and dress-up screens; SettingsDrawerConfig
// lists what differs between them, and each screen keeps its row. The screen calls touchBegan only
// while its own gate is open (no popup, no clock, no snapshot running).

#include <vector>

#include "core/Router.h"
#include "engine/base/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace core {
class Screen;
}

namespace furniture {

enum class DrawerButton { MoreGames, Camera, Next, Refresh, Level, Sound, Settings };

// Design units; I5Height is added unscaled to every y.
struct DrawerRow {
    DrawerButton role;
    const char* image;
    engine::Vec2 closed;
    engine::Vec2 open;
};

enum class NextExit {
    LoadingScreen,  // store the routing code, then the loading screen
    Direct,         // straight to nextScreen, no loading screen
};

struct SettingsDrawerConfig {
    const char* screenName = "";
    // The screen that the refresh button builds anew.
    core::ScreenId self = core::ScreenId::Title;
    int z = 0;
    // Building order; the settings button comes last so that it lies on top.
    std::vector<DrawerRow> rows;
    // Where the more-games button is first put, if not at its closed place.
    bool moreGamesBuiltElsewhere = false;
    engine::Vec2 moreGamesBuiltAt{};
    // Where the next button slides in to.
    engine::Vec2 nextInAt{710, 850};
    const char* tapSound = "tapbutton.mp3";
    // The spa plays its tap, then a sound of its own for opening and closing.
    const char* openSound = nullptr;
    const char* closeSound = nullptr;
    // The settings picture changes at the toggle (else 0.5 s later).
    bool settingsImageAtOnce = false;
    bool moreGamesTurns = true;
    bool moreGamesWobbles = false;
    // A press scales to 0.9 of the average scale (else of sx and sy apart).
    bool pressEvenly = false;
    double refreshFade = 0.7;
    // Refresh, level and next stop every sound effect before leaving.
    bool stopEffectsOnExit = false;
    bool levelAdvert = true;
    // The next button reacts only at opacity 255.
    bool nextNeedsFullOpacity = false;
    NextExit nextExit = NextExit::LoadingScreen;
    int nextRoutingCode = 0;
    core::ScreenId nextScreen = core::ScreenId::Show;
    bool nextAdvert = true;
};

class SettingsDrawer {
  public:
    SettingsDrawer(core::Screen& screen, const SettingsDrawerConfig& config);

    // setSettingPanel: builds the buttons of the table and starts the wobbles.
    void build();
    // A touch-began in the screen layer's space, with the gate already open.
    // Returns true when it hit one of the drawer's buttons.
    bool touchBegan(engine::Vec2 layerPoint);
    // Slides the next button to its place (0.8 s, back-in-out).
    void bringInNext();
    // Every button built, in building order (the camera too, where there is one):
    // what a photo of the screen leaves out.
    std::vector<engine::Node*> buttons() const;

    void settingTouchEnabled(float elapsed);
    void isSettingButtonEnabled(float elapsed);

    bool drawerOpen = false;
    bool drawerBusy = false;
    bool drawerEnabled = false;

    engine::Sprite* settingsButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* refreshButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    engine::Sprite* cameraButton = nullptr;  // on the screens that have one
    engine::Sprite* nextButton = nullptr;

  private:
    engine::Vec2 place(engine::Vec2 design) const;
    engine::Sprite* button(DrawerButton role) const;
    void toggle();
    void press(engine::Sprite* b);
    void toggleSound();
    void leave(DrawerButton role);

    core::Screen& screen_;
    const SettingsDrawerConfig& config_;
};

}  // namespace furniture
