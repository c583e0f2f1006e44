/*
 * Exercises the reading of atlas text, the loading of its pages and the mapping from page texels
 * to an attachment's quad. parseAtlas works on the text alone and refuses lines it cannot read;
 * loadAtlasPages then fetches the pictures and drops regions that have no usable page or do not
 * fit on it. The split matters for the order of checks: a region outside its picture parses well
 * and disappears only on loading. Tests that count missing files in a loop set the count back
 * before each case.
 */
#include <gtest/gtest.h>

#include "FxTestSupport.h"
#include "engine/fx/TextureAtlas.h"

using namespace engine;
using fxtest::FxTest;

namespace {

// The fixture atlas again, in the newer form.
constexpr const char* kNewerForm = R"(
fx_page.png
size:32,32
filter:Linear,Linear
pma:false
body
bounds:0,0,8,16
head
bounds:8,0,8,8
offsets:1,1,10,10
arm
bounds:0,16,4,12
rotate:90
)";

// Compares the fields one by one and names the region, so a failure tells which value the two
// forms read differently.
void expectSameRegion(const AtlasRegion& a, const AtlasRegion& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.page, b.page);
    EXPECT_EQ(a.onPage, b.onPage) << a.name;
    EXPECT_EQ(a.width, b.width) << a.name;
    EXPECT_EQ(a.height, b.height) << a.name;
    EXPECT_EQ(a.degrees, b.degrees) << a.name;
    EXPECT_EQ(a.offsetX, b.offsetX) << a.name;
    EXPECT_EQ(a.offsetY, b.offsetY) << a.name;
    EXPECT_EQ(a.originalWidth, b.originalWidth) << a.name;
    EXPECT_EQ(a.originalHeight, b.originalHeight) << a.name;
}

}  // namespace

class TextureAtlasTest : public FxTest {};

TEST_F(TextureAtlasTest, ReadsTheOlderForm) {
    auto atlas = parseAtlas(fxtest::readFixture("fx_stick.atlas"));
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_EQ(atlas->pages[0].imageName, "fx_page.png");
    EXPECT_EQ(atlas->pages[0].width, 32);
    EXPECT_FALSE(atlas->pages[0].premultiplied);
    ASSERT_EQ(atlas->regions.size(), 3u);
    const AtlasRegion* arm = atlas->find("arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->degrees, 90);
    EXPECT_EQ(arm->onPage, (PixelRect{0, 16, 12, 4}));  // stored turned: 12 wide, 4 high
    // Width and height are those of the upright picture, while onPage is the area it takes up on
    // the page. At 90 degrees the two are swapped.
    EXPECT_EQ(arm->width, 4);
    EXPECT_EQ(arm->height, 12);
    const AtlasRegion* head = atlas->find("head");
    ASSERT_TRUE(head);
    // The head was trimmed: 8 texels are stored, with 1 cut from each side, which makes the
    // original 10.
    EXPECT_EQ(head->originalWidth, 10);
    EXPECT_EQ(head->offsetX, 1);
    EXPECT_EQ(head->offsetY, 1);
}

TEST_F(TextureAtlasTest, NewerFormReadsTheSame) {
    auto older = parseAtlas(fxtest::readFixture("fx_stick.atlas"));
    // bounds gives x, y, width and height in one line, and offsets the two offsets followed by the
    // original size. The arm's bounds say 4 × 12, its upright size, and have to come out as the
    // same turned 12 × 4 area.
    auto newer = parseAtlas(kNewerForm);
    ASSERT_TRUE(older && newer);
    ASSERT_EQ(newer->regions.size(), older->regions.size());
    for (size_t i = 0; i < older->regions.size(); ++i)
        expectSameRegion(newer->regions[i], older->regions[i]);
}

TEST_F(TextureAtlasTest, ReadsSeveralPagesAndThePmaFlag) {
    // A blank line ends a page and the next line names a new one. The pma flag belongs to its
    // page: the second page does not set it and must not take it over from the first.
    auto atlas = parseAtlas(
        "a.png\nsize: 4,4\npma: true\nr1\nbounds: 0,0,2,2\n\nb.png\nsize: 8,8\nr2\n"
        "bounds: 1,1,3,3\nrotate: 270\n");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages.size(), 2u);
    EXPECT_TRUE(atlas->pages[0].premultiplied);
    EXPECT_FALSE(atlas->pages[1].premultiplied);
    EXPECT_EQ(atlas->find("r2")->page, 1);
    EXPECT_EQ(atlas->find("r2")->degrees, 270);
}

TEST_F(TextureAtlasTest, RefusesUnreadableLines) {
    const char* cases[] = {
        "size: 4,4\n",                          // a key before any page
        "p.png\nr\nxy: one, two\nsize: 1,1\n",  // not numbers
        "p.png\nr\nbounds: 1,2,3\n",            // too few
        "p.png\nr\nrotate: sideways\n",
        "p.png\nr\nxy: 1e400, 0\n",
    };
    for (const char* text : cases) EXPECT_FALSE(parseAtlas(text)) << text;
}

TEST_F(TextureAtlasTest, TexelsMapOntoTheAttachmentQuad) {
    auto atlas = parseAtlas(fxtest::readFixture("fx_stick.atlas"));
    ASSERT_TRUE(atlas);
    // The quad's centre is (0, 0) with y up. Each case stretches the picture by two: the body's 8
    // texels span 16 units, from -8 to 8. The head's scale comes from its original 10 texels over
    // 20 units, so the trimmed edge starts at -10 + 2 = -8. For the arm, going down the page by 4
    // goes left by 8 in the quad.
    struct Case {
        const char* region;
        float width, height;
        Vec2 texel, want;
    } cases[] = {
        // Upright: the page's top-left is the quad's top-left.
        {"body", 16, 32, {0, 0}, {-8, 16}},
        {"body", 16, 32, {8, 16}, {8, -16}},
        // Trimmed by one texel of ten on each side: the picture sits inside the quad.
        {"head", 20, 20, {0, 0}, {-8, 8}},
        {"head", 20, 20, {8, 8}, {8, -8}},
        // Turned: the page rectangle's top-left holds the picture's top-right,
        // its bottom-right the picture's bottom-left.
        {"arm", 8, 24, {0, 0}, {4, 12}},
        {"arm", 8, 24, {12, 4}, {-4, -12}},
        {"arm", 8, 24, {0, 4}, {-4, 12}},
    };
    for (auto& c : cases) {
        Vec2 got = regionTexelsToQuad(*atlas->find(c.region), c.width, c.height).apply(c.texel);
        EXPECT_NEAR(got.x, c.want.x, 1e-4) << c.region << " " << c.texel.x << "," << c.texel.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-4) << c.region << " " << c.texel.x << "," << c.texel.y;
    }
}

TEST_F(TextureAtlasTest, LoadingDropsRegionsOutsideTheirPage) {
    // outside ends at 28 + 8 = 36 on a page of 32. turnedOut ends at 24 + 12 = 36 when turned,
    // though at 24 + 4 = 28 when upright.
    auto atlas = parseAtlas(
        "fx_page.png\nsize: 32,32\ninside\nbounds: 0,0,8,8\noutside\n"
        "bounds: 28,28,8,8\nturnedOut\nbounds: 24,0,4,12\nrotate: 90\n");
    ASSERT_TRUE(atlas);
    loadAtlasPages(*atlas);
    ASSERT_TRUE(atlas->pages[0].texture);
    // Upright the last one would fit; turned it covers 12 × 4 texels and does not.
    ASSERT_EQ(atlas->regions.size(), 1u);
    EXPECT_TRUE(atlas->find("inside"));
    // Dropping a region is no missing file as long as its page still serves another one.
    EXPECT_EQ(missingFileCount(), 0);
}

TEST_F(TextureAtlasTest, APictureTooSmallForItsAtlasIsReportedMissing) {
    // fx_page.png is 32 x 32.
    struct Case {
        const char* text;
        // A picture smaller than the stated size fails the page, even by one texel as with 32 ×
        // 33. With no size stated the regions decide: the page fails when none of them fits and
        // stays when at least one does. Ending at 24 + 8 = 32 still fits. In the last case only
        // the first page fails, so the region on the second is kept.
        size_t regionsKept;
        int missing;
    } cases[] = {
        {"fx_page.png\nsize: 64,64\nr\nbounds: 0,0,8,8\n", 0, 1},
        {"fx_page.png\nsize: 32,33\nr\nbounds: 0,0,8,8\n", 0, 1},
        {"fx_page.png\nr\nbounds: 40,0,8,8\nq\nbounds: 0,30,8,8\n", 0, 1},
        {"fx_page.png\nsize: 32,32\nr\nbounds: 24,24,8,8\n", 1, 0},
        {"fx_page.png\nr\nbounds: 40,0,8,8\nq\nbounds: 0,0,8,8\n", 1, 0},
        {"fx_page.png\nsize: 64,64\n\nfx_dot.png\nr\nbounds: 0,0,8,8\n", 1, 1},
    };
    for (const auto& c : cases) {
        // Needed for each case, as the count runs on from one to the next.
        resetMissingFileCount();
        auto atlas = parseAtlas(c.text);
        ASSERT_TRUE(atlas) << c.text;
        loadAtlasPages(*atlas);
        EXPECT_EQ(atlas->regions.size(), c.regionsKept) << c.text;
        EXPECT_EQ(missingFileCount(), c.missing) << c.text;
        EXPECT_EQ(atlas->pages[0].texture != nullptr, c.missing == 0) << c.text;
    }
}

TEST_F(TextureAtlasTest, MissingPageIsReportedAndItsRegionsDropped) {
    auto atlas = parseAtlas("absent_page.png\nr\nbounds: 0,0,2,2\n");
    ASSERT_TRUE(atlas);
    loadAtlasPages(*atlas);
    EXPECT_TRUE(atlas->regions.empty());
    EXPECT_EQ(missingFileCount(), 1);
}

TEST_F(TextureAtlasTest, APageThatFailedIsReportedOnceForEveryAtlasThatNamesIt) {
    // The same name is tried with both flags. The second round has to report again, so a failure
    // is remembered for the name and the flag together.
    for (const char* pma : {"false", "true"}) {
        resetMissingFileCount();
        for (int i = 0; i < 3; ++i) {
            auto atlas =
                parseAtlas(std::string("absent_page.png\npma: ") + pma + "\nr\nbounds: 0,0,2,2\n");
            ASSERT_TRUE(atlas);
            loadAtlasPages(*atlas);
        }
        // Three atlases name the page, but only the first load reports it.
        EXPECT_EQ(missingFileCount(), 1) << "pma: " << pma;
    }
}

TEST_F(TextureAtlasTest, PremultipliedPagesAreKeptApartFromStraightOnes) {
    auto atlas = parseAtlas("fx_page.png\npma: true\nr\nbounds: 0,0,2,2\n");
    ASSERT_TRUE(atlas);
    loadAtlasPages(*atlas);
    ASSERT_TRUE(atlas->pages[0].texture);
    // The ending keeps the two versions under separate names in the cache, so an atlas that wants
    // straight alpha cannot be handed the premultiplied pixels.
    EXPECT_EQ(atlas->pages[0].texture->name(), "fx_page.png#pma");
}

TEST_F(TextureAtlasTest, APageNamedWithANulByteIsMissingNotTheAssetFolder) {
    using namespace std::string_literals;
    // The s suffix keeps the text whole; as a C string it would end at its first byte. The first
    // page name is a lone NUL, which cut short would lead to the asset folder. The second, cut at
    // its NUL, would wrongly find the real fx_page.png.
    auto atlas = parseAtlas("\0\nr\nbounds: 0,0,2,2\n\nfx_page.png\0\nq\nbounds: 0,0,2,2\n"s);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages.size(), 2u);
    loadAtlasPages(*atlas);
    EXPECT_TRUE(atlas->regions.empty());
    EXPECT_EQ(missingFileCount(), 2);
}
