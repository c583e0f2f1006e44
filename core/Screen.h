#pragma once
// What every screen of the game has in common: a full-screen layer with the
// design scale factors sx and sy, placement of design points, the vertical
// squash that ends building, and the sound switch for effects.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace core {

class Screen : public engine::Layer {
  public:
    explicit Screen(const char* className);
    float sx = 1, sy = 1;

    // The average scale, for buttons that scale evenly.
    float s() const { return (sx + sy) / 2; }
    engine::Vec2 at(float x, float y) const { return {x * sx, y * sy}; }
    // A sprite placed at a design point, scaled and added at z.
    engine::Sprite* addSprite(const std::string& file, engine::Vec2 designPos, float scaleX,
                              float scaleY, int z = 0, const std::string& name = {});
    // The last step of building: the whole screen squashed to 0.8 about its
    // centre and the background stretched back to fill it.
    void squash(engine::Node* background, float backgroundScaleY = 1.3f);
    engine::Vec2 toLayer(const engine::Touch& t) const { return touchToNodeSpace(t.location); }
    // A hit test as the screens make it: the box in the parent's space.
    static bool hit(const engine::Node* n, engine::Vec2 layerPoint) {
        return n && n->boundingBox().contains(layerPoint);
    }

    // --- leaving: the first way out a screen chooses is the only one
    // The player has chosen a way out that is still animating: from now on
    // the screen's touches and keys are ignored.
    void chooseExit() { exitChosen_ = true; }
    bool exitChosen() const { return exitChosen_; }
    // Set by the router once it has sent the screen away.
    bool hasLeft() const { return left_; }
    void markLeft() { left_ = exitChosen_ = true; }
    // The screen's own touch and key listeners; they fall silent once an exit
    // is chosen, and a silenced touch is still claimed so nothing behind hears it.
    void onTouches(engine::TouchHandlers handlers);
    void onKeys(std::function<void(engine::Key)> released);

    // --- overlays: a popup, a photo or a mode that covers the controls
    // One has just closed. A touch that begins within kSettleSeconds after
    // reaches nothing on the screen: a quick second tap on a close button
    // must not land on the control the overlay lay over.
    void overlayClosed();
    bool settling() const;
    static constexpr double kSettleSeconds = 0.35;

  private:
    bool exitChosen_ = false;
    bool left_ = false;
    double overlayClosedAt_ = -1e9;
};

// The node name of member `n` of a numbered set, as tests and the scene dump
// find it: numbered("trayTools", 3) is "trayTools[3]".
std::string numbered(const char* member, int n);

// An asset name from its pattern with one number: withNumber("m_use_hair_0%d.png", 3)
// is "m_use_hair_03.png" (the 0 belongs to the name).
std::string withNumber(std::string_view pattern, int n);

// Plays an effect once, at normal pitch, pan and gain, when the sound is on.
void playEffect(const std::string& file);

// A new scene named after the screen class, holding one new screen.
template <class S, class... Args>
[[nodiscard]] std::unique_ptr<engine::Scene> sceneWith(Args&&... args) {
    auto scene = std::make_unique<engine::Scene>();
    auto* screen = scene->addChild(std::make_unique<S>(std::forward<Args>(args)...));
    scene->setName(screen->name());
    return scene;
}

}  // namespace core
