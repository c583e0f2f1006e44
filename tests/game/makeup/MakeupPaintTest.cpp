// Painting as a child does it: pick a colour, take the tool, rub, let go;
// on the bare face screen, on the headless clock.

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
