// The face as built and as tapped: its layers, tools and points, the worn
// items and what a picked colour changes, on the bare face screen.

#include "MakeupFaceScreen.h"

using engine::Vec2;
using facetest::FaceGame;
using makeup::PaintKind;
using makeup::Wearable;

namespace {

// Null if the name is not found or belongs to a node that is not a sprite.
engine::Sprite* named(FaceGame& g, const std::string& name) {
    return dynamic_cast<engine::Sprite*>(g.game.find(name));
}

// The place among the screen's children decides which of two nodes at equal z is drawn first; -1
// when n is not a direct child.
int childIndex(FaceGame& g, const engine::Node* n) {
    const auto& children = g.screen->children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == n) return int(i);
    return -1;
}

}  // namespace

TEST(MakeupFace, TheCharacterIsBuiltLayerByLayerFromTheBuildImagesAlone) {
    // Earlier choices are kept for the dress-up, but the face starts afresh.
    EYEBALLNO = 4;
    // Set before the screen is built, so a face that read these numbers would show eyeball 4 and
    // hair 3. The table below expects picture 0 for both.
    HAIRNO = 3;
    FaceGame g;
    struct Case {
        const char* name;
        const char* image;
        Vec2 at;
        int z;
        bool visible;
    };
    // A sample of the layers, so the order check asks for rising places and not for neighbouring
    // ones. The base layers are visible from the start, the numbered colours hidden.
    const Case cases[] = {
        {"character", "m_character.png", {384, 512}, 0, true},
        {"eyeball", "m_useeyeball_0.png", {377, 432}, 5, true},
        {"simpleEyeshadow[1]", "m_use_simpleeyeshadow_01.png", {377, 432}, 0, false},
        {"glitterEyeshadow[8]", "m_use_glittereyeshadow_08.png", {377, 432}, 0, false},
        {"eyelinerBase", "m_use_eyeliner_0.png", {377, 432}, 0, true},
        {"eyeliner[3]", "m_use_eyeliner_03.png", {377, 432}, 0, false},
        {"eyelashes[8]", "m_use_eyelashes_08.png", {377, 432}, 0, false},
        {"lipsBase", "m_use_lips_0.png", {377, 432}, 0, true},
        {"glitterLips[2]", "m_use_glitterlips_02.png", {377, 432}, 0, false},
        {"simpleLips[5]", "m_use_simplelips_05.png", {377, 432}, 0, false},
        {"eyebrowBase", "m_useeyebrow_0.png", {377, 432}, 0, true},
        {"eyebrow[4]", "m_use_eyebrow_04.png", {377, 432}, 0, false},
        {"glitterBlusher[6]", "m_use_glitterblusher_06.png", {377, 432}, 0, false},
        {"simpleBlusher[7]", "m_use_simpleblusher_07.png", {377, 432}, 0, false},
        {"necklace", "", {377, 432}, 5, true},
        {"hair", "m_use_hair_00.png", {384, 512}, 5, true},
        {"hairband", "", {377, 432}, 5, true},
        {"earring", "", {377, 432}, 5, true},
    };
    // Below the first index, so the first layer passes. childIndex gives -1 for a node that is not
    // on the screen, which is never greater, so such a layer fails.
    int previous = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* s = named(g, c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->parent(), g.screen);
        EXPECT_EQ(s->imageName(), c.image);
        EXPECT_EQ(s->position(), c.at);
        EXPECT_EQ(s->z(), c.z);
        EXPECT_EQ(s->visible(), c.visible);
        EXPECT_EQ(s->scaleX(), 1.0f);
        EXPECT_EQ(s->scaleY(), 1.0f);
        // Built in the table's order, which is the drawing order among equal depths.
        EXPECT_GT(childIndex(g, s), previous);
        previous = childIndex(g, s);
    }
    EXPECT_EQ(engine::missingFileCount(), 0);
}

TEST(MakeupFace, ToolsPointsAndCoverAreBuiltWhereTheyBelong) {
    FaceGame g;
    for (int k = 0; k < makeup::kPaintKinds; ++k) {
        engine::Sprite* tool = g.face().moveTools()[size_t(k)];
        const auto& row = makeup::face::rowOf(PaintKind(k));
        SCOPED_TRACE(row.moveToolName);
        EXPECT_EQ(tool->name(), row.moveToolName);
        EXPECT_EQ(tool->imageName(), row.moveToolImage);
        EXPECT_EQ(tool->anchor(), row.anchor);
        EXPECT_EQ(tool->z(), 10);
        // Far outside the 768 by 1024 design: a move tool not in use is parked where it cannot be
        // seen.
        EXPECT_EQ(tool->position(), Vec2(150000, 120000));
    }
    // The glitter lipstick first, the eyelashes last.
    EXPECT_LT(childIndex(g, g.face().moveTools()[size_t(PaintKind::GlitterLipstick)]),
              childIndex(g, g.face().moveTools()[size_t(PaintKind::Eyelashes)]));
    // Only the box of a point counts: the image's width, a tenth of its height.
    engine::Rect brow = named(g, "browPoint")->boundingBox();
    EXPECT_EQ(brow.size.width, 325);
    // 26.2 is a tenth of 262; the scaled value is not exact in floating point, hence the
    // tolerance.
    EXPECT_NEAR(brow.size.height, 26.2, 1e-3);
    EXPECT_FLOAT_EQ(named(g, "lipsPoint")->boundingBox().size.width, 32.5f);
    EXPECT_FALSE(named(g, "cheekPoint")->visible());
    EXPECT_EQ(named(g, "cheekPoint")->z(), -150);
    // Above the makeup, below the worn things; clear until a colour is picked.
    auto* cover = g.face().cover().target();
    EXPECT_EQ(cover->z(), 3);
    // Layer y 512 is row 1024 - 512 = 512 of the cover's picture; alpha 0 there means nothing is
    // laid over the makeup.
    EXPECT_EQ(g.coverAlpha({384, 512}), 0);
    EXPECT_EQ(g.face().cover().brush()->z(), -100);
}

TEST(MakeupFace, AWornItemShowsAtOnceAndSetsItsNumber) {
    struct Case {
        Wearable what;
        const char* image;
        // Points at the global itself, so the check reads its value as it is after wear().
        int* number;
    };
    const Case cases[] = {
        {Wearable::EyeColour, "m_use_eyeball_03.png", &EYEBALLNO},
        {Wearable::Hair, "m_use_hair_03.png", &HAIRNO},
        {Wearable::HairBand, "m_use_hairband_03.png", &HAIRBANDNO},
        {Wearable::Earrings, "m_use_earring_03.png", &EARRINGNO},
        {Wearable::Necklace, "m_use_necklash_03.png", &NECKLASHNO},
    };
    // One face serves all the cases, since each item has its own layer and number and does not
    // disturb the next.
    FaceGame g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        g.face().wear(c.what, 3);
        EXPECT_EQ(g.face().layer(c.what)->imageName(), c.image);
        EXPECT_GT(g.face().layer(c.what)->contentSize().width, 0);
        EXPECT_EQ(*c.number, 3);
        // Out of the catalogue: nothing changes.
        g.face().wear(c.what, 9);
        // 9 lies above the catalogue and 0 below it. A refused number must leave item 3 both on
        // the layer and in the global, so 0 does not take an item off.
        g.face().wear(c.what, 0);
        EXPECT_EQ(g.face().layer(c.what)->imageName(), c.image);
        EXPECT_EQ(*c.number, 3);
    }
}

TEST(MakeupFace, APickedColourSetsNumbersFinishesAndToolPictures) {
    struct Case {
        PaintKind kind;
        // Null where picking a colour leaves the pictures of both tools as they were.
        const char* pictures;  // of the tray tool and the move tool
        int* number;
        // Null for kinds without a finish. Otherwise a pick sets 1 for the simple and 2 for the
        // glitter sort, while the two sorts share one number variable.
        int* finish;
        int finishValue;
    };
    const Case cases[] = {
        {PaintKind::Eyebrow, "m_moveeyebrow_05.png", &EYEBROWNO, nullptr, 0},
        {PaintKind::Eyeliner, nullptr, &EYELINERNO, nullptr, 0},
        {PaintKind::Eyelashes, nullptr, &EYELASHESNO, nullptr, 0},
        {PaintKind::SimpleBlusher, "m_smoveblusher_05.png", &BLUSHERNO, &blushertype, 1},
        {PaintKind::GlitterBlusher, "m_gmoveblusher_05.png", &BLUSHERNO, &blushertype, 2},
        {PaintKind::SimpleEyeshadow, "m_smoveeyeshadow_05.png", &EYESHADOWNO, &eyeshadowtype, 1},
        {PaintKind::GlitterEyeshadow, "m_gmoveeyeshadow_05.png", &EYESHADOWNO, &eyeshadowtype, 2},
        {PaintKind::SimpleLipstick, "m_smovelips_05.png", &LIPSNO, &lipstype, 1},
        {PaintKind::GlitterLipstick, "m_gmovelips_05.png", &LIPSNO, &lipstype, 2},
    };
    for (const Case& c : cases) {
        // A new face for each case, because a pick changes the tools' pictures and would carry
        // over into the next.
        FaceGame g;
        const auto& row = makeup::face::rowOf(c.kind);
        SCOPED_TRACE(row.moveToolName);
        const std::string trayBefore = g.tool(c.kind)->imageName();
        *c.number = 7;
        // The number was set to 7 so that the pick can be seen to clear it. Picking colour 5 gives
        // 0 and not 5: finish and tool pictures change at once, but nothing is being painted.
        g.face().pick(c.kind, 5);
        EXPECT_TRUE(g.face().picked(c.kind));
        EXPECT_FALSE(g.face().painting(c.kind));
        EXPECT_EQ(*c.number, 0);
        if (c.finish) {
            EXPECT_EQ(*c.finish, c.finishValue);
        }
        engine::Sprite* moveTool = g.face().moveTools()[size_t(c.kind)];
        EXPECT_EQ(g.tool(c.kind)->imageName(), c.pictures ? c.pictures : trayBefore);
        EXPECT_EQ(moveTool->imageName(), c.pictures ? c.pictures : row.moveToolImage);
        // Picking another category lets this colour go.
        g.face().pick(c.kind == PaintKind::Eyebrow ? PaintKind::Eyeliner : PaintKind::Eyebrow, 1);
        // The eyebrow case switched to the eyeliner and the others to the eyebrow, so the second
        // pick was a different kind in every case.
        EXPECT_FALSE(g.face().picked(c.kind));
    }
    EXPECT_EQ(engine::missingFileCount(), 0);
}
