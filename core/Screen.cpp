/*
 * Gives screens their design scale, sprite placement, input gating and effect playback. A touch
 * meets two gates: a guard node on top claims it just after an overlay closes, and the wrapped
 * began handler claims it once an exit is chosen. Keys meet only the second. Both gates read the
 * state when the event arrives, so the listeners can stay registered.
 */
#include "core/Screen.h"

#include <limits>

#include "core/GameState.h"
#include "engine/app/SceneRunner.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"

namespace core {

Screen::Screen(const char* className) {
    setName(className);
    engine::Size visible = engine::visibleSize();
    // A window 1536 wide gives sx = 2, so design x 384 lands at 768.
    sx = visible.width / 768.0f;
    sy = visible.height / 1024.0f;
    // Above every control and list of the screen, so that it hears a touch
    // first and keeps it from them all while the screen settles.
    auto* guard = addChild(std::make_unique<engine::Node>(), std::numeric_limits<int>::max());
    guard->setName("overlayGuard");
    engine::listenForTouches(
        *guard, {[this](const engine::Touch&) { return settling(); }, nullptr, nullptr, nullptr},
        true);
}

void Screen::overlayClosed() {
    overlayClosedAt_ = engine::sceneRunner().gameTime();
}

bool Screen::settling() const {
    // After a close at 10.0, a touch at 10.3 is claimed and one at 10.4 passes. The initial -1e9
    // keeps a new screen from counting as settling.
    return engine::sceneRunner().gameTime() - overlayClosedAt_ < kSettleSeconds;
}

engine::Sprite* Screen::addSprite(const std::string& file, engine::Vec2 designPos, float scaleX,
                                  float scaleY, int z, const std::string& name) {
    auto* sprite = addChild(std::make_unique<engine::Sprite>(file), z);
    sprite->setPosition(at(designPos.x, designPos.y));
    // Unlike the position, the scale is used as given; callers pass sx and sy in themselves.
    sprite->setScale(scaleX, scaleY);
    if (!name.empty()) sprite->setName(name);
    return sprite;
}

void Screen::squash(engine::Node* background, float backgroundScaleY) {
    setScaleY(0.8f);
    // This replaces the vertical scale given by addSprite, so squash comes after the background is
    // placed. With the default, 0.8 × 1.3 = 1.04.
    if (background) background->setScaleY(backgroundScaleY);
}

void Screen::onTouches(engine::TouchHandlers handlers) {
    auto began = std::move(handlers.began);
    // Only began is wrapped; the other handlers are passed on unchanged. A null began leaves the
    // touch unclaimed.
    handlers.began = [this, began = std::move(began)](const engine::Touch& t) {
        if (exitChosen_) return true;
        return began ? began(t) : false;
    };
    engine::listenForTouches(*this, std::move(handlers), true);
}

void Screen::onKeys(std::function<void(engine::Key)> released) {
    engine::listenForKeys(*this, [this, released = std::move(released)](engine::Key key) {
        if (!exitChosen_ && released) released(key);
    });
}

std::string numbered(const char* member, int n) {
    return std::string(member) + "[" + std::to_string(n) + "]";
}

std::string withNumber(std::string_view pattern, int n) {
    std::string name(pattern);
    // Replaces the first %d only, without padding; a pattern lacking one is returned unchanged.
    if (auto at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(n));
    return name;
}

void playEffect(const std::string& file) {
    if (MUSIC != 1) return;
    if (auto* sound = engine::services().sound) sound->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace core
