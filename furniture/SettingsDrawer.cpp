#include "furniture/SettingsDrawer.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "platform/HostBridge.h"
#include "shell/GameState.h"
#include "shell/Screen.h"

namespace furniture {

using engine::Vec2;
using B = DrawerButton;

namespace {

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

// Each row lists only what differs from the defaults in SettingsDrawer.h.
const SettingsDrawerConfig kMakeupDrawer{
    .screenName = "MakeupView",
    .self = shell::ScreenId::Makeup,
    .z = 8,
    .rows = {{B::MoreGames, "moregames.png", {65, 667}, {65, 397}},
             {B::Camera, "camera.png", {65, 757}, {65, 487}},
             {B::Next, "next.png", {1100, 850}, {1100, 850}},
             {B::Refresh, "refresh.png", {65, 847}, {65, 577}},
             {B::Level, "level.png", {65, 847}, {65, 667}},
             {B::Sound, "sound.png", {65, 847}, {65, 757}},
             {B::Settings, "setting.png", {65, 847}, {65, 847}}},
    .nextRoutingCode = shell::kRouteDressup,
};

const SettingsDrawerConfig kSpaDrawer{
    .screenName = "SpaView",
    .self = shell::ScreenId::Spa,
    .z = 9,
    .rows = {{B::MoreGames, "moregames.png", {62, 767}, {62, 527}},
             {B::Next, "next.png", {1100, 850}, {1100, 850}},
             {B::Refresh, "refresh.png", {62, 847}, {62, 607}},
             {B::Level, "level.png", {62, 847}, {62, 687}},
             {B::Sound, "sound.png", {62, 847}, {62, 767}},
             {B::Settings, "setting.png", {62, 847}, {62, 847}}},
    .moreGamesBuiltElsewhere = true,
    .moreGamesBuiltAt = {60, 767},
    .openSound = "button_settingin.mp3",
    .closeSound = "button_settingout.mp3",
    .settingsImageAtOnce = true,
    .moreGamesTurns = false,
    .moreGamesWobbles = true,
    .pressEvenly = true,
    .refreshFade = 1.0,
    .stopEffectsOnExit = true,
    .nextNeedsFullOpacity = true,
    .nextRoutingCode = shell::kRouteMakeup,
};

const SettingsDrawerConfig kDressupDrawer{
    .screenName = "DressupView",
    .self = shell::ScreenId::Dressup,
    .z = 8,
    .rows = {{B::MoreGames, "moregames.png", {235, 860}, {505, 860}},
             {B::Camera, "camera.png", {145, 860}, {415, 860}},
             {B::Next, "right.png", {1100, 860}, {1100, 860}},
             {B::Refresh, "refresh.png", {55, 860}, {325, 860}},
             {B::Level, "level.png", {55, 860}, {235, 860}},
             {B::Sound, "sound.png", {55, 860}, {145, 860}},
             {B::Settings, "setting.png", {55, 860}, {55, 860}}},
    .levelAdvert = false,
    .nextExit = NextExit::Direct,
    .nextAdvert = false,
};

SettingsDrawer::SettingsDrawer(shell::Screen& screen, const SettingsDrawerConfig& config)
    : screen_(screen), config_(config) {}

Vec2 SettingsDrawer::place(Vec2 design) const {
    return {design.x * screen_.sx, design.y * screen_.sy + float(I5Height)};
}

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
        if (row.role == B::Sound && MUSIC != 1) image = "mute.png";
        auto* b = screen_.addChild(std::make_unique<Sprite>(image), config_.z);
        b->setName(roleName(row.role));
        b->setScale(s);
        Vec2 at = row.role == B::MoreGames && config_.moreGamesBuiltElsewhere
                      ? config_.moreGamesBuiltAt
                      : row.closed;
        b->setPosition(place(at));
        switch (row.role) {
            case B::MoreGames:
                moreGamesButton = b;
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
    auto wobble = [&] {
        return forever(sequence(
            delay(1.0), scaleTo(0.1, 0.7f * sx, 0.9f * sy), scaleTo(0.1, 0.9f * sx, 0.7f * sy),
            scaleTo(0.1, 0.7f * sx, 0.9f * sy), scaleTo(0.1, 0.9f * sx, 0.7f * sy),
            scaleTo(0.1, 0.9f * sx, 0.7f * sy), scaleTo(0.1, sx, sy), scaleTo(0.1, s)));
    };
    if (nextButton) nextButton->runAction(wobble());
    if (moreGamesButton && config_.moreGamesWobbles) moreGamesButton->runAction(wobble());
}

void SettingsDrawer::bringInNext() {
    if (!nextButton) return;
    nextButton->runAction(engine::backInOut(engine::moveTo(0.8, place(config_.nextInAt))));
}

bool SettingsDrawer::touchBegan(Vec2 p) {
    bool any = false;
    if (shell::Screen::hit(settingsButton, p)) {
        any = true;
        if (!drawerBusy) toggle();
    }
    if (shell::Screen::hit(moreGamesButton, p) && moreGamesButton->visible()) {
        any = true;
        press(moreGamesButton);
        shell::playEffect(config_.tapSound);
        platform::kivShowMoreGames();
    }
    if (drawerEnabled && shell::Screen::hit(soundButton, p)) {
        any = true;
        press(soundButton);
        shell::playEffect(config_.tapSound);
        toggleSound();
    }
    if (drawerEnabled && shell::Screen::hit(refreshButton, p)) {
        any = true;
        leave(B::Refresh);
    }
    if (drawerEnabled && shell::Screen::hit(levelButton, p)) {
        any = true;
        leave(B::Level);
    }
    if (shell::Screen::hit(nextButton, p) &&
        (!config_.nextNeedsFullOpacity || nextButton->opacity() == 255)) {
        any = true;
        leave(B::Next);
    }
    return any;
}

void SettingsDrawer::toggle() {
    using namespace engine;
    drawerBusy = true;
    screen_.after(kToggleSeconds, [this] { settingTouchEnabled(0); });
    settingsButton->runAction(rotateBy(kToggleSeconds, 360));
    const bool opening = !drawerOpen;
    drawerOpen = opening;
    if (config_.openSound) {
        shell::playEffect(config_.tapSound);
        shell::playEffect(opening ? config_.openSound : config_.closeSound);
    } else {
        shell::playEffect(config_.tapSound);
    }
    if (config_.settingsImageAtOnce)
        settingsButton->setImage(opening ? "close.png" : "setting.png");
    // Closing disables the buttons on the next frame, before they slide back.
    screen_.after(opening ? kToggleSeconds : 0.0, [this] { isSettingButtonEnabled(0); });
    for (const DrawerRow& row : config_.rows) {
        if (row.role == B::Settings || row.role == B::Next) continue;
        Sprite* b = button(row.role);
        if (!b) continue;
        auto move = moveTo(kToggleSeconds, place(opening ? row.open : row.closed));
        if (row.role == B::MoreGames && !config_.moreGamesTurns) {
            b->runAction(std::move(move));
        } else {
            b->runAction(
                together(std::move(move), rotateBy(kToggleSeconds, opening ? 360.0f : -360.0f)));
        }
    }
}

void SettingsDrawer::settingTouchEnabled(float) {
    drawerBusy = false;
    if (!config_.settingsImageAtOnce && settingsButton)
        settingsButton->setImage(drawerOpen ? "close.png" : "setting.png");
}

void SettingsDrawer::isSettingButtonEnabled(float) {
    drawerEnabled = drawerOpen;
}

void SettingsDrawer::press(engine::Sprite* b) {
    using namespace engine;
    const float sx = screen_.sx, sy = screen_.sy, s = screen_.s();
    if (config_.pressEvenly) {
        b->runAction(sequence(scaleTo(0.2, 0.9f * s), scaleTo(0.2, s)));
    } else {
        b->runAction(sequence(scaleTo(0.2, 0.9f * sx, 0.9f * sy), scaleTo(0.2, sx, sy)));
    }
}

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
    press(button(role));
    if (config_.stopEffectsOnExit) stopAllEffects();
    shell::playEffect(config_.tapSound);
    switch (role) {
        case B::Refresh:
            shell::goTo(screen_, config_.self, config_.refreshFade);
            break;
        case B::Level:
            if (config_.levelAdvert) platform::kivShowInterstitialAds();
            shell::goThroughLoading(screen_, shell::kRouteLevels);
            break;
        case B::Next:
            if (config_.nextExit == NextExit::Direct) {
                shell::goTo(screen_, config_.nextScreen, 1.0);
                break;
            }
            if (config_.nextAdvert) platform::kivShowInterstitialAds();
            shell::goThroughLoading(screen_, config_.nextRoutingCode);
            break;
        default:
            break;
    }
}

}  // namespace furniture
