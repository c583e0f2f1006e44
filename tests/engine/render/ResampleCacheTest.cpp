// Large upright draws keep the rows they resampled and blend from them when
// drawn again at the same placement. Every draw here is checked against the
// same draw of a fresh copy of the texture, which has nothing kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/ResampleCache.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

constexpr int kW = 64, kH = 48;

// Clear margins, soft edges, an opaque middle and noise: every path of the
// blend (clear blocks skipped, opaque stretches copied, mixed ones blended).
Image picture(uint32_t seed, int w = 40, int h = 30) {
    std::mt19937 rng(seed);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            uint32_t a = edge < 2 ? 0 : edge < 5 ? 1 + rng() % 255 : 255;
            uint8_t* p = img.pixel(x, y);
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(a ? rng() % (a + 1) : 0);
            p[3] = uint8_t(a);
        }
    return img;
}

Image backdrop() {
    Image img(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t a = uint8_t(128 + (x * 2 + y) % 128);
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(a * x / kW);
            p[1] = uint8_t(a * y / kH);
            p[2] = uint8_t(a / 3);
            p[3] = a;
        }
    return img;
}

// Halves the colours behind the texture's back (no new version), keeping
// every alpha so that what the texture knows of its opacity stays true: a
// draw that shows the old colours blended rows it kept.
void darken(Texture& tex) {
    std::vector<uint8_t>& px = tex.mutableImage().rgba;
    for (size_t i = 0; i < px.size(); ++i)
        if (i % 4 != 3) px[i] = uint8_t(px[i] / 2);
}

// One draw and how it is made; the defaults are a layer scaled 1.3 × 0.8.
struct Draw {
    PixelRect window{0, 0, 40, 30};
    Affine place{1.3f, 0, 0, 0.8f, 5.25f, 7.5f};
    DrawStyle style;
    bool alphaOnly = false;
    std::optional<Rect> clip;
};

Image drawInto(const Texture& tex, const Draw& d) {
    Image out = backdrop();
    SoftwareRenderer r(out, Affine::identity());
    r.setAlphaOnlyWrite(d.alphaOnly);
    if (d.clip) r.pushClip(*d.clip);
    r.drawTexture(tex, d.window, d.place, d.style);
    return out;
}

// The draw as a texture drawn for the first time makes it.
Image fresh(const Image& pixels, const Draw& d) {
    Texture tex("fresh", pixels);
    return drawInto(tex, d);
}

// Draws `tex` by each of `draws` in turn, `rounds` times over, and expects
// each to give the pixels of a fresh texture.
void expectDrawsAsFresh(const Texture& tex, const std::vector<Draw>& draws, int rounds,
                        const std::string& what) {
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < draws.size(); ++i)
            ASSERT_EQ(drawInto(tex, draws[i]).rgba, fresh(tex.image(), draws[i]).rgba)
                << what << ": round " << round << ", draw " << i;
}

TEST(ResampleCache, EveryPathKeptAndRedrawnGivesTheFreshPixels) {
    struct Case {
        const char* name;
        Affine place;
    };
    // Gathered columns, unscaled between pixels, unscaled on whole columns
    // mixing rows, mirrored.
    const Case cases[] = {
        {"scaled", {1.3f, 0, 0, 0.8f, 5.25f, 7.5f}},
        {"unscaled between pixels", {1, 0, 0, 1, 10.4f, 6.7f}},
        {"unscaled on whole columns", {1, 0, 0, 1, 10, 6.3f}},
        {"mirrored", {-1.2f, 0, 0, -0.9f, 55.1f, 36.2f}},
        {"reaching past the target", {1.7f, 0, 0, 1.6f, -9.3f, -4.1f}},
    };
    const size_t before = resample::heldBytes();
    for (const Case& c : cases) {
        Texture tex("layer", picture(7));
        std::vector<Draw> styles(6);
        for (Draw& d : styles) d.place = c.place;
        // An unscaled eraser lands on whole pixels, a placement of its own,
        // so it comes first and the others keep theirs.
        styles[0].style.blend = BlendMode::Erase;
        styles[1].style.opacity = 128;
        styles[2].style.opacity = 17;
        styles[3].style.tint = {200, 90, 255};
        styles[4].style.blend = BlendMode::Additive;
        // Kept on the second draw, then every style blends from the kept rows.
        expectDrawsAsFresh(tex, styles, 2, c.name);
        EXPECT_GT(resample::heldBytes(), before) << c.name;
    }
    EXPECT_EQ(resample::heldBytes(), before) << "textures gone, rows kept";
}

TEST(ResampleCache, FadeAndTintBlendFromTheKeptRows) {
    Image pixels = picture(11);
    Texture tex("layer", pixels);
    Draw d;
    drawInto(tex, d);
    drawInto(tex, d);
    darken(tex);
    for (uint8_t opacity : {255, 200, 60}) {
        d.style.opacity = opacity;
        d.style.tint = opacity == 60 ? Color3B{30, 255, 140} : Color3B{};
        EXPECT_EQ(drawInto(tex, d).rgba, fresh(pixels, d).rgba) << int(opacity);
    }
}

TEST(ResampleCache, ChangedPixelsAreDrawnAtTheSamePlacement) {
    Texture tex("target", picture(3));
    Draw d;
    expectDrawsAsFresh(tex, {d}, 3, "before the change");
    tex.mutableImage() = picture(4);
    tex.changed();
    EXPECT_EQ(drawInto(tex, d).rgba, fresh(picture(4), d).rgba);
    expectDrawsAsFresh(tex, {d}, 3, "after the change");
}

TEST(ResampleCache, EachChangeOfPlacementDrawsItsOwnPixels) {
    Draw base;
    struct Case {
        const char* name;
        std::function<void(Draw&)> change;
    };
    const Case cases[] = {
        {"moved a fraction of a pixel across", [](Draw& d) { d.place.tx += 0.2f; }},
        {"moved a fraction of a pixel down", [](Draw& d) { d.place.ty += 0.3f; }},
        {"scaled by the least float", [](Draw& d) { d.place.a = std::nextafter(d.place.a, 2.f); }},
        {"clipped",
         [](Draw& d) {
             d.clip = Rect{12, 9, 30, 20};
         }},
        {"another window",
         [](Draw& d) {
             d.window = {6, 4, 28, 20};
         }},
        {"alpha only", [](Draw& d) { d.alphaOnly = true; }},
    };
    for (const Case& c : cases) {
        Texture tex("layer", picture(5));
        Draw other = base;
        c.change(other);
        // Kept at one, then toggled every draw, then settled on the other.
        expectDrawsAsFresh(tex, {base, base}, 2, c.name);
        expectDrawsAsFresh(tex, {other, base}, 3, c.name);
        expectDrawsAsFresh(tex, {other}, 3, c.name);
    }
}

TEST(ResampleCache, TexturesDrawnAtManyPlacesOrRedrawnEveryFrameKeepNothing) {
    const size_t before = resample::heldBytes();
    Texture bubble("bubble", picture(8));
    Draw left, right;
    right.place.tx += 12;
    for (int frame = 0; frame < 4; ++frame) {
        drawInto(bubble, left);
        drawInto(bubble, right);
    }
    Texture cover("cover", picture(9));
    for (int frame = 0; frame < 4; ++frame) {
        cover.changed();
        drawInto(cover, left);
    }
    EXPECT_EQ(resample::heldBytes(), before);
}

TEST(ResampleCache, AnAtlasKeepsItsStillBackdropAmongItsMovingParts) {
    // One picture, cut into a large still backdrop and a small part drawn
    // somewhere new every time, as a skeleton's atlas is.
    Texture atlas("atlas", picture(12, 80, 30));
    Draw backdrop;
    Draw part;
    part.window = {44, 4, 30, 20};
    part.place = {1, 0, 0, 1, 0, 0};
    const size_t before = resample::heldBytes();
    for (int frame = 0; frame < 4; ++frame) {
        part.place.tx = 3.5f * float(frame);
        ASSERT_EQ(drawInto(atlas, backdrop).rgba, fresh(atlas.image(), backdrop).rgba) << frame;
        ASSERT_EQ(drawInto(atlas, part).rgba, fresh(atlas.image(), part).rgba) << frame;
    }
    EXPECT_GT(resample::heldBytes(), before) << "the backdrop's rows kept";
    // Kept rows are what is blended: changed behind the texture's back, the
    // backdrop shows its old colours and the moving part its new ones.
    Image old = atlas.image();
    darken(atlas);
    EXPECT_EQ(drawInto(atlas, backdrop).rgba, fresh(old, backdrop).rgba);
    part.place.tx += 1;
    EXPECT_EQ(drawInto(atlas, part).rgba, fresh(atlas.image(), part).rgba);
}

// Starts with nothing kept, sets the budget for one test and puts it back after.
class ResampleBudget : public ::testing::Test {
  protected:
    ResampleBudget() {
        resample::setBudget(0);
        resample::setBudget(saved_);
    }
    ~ResampleBudget() override { resample::setBudget(saved_); }
    size_t saved_ = resample::budget();
};

TEST_F(ResampleBudget, LeastRecentlyDrawnGiveWayAndAllDrawRight) {
    Draw d;
    std::vector<std::unique_ptr<Texture>> layers;
    for (uint32_t i = 0; i < 3; ++i)
        layers.push_back(std::make_unique<Texture>("layer", picture(20 + i)));
    // Room for two kept draws of the three.
    expectDrawsAsFresh(*layers[0], {d}, 2, "sizing");
    const size_t one = resample::heldBytes();
    resample::setBudget(one * 2 + one / 2);
    expectDrawsAsFresh(*layers[1], {d}, 2, "second");
    EXPECT_EQ(resample::heldBytes(), 2 * one);
    expectDrawsAsFresh(*layers[0], {d}, 1, "first again, now the most recent");
    expectDrawsAsFresh(*layers[2], {d}, 2, "third");
    EXPECT_EQ(resample::heldBytes(), 2 * one);
    // The second was the least recently drawn: it gave way, the first did not.
    darken(*layers[0]);
    EXPECT_EQ(drawInto(*layers[0], d).rgba, fresh(picture(20), d).rgba);
    darken(*layers[1]);
    EXPECT_EQ(drawInto(*layers[1], d).rgba, fresh(layers[1]->image(), d).rgba);

    // Rows larger than the whole budget are not kept, and still drawn.
    resample::setBudget(one / 2);
    EXPECT_LE(resample::heldBytes(), one / 2);
    Texture big("big", picture(30));
    expectDrawsAsFresh(big, {d}, 3, "over the budget");
    EXPECT_EQ(resample::heldBytes(), 0u);
}

TEST_F(ResampleBudget, TextureGoneWhileKeptLeavesTheOthersSound) {
    Draw d;
    auto first = std::make_unique<Texture>("first", picture(40));
    auto middle = std::make_unique<Texture>("middle", picture(41));
    auto last = std::make_unique<Texture>("last", picture(42));
    for (Texture* t : {first.get(), middle.get(), last.get()})
        expectDrawsAsFresh(*t, {d}, 2, "kept");
    const size_t three = resample::heldBytes();
    middle.reset();
    EXPECT_EQ(resample::heldBytes(), three / 3 * 2);
    // A budget for one walks the list past where the gone texture was.
    resample::setBudget(three / 3);
    Texture next("next", picture(43));
    expectDrawsAsFresh(next, {d}, 2, "after");
    expectDrawsAsFresh(*first, {d}, 2, "first");
    first.reset();
    last.reset();
    EXPECT_LE(resample::heldBytes(), three / 3);
}

}  // namespace
}  // namespace engine
