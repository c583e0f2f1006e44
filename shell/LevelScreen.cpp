/*
 * Builds the activity selection and turns a touch into at most one choice. The constructor loads
 * the saved state first, then makes the buttons and lights those that are open; opacity 255 is
 * both the look and the permission, since onTouchBegan ignores a button at any other value. The
 * gift box sees each touch before the screen does and can keep it. A chosen activity travels as a
 * routing code, stored in LEVELNO and handed to the loading screen, while the back key goes to the
 * title directly.
 */
#include "shell/LevelScreen.h"

#include "core/GameState.h"
#include "core/GameStore.h"
#include "core/Router.h"
#include "engine/action/Actions.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "platform/CrossPromotionIcon.h"
#include "platform/HostBridge.h"

namespace shell {
namespace {

struct ActivityButton {
    engine::Vec2 at;
    int routingCode;
    float firstTurn;  // the rocking starts towards this side
};
// The order ties several things together: entry i gets the picture Levelbtn_(i + 1).png, sits in
// activityButtons[i] and supplies the code chooseActivity sends. Moving a row also moves which
// flag opens it in the constructor.
constexpr std::array<ActivityButton, 3> kActivities{{
    {{221, 433}, core::kRouteSpa, 5},
    {{562, 433}, core::kRouteMakeup, -5},
    {{390, 130}, core::kRouteDressup, -5},
}};

// It has to stand above kLevelScreenGift, which reads it for both flights: objects at namespace
// scope in one source file are initialised in the order they are written.
const std::vector<furniture::FlightLeg> kSwoopToLevelCorner{
    {{203, 794}, 1.0}, {{403, 480}, 0.8}, {{647, 135}, 0.8}};

}  // namespace

// Only what differs from the gift box's defaults.
const furniture::GiftBoxConfig kLevelScreenGift{
    .screenName = "LevelScreen",
    .popupZ = 2,
    .start = {50, 1150},
    .firstFlightDelay = 3.0,
    .firstFlight = kSwoopToLevelCorner,
    .rearmFlight = kSwoopToLevelCorner,
    .tapSound = "button_tap.mp3",
};

LevelScreen::LevelScreen() : core::Screen("LevelScreen") {
    using namespace engine;
    // The loading comes before the buttons are built because the flags decide further down which
    // of them are lit.
    core::clearSelections();
    core::loadLockGrid();
    core::loadActivityFlags();

    background = addSprite("Levelscreenbg.png", {384, 512}, sx, 1.3f, 0, "background");
    addSprite("ls_popup.png", {391, 465}, sx, sy, 0, "frame");
    auto* particles = addChild(ParticleEmitter::fromFile("levelscreenbg.plist"));
    particles->setPosition(at(303, 334));
    particles->setScale(sx, sy);

    homeButton = addSprite("home.png", {55, 855}, s(), s(), 1, "homeButton");
    homeButton->runAction(
        forever(sequence(scaleTo(0.5, s() * 1.1f), scaleTo(0.5, s()), delay(0.5))));
    moreGamesButton = addSprite("moregames.png", {710, 855}, s(), s(), 1, "moreGamesButton");
    moreGamesButton->setVisible(platform::moreGamesOffered());
    // After a second's rest come seven steps of 0.1 s, so a round takes 1.7 s. The repeated step
    // holds the wide shape a moment longer, and the last one returns to s(), the scale the button
    // was made with, so the next round starts from the same shape.
    moreGamesButton->runAction(forever(
        sequence(delay(1.0), scaleTo(0.1, 0.7f * sx, 0.9f * sy), scaleTo(0.1, 0.9f * sx, 0.7f * sy),
                 scaleTo(0.1, 0.7f * sx, 0.9f * sy), scaleTo(0.1, 0.9f * sx, 0.7f * sy),
                 scaleTo(0.1, 0.9f * sx, 0.7f * sy), scaleTo(0.1, sx, sy), scaleTo(0.1, s()))));

    for (size_t i = 0; i < kActivities.size(); ++i) {
        const auto& a = kActivities[i];
        auto* b = addChild(std::make_unique<Sprite>("Levelbtn_" + std::to_string(i + 1) + ".png"));
        b->setName(core::numbered("activityButtons", int(i) + 1));
        // Every button starts dimmed, and 150 also keeps it from taking a tap until it is raised
        // to 255 below.
        b->setOpacity(150);
        b->setScale(sx, sy);
        // The anchor lies near the bottom edge, so the button rocks about its foot instead of its
        // middle. It also means the table's points mark that foot.
        b->setAnchor({0.5f, 0.1f});
        b->setPosition(at(a.at.x, a.at.y));
        // A firstTurn of 5 rocks to 5, then -5, then upright, and rests; with -5 the sides swap.
        // Each round takes 3 s.
        b->runAction(forever(sequence(rotateTo(0.5, a.firstTurn), rotateTo(0.5, -a.firstTurn),
                                      rotateTo(0.5, 0), delay(1.5))));
        activityButtons[i] = b;
    }
    // The first activity is open from the start; the other two need their flag to be exactly 1.
    activityButtons[0]->setOpacity(255);
    if (isopenMakeupView == 1) activityButtons[1]->setOpacity(255);
    if (isopenDressupView == 1) activityButtons[2]->setOpacity(255);

    gift.buildGiftButton();
    gift.setGiftPopup();

    onTouches({[this](const Touch& t) { return onTouchBegan(t); }, [](const Touch&) {},
               [](const Touch&) {}, nullptr});
    onKeys([this](Key key) {
        if (key == Key::Back)
            core::goTo(*this, core::ScreenId::Title, 0.5, core::Effects::StopFirst);
    });

    newGameIcon = addChild(platform::NewGame_Test::create(), 500);
    newGameIcon->set_newicon(650, 200);
    // The icon must exist by now, which is why this call waits until after the gift box has been
    // built.
    gift.hideWhileOpen(newGameIcon);

    squash(background);
}

std::unique_ptr<engine::Scene> LevelScreen::scene() {
    return core::sceneWith<LevelScreen>();
}

void LevelScreen::TapSound() {
    core::playEffect("button_tap.mp3");
}

bool LevelScreen::onTouchBegan(const engine::Touch& touch) {
    using namespace engine;
    Vec2 p = toLayer(touch);
    // While the popup is open only its own controls react.
    if (gift.touchBegan(p)) return true;
    // One touch makes one choice: the first activity hit, else home.
    for (size_t i = 0; i < activityButtons.size(); ++i) {
        // A dimmed button does not end the search, so the touch can still reach home or more
        // games.
        if (hit(activityButtons[i], p) && activityButtons[i]->opacity() == 255) {
            chooseActivity(int(i), p);
            return true;
        }
    }
    if (hit(homeButton, p) && homeButton->opacity() == 255) {
        goHome();
        return true;
    }
    if (hit(moreGamesButton, p) && moreGamesButton->visible() &&
        moreGamesButton->opacity() == 255) {
        moreGamesButton->runAction(sequence(scaleTo(0.1, s() * 0.9f), scaleTo(0.1, s())));
        TapSound();
        platform::kivShowMoreGames();
    }
    return true;
}

void LevelScreen::chooseActivity(int index, engine::Vec2 layerPoint) {
    using namespace engine;
    core::playEffect("selectlevel.mp3");
    auto* burst = addChild(ParticleEmitter::fromFile("LSClick.plist"), 12);
    burst->setScale(sx, sy);
    burst->setPosition(layerPoint);
    // The index picks the row, so 1 gives kRouteMakeup. The code is kept in a local that the
    // callback captures by value, as it runs after this method has returned.
    int code = kActivities[size_t(index)].routingCode;
    LEVELNO = code;
    chooseExit();
    platform::kivShowInterstitialAds();
    Sprite* b = activityButtons[size_t(index)];
    // The endless rocking is stopped before the press starts, so the button no longer swings while
    // it grows and settles. The screen changes 0.4 s later, when both scalings are done.
    b->stopAllActions();
    b->setOpacity(254);
    platform::removeNewGameIcon(newGameIcon);
    b->runAction(sequence(scaleTo(0.3, 1.1f * sx, 1.1f * sy), scaleTo(0.1, sx, sy),
                          callBack([this, code] { core::goThroughLoading(*this, code); })));
}

void LevelScreen::goHome() {
    using namespace engine;
    TapSound();
    // At 254 the button fails the test in onTouchBegan, so a second tap cannot send the player
    // home twice.
    homeButton->setOpacity(254);
    homeButton->runAction(sequence(scaleTo(0.2, s() * 0.95f), scaleTo(0.2, s())));
    platform::kivShowPopupAds();
    platform::removeNewGameIcon(newGameIcon);
    core::goThroughLoading(*this, core::kRouteTitle);
}

}  // namespace shell
