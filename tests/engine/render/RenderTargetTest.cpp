/*
 * Draws sprites into an off-screen target and checks its pixels, its texture and its saved file. A
 * test clears the target to a known colour, chooses whether colour or just alpha may be written,
 * draws a node and reads the image back. World y runs upwards while image rows run downwards, so a
 * point at y lies at height − y from the top. Some draws stand between begin and end and others do
 * not; both must reach the image.
 */
#include "engine/scene/RenderTarget.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Png.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using testing::straightAt;

constexpr Color4B kCover{200, 100, 50, 255};

// The scene owns the sprite; the raw pointer is valid as long as the Brush lives.
struct Brush {
    Scene world;
    Sprite* sprite;
    explicit Brush(BlendMode mode) {
        // Opaque within 4 texels of the centre and clear from 8 outwards; at distance 6 the alpha
        // is (8 − 6) / (8 − 4), or half.
        sprite = world.addChild(std::make_unique<Sprite>(
            std::make_shared<Texture>("brush", testing::softDisc(16, 4, 8))));
        sprite->setBlend(mode);
    }
};

TEST(RenderTarget, EraseWithAlphaMaskClearsUnderTheBrushAndKeepsColourElsewhere) {
    RenderTarget target(32, 32);
    target.clear(kCover);
    Brush brush(BlendMode::Erase);
    brush.sprite->setPosition(10, 22);  // world y 22 → target row 10
    target.setAlphaOnlyWrite(true);
    target.begin();
    target.drawNode(*brush.sprite);
    target.end();

    const Image& img = target.image();
    EXPECT_EQ(img.pixel(10, 10)[3], 0) << "centre rubbed away";
    EXPECT_EQ(img.pixel(9, 9)[3], 0);
    EXPECT_EQ(straightAt(img, 28, 28), kCover) << "far away untouched";
    // The centre of this pixel is 10.5 rows from the brush's centre, beyond its radius of 8.
    EXPECT_EQ(straightAt(img, 10, 20), kCover) << "below the brush untouched";
    // In the fading ring the cover is partly transparent but keeps its colour.
    Color4B ring = straightAt(img, 16, 10);
    // This pixel's centre is about 6.5 from the brush's, where the brush has alpha 94, leaving
    // roughly 161 of the cover.
    EXPECT_GT(ring.a, 0);
    EXPECT_LT(ring.a, 255);
    EXPECT_NEAR(ring.r, kCover.r, 3);
    EXPECT_NEAR(ring.g, kCover.g, 3);
    EXPECT_NEAR(ring.b, kCover.b, 3);
    // The texture follows, so the shown sprite no longer covers the hole.
    EXPECT_EQ(target.texture()->opaqueBounds(), (PixelRect{0, 0, 32, 32}));
}

TEST(RenderTarget, UnscaledEraserAtAFingerPositionLandsOnWholePixels) {
    // Starts from a fresh target and brush, so two stamps differ just by where they land.
    auto stamp = [](Vec2 at) {
        RenderTarget target(32, 32);
        target.clear(kCover);
        Brush brush(BlendMode::Erase);
        brush.sprite->setPosition(at);
        target.setAlphaOnlyWrite(true);
        target.drawNode(*brush.sprite);
        return target.copyImage();
    };
    // Whole pictures are compared: a brush blended between pixels would change its soft edge. 10.3
    // goes to 10, 21.8 to 22 and 10.6 to 11.
    EXPECT_EQ(stamp({10.3f, 21.8f}).rgba, stamp({10, 22}).rgba);
    EXPECT_EQ(stamp({10.6f, 22.4f}).rgba, stamp({11, 22}).rgba);
}

TEST(RenderTarget, AlphaOnlyNormalBlendRaisesAlphaButKeepsTheTargetsColour) {
    RenderTarget target(8, 8);
    target.clear({0, 200, 0, 100});
    Scene world;
    auto* blue = world.addChild(std::make_unique<Sprite>(
        std::make_shared<Texture>("blue", testing::filled(8, 8, {0, 0, 255, 255}))));
    blue->setAnchor({0, 0});
    target.setAlphaOnlyWrite(true);
    target.drawNode(*blue);
    Color4B kept = straightAt(target.image(), 3, 3);
    EXPECT_EQ(kept.a, 255);
    EXPECT_EQ(kept.b, 0);
    // Green 200 is stored as 78 at alpha 100. Raising alpha to 255 has to scale that up, 78 × 255
    // / 100 = 199; left at 78 it would read as a darker green.
    EXPECT_NEAR(kept.g, 200, 2) << "premultiplied storage at alpha 100 keeps colour to ±2";

    // With colour writing back on, the same opaque sprite replaces the green.
    target.setAlphaOnlyWrite(false);
    target.drawNode(*blue);
    EXPECT_EQ(straightAt(target.image(), 3, 3), (Color4B{0, 0, 255, 255}));
}

TEST(RenderTarget, DrawsNodesWithTheirWorldTransform) {
    RenderTarget target(32, 32);
    target.clear({0, 0, 0, 0});
    Scene world;
    auto* parent = world.addChild(std::make_unique<Node>());
    parent->setPosition(10, 4);
    parent->setScale(2);
    auto* dot = parent->addChild(std::make_unique<Sprite>(
        std::make_shared<Texture>("dot", testing::filled(2, 2, {255, 0, 0, 255}))));
    dot->setPosition(3, 3);  // world (16, 10) ± 2
    target.begin();
    // Drawn alone, the dot must still take its parent's move and scale: 10 + 2 × 3 = 16 and 4 + 2
    // × 3 = 10.
    target.drawNode(*dot);
    target.end();
    const Image& img = target.image();
    EXPECT_EQ(straightAt(img, 14, 20), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(straightAt(img, 17, 23), (Color4B{255, 0, 0, 255}));
    // Columns 13 and 18 lie just outside the 4 × 4 dot, which covers columns 14 to 17 and rows 20
    // to 23.
    EXPECT_EQ(img.pixel(13, 20)[3], 0);
    EXPECT_EQ(img.pixel(18, 20)[3], 0);
    EXPECT_EQ(target.texture()->opaqueBounds(), (PixelRect{14, 20, 4, 4}));
}

TEST(RenderTarget, IsShownLikeASpriteAndSavesWithAlpha) {
    RenderTarget target(4, 2);
    EXPECT_STREQ(target.typeName(), "RenderTarget");
    EXPECT_EQ(target.contentSize(), (Size{4, 2}));
    target.clear({10, 20, 30, 128});
    Image copy = target.copyImage();
    EXPECT_EQ(copy.rgba, target.image().rgba);

    std::string path = std::string(SHELLBRIGHT_BINARY_DIR) + "/render_target_save.png";
    ASSERT_TRUE(target.savePng(path));
    auto back = decodePng(*readFileBytes(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(straightAt(*back, 1, 1), (Color4B{10, 20, 30, 128}));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
