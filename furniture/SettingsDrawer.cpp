/*
 * Builds a screen's drawer buttons from its table of rows, and turns touches on them into slides,
 * sound switching or leaving the screen. Three flags steer the drawer: drawerOpen flips as soon as
 * a toggle starts, drawerBusy refuses another toggle until the movement ends, and drawerEnabled
 * lets the sound, refresh and level buttons react. The last two are changed by timers on the
 * screen, which call back into this object, so it has to live as long as they may fire. build
 * comes before any touch.
 */
#include "furniture/SettingsDrawer.h"

#include <string>

#include "core/GameState.h"
#include "core/Screen.h"
#include "engine/action/Actions.h"
#include "engine/base/Check.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "platform/HostBridge.h"

namespace furniture {

using engine::Vec2;
using B = DrawerButton;

namespace {

// Shared by the slide, the spin, the busy lock and the delay before the fanned-out buttons react,
// so that all of them end together.
constexpr double kToggleSeconds = 0.5;

const char* roleName(DrawerButton role) {
    switch (role) {
        case B::MoreGames:
            return "moreGamesButton";
        case B::Camera:
            return "cameraButton";
        case B::Next:
            return "nextButton";
        case B::Refresh:
            return "refreshButton";
        case B::Level:
            return "levelButton";
        case B::Sound:
            return "soundButton";
        case B::Settings:
            return "settingsButton";
    }
    return "";
}

void stopAllEffects() {
    if (auto* sound = engine::services().sound) sound->stopAllEffects();
}

}  // namespace

// The config is kept by reference, not copied, so it must outlive the drawer.
SettingsDrawer::SettingsDrawer(core::Screen& screen, const SettingsDrawerConfig& config)
    : screen_(screen), config_(config) {}

// With sx and sy at 0.5 and an I5Height of 40, design (710, 850) lands at (355, 465).
Vec2 SettingsDrawer::place(Vec2 design) const {
    return {design.x * screen_.sx, design.y * screen_.sy + float(I5Height)};
}

// Null for a role that has no row in this screen's table; callers have to allow for that.
engine::Sprite* SettingsDrawer::button(DrawerButton role) const {
    switch (role) {
        case B::MoreGames:
            return moreGamesButton;
        case B::Camera:
            return cameraButton;
        case B::Next:
            return nextButton;
        case B::Refresh:
            return refreshButton;
        case B::Level:
            return levelButton;
        case B::Sound:
            return soundButton;
        case B::Settings:
            return settingsButton;
    }
    return nullptr;
}

void SettingsDrawer::build() {
    using namespace engine;
    const float s = screen_.s();
    for (const DrawerRow& row : config_.rows) {
        std::string image = row.image;
        // MUSIC outlives the screen, so a drawer built while the music is off must start with the
        // muted picture.
        if (row.role == B::Sound && MUSIC != 1) image = "mute.png";
        auto* b = screen_.addChild(std::make_unique<Sprite>(image), config_.z);
        b->setName(roleName(row.role));
        b->setScale(s);
        // This place lasts only until the first toggle, which slides the button to its open place;
        // closing then brings it to the closed one.
        Vec2 at = row.role == B::MoreGames && config_.moreGamesBuiltElsewhere
                      ? config_.moreGamesBuiltAt
                      : row.closed;
        b->setPosition(place(at));
        switch (row.role) {
            case B::MoreGames:
                moreGamesButton = b;
                // touchBegan checks this visibility too, so a hidden button takes no touch.
                b->setVisible(platform::moreGamesOffered());
                break;
            case B::Camera:
                cameraButton = b;
                break;
            case B::Next:
                nextButton = b;
                break;
            case B::Refresh:
                refreshButton = b;
                break;
            case B::Level:
                levelButton = b;
                break;
            case B::Sound:
                soundButton = b;
                break;
            case B::Settings:
                settingsButton = b;
                break;
        }
    }
    const float sx = screen_.sx, sy = screen_.sy;
    // Each call makes a fresh action, as two buttons may run one. A round lasts 1.7 s, a 1 s wait
    // and seven steps of 0.1 s, and ends at the even scale the button was built with, so the next
    // round starts from there.
    auto wobble = [&] {
        return forever(sequence(
            delay(1.0), scaleTo(0.1, 0.7f * sx, 0.9f * sy), scaleTo(0.1, 0.9f * sx, 0.7f * sy),
            scaleTo(0.1, 0.7f * sx, 0.9f * sy), scaleTo(0.1, 0.9f * sx, 0.7f * sy),
            scaleTo(0.1, 0.9f * sx, 0.7f * sy), scaleTo(0.1, sx, sy), scaleTo(0.1, s)));
    };
    if (nextButton) nextButton->runAction(wobble());
    if (moreGamesButton && config_.moreGamesWobbles) moreGamesButton->runAction(wobble());
}

std::vector<engine::Node*> SettingsDrawer::buttons() const {
    std::vector<engine::Node*> built;
    for (const DrawerRow& row : config_.rows)
        if (engine::Sprite* b = button(row.role)) built.push_back(b);
    return built;
}

void SettingsDrawer::bringInNext() {
    if (!nextButton) return;
    nextButton->runAction(engine::backInOut(engine::moveTo(0.8, place(config_.nextInAt))));
}

// The checks are separate, not a chain, so one touch can act on overlapping buttons. A hit on the
// settings button counts even while the drawer is busy: the touch is taken, but nothing toggles.
bool SettingsDrawer::touchBegan(Vec2 p) {
    bool any = false;
    if (core::Screen::hit(settingsButton, p)) {
        any = true;
        if (!drawerBusy) toggle();
    }
    if (core::Screen::hit(moreGamesButton, p) && moreGamesButton->visible()) {
        any = true;
        press(moreGamesButton);
        core::playEffect(config_.tapSound);
        platform::kivShowMoreGames();
    }
    if (drawerEnabled && core::Screen::hit(soundButton, p)) {
        any = true;
        press(soundButton);
        core::playEffect(config_.tapSound);
        toggleSound();
    }
    if (drawerEnabled && core::Screen::hit(refreshButton, p)) {
        any = true;
        leave(B::Refresh);
    }
    if (drawerEnabled && core::Screen::hit(levelButton, p)) {
        any = true;
        leave(B::Level);
    }
    if (core::Screen::hit(nextButton, p) &&
        (!config_.nextNeedsFullOpacity || nextButton->opacity() == 255)) {
        any = true;
        leave(B::Next);
    }
    return any;
}

void SettingsDrawer::toggle() {
    using namespace engine;
    drawerBusy = true;
    // Until this fires no second toggle can start, so drawerOpen holds still while the timers and
    // slides that depend on it are running.
    screen_.after(kToggleSeconds, [this] { settingTouchEnabled(0); });
    settingsButton->runAction(rotateBy(kToggleSeconds, 360));
    const bool opening = !drawerOpen;
    drawerOpen = opening;
    // openSound alone decides whether either extra sound plays; a screen that sets it needs
    // closeSound as well.
    if (config_.openSound) {
        core::playEffect(config_.tapSound);
        core::playEffect(opening ? config_.openSound : config_.closeSound);
    } else {
        core::playEffect(config_.tapSound);
    }
    if (config_.settingsImageAtOnce)
        settingsButton->setImage(opening ? "close.png" : "setting.png");
    // Closing disables the buttons on the next frame, before they slide back.
    screen_.after(opening ? kToggleSeconds : 0.0, [this] { isSettingButtonEnabled(0); });
    for (const DrawerRow& row : config_.rows) {
        // The settings and next buttons stay where they are; the camera slides along with the
        // rest.
        if (row.role == B::Settings || row.role == B::Next) continue;
        Sprite* b = button(row.role);
        if (!b) continue;
        auto move = moveTo(kToggleSeconds, place(opening ? row.open : row.closed));
        if (row.role == B::MoreGames && !config_.moreGamesTurns) {
            b->runAction(std::move(move));
        } else {
            // A full turn either way leaves the button upright, and closing rolls it back in the
            // opposite direction.
            b->runAction(
                together(std::move(move), rotateBy(kToggleSeconds, opening ? 360.0f : -360.0f)));
        }
    }
}

void SettingsDrawer::settingTouchEnabled(float) {
    drawerBusy = false;
    // The late picture change: drawerOpen already holds the new state, so an opened drawer gets
    // the close picture here.
    if (!config_.settingsImageAtOnce && settingsButton)
        settingsButton->setImage(drawerOpen ? "close.png" : "setting.png");
}

void SettingsDrawer::isSettingButtonEnabled(float) {
    // Copies the state instead of taking a value, so the same callback serves opening (after 0.5
    // s) and closing (at once).
    drawerEnabled = drawerOpen;
}

void SettingsDrawer::press(engine::Sprite* b) {
    using namespace engine;
    const float sx = screen_.sx, sy = screen_.sy, s = screen_.s();
    // Dips and comes back in 0.4 s: with s at 0.8 the button goes to 0.72 and returns to 0.8.
    if (config_.pressEvenly) {
        b->runAction(sequence(scaleTo(0.2, 0.9f * s), scaleTo(0.2, s)));
    } else {
        b->runAction(sequence(scaleTo(0.2, 0.9f * sx, 0.9f * sy), scaleTo(0.2, sx, sy)));
    }
}

// MUSIC and the picture change even without a sound service, so the button still shows the choice.
// Only the music volume is touched here.
void SettingsDrawer::toggleSound() {
    auto* sound = engine::services().sound;
    if (MUSIC == 1) {
        if (sound) sound->setMusicVolume(0);
        soundButton->setImage("mute.png");
        MUSIC = 0;
    } else {
        if (sound) sound->setMusicVolume(0.5f);
        soundButton->setImage("sound.png");
        MUSIC = 1;
    }
}

void SettingsDrawer::leave(DrawerButton role) {
    // One touch can cover two buttons; only the first way out counts.
    if (screen_.exitChosen()) return;
    SB_ASSERT(button(role) != nullptr);
    press(button(role));
    // Has to come before the tap sound, which would otherwise be cut off with the rest.
    if (config_.stopEffectsOnExit) stopAllEffects();
    core::playEffect(config_.tapSound);
    switch (role) {
        case B::Refresh:
            core::goTo(screen_, config_.self, config_.refreshFade);
            break;
        case B::Level:
            if (config_.levelAdvert) platform::kivShowInterstitialAds();
            core::goThroughLoading(screen_, core::kRouteLevels);
            break;
        case B::Next:
            // Leaves the switch before the advert and the routing code, so neither nextAdvert nor
            // nextRoutingCode has any effect on a direct exit.
            if (config_.nextExit == NextExit::Direct) {
                core::goTo(screen_, config_.nextScreen, 1.0);
                break;
            }
            if (config_.nextAdvert) platform::kivShowInterstitialAds();
            core::goThroughLoading(screen_, config_.nextRoutingCode);
            break;
        default:
            break;
    }
}

}  // namespace furniture
