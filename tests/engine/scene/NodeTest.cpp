/*
 * Pins down how nodes map points between spaces, in what order a tree draws, and how long removed
 * nodes and unheld textures live. The tests build small trees over opaque textures in the shared
 * texture cache, then query them directly or visit them with a renderer that only notes texture
 * names. That cache outlives each test, so the test about releasing textures clears it first.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Positions come out of float arithmetic with scales and rotations, so they are compared within a
// thousandth rather than exactly.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

void expectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.minX(), want.minX(), 1e-3);
    EXPECT_NEAR(got.minY(), want.minY(), 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

// Every byte is set, alpha included, so the picture is opaque. The cache keeps it by name, but
// once the caller drops the returned pointer a releaseUnused() may let it go.
TexturePtr blankTexture(const std::string& name, int w, int h) {
    Image img(w, h);
    for (auto& b : img.rgba) b = 255;
    return textureCache().put(name, std::move(img));
}

// Records the order in which images are drawn.
struct OrderRecorder : Renderer {
    std::vector<std::string> drawn;
    // Place, transform and style are ignored, so a test using this recorder proves only what is
    // drawn and in which order.
    void drawTexture(const Texture& tex, const PixelRect&, const Affine&,
                     const DrawStyle&) override {
        drawn.push_back(tex.name());
    }
    void fillRect(const Rect&, Color4B) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

}  // namespace

TEST(NodeSpaces, LayerSquashedVerticallyAboutTheScreenCentre) {
    Layer layer;
    layer.setScaleY(0.8f);
    auto* s = layer.addChild(std::make_unique<Sprite>(blankTexture("box100", 100, 100)));
    s->setPosition(384, 1024);  // top centre of the design space
    // 1024 is 512 above the centre; squashed to 0.8 it lands 409.6 above it.
    expectNear(s->toWorldSpace({50, 50}), {384, 512 + 512 * 0.8f});
    // The height shrinks from 100 to 80 about the centre at 921.6, so the box starts 40 below it.
    // The width is untouched and starts at 384 - 50 = 334.
    expectRect(s->worldBox(), {334, 921.6f - 40, 100, 80});
    // Touches convert back into the layer's own space before hit tests.
    expectNear(layer.touchToNodeSpace({384, 921.6f}), {384, 1024});
    // boundingBox() is in the space of the parent, here the layer, so the touch has to be
    // converted by the layer first: 512 + 409.6 / 0.8 = 1024.
    EXPECT_TRUE(s->boundingBox().contains(layer.touchToNodeSpace({384, 921.6f})));
}

TEST(NodeSpaces, RotatedMirroredChildKeepsItsBoxAndChildren) {
    Node parent;
    parent.setPosition(200, 300);
    auto* s = parent.addChild(std::make_unique<Sprite>(blankTexture("bar40x20", 40, 20)));
    s->setRotation(90);  // clockwise
    s->setFlipX(true);
    auto* child = s->makeChild<Node>();
    // Seen from the sprite's centre (20, 10) this corner is (20, -10). A clockwise quarter turn
    // takes it to (-10, -20), which is then added to the parent's position.
    child->setPosition(40, 0);  // the sprite's bottom-right corner
    // Box of a 40×20 bar turned a quarter: 20 wide, 40 high, about its centre.
    expectRect(s->boundingBox(), {-10, -20, 20, 40});
    // Mirroring flips the drawn image only: the child still follows the
    // unmirrored corner, which a clockwise turn moves to the bottom-left.
    expectNear(child->toWorldSpace({0, 0}), {200 - 10, 300 - 20});
    // The way back must leave the mirroring out as well, or x would return as 0 instead of 40.
    expectNear(s->toNodeSpace(child->toWorldSpace({0, 0})), {40, 0});
}

TEST(NodeDrawing, ZOrderWithNegativeChildrenBehindTheParent) {
    Sprite parent(blankTexture("parent", 4, 4));
    parent.addChild(std::make_unique<Sprite>(blankTexture("front2", 4, 4)), 2);
    parent.addChild(std::make_unique<Sprite>(blankTexture("back", 4, 4)), -1);
    parent.addChild(std::make_unique<Sprite>(blankTexture("frontA", 4, 4)), 1);
    // Same z as frontA, so the two must keep the order in which they were added.
    parent.addChild(std::make_unique<Sprite>(blankTexture("frontB", 4, 4)), 1);
    auto* hidden = parent.addChild(std::make_unique<Sprite>(blankTexture("hidden", 4, 4)), 0);
    hidden->setVisible(false);
    // This child is itself visible. Its absence from the record shows that a hidden node takes its
    // whole subtree with it.
    hidden->addChild(std::make_unique<Sprite>(blankTexture("underHidden", 4, 4)));
    OrderRecorder rec;
    parent.visit(rec, Affine::identity());
    EXPECT_EQ(rec.drawn,
              (std::vector<std::string>{"back", "parent", "frontA", "frontB", "front2"}));
}

TEST(NodeDrawing, AHitTestHelperDrawsNothingButKeepsItsBoxAndItsChildren) {
    Sprite parent(blankTexture("parent", 4, 4));
    auto* helper = parent.addChild(std::make_unique<Sprite>(blankTexture("helper", 8, 6)), -1);
    helper->addChild(std::make_unique<Sprite>(blankTexture("onHelper", 4, 4)));
    helper->setPosition({10, 20});
    helper->setOpacity(200);
    helper->setHitTestOnly(true);
    OrderRecorder rec;
    parent.visit(rec, Affine::identity());
    // The helper's z of -1 still places its child behind the parent, though the helper itself is
    // not drawn.
    EXPECT_EQ(rec.drawn, (std::vector<std::string>{"onHelper", "parent"}));
    EXPECT_TRUE(helper->visible());
    EXPECT_EQ(helper->opacity(), 200);
    // The anchor is the centre, so the box starts at 10 - 8 / 2 = 6 and 20 - 6 / 2 = 17.
    expectRect(helper->boundingBox(), {{6, 17}, {8, 6}});
}

TEST(NodeTree, RemovedNodeLivesUntilTheEndOfTheFrame) {
    Node root;
    auto* child = root.makeChild<Node>();
    NodeHandle<Node> handle(child);
    child->removeFromParent();
    EXPECT_TRUE(root.children().empty());
    EXPECT_EQ(handle.get(), child);  // still safe to touch in this frame
    // This call really destroys the child. The handle then reads null instead of dangling, which a
    // raw pointer could not do.
    destroyRemovedNodes();
    EXPECT_EQ(handle.get(), nullptr);
}

TEST(Sprite, MissingImageGivesAnEmptySpriteAndImageChangeKeepsPlacement) {
    Sprite s(blankTexture("a20", 20, 10));
    s.setPosition(5, 6);
    s.setScale(2);
    // A failed load still replaces the old picture: the size drops to zero and the name becomes
    // the one asked for.
    s.setImage("no-such-file.png");
    EXPECT_EQ(s.contentSize(), (Size{0, 0}));
    EXPECT_EQ(s.imageName(), "no-such-file.png");
    s.setTexture(blankTexture("b30", 30, 40));
    EXPECT_EQ(s.contentSize(), (Size{30, 40}));
    EXPECT_EQ(s.position(), (Vec2{5, 6}));
    EXPECT_EQ(s.scaleX(), 2);
    EXPECT_EQ(s.anchor(), (Vec2{0.5f, 0.5f}));
}

TEST(TextureCache, ReleasesOnlyTexturesNoSpriteHolds) {
    textureCache().clear();
    auto kept = std::make_unique<Sprite>(blankTexture("kept", 2, 2));
    // The returned pointer is dropped at once, which leaves the cache as the only holder.
    blankTexture("dropped", 2, 2);
    textureCache().releaseUnused();
    EXPECT_TRUE(textureCache().contains("kept"));
    EXPECT_FALSE(textureCache().contains("dropped"));
}
