// Frames with more pixels to the design point: pictures from the set made for
// the scale, shown at their 1x size; render targets at the scale.
#include "engine/render/PixelScale.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/base/Assets.h"
#include "engine/fx/TextureAtlas.h"
#include "engine/render/Png.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ScratchAssets.h"

namespace engine {
namespace {

using testing::straightAt;

constexpr Color4B kRed{200, 0, 0, 255};
constexpr Color4B kGreen{0, 200, 0, 255};

// Every texel its own colour, so that a texel drawn anywhere but its own
// pixel shows.
Image numbered(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            testing::setPixel(img, x, y, {uint8_t(x * 16), uint8_t(y * 16), 100, 255});
    return img;
}

class PixelScaleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        textureCache().clear();
        resetMissingFileCount();
        std::filesystem::create_directories(assets.root() / "@2x");
        assets.write("pic.png", encodePng(testing::filled(4, 2, kRed)));
        assets.write("@2x/pic.png", encodePng(testing::filled(8, 4, kGreen)));
        assets.write("plain.png", encodePng(testing::filled(4, 2, kRed)));
    }
    void TearDown() override {
        setPixelScale(1);
        textureCache().clear();
    }
    testsupport::ScratchAssets assets;
};

TEST_F(PixelScaleTest, EachScaleReadsTheSetJustAboveItAndShowsItAtItsDesignSize) {
    const struct {
        float scale;
        const char* file;
        int texels;  // the texture's width
        float texelsAPoint;
        Color4B colour;  // which set was read
    } cases[] = {
        {1, "pic.png", 4, 1, kRed},   {1.25f, "pic.png", 8, 2, kGreen},
        {2, "pic.png", 8, 2, kGreen}, {3, "pic.png", 8, 2, kGreen},  // no 3x set
        {2, "plain.png", 4, 1, kRed},  // not in the 2x set: the 1x picture, quietly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.scale));
        textureCache().clear();
        setPixelScale(c.scale);
        Sprite sprite(c.file);
        ASSERT_TRUE(sprite.texture());
        EXPECT_EQ(sprite.texture()->width(), c.texels);
        EXPECT_EQ(sprite.texture()->scale(), c.texelsAPoint);
        EXPECT_EQ(straightAt(sprite.texture()->image(), 0, 0), c.colour);
        EXPECT_EQ(sprite.contentSize(), (Size{4, 2}));
    }
    EXPECT_EQ(missingFileCount(), 0);
}

TEST_F(PixelScaleTest, APictureMissingFromEverySetIsReportedOnce) {
    setPixelScale(2);
    EXPECT_FALSE(textureCache().get("none.png"));
    EXPECT_FALSE(textureCache().get("none.png"));
    EXPECT_EQ(missingFileCount(), 1);
}

TEST_F(PixelScaleTest, ATwiceTexturedSpriteLandsTexelForPixelInATargetAtTwice) {
    RenderTarget target(8, 8, 2);
    ASSERT_EQ(target.pixelWidth(), 16);
    EXPECT_EQ(target.contentSize(), (Size{8, 8}));
    target.clear({0, 0, 0, 0});
    Scene world;
    auto* sprite = world.addChild(
        std::make_unique<Sprite>(std::make_shared<Texture>("fine", numbered(8, 8), 2)));
    ASSERT_EQ(sprite->contentSize(), (Size{4, 4}));
    // Its 4 × 4 points from (2, 2) to (6, 6): pixels 4 to 12, down from the top.
    sprite->setPosition(4, 4);
    target.drawNode(*sprite);
    const Image expected = numbered(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(straightAt(target.image(), 4 + x, 4 + y), straightAt(expected, x, y))
                << x << "," << y;
    EXPECT_EQ(target.image().pixel(3, 3)[3], 0);
    EXPECT_EQ(target.image().pixel(12, 12)[3], 0);
}

TEST_F(PixelScaleTest, TargetsTakeTheScaleInWholePixelsAndStampsLandOnTheNearest) {
    RenderTarget screen(768, 1024, 1.25f);
    EXPECT_EQ(screen.pixelWidth(), 960);
    EXPECT_EQ(screen.pixelHeight(), 1280);
    EXPECT_EQ(screen.contentSize(), (Size{768, 1024}));

    setPixelScale(2);
    RenderTarget cover(16, 16);
    ASSERT_EQ(cover.pixelWidth(), 32);
    cover.clear(kRed);
    const Vec2 corner{2.2f, 3.1f};  // points, y down: pixels (4.4, 6.2)
    cover.eraseStampsAt(testing::filled(4, 4, {255, 255, 255, 255}), std::span(&corner, 1));
    const Image& img = cover.image();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool under = x >= 4 && x < 8 && y >= 6 && y < 10;
            ASSERT_EQ(img.pixel(x, y)[3], under ? 0 : 255) << x << "," << y;
        }
}

TEST_F(PixelScaleTest, AnAtlasPageFromTheTwiceSetHoldsItsRegionsAtTwice) {
    assets.write("page.png", encodePng(numbered(8, 8)));
    assets.write("@2x/page.png", encodePng(numbered(16, 16)));
    const char* text = "page.png\nsize: 8,8\nr\nbounds: 2,2,4,4\noffsets: 1,1,6,6\n";
    auto once = parseAtlas(text), twice = parseAtlas(text);
    ASSERT_TRUE(once && twice);
    loadAtlasPages(*once);
    textureCache().clear();
    setPixelScale(2);
    loadAtlasPages(*twice);
    ASSERT_EQ(twice->regions.size(), 1u);
    EXPECT_EQ(twice->regions[0].onPage, (PixelRect{4, 4, 8, 8}));
    // The same quad: a texel of the 2x page lands where the 1x page's half texel does.
    for (Vec2 texel : {Vec2{0, 0}, Vec2{4, 4}, Vec2{8, 2}}) {
        const Vec2 a = regionTexelsToQuad(once->regions[0], 12, 12).apply(texel * 0.5f);
        const Vec2 b = regionTexelsToQuad(twice->regions[0], 12, 12).apply(texel);
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
    }
    EXPECT_EQ(missingFileCount(), 0);
}

// A running game whose scale grows (a page moved to a denser screen) or whose
// larger pictures arrive late (the page fetches them after the title).
TEST_F(PixelScaleTest, AGrowingScaleOrArrivingPicturesLetUnheldPicturesComeAgainFromTheLargerSet) {
    assets.write("late.png", encodePng(testing::filled(4, 2, kRed)));
    Sprite held("pic.png");
    ASSERT_EQ(held.texture()->scale(), 1);
    followPixelScale(2);
    EXPECT_EQ(pixelScale(), 2);
    // What a sprite shows stays; the unheld picture is read again at 2x.
    EXPECT_EQ(held.texture()->scale(), 1);
    EXPECT_EQ(textureCache().get("plain.png")->scale(), 1);  // no 2x file
    EXPECT_EQ(Sprite("pic.png").texture()->scale(), 1) << "held, so still the one loaded";
    held.setTexture(nullptr);
    followPixelScale(1.5f);  // the same set: nothing is dropped...
    EXPECT_EQ(textureCache().get("pic.png")->scale(), 1);
    followPixelScale(1);  // ...nor for a smaller one
    followPixelScale(2);
    EXPECT_EQ(textureCache().get("pic.png")->scale(), 2);

    EXPECT_EQ(textureCache().get("late.png")->scale(), 1);
    assets.write("@2x/late.png", encodePng(testing::filled(8, 4, kGreen)));
    EXPECT_EQ(textureCache().get("late.png")->scale(), 1) << "kept until told";
    followPixelScale(2, true);
    EXPECT_EQ(textureCache().get("late.png")->scale(), 2);
    EXPECT_EQ(missingFileCount(), 0);
}

}  // namespace
}  // namespace engine
