// Painting as a child does it: pick a colour, take the tool, rub, let go;
// on the bare face screen, on the headless clock.

#include <algorithm>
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
    return *table::kPaintedCategoryRows[size_t(table::rowOf(k).category)].selection;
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

// Touches pass through the window's space and back.
bool near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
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

TEST(MakeupPaint, AToolIsTakenOnlyWhenItsColourIsPickedAndItIsReady) {
    struct Case {
        PaintKind kind;
        bool pick;
        uint8_t opacity;
        bool taken;
    };
    const Case cases[] = {
        {PaintKind::Eyebrow, false, 255, false},
        {PaintKind::Eyebrow, true, 255, true},
        {PaintKind::Eyebrow, true, 254, false},  // still coming back
        {PaintKind::SimpleBlusher, true, 255, true},
        {PaintKind::SimpleLipstick, true, 255, false},  // its panel is not open
        {PaintKind::SimpleLipstick, true, 254, true},
        {PaintKind::GlitterLipstick, false, 254, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " at " + std::to_string(c.opacity));
        FaceGame g;
        if (c.pick) g.face().pick(c.kind, 2);
        g.tool(c.kind)->setOpacity(c.opacity);
        const Vec2 home = g.trayHome(c.kind);
        g.down(home);
        EXPECT_EQ(g.face().painting(c.kind), c.taken);
        EXPECT_EQ(g.tool(c.kind)->opacity(), c.taken ? 0 : c.opacity);
        EXPECT_EQ(g.game.events.count("effect", "panelitemselect.mp3"), c.taken ? 1 : 0);
        if (!c.taken) continue;
        engine::Sprite* moveTool = g.face().moveTools()[size_t(c.kind)];
        EXPECT_TRUE(near(moveTool->position(), home));
        engine::Sprite* overlay = g.screen->overlays[size_t(c.kind)];
        if (overlay) {
            EXPECT_EQ(overlay->opacity(), 0);
        }

        g.move(home + Vec2{0, 200});
        EXPECT_TRUE(near(moveTool->position(), home + Vec2{0, 200}));
        g.up(home + Vec2{0, 200});
        EXPECT_FALSE(g.face().painting(c.kind));
        g.game.wait(0.7);
        EXPECT_EQ(g.tool(c.kind)->opacity(), 0);
        g.game.wait(0.15);
        // Home over its tray tool, then out of sight; ready as before.
        EXPECT_EQ(moveTool->position(), Vec2(15000, 120000));
        EXPECT_EQ(g.tool(c.kind)->opacity(), c.opacity);
        if (overlay) {
            EXPECT_EQ(overlay->opacity(), 255);
        }
    }
}

// Tapping the other lipstick opens its panel and lets this one go; the
// lipstick then comes back from the lips ready to open its panel again,
// not stuck at "ready to paint" with no colour to paint.
TEST(MakeupPaint, ALipstickLetGoWhileComingBackCanOpenItsPanelAgain) {
    FaceGame g;
    g.face().pick(PaintKind::SimpleLipstick, 4);
    g.paintOntoPoint(PaintKind::SimpleLipstick);
    ASSERT_EQ(LIPSNO, 4);
    g.game.wait(0.2);
    g.face().forget(PaintKind::SimpleLipstick);
    g.game.wait(0.3);
    g.tool(PaintKind::SimpleLipstick)->setOpacity(255);  // the screen's panel-closed state
    g.game.wait(0.5);
    EXPECT_EQ(g.tool(PaintKind::SimpleLipstick)->opacity(), 255);
    EXPECT_EQ(LIPSNO, 4);
}

// The page turns (or the partner's panel opens) with a tool in the hand:
// the tool goes home, the face shows what it wears, and its number with it.
TEST(MakeupPaint, LettingGoMidStrokeSendsTheToolHomeAndClearsTheCover) {
    FaceGame g;
    g.face().pick(PaintKind::SimpleBlusher, 3);
    g.paintOntoPoint(PaintKind::SimpleBlusher);
    g.game.wait(1.0);
    g.face().pick(PaintKind::GlitterBlusher, 6);
    ASSERT_EQ(BLUSHERNO, 0);
    ASSERT_EQ(blushertype, 2);
    const Vec2 home = g.trayHome(PaintKind::GlitterBlusher);
    g.down(home);
    g.move(home + Vec2{-100, 100});  // rubbing the chin, short of the cheeks
    g.face().forgetAll();
    EXPECT_FALSE(g.face().painting(PaintKind::GlitterBlusher));
    EXPECT_FALSE(g.face().picked(PaintKind::GlitterBlusher));
    EXPECT_EQ(BLUSHERNO, 3);
    EXPECT_EQ(blushertype, 1);
    EXPECT_TRUE(g.face().layer(PaintKind::SimpleBlusher, 3)->visible());
    const auto& cover = g.face().cover().target()->image();
    EXPECT_TRUE(
        std::all_of(cover.rgba.begin(), cover.rgba.end(), [](uint8_t v) { return v == 0; }));
    // The rest of the stroke paints nothing and takes nothing.
    g.move({382, 399});
    g.up({382, 399});
    EXPECT_EQ(BLUSHERNO, 3);
    g.game.wait(0.9);
    EXPECT_EQ(g.tool(PaintKind::GlitterBlusher)->opacity(), 255);
    EXPECT_EQ(g.face().moveTools()[size_t(PaintKind::GlitterBlusher)]->position(),
              Vec2(15000, 120000));
}

// A move of a point or less lays no stamp; a slow finger of many such moves
// still paints, and reaches the point; a quick swipe that passes the point
// between two touch events reaches it too.
TEST(MakeupPaint, SlowFingersAndQuickSwipesBothPaint) {
    const PaintKind k = PaintKind::Eyebrow;
    const Vec2 onPoint = FaceGame::fingerOnPoint(k);
    {
        FaceGame g;
        g.face().pick(k, 2);
        g.down(g.trayHome(k));
        const Vec2 start = onPoint - Vec2{0, 80};
        g.move(start);
        const Vec2 ahead = start + table::rowOf(k).stampOffset + Vec2{0, 40};
        ASSERT_EQ(g.coverAlpha(ahead), 255);
        g.move(start + Vec2{0, 0.8f});
        EXPECT_TRUE(near(g.face().moveTools()[size_t(k)]->position(), start + Vec2{0, 0.8f}));
        EXPECT_EQ(EYEBROWNO, 0);
        for (int i = 2; i <= 100; ++i) g.move(start + Vec2{0, 0.8f * float(i)});
        EXPECT_EQ(EYEBROWNO, 2);
        EXPECT_EQ(g.coverAlpha(ahead), 0);
    }
    {
        FaceGame g;
        g.face().pick(k, 2);
        g.down(g.trayHome(k));
        g.move(onPoint - Vec2{0, 100});
        ASSERT_EQ(EYEBROWNO, 0);
        g.move(onPoint + Vec2{0, 100});  // the last stamp lands above the brows
        EXPECT_EQ(EYEBROWNO, 2);
    }
}

TEST(MakeupPaint, TwoQuickPicksPaintTheLaterColour) {
    FaceGame g;
    g.face().pick(PaintKind::SimpleEyeshadow, 2);
    g.face().pick(PaintKind::SimpleEyeshadow, 7);
    EXPECT_EQ(g.tool(PaintKind::SimpleEyeshadow)->imageName(), "m_smoveeyeshadow_07.png");
    g.paintOntoPoint(PaintKind::SimpleEyeshadow);
    EXPECT_EQ(EYESHADOWNO, 7);
    EXPECT_EQ(eyeshadowtype, 1);
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(g.face().layer(PaintKind::SimpleEyeshadow, j)->visible(), j == 7) << j;
}

TEST(MakeupPaint, ASimpleBlusherHidesEveryGlitterBlusher) {
    FaceGame g;
    g.face().pick(PaintKind::GlitterBlusher, 4);
    g.paintOntoPoint(PaintKind::GlitterBlusher);
    g.game.wait(1.0);
    ASSERT_TRUE(g.face().layer(PaintKind::GlitterBlusher, 4)->visible());
    g.face().forget(PaintKind::GlitterBlusher);
    g.face().pick(PaintKind::SimpleBlusher, 2);
    g.paintOntoPoint(PaintKind::SimpleBlusher);
    EXPECT_EQ(BLUSHERNO, 2);
    EXPECT_EQ(blushertype, 1);
    for (int j = 1; j <= 8; ++j) {
        EXPECT_FALSE(g.face().layer(PaintKind::GlitterBlusher, j)->visible()) << j;
        EXPECT_EQ(g.face().layer(PaintKind::SimpleBlusher, j)->visible(), j == 2) << j;
    }
}

// A touch that never ended (a lost touch-up) leaves no tool in the hand:
// the next touch puts it back and takes only the one under the finger.
TEST(MakeupPaint, OnlyOneToolIsEverInTheHand) {
    FaceGame g;
    g.face().pick(PaintKind::SimpleBlusher, 1);
    g.face().pick(PaintKind::GlitterBlusher, 1);
    EXPECT_TRUE(g.face().touchBegan(g.trayHome(PaintKind::SimpleBlusher)));
    EXPECT_TRUE(g.face().touchBegan(g.trayHome(PaintKind::GlitterBlusher)));
    EXPECT_FALSE(g.face().painting(PaintKind::SimpleBlusher));
    EXPECT_TRUE(g.face().painting(PaintKind::GlitterBlusher));
    g.face().touchEnded();
    g.game.wait(0.9);
    EXPECT_EQ(g.tool(PaintKind::SimpleBlusher)->opacity(), 255);
    EXPECT_EQ(g.tool(PaintKind::GlitterBlusher)->opacity(), 255);
}
