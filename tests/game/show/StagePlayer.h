#pragma once
// Plays the show stage by touch: taps a control where the child sees it,
// drags on the roll. Points are in the stage layer's own space (where the
// design positions live) and go through the screen's squash before touching.

#include <cmath>

#include "../support/ScreenPlayer.h"
#include "core/GameState.h"
#include "show/ShowLayout.h"
#include "show/ShowView.h"

class StagePlayer : public ScreenPlayer<show::ShowView> {
  public:
    using ScreenPlayer::ScreenPlayer;

    void open() {
        I5Height = 85;  // as every start sets it
        g.run(show::ShowView::scene());
        g.frames();
    }
    // Camera mode with the roll ready.
    void enterCamera() {
        tapOn(view().cameraModeButton);
        g.wait(0.6);
    }

    // A finger on the roll, held while steps are taken.
    void downOnRoll(float dy = 0) {
        auto p = window(rollCentre() + engine::Vec2{0, dy});
        g.down(p.x, p.y);
        finger = view().toNodeSpace(p);
    }
    void moveBy(float dy) {
        finger = finger + engine::Vec2{0, dy};
        auto p = window(finger);
        g.move(p.x, p.y);
    }
    engine::Vec2 rollCentre() const {
        engine::Rect b = view().zoomRoll->boundingBox();
        return {b.midX(), b.midY()};
    }
    // The roll turned one step down (in) or up (out), then left to settle.
    void rollStep(bool in) {
        downOnRoll(in ? 40 : -40);
        moveBy(in ? -10 : 10);
        lift();
        g.wait(0.45);
    }

    // Where the character rests at a level of the roll, and whether she is there.
    static bool atLevel(const engine::Node* character, int level) {
        const show::ZoomLevel& z = show::kZoomLevels[size_t(level)];
        return std::abs(character->scaleX() - z.scale) < 1e-4f &&
               std::abs(character->scaleY() - z.scale) < 1e-4f &&
               std::abs(character->position().x - z.at.x) < 1e-3f &&
               std::abs(character->position().y - z.at.y) < 1e-3f;
    }
};
