#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

TEST(Texture, OpaqueBoundsHoldEveryVisibleTexelAndFollowChanges) {
    Image img(10, 6);
    Texture tex("t", img);
    EXPECT_TRUE(tex.opaqueBounds().empty());
    uint64_t before = tex.version();

    tex.mutableImage().pixel(2, 1)[3] = 1;
    tex.mutableImage().pixel(7, 4)[3] = 255;
    tex.mutableImage().pixel(5, 3)[3] = 9;
    tex.changed();
    EXPECT_EQ(tex.opaqueBounds(), (PixelRect{2, 1, 6, 4}));
    EXPECT_GT(tex.version(), before);

    Texture full("f", testing::filled(3, 3, {1, 2, 3, 255}));
    EXPECT_EQ(full.opaqueBounds(), (PixelRect{0, 0, 3, 3}));

    // Each row knows its own inked texels; a clear row holds none.
    auto span = [&](int y) {
        Texture::RowSpan s = tex.rowSpan(y);
        return std::pair{s.begin, s.end};
    };
    EXPECT_EQ(span(0).first, span(0).second);
    EXPECT_EQ(span(1), std::pair(2, 3));
    EXPECT_EQ(span(3), std::pair(5, 6));
    EXPECT_EQ(span(4), std::pair(7, 8));
    tex.mutableImage().pixel(7, 4)[3] = 0;
    tex.mutableImage().pixel(0, 4)[3] = 3;
    tex.mutableImage().pixel(9, 4)[3] = 3;
    tex.changed();
    EXPECT_EQ(span(4), std::pair(0, 10));
}

TEST(TextureCache, ReleaseUnusedKeepsOnlyTexturesStillShown) {
    TextureCache cache;
    cache.put("kept.png", Image(2, 2));
    cache.put("dropped.png", Image(2, 2));
    Sprite shown(cache.get("kept.png"));
    ASSERT_EQ(cache.size(), 2u);
    cache.releaseUnused();
    EXPECT_TRUE(cache.contains("kept.png"));
    EXPECT_FALSE(cache.contains("dropped.png"));
    shown.setTexture(nullptr);
    cache.releaseUnused();
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
}  // namespace engine
