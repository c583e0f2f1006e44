#pragma once
// The gift box: a pulsing gift button flies onto the screen; its popup holds
// a closed box, a video button and a skip button. The video button asks the
// host for a rewarded video and at once unlocks a random locked wardrobe
// item; the box then opens to show it, the popup closes 2 s later and the
// button comes back 50 s after that while locked items remain.
//
// One component for every screen that carries it; GiftBoxConfig lists what
// differs between them, and each screen keeps its row.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/NodeHandle.h"
#include "engine/scene/Sprite.h"

namespace core {
class Screen;
}

namespace furniture {

struct FlightLeg {
    engine::Vec2 to;  // design units
    double seconds;
    bool backInOut = false;
};

struct GiftBoxConfig {
    const char* screenName = "";
    int buttonZ = 0;
    int popupZ = 0;
    // Where an empty button waits when nothing is offered.
    engine::Vec2 placeholder{1024, 135};
    int placeholderZ = 0;
    // Where the button starts its flights; y raised by I5Height after scaling.
    engine::Vec2 start{};
    uint8_t buildOpacity = 254;
    double firstFlightDelay = 0;
    // Empty: the screen starts the first flight itself.
    std::vector<FlightLeg> firstFlight;
    double rearmDelay = 0;
    std::vector<FlightLeg> rearmFlight;
    const char* tapSound = "tapbutton.mp3";
    // The sparkle of the opening box, over the popup's panel.
    int openSparkleZ = 120;
    // The dress-up screen refreshes its wardrobe badges once the box opens.
    bool refreshBadgesOnOpen = false;
};

// Whether the gift comes: a cell of rows 3–7 is still locked and something
// can be won (a locked cell of rows 1–7, columns 3–8).
[[nodiscard]] bool giftOffered();

class GiftBox {
  public:
    GiftBox(core::Screen& screen, const GiftBoxConfig& config);

    // Builds the gift button (at its z on the screen) and starts its first flight.
    void buildGiftButton();
    // Builds the backdrop, the panel and its children; right after the button.
    void setGiftPopup();
    // The popup is open: its own state, which its backdrop shows. The
    // backdrop is the popup's alone; nothing else may fade it.
    bool popupOpen() const;
    // A touch-began in the screen layer's space. Returns true when the popup
    // was open, so that the screen's other controls must not react.
    bool touchBegan(engine::Vec2 layerPoint);
    // `node` hides while the popup is open, so that nothing drawn over the
    // popup shows or takes a touch meant for it (the promotion icon).
    void hideWhileOpen(engine::Node* node);
    // The dress-up screen's first flight, started when the bracelets open.
    void startFlight(const std::vector<FlightLeg>& legs, double wait);

    void openGiftObject();
    void closePopup(float elapsed);
    void setgiftBox(float elapsed);

    engine::Sprite* giftButton = nullptr;
    engine::Sprite* dimOverlay = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* boxBack = nullptr;
    engine::Sprite* rewardImage = nullptr;
    engine::Sprite* videoButton = nullptr;
    engine::Sprite* skipButton = nullptr;
    int rewardRow = 0, rewardColumn = 0;
    // Called after the box opens on screens that refresh their item badges.
    std::function<void()> onRewardShown;

  private:
    // Skip and video are one choice: the first tap on either is the answer.
    enum class Answer { None, Skipped, Video };

    void open();
    void close();

    core::Screen& screen_;
    bool open_ = false;
    Answer answer_ = Answer::None;
    std::vector<engine::NodeHandle<engine::Node>> hiddenWhileOpen_;
    const GiftBoxConfig& config_;
};

}  // namespace furniture
