// The paint cover on a bare screen: what a refresh draws, and what the brush
// does in each of its modes.

#include "../support/GameHarness.h"
#include "core/Screen.h"
#include "engine/render/Texture.h"
#include "furniture/PaintCover.h"

using furniture::PaintCover;

namespace {

std::shared_ptr<engine::Texture> solid(engine::Color4B c, int size) {
    engine::Image image(size, size);
    const uint8_t channels[4] = {c.r, c.g, c.b, c.a};
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = channels[i % 4];
    return std::make_shared<engine::Texture>("solid", std::move(image));
}

// A squashed screen with one cover, as the spa and the makeup build theirs.
class CoverScreen : public core::Screen {
  public:
    explicit CoverScreen(furniture::PaintCoverConfig config)
        : Screen("CoverScreen"), cover(*this, config) {
        green = addChild(std::make_unique<engine::Sprite>(solid({0, 255, 0, 255}, 40)), 0);
        green->setPosition(200, 200);
        blue = addChild(std::make_unique<engine::Sprite>(solid({0, 0, 255, 255}, 40)), 0);
        blue->setPosition(500, 800);
        blue->setVisible(false);
        cover.build();
        squash(nullptr);
    }
    PaintCover cover;
    engine::Sprite* green;
    engine::Sprite* blue;
};

CoverScreen& open(GameHarness& game, furniture::PaintCoverConfig config) {
    game.run(core::sceneWith<CoverScreen>(config));
    game.frames();
    return *game.screen<CoverScreen>();
}

// A cover pixel under a point of the screen layer (unsquashed, y down).
const uint8_t* at(const PaintCover& cover, engine::Vec2 p) {
    return cover.target()->image().pixel(int(p.x), 1024 - int(p.y));
}

}  // namespace

TEST(PaintCover, RefreshDrawsTheVisibleLayersUnsquashedOverItsBackground) {
    GameHarness game;
    CoverScreen& s = open(game, {});
    EXPECT_EQ(at(s.cover, {384, 512})[3], 0);  // clear until first drawn
    std::vector<engine::Node*> layers{s.green, s.blue};
    s.cover.refresh(layers);
    EXPECT_EQ(s.scaleY(), 0.8f);
    EXPECT_EQ(at(s.cover, {200, 200})[1], 255);  // where the layer sits, not squashed
    EXPECT_EQ(at(s.cover, {200, 200})[3], 255);
    EXPECT_EQ(at(s.cover, {200, 235})[1], 0);  // above it: the black background
    EXPECT_EQ(at(s.cover, {200, 235})[3], 255);
    EXPECT_EQ(at(s.cover, {500, 800})[2], 0);  // the hidden layer is left out
}

TEST(PaintCover, TheBrushErasesAlongAStrokeAtItsOffset) {
    GameHarness game;
    CoverScreen& s = open(game, {.brushScale = 1.5f, .stampOffset = {0, 100}});
    s.cover.refresh({});
    // A move of one unit or less lays nothing.
    EXPECT_TRUE(s.cover.stroke({300, 300}, {301, 300}).empty());
    auto stamps = s.cover.stroke({300, 300}, {340, 300});
    ASSERT_EQ(stamps.size(), 40u);
    EXPECT_EQ(stamps.front(), engine::Vec2(300, 400));
    EXPECT_EQ(s.cover.brush()->position(), stamps.back());
    EXPECT_EQ(at(s.cover, {320, 400})[3], 0);
    EXPECT_EQ(at(s.cover, {320, 300})[3], 255);  // not under the finger
    EXPECT_EQ(at(s.cover, {320, 700})[3], 255);
}

TEST(PaintCover, ABiggerBrushReachesFurther) {
    GameHarness game;
    CoverScreen& s = open(game, {.brushScale = 1});
    s.cover.refresh({});
    s.cover.stroke({300, 300}, {302, 300});
    const int reach = [&] {
        int r = 0;
        while (r < 300 && at(s.cover, {300, 300 + float(r)})[3] < 255) ++r;
        return r;
    }();
    s.cover.setBrushScale(3);
    s.cover.stroke({500, 300}, {502, 300});
    EXPECT_LT(at(s.cover, {500, 300 + float(reach) * 2})[3], 255);
    EXPECT_EQ(at(s.cover, {300, 300 + float(reach) * 2})[3], 255);
}

TEST(PaintCover, ARefreshWithinABoxLeavesTheRestClear) {
    GameHarness game;
    CoverScreen& s = open(game, {});
    std::vector<engine::Node*> layers{s.green};
    s.cover.refresh(layers, engine::Rect{190, 150, 60, 100});
    EXPECT_EQ(at(s.cover, {200, 200})[1], 255);  // inside, where the layer sits
    EXPECT_EQ(at(s.cover, {210, 195})[3], 255);
    EXPECT_EQ(at(s.cover, {185, 200})[3], 0);  // the layer's own left edge, outside the box
    EXPECT_EQ(at(s.cover, {384, 512})[3], 0);  // no background either
}
