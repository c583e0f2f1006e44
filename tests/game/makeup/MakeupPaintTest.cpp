// Painting as a child does it: pick a colour, take the tool, rub, let go;
// on the bare face screen, on the headless clock.

#include <cstring>

#include "MakeupFaceScreen.h"

using engine::Vec2;
using facetest::FaceGame;
using makeup::PaintKind;
namespace table = makeup::face;

namespace {

const char* nameOf(PaintKind k) {
    return table::rowOf(k).moveToolName;
}

int& selectionOf(PaintKind k) {
    return *table::kCategoryRows[size_t(table::rowOf(k).category)].selection;
}

// The box (layer space) of what a layer visibly paints, from its picture.
engine::Rect paintedBox(const engine::Sprite* s) {
    const engine::Image& image = s->texture()->image();
    int x0 = image.width, x1 = -1, y0 = image.height, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y)[3] > 40) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    engine::Rect box = s->boundingBox();
    return {box.minX() + float(x0), box.maxY() - float(y1), float(x1 - x0), float(y1 - y0)};
}

std::vector<PaintKind> allKinds() {
    std::vector<PaintKind> kinds;
    for (int k = 0; k < makeup::kPaintKinds; ++k) kinds.push_back(PaintKind(k));
    return kinds;
}

}  // namespace

// A child rubs the tool's tip straight across the middle of the feature (the
// brows, the eyes, the cheeks, the lips): that must reach the kind's point,
// from a finger that stays on the screen.
TEST(MakeupPaint, RubbingAcrossTheFeatureReachesItsPointForEveryKind) {
    for (PaintKind k : allKinds()) {
        SCOPED_TRACE(nameOf(k));
        FaceGame g;
        g.face().pick(k, 3);
        const engine::Rect feature = paintedBox(g.face().layer(k, 3));
        const Vec2 offset = table::rowOf(k).stampOffset;
        const Vec2 from = Vec2{feature.minX(), feature.midY()} - offset;
        const Vec2 to = Vec2{feature.maxX(), feature.midY()} - offset;
        for (Vec2 p : {from, to}) {
            Vec2 w = g.window(p);
            EXPECT_TRUE(w.x >= 0 && w.x <= 768 && w.y >= 0 && w.y <= 1024) << w.x << "," << w.y;
        }
        // Round the face from the left, so that only the sweep can reach the point.
        const Vec2 home = g.trayHome(k);
        g.down(home);
        g.move({40, home.y});
        g.move({40, from.y});
        ASSERT_EQ(selectionOf(k), 0);
        g.move(from);
        for (int i = 1; i <= 20; ++i) g.move(from + (to - from) * (float(i) / 20));
        g.up(to);
        EXPECT_EQ(selectionOf(k), 3) << "feature " << feature.minX() << ".." << feature.maxX()
                                     << " x " << feature.minY() << ".." << feature.maxY();
        EXPECT_TRUE(g.face().layer(k, 3)->visible());
    }
}

namespace {

// The darkest point (layer space) that a layer paints solidly: the brow
// itself rather than the skin it lays under it.
Vec2 solidPixel(const engine::Sprite* s) {
    const engine::Image& image = s->texture()->image();
    engine::Rect box = s->boundingBox();
    Vec2 best;
    int darkest = 3 * 255 + 1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            if (p[3] == 255 && p[0] + p[1] + p[2] < darkest) {
                darkest = p[0] + p[1] + p[2];
                best = {box.minX() + float(x), box.maxY() - float(y)};
            }
        }
    return best;
}

// The colour the player sees at a point of the screen layer.
std::array<uint8_t, 3> seen(FaceGame& g, const engine::Image& frame, Vec2 layerPoint) {
    Vec2 w = g.window(layerPoint);
    const uint8_t* p = frame.pixel(int(w.x), 1023 - int(w.y));
    return {p[0], p[1], p[2]};
}

}  // namespace

TEST(MakeupPaint, ANewBrowColourHidesTheBrowsUntilTheBrushReachesThem) {
    FaceGame g;
    const Vec2 brow = solidPixel(g.face().layer(PaintKind::Eyebrow, 3));
    const Vec2 onBrow = brow - table::rowOf(PaintKind::Eyebrow).stampOffset;
    g.face().pick(PaintKind::Eyebrow, 3);
    g.drag(g.trayHome(PaintKind::Eyebrow), onBrow);
    g.game.wait(1.0);
    ASSERT_EQ(EYEBROWNO, 3);
    const auto browColour = seen(g, g.frame(), brow);

    g.face().pick(PaintKind::Eyebrow, 5);
    EXPECT_EQ(EYEBROWNO, 0);
    EXPECT_EQ(g.coverAlpha(brow), 255);
    EXPECT_NE(seen(g, g.frame(), brow), browColour);  // gone at once

    // Rubbing the cheeks shows the old face there, and nothing switches.
    const Vec2 cheek{300, 420};
    g.drag(g.trayHome(PaintKind::Eyebrow), cheek - table::rowOf(PaintKind::Eyebrow).stampOffset);
    EXPECT_EQ(g.coverAlpha(cheek), 0);
    EXPECT_EQ(EYEBROWNO, 0);
    EXPECT_TRUE(g.face().layer(PaintKind::Eyebrow, 3)->visible());
    EXPECT_FALSE(g.face().layer(PaintKind::Eyebrow, 5)->visible());

    g.game.wait(1.0);
    g.drag(g.trayHome(PaintKind::Eyebrow), onBrow);
    EXPECT_EQ(EYEBROWNO, 5);
    EXPECT_FALSE(g.face().layer(PaintKind::Eyebrow, 3)->visible());
    EXPECT_TRUE(g.face().layer(PaintKind::Eyebrow, 5)->visible());
}

// What the cover hides is the category and nothing else: the frame changes
// only inside the category's layers, the fish outside the face stay in
// sight, and once the colour is let go the face looks as before.
TEST(MakeupPaint, TheCoverHidesOnlyThePickedCategory) {
    const PaintKind worn[] = {PaintKind::Eyebrow,         PaintKind::Eyeliner,
                              PaintKind::Eyelashes,       PaintKind::GlitterBlusher,
                              PaintKind::SimpleEyeshadow, PaintKind::SimpleLipstick};
    for (PaintKind k : worn) {
        SCOPED_TRACE(nameOf(k));
        FaceGame g;
        for (PaintKind w : worn) g.face().layer(w, 2)->setVisible(true);
        // The tray tools take the colour's picture; not what is looked at here.
        for (engine::Sprite* tool : g.screen->tools) tool->setVisible(false);
        for (engine::Sprite* overlay : g.screen->overlays)
            if (overlay) overlay->setVisible(false);
        const engine::Image before = g.frame();
        g.face().pick(k, 6);
        const engine::Image covered = g.frame();
        // The category's layers as the player sees them, with the pixel that
        // filtering blurs across the cover's edge.
        engine::Rect inside = g.face().layer(k, 2)->worldBox();
        int changed = 0, changedOutside = 0;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 768; ++x) {
                if (std::memcmp(before.pixel(x, y), covered.pixel(x, y), 3) == 0) continue;
                ++changed;
                const Vec2 w{float(x) + 0.5f, 1023.5f - float(y)};
                if (w.x < inside.minX() - 2 || w.x > inside.maxX() + 2 || w.y < inside.minY() - 2 ||
                    w.y > inside.maxY() + 2)
                    ++changedOutside;
            }
        EXPECT_GT(changed, 50);
        EXPECT_EQ(changedOutside, 0);
        EXPECT_EQ(g.coverAlpha(g.screen->fish->position()), 0);

        g.face().forgetAll();
        EXPECT_EQ(g.frame().rgba, before.rgba);
        EXPECT_EQ(selectionOf(k), 2);  // what the face shows again
    }
}
