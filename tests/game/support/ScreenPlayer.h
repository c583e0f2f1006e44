#pragma once
// Plays a screen by touch, as a child would: taps what it sees where it sees
// it, strokes a finger from point to point, lets go. Points are given in the
// screen layer's own space (where its design positions live) and turned into
// window points, through the screen's vertical squash, before touching.
// Each screen's player adds what its screen asks of a child.

#include <algorithm>
#include <cmath>

#include "GameHarness.h"

template <class View>
class ScreenPlayer {
  public:
    explicit ScreenPlayer(GameHarness& game) : g(game) {}

    View& view() const {
        auto* v = g.screen<View>();
        EXPECT_NE(v, nullptr);
        return *v;
    }
    engine::Vec2 window(engine::Vec2 layerPoint) const { return view().toWorldSpace(layerPoint); }
    // Where the player sees a node's centre.
    static engine::Vec2 seenAt(const engine::Node* n) {
        engine::Rect box = n->worldBox();
        return {box.midX(), box.midY()};
    }

    void tapOn(const engine::Node* n) {
        auto p = seenAt(n);
        g.tap(p.x, p.y);
    }
    void tapAt(engine::Vec2 layerPoint) {
        auto p = window(layerPoint);
        g.tap(p.x, p.y);
    }
    void downOn(const engine::Node* n) {
        auto p = seenAt(n);
        g.down(p.x, p.y);
        finger = view().toNodeSpace(p);
    }
    // One move event to a layer point.
    void moveTo(engine::Vec2 layerPoint) {
        auto p = window(layerPoint);
        g.move(p.x, p.y);
        finger = layerPoint;
    }
    // A stroke of moves about `step` layer units apart.
    void strokeTo(engine::Vec2 layerPoint, float step = 12) {
        engine::Vec2 from = finger, d = layerPoint - from;
        int n = std::max(1, int(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / step)));
        for (int k = 1; k <= n; ++k) moveTo(from + d * (float(k) / float(n)));
    }
    void lift() {
        auto p = window(finger);
        g.up(p.x, p.y);
    }

    GameHarness& g;
    // Where the finger is, in the layer's space.
    engine::Vec2 finger;
};
