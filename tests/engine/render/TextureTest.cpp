#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/base/Assets.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/ScratchAssets.h"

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
    // Any alpha above 0 counts as visible, even 1. The inked columns run from 2 to 7 and the rows
    // from 1 to 4, which makes the rectangle 6 wide and 4 high.
    EXPECT_EQ(tex.opaqueBounds(), (PixelRect{2, 1, 6, 4}));
    EXPECT_GT(tex.version(), before);

    Texture full("f", testing::filled(3, 3, {1, 2, 3, 255}));
    EXPECT_EQ(full.opaqueBounds(), (PixelRect{0, 0, 3, 3}));

    // Each row knows its own inked texels; a clear row holds none.
    auto span = [&](int y) {
        Texture::RowSpan s = tex.rowSpan(y);
        return std::pair{s.begin, s.end};
    };
    // For a clear row only begin == end is promised, not where that empty span lies.
    EXPECT_EQ(span(0).first, span(0).second);
    EXPECT_EQ(span(1), std::pair(2, 3));
    EXPECT_EQ(span(3), std::pair(5, 6));
    EXPECT_EQ(span(4), std::pair(7, 8));
    tex.mutableImage().pixel(7, 4)[3] = 0;
    tex.mutableImage().pixel(0, 4)[3] = 3;
    tex.mutableImage().pixel(9, 4)[3] = 3;
    tex.changed();
    // The end is one past the last inked texel, so ink at 0 and 9 gives 0 to 10. The span also
    // covers the clear texels between them.
    EXPECT_EQ(span(4), std::pair(0, 10));
}

TEST(TextureCache, ReleaseUnusedKeepsOnlyTexturesStillShown) {
    TextureCache cache;
    cache.put("kept.png", Image(2, 2));
    cache.put("dropped.png", Image(2, 2));
    // The sprite's hold on the texture is what carries it through releaseUnused().
    Sprite shown(cache.get("kept.png"));
    ASSERT_EQ(cache.size(), 2u);
    cache.releaseUnused();
    EXPECT_TRUE(cache.contains("kept.png"));
    EXPECT_FALSE(cache.contains("dropped.png"));
    shown.setTexture(nullptr);
    cache.releaseUnused();
    EXPECT_EQ(cache.size(), 0u);
}

// A long session shows every picture of the game once in a while: those no
// sprite holds keep to the budget, and the ones asked for longest ago go.
TEST(TextureCache, UnheldPicturesKeepToTheBudgetLongestUnaskedFirst) {
    testsupport::ScratchAssets assets;
    resetMissingFileCount();
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png", "held.png"})
        assets.write(name, encodePng(testing::filled(10, 10, {9, 9, 9, 255})));
    TextureCache cache;
    cache.setUnusedBudget(2 * 10 * 10 * 4);
    Sprite shown(cache.get("held.png"));
    cache.put("icon", Image(10, 10));  // made in memory: it could not come back
    for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_TRUE(cache.get(name));
    EXPECT_TRUE(cache.contains("a.png"));
    EXPECT_TRUE(cache.get("b.png"));  // asked again: c is older now
    EXPECT_TRUE(cache.get("d.png"));
    EXPECT_FALSE(cache.contains("a.png"));
    EXPECT_TRUE(cache.get("e.png"));
    for (const char* name : {"b.png", "d.png", "e.png", "held.png", "icon"})
        EXPECT_TRUE(cache.contains(name)) << name;
    EXPECT_FALSE(cache.contains("c.png"));
    // The budget, the newest picture and the icon.
    EXPECT_EQ(cache.unusedBytes(), 4u * 10 * 10 * 4);
    // A dropped picture comes back from its file as if new.
    auto again = cache.get("a.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width(), 10);
    EXPECT_EQ(missingFileCount(), 0);
}

// Pictures a screen let go, over the budget, go a few at a time: each call
// drops the longest unasked until it has dropped the bytes it may.
TEST(TextureCache, PicturesLetGoAreTrimmedAFewAtATime) {
    testsupport::ScratchAssets assets;
    const char* names[] = {"a.png", "b.png", "c.png", "d.png", "e.png"};
    for (const char* name : names)
        assets.write(name, encodePng(testing::filled(10, 10, {9, 9, 9, 255})));
    const size_t one = 10 * 10 * 4;
    TextureCache cache;
    {
        std::vector<TexturePtr> screen;
        for (const char* name : names) screen.push_back(cache.get(name));
        cache.setUnusedBudget(one);
    }
    EXPECT_EQ(cache.unusedBytes(), 5 * one) << "let go, not yet trimmed";
    cache.trimUnusedSome(one + one / 2);
    EXPECT_EQ(cache.unusedBytes(), 3 * one);
    EXPECT_FALSE(cache.contains("a.png"));
    EXPECT_FALSE(cache.contains("b.png"));
    cache.trimUnusedSome(one + one / 2);
    EXPECT_EQ(cache.unusedBytes(), one) << "down to the budget, and no further";
    cache.trimUnusedSome(one);
    EXPECT_EQ(cache.unusedBytes(), one);
    EXPECT_TRUE(cache.contains("e.png"));
}

TEST(TextureCache, AFailedFileIsReadAndReportedOnceUntilTheCacheIsCleared) {
    testsupport::ScratchAssets assets;
    resetMissingFileCount();
    // This file exists but holds no picture that can be decoded, while absent.png is never
    // written, so both ways to fail are covered.
    assets.write("broken.png", std::vector<uint8_t>{0x89, 0x50, 0x4e, 0x47, 1, 2, 3});
    testsupport::RecordingSink sink;
    TextureCache cache;
    for (int i = 0; i < 35; ++i) EXPECT_FALSE(cache.get("broken.png"));
    EXPECT_FALSE(cache.get("absent.png"));
    EXPECT_FALSE(cache.get("absent.png"));
    EXPECT_EQ(sink.count("missing", "broken.png"), 1);
    EXPECT_EQ(sink.count("missing", "absent.png"), 1);
    EXPECT_EQ(missingFileCount(), 2);

    // Mended on disk: still the remembered failure, through a release too,
    // until the cache starts over.
    assets.write("broken.png", encodePng(testing::filled(3, 2, {9, 9, 9, 255})));
    cache.releaseUnused();
    EXPECT_FALSE(cache.get("broken.png"));
    uint64_t generation = cache.generation();
    cache.clear();
    EXPECT_NE(cache.generation(), generation);
    auto mended = cache.get("broken.png");
    ASSERT_TRUE(mended);
    EXPECT_EQ(mended->width(), 3);
    // Still the two reports from before: reading the mended file adds none.
    EXPECT_EQ(sink.count("missing"), 2);
}

TEST(TextureCache, APictureMadeInCodeIsMadeOnceAndAPutReplacesAFailure) {
    TextureCache cache;
    int made = 0;
    auto failing = [&]() -> std::optional<Image> {
        ++made;
        return std::nullopt;
    };
    EXPECT_FALSE(cache.getOrMake("icon", failing));
    EXPECT_FALSE(cache.getOrMake("icon", failing));
    EXPECT_EQ(made, 1);
    cache.put("icon", Image(2, 2));
    // The picture put in place of the failure is found, so the maker does not run and the count
    // stays at 1.
    EXPECT_TRUE(cache.getOrMake("icon", failing));
    EXPECT_EQ(made, 1);

    auto first = cache.getOrMake("made", [&]() -> std::optional<Image> {
        ++made;
        return Image(4, 4);
    });
    // Had the second maker run, the result would be null and the count 3.
    EXPECT_EQ(cache.getOrMake("made", failing), first);
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace engine
