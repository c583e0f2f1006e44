#pragma once
// A bare screen that owns a makeup face with its own nine paint tools on the
// tray, all at once, for testing the face before and apart from the screen.

#include <array>
#include <string>

#include "../support/GameHarness.h"
#include "core/Screen.h"
#include "engine/scene/FrameRenderer.h"
#include "makeup/MakeupFace.h"
#include "makeup/MakeupFaceTables.h"

namespace facetest {

using engine::Vec2;
using makeup::PaintKind;

struct TrayPlace {
    const char* image;
    Vec2 home;
    const char* overlay;  // or null
};
// The paint tools' pictures and homes on the tray, in kind order.
constexpr std::array<TrayPlace, makeup::kPaintKinds> kTray{{
    {"m_btmPanel_7.png", {397, 128}, nullptr},
    {"m_btmPanel_9.png", {406, 156}, nullptr},
    {"m_btmPanel_11.png", {385, 144}, nullptr},
    {"m_btmPanel_13.png", {249, 104}, "m_btmPanel_13_1.png"},
    {"m_btmPanel_15.png", {544, 113}, "m_btmPanel_13_1.png"},
    {"m_btmPanel_17.png", {175, 101}, "m_btmPanel_17_1.png"},
    {"m_btmPanel_19.png", {471, 101}, "m_btmPanel_17_1.png"},
    {"m_btmPanel_20.png", {328, 138}, "m_btmPanel_21_1.png"},
    {"m_btmPanel_21.png", {416, 135}, "m_btmPanel_21_1.png"},
}};

class FaceScreen : public core::Screen {
  public:
    FaceScreen() : Screen("FaceScreen"), face(*this) {
        background = addSprite("makeupbg.png", {384, 512}, sx, sy, 0, "background");
        fish = addSprite("spafish.png", {114, 984}, sx, sy, 0, "fish[1]");
        face.setCharacter(background);
        for (int k = 0; k < makeup::kPaintKinds; ++k) {
            const TrayPlace& t = kTray[size_t(k)];
            tools[size_t(k)] = addSprite(t.image, t.home, sx, sy, 6, "tool" + std::to_string(k));
            if (t.overlay) overlays[size_t(k)] = addSprite(t.overlay, t.home, sx, sy, 6);
            face.setTrayTool(PaintKind(k), tools[size_t(k)], overlays[size_t(k)]);
        }
        // Lipsticks as after their first tap opened the panel.
        for (PaintKind lips : {PaintKind::SimpleLipstick, PaintKind::GlitterLipstick})
            tools[size_t(lips)]->setOpacity(254);
        face.setMoveTool();
        face.setDummyPoint();
        onTouches({[this](const engine::Touch& t) {
                       face.touchBegan(toLayer(t));
                       return true;
                   },
                   [this](const engine::Touch& t) { face.touchMoved(toLayer(t)); },
                   [this](const engine::Touch&) { face.touchEnded(); },
                   [this](const engine::Touch&) { face.touchEnded(); }});
        face.buildCover();
        squash(background);
    }
    makeup::MakeupFace face;
    engine::Sprite* background = nullptr;
    engine::Sprite* fish = nullptr;
    std::array<engine::Sprite*, makeup::kPaintKinds> tools{};
    std::array<engine::Sprite*, makeup::kPaintKinds> overlays{};
};

// Drives the bare screen in the screen layer's own (unsquashed) space.
class FaceGame {
  public:
    FaceGame() {
        game.run(core::sceneWith<FaceScreen>());
        game.frames();
        screen = game.screen<FaceScreen>();
    }
    makeup::MakeupFace& face() { return screen->face; }
    engine::Sprite* tool(PaintKind k) { return screen->tools[size_t(k)]; }
    Vec2 window(Vec2 layer) const { return screen->toWorldSpace(layer); }
    void down(Vec2 p) {
        Vec2 w = window(p);
        game.down(w.x, w.y);
    }
    void move(Vec2 p) {
        Vec2 w = window(p);
        game.move(w.x, w.y);
    }
    void up(Vec2 p) {
        Vec2 w = window(p);
        game.up(w.x, w.y);
    }
    // Down on `from`, a move a frame along the line, up.
    void drag(Vec2 from, Vec2 to, double seconds = 0.5) {
        Vec2 a = window(from), b = window(to);
        game.drag(a.x, a.y, b.x, b.y, seconds);
    }
    Vec2 trayHome(PaintKind k) const { return screen->tools[size_t(k)]->position(); }
    // Where the finger goes for the brush to land on a kind's point.
    static Vec2 fingerOnPoint(PaintKind k) {
        const auto& row = makeup::face::rowOf(k);
        Vec2 point = makeup::face::kDummyPointRows[size_t(row.dummy)].at;
        return point - row.stampOffset;
    }
    // Picks up the tool and rubs it onto the kind's point, then lets go.
    void paintOntoPoint(PaintKind k) { drag(trayHome(k), fingerOnPoint(k)); }
    // Alpha of the cover under a point of the layer (the cover is unsquashed).
    int coverAlpha(Vec2 p) const {
        return face().cover().target()->image().pixel(int(p.x), 1024 - int(p.y))[3];
    }
    engine::Image frame() { return engine::renderFrame(*game.scene(), 768, 1024); }
    makeup::MakeupFace& face() const { return screen->face; }

    GameHarness game;
    FaceScreen* screen = nullptr;
};

}  // namespace facetest
