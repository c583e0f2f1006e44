#pragma once
// The show stage: the finished girl, made up and dressed, in front of one of
// four backdrops. Camera mode frames her in a viewfinder; a drag on the roll
// zooms in on her in three steps, and the shutter photographs the stage.
//
// Sections of the implementation:
//   ShowView.cpp    building, touch dispatch, background, exits
//   ShowCamera.cpp  camera mode and the roll's zoom

#include <array>

#include "core/Screen.h"
#include "furniture/ComposedCharacter.h"
#include "furniture/Sea.h"
#include "furniture/Snapshot.h"

namespace show {

constexpr int kFish = furniture::kSeaFish;

// A smaller photo on a taller shade; the scroll views stay as they are.
extern const furniture::SnapshotConfig kShowSnapshot;

class ShowView : public core::Screen {
  public:
    ShowView();
    static std::unique_ptr<engine::Scene> scene();

    // --- building -----------------------------------------------------------
    void setCharacter();
    void TapSound();

    // --- what the buttons do ----------------------------------------------
    void nextBackground();
    void enterCameraMode();
    void leaveCameraMode();
    // One step of the roll: in towards her face, or back out.
    void zoomStep(bool in);
    void goHome();

    bool cameraMode() const { return cameraMode_; }

    // --- the stage ------------------------------------------------------------
    engine::Sprite* background = nullptr;
    int bgIndex = 0;
    engine::Sprite* waterAnim = nullptr;
    furniture::SeaFish fish{};
    furniture::ComposedCharacter composed;
    engine::Sprite* character = nullptr;
    engine::Sprite* cameraFocus = nullptr;

    // --- controls -------------------------------------------------------------
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* bgButton = nullptr;
    engine::Sprite* cameraModeButton = nullptr;
    engine::Sprite* shutterButton = nullptr;
    engine::Sprite* zoomRoll = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* touchFollower = nullptr;
    int zoomLevel = 0;
    engine::Vec2 touchPoint;
    engine::Vec2 touchBegin;

    // --- the snapshot and its pieces ---------------------------------------------
    furniture::Snapshot snapshot{*this, kShowSnapshot};
    engine::Sprite* dimOverlay = nullptr;
    engine::Sprite* flash = nullptr;

  private:
    void buildButtons();
    void buildSnapshot();
    void onBackKey();
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    // A button that takes a tap: under the point and fully opaque.
    static bool ready(const engine::Sprite* button, engine::Vec2 p) {
        return hit(button, p) && button->opacity() == 255;
    }
    void pressButton(engine::Sprite* button, bool readyAgain);

    bool cameraMode_ = false;
};

}  // namespace show
