/*
 * Checks the software renderer's pixels against exact values, stored golden pictures and a slow
 * reference draw written out in floats. A draw takes a texture window, a texel-to-world transform
 * and a style; the renderer adds its own world-to-pixel transform, applies the clip and blends
 * premultiplied colours into the image it was built on. Tests that use Canvas work in a y-up world
 * of 64 × 64, while those that build a renderer with the identity work straight in pixels, y down.
 * Later tests cover the postponed clear and coordinates that are huge or not finite.
 */
#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using testing::expectMatchesGolden;
using testing::filled;
using testing::quadrantTexture;
using testing::straightAt;

constexpr Color4B kBackdrop{40, 60, 80, 255};

// A 64 × 64 picture of a 64 × 64 design space, y up.
struct Canvas {
    // Must stay declared before `renderer`: members are initialised in order of declaration, and
    // the renderer is built on this image.
    Image image = filled(64, 64, kBackdrop);
    // With equal design and picture sizes this only turns y over: world y 0 is the bottom edge,
    // below row 63.
    SoftwareRenderer renderer{image, SoftwareRenderer::designToPixels({64, 64}, 64, 64)};
    void draw(Node& root) { root.visit(renderer, Affine::identity()); }
};

TEST(SoftwareRenderer, UnscaledSpriteCopiesTexelsExactly) {
    auto tex = quadrantTexture(16);
    Sprite sprite(tex);
    // The sprite is centred on its position: x runs from 20 - 8 = 12, and the top edge at world y
    // 48 is row 64 - 48 = 16.
    sprite.setPosition(20, 40);  // texels land on pixels 12..27 × 16..31
    Canvas c;
    c.draw(sprite);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 12 && x < 28 && y >= 16 && y < 32;
            // Texel row 0 is the top of the picture, so rows are compared in the same order with
            // no flip.
            const uint8_t* want = inside ? tex->image().pixel(x - 12, y - 16) : nullptr;
            const uint8_t* got = c.image.pixel(x, y);
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(got[k], inside ? want[k] : filled(1, 1, kBackdrop).rgba[size_t(k)])
                    << x << "," << y;
        }
}

TEST(SoftwareRenderer, QuarterTurnAndMirrorMoveQuadrants) {
    struct Case {
        float rotation;
        bool flip;
        Color4B topLeft, topRight;
    };
    // The unturned texture has red and green on top, blue and white below. A turn of -90 brings
    // the right column to the top, so green lands top-left and white top-right.
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const Case cases[] = {
        {0, false, red, green},
        {90, false, blue, red},  // clockwise: the left column turns to the top
        {0, true, green, red},
        {-90, false, green, {255, 255, 255, 255}},
    };
    for (const auto& k : cases) {
        Sprite sprite(quadrantTexture(16));
        sprite.setPosition(32, 32);
        sprite.setRotation(k.rotation);
        sprite.setFlipX(k.flip);
        Canvas c;
        c.draw(sprite);
        // The box covers pixels 24..39 and its quadrants meet at 32, so 27 and 36 are well inside
        // the left and right halves.
        EXPECT_EQ(straightAt(c.image, 27, 27), k.topLeft) << k.rotation << " " << k.flip;
        EXPECT_EQ(straightAt(c.image, 36, 27), k.topRight) << k.rotation << " " << k.flip;
        EXPECT_EQ(straightAt(c.image, 24, 24), k.topLeft) << "corner texel stays sharp";
        EXPECT_EQ(straightAt(c.image, 23, 23), kBackdrop) << "nothing outside the box";
    }
}

TEST(SoftwareRenderer, TransparentMarginsDoNotChangeThePicture) {
    // The same disc with a thin and with a wide transparent margin must draw
    // identically under any transform, though the wide one is cut down first.
    auto thin = std::make_shared<Texture>("thin", testing::softDisc(24, 6, 11));
    Image wideImg(64, 64);
    // Pastes the disc's 24 rows at (20, 20), four bytes a pixel; everything around them stays
    // clear.
    for (int y = 0; y < 24; ++y)
        std::copy_n(thin->image().pixel(0, y), 24 * 4, wideImg.pixel(20, y + 20));
    auto wide = std::make_shared<Texture>("wide", std::move(wideImg));
    // Makes sure the texture has measured its margin; otherwise the comparisons below would not
    // exercise the trimming.
    ASSERT_EQ(wide->opaqueBounds().x, 20 + thin->opaqueBounds().x);

    // The negative y scale stands the picture upright, because texel rows run down and world y
    // runs up.
    const Affine transforms[] = {
        Affine::translation(10.3f, 50.6f) * Affine::scaling(1.7f, -1.2f),
        Affine::translation(30, 30) * Affine::rotation(33) * Affine::scaling(0.8f, -1.9f)};
    for (const Affine& t : transforms) {
        Canvas a, b;
        a.renderer.drawTexture(*thin, {0, 0, 24, 24}, t, {});
        // The transform counts texels from the window's own corner, so the window at (20, 20)
        // takes the same `t` as the thin texture.
        b.renderer.drawTexture(*wide, {20, 20, 24, 24}, t, {});
        EXPECT_EQ(a.image.rgba, b.image.rgba);
        // …and a region that holds the wide margin draws the same disc, moved.
        Canvas m;
        // The window now starts at the picture's corner, so the shift by -20 is applied first and
        // brings texel 20 to where the thin texture has texel 0.
        m.renderer.drawTexture(*wide, {0, 0, 64, 64}, t * Affine::translation(-20, -20), {});
        EXPECT_EQ(a.image.rgba, m.image.rgba);
    }
}

TEST(SoftwareRenderer, BlendModesOnPremultipliedPixels) {
    struct Case {
        BlendMode mode;
        uint8_t opacity;
        // Normal is source + destination × (1 - source alpha): for red, 100 + 60 × 127 / 255 ≈
        // 130. Opacity 128 first halves the source to (50, 25, 0, 64), giving 50 + 60 × 191 / 255
        // ≈ 95. Erase uses the source's alpha alone and scales all four channels: 60 × 127 / 255 ≈
        // 30.
        std::array<uint8_t, 4> want;  // premultiplied result over the destination
    };
    // Source: straight (200, 100, 0) at alpha 128 → premultiplied (100, 50, 0, 128).
    // Destination: premultiplied (60, 120, 180, 255).
    const Case cases[] = {
        {BlendMode::Normal, 255, {130, 110, 90, 255}},
        {BlendMode::Normal, 128, {95, 115, 135, 255}},
        {BlendMode::Additive, 255, {160, 170, 180, 255}},
        {BlendMode::Additive, 128, {110, 145, 180, 255}},
        {BlendMode::Erase, 255, {30, 60, 90, 127}},
    };
    Image src(1, 1);
    testing::setPixel(src, 0, 0, {200, 100, 0, 128});
    Texture tex("dot", std::move(src));
    for (const auto& k : cases) {
        Image dst(4, 4);
        for (size_t i = 0; i < dst.rgba.size(); i += 4) {
            dst.rgba[i] = 60, dst.rgba[i + 1] = 120, dst.rgba[i + 2] = 180, dst.rgba[i + 3] = 255;
        }
        SoftwareRenderer r(dst, Affine::identity());
        // Moves the single texel onto pixel (1, 1) exactly, leaving its neighbours to show any
        // spill.
        r.drawTexture(tex, {0, 0, 1, 1}, Affine::translation(1, 1), {k.opacity, {}, k.mode});
        const uint8_t* p = dst.pixel(1, 1);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(p[c], k.want[size_t(c)], 1)
                << "mode " << int(k.mode) << " op " << int(k.opacity) << " channel " << c;
        EXPECT_EQ(dst.pixel(2, 1)[0], 60) << "neighbours untouched";
    }
}

TEST(SoftwareRenderer, AdditiveSaturatesInsteadOfWrapping) {
    Texture tex("white", filled(1, 1, {255, 255, 255, 255}));
    Image dst = filled(1, 1, {200, 200, 200, 255});
    SoftwareRenderer r(dst, Affine::identity());
    r.drawTexture(tex, {0, 0, 1, 1}, Affine::identity(), {255, {}, BlendMode::Additive});
    // 200 + 255 is 455, which must stop at 255; wrapping in a byte would leave 199.
    EXPECT_EQ(dst.rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(SoftwareRenderer, NestedClipsIntersectAndPop) {
    Canvas c;
    c.renderer.pushClip({8, 8, 32, 32});
    // Clips are given in world units and each push narrows the one before it. The second rectangle
    // reaches y 0..64, but the first still limits y to 8..40, which is rows 24..55.
    c.renderer.pushClip({24, 0, 40, 64});  // leaves x 24..40, y 8..40 (world)
    c.renderer.fillRect({0, 0, 64, 64}, {255, 0, 0, 255});
    c.renderer.popClip();
    // Popping the inner clip brings back x 8..40, so a fill from x 0 shows only from 8 on.
    c.renderer.fillRect({0, 0, 16, 64}, {0, 0, 255, 128});  // only x 8..16 inside the outer clip
    c.renderer.popClip();
    c.renderer.popClip();  // one pop too many must keep the target's bounds
    c.renderer.fillRect({60, 0, 4, 4}, {0, 255, 0, 255});
    // A failed assertion inside the helper returns only from the helper, so the exact checks below
    // still run. They also guard the picture when the golden is being rewritten rather than
    // compared.
    expectMatchesGolden(c.image, "clips");
    EXPECT_EQ(straightAt(c.image, 30, 40), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(straightAt(c.image, 30, 20), kBackdrop);  // world y 44: above the clip
    EXPECT_EQ(straightAt(c.image, 62, 62), (Color4B{0, 255, 0, 255}));
}

TEST(SoftwareRenderer, GoldenTransformedSpriteWithOpacityAndTint) {
    Scene root;
    auto* a = root.addChild(std::make_unique<Sprite>(quadrantTexture(16)));
    a->setPosition(22, 40);
    a->setScale(1.6f, 1.1f);
    a->setRotation(25);
    // The two sprites overlap, for instance at pixel (30, 30), so the faded, tinted one is also
    // blended over another sprite and not just over the backdrop.
    auto* b = root.addChild(std::make_unique<Sprite>(quadrantTexture(16)));
    b->setPosition(40, 26);
    b->setScale(1.5f);
    b->setOpacity(128);
    b->setTint({255, 128, 0});
    Canvas c;
    c.draw(root);
    expectMatchesGolden(c.image, "transformed_opacity_tint");
}

TEST(SoftwareRenderer, GoldenZOrderAndRotatedMirroredChild) {
    Scene root;
    auto* parent = root.addChild(std::make_unique<Sprite>(quadrantTexture(16)));
    parent->setPosition(32, 32);
    parent->setScale(1.5f);
    parent->setRotation(90);
    auto dot = std::make_shared<Texture>("dot", filled(8, 8, {255, 220, 0, 255}));
    // Child positions count from the parent's bottom-left corner, so (0, 0) centres this dot on
    // that corner and (16, 16) centres the next on the top-right one.
    auto* under = parent->addChild(std::make_unique<Sprite>(dot), -1);  // drawn before the parent
    under->setPosition(0, 0);
    auto* over = parent->addChild(std::make_unique<Sprite>(dot), 1);
    over->setPosition(16, 16);
    auto* mirrored = parent->addChild(std::make_unique<Sprite>(quadrantTexture(8)), 2);
    mirrored->setPosition(16, 0);
    mirrored->setFlipX(true);
    mirrored->setRotation(-30);
    Canvas c;
    c.draw(root);
    expectMatchesGolden(c.image, "z_order_rotated_mirrored");
    // The parent's quarter turn puts its own bottom-left corner (under the
    // negative-z dot) at the top-left; its top-right (under the dot above) at
    // the bottom-right.
    EXPECT_EQ(straightAt(c.image, 21, 21), (Color4B{0, 0, 255, 255}));
    // Scaled by 1.5 the parent covers pixels 20..43, so (21, 21) and (42, 42) are just inside two
    // opposite corners, where parent and dot compete for the pixel.
    EXPECT_EQ(straightAt(c.image, 42, 42), (Color4B{255, 220, 0, 255}));
}

TEST(SoftwareRenderer, HiddenNodesAndZeroOpacityDrawNothing) {
    Scene root;
    auto* hidden = root.addChild(std::make_unique<Sprite>(quadrantTexture(16)));
    hidden->setPosition(32, 32);
    hidden->setVisible(false);
    // The child is visible in its own right; it must vanish because its parent is hidden.
    hidden->addChild(std::make_unique<Sprite>(quadrantTexture(16)));
    auto* faded = root.addChild(std::make_unique<Sprite>(quadrantTexture(16)));
    faded->setPosition(10, 10);
    faded->setOpacity(0);
    Canvas c;
    c.draw(root);
    EXPECT_EQ(c.image.rgba, filled(64, 64, kBackdrop).rgba);
}

// The plain definition of a draw, pixel by pixel: covered when the centre
// maps inside the texel rectangle; bilinear between texel centres, clamped to
// the edge texels; blended over. The renderer's fast paths must agree.
Image referenceDraw(const Image& backdrop, const Texture& tex, const Affine& texelToPixel) {
    Image out = backdrop;
    // Works backwards from pixel to texel, so every pixel is decided once and no gaps can open
    // when the picture is enlarged.
    Affine toTexel = texelToPixel.inverse();
    const Image& t = tex.image();
    // Out-of-range coordinates repeat the edge texel, so the mix at the border needs no special
    // case.
    auto texel = [&](int x, int y, int c) {
        return float(t.pixel(std::clamp(x, 0, t.width - 1), std::clamp(y, 0, t.height - 1))[c]);
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Vec2 p = toTexel.apply({x + 0.5f, y + 0.5f});
            // The near edges count as inside and the far ones as outside, so two pictures laid
            // edge to edge never both claim a pixel centre on the seam.
            if (p.x < 0 || p.y < 0 || p.x >= t.width || p.y >= t.height) continue;
            // Texel centres lie at halves, hence the shift: p.x = 2.0 gives u = 1.5, an even mix
            // of texels 1 and 2.
            float u = p.x - 0.5f, v = p.y - 0.5f;
            // Needs floor, not a plain cast: p.x = 0.2 gives u = -0.3, so i must be -1 with fx =
            // 0.7, and the clamp then takes texel 0 for both sides.
            int i = int(std::floor(u)), j = int(std::floor(v));
            float fx = u - i, fy = v - j, s[4];
            for (int c = 0; c < 4; ++c) {
                float top = texel(i, j, c) * (1 - fx) + texel(i + 1, j, c) * fx;
                float bottom = texel(i, j + 1, c) * (1 - fx) + texel(i + 1, j + 1, c) * fx;
                s[c] = top * (1 - fy) + bottom * fy;
            }
            uint8_t* d = out.pixel(x, y);
            // The samples are premultiplied, so the source is added as it is and only the
            // destination is weighted by what the source's alpha leaves.
            for (int c = 0; c < 4; ++c) d[c] = uint8_t(std::lround(s[c] + d[c] * (1 - s[3] / 255)));
        }
    return out;
}

TEST(SoftwareRenderer, FastPathsDrawWhatTheDefinitionSays) {
    // A picture with clear margins that differ row by row, so that trimming
    // each row's clear ends is exercised too.
    Image img(13, 11);
    // Row 0 is filled over x 5..12, row 5 over 0..11 and row 10 over 5..9, so both ends move
    // independently.
    for (int y = 0; y < 11; ++y)
        for (int x = std::abs(y - 5); x < 13 - y / 3; ++x)
            testing::setPixel(img, x, y,
                              {uint8_t(20 * x), uint8_t(25 * y), 90, uint8_t(140 + 9 * x)});
    Texture tex("rows", std::move(img));
    struct Case {
        const char* name;
        Affine texelToPixel;
    };
    const Case cases[] = {
        {"whole pixels", Affine::translation(7, 9)},
        {"fractional offset", Affine::translation(7.3f, 9.6f)},
        {"scaled", Affine::translation(5.2f, 4.7f) * Affine::scaling(2.3f, 1.7f)},
        {"mirrored", Affine::translation(40.4f, 3.1f) * Affine::scaling(-2.1f, 2.6f)},
        {"turned",
         Affine::translation(30.3f, 6.2f) * Affine::rotation(37) * Affine::scaling(3.1f, 3.1f)},
        {"turned the other way",
         Affine::translation(12.1f, 40.3f) * Affine::rotation(-113) * Affine::scaling(2.2f, 3.4f)},
    };
    for (const auto& k : cases) {
        Canvas c;
        // The cases are written in pixels but drawTexture expects world units. Putting the inverse
        // of the canvas transform in front cancels the one the renderer applies, so both draws use
        // the same mapping.
        c.renderer.drawTexture(
            tex, {0, 0, 13, 11},
            SoftwareRenderer::designToPixels({64, 64}, 64, 64).inverse() * k.texelToPixel, {});
        Image want = referenceDraw(filled(64, 64, kBackdrop), tex, k.texelToPixel);
        int worst = 0;
        for (size_t i = 0; i < want.rgba.size(); ++i)
            worst = std::max(worst, std::abs(int(want.rgba[i]) - int(c.image.rgba[i])));
        EXPECT_LE(worst, 2) << k.name;
    }
}

// Turned draws on random fixed-seed cases: tiny pictures, pictures with
// clear rows, columns and holes, angles a hair off the axes and steep ones,
// shrunk and enlarged, hanging off the canvas so that rows enter and leave
// it mid-way. The walk in fixed point, its weights in 256ths and each mix
// rounded down, differs from the definition's floats by up to three units
// between texels of strong contrast.
TEST(SoftwareRenderer, TurnedDrawsMatchTheDefinitionOnRandomCases) {
    // The fixed seed lets a failing case number be run again.
    std::mt19937 rng(31);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    std::vector<std::unique_ptr<Texture>> pictures;
    // The smallest sizes leave bilinear mixing with one texel, or one row or column, to work on.
    for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 3}, {3, 3}, {9, 7}, {17, 12}}) {
        Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Sizes up to 3 × 3 stay fully covered. The 9 × 7 and 17 × 12 pictures get a clear
                // middle column, a clear row 1 and a stepped clear left edge.
                bool clear = (w > 3 && x == w / 2) || (h > 3 && y == 1) || (w > 8 && x < y / 2);
                if (!clear)
                    testing::setPixel(img, x, y,
                                      {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()),
                                       uint8_t(60 + rng() % 196)});
            }
        pictures.push_back(std::make_unique<Texture>("random", std::move(img)));
    }
    const float angles[] = {0.05f, 89.97f, -90.02f, 179.9f, 45, 63.4f};
    for (int n = 0; n < 120; ++n) {
        const Texture& tex = *pictures[size_t(n) % pictures.size()];
        // Every third case takes a listed angle, close to an axis or steep; the others draw one
        // from the whole circle.
        float angle = n % 3 ? uniform(0, 360) : angles[size_t(n / 3) % std::size(angles)];
        // One case in four shrinks the picture, the rest enlarge it up to seven times; the y scale
        // then varies by a further factor of 0.5 to 2.
        float k = n % 4 == 0 ? uniform(0.3f, 0.9f) : uniform(1, 7);
        Affine texelToPixel = Affine::translation(uniform(-8, 72), uniform(-8, 72)) *
                              Affine::rotation(angle) * Affine::scaling(k, k * uniform(0.5f, 2));
        Canvas c;
        c.renderer.drawTexture(
            tex, {0, 0, tex.width(), tex.height()},
            SoftwareRenderer::designToPixels({64, 64}, 64, 64).inverse() * texelToPixel, {});
        Image want = referenceDraw(filled(64, 64, kBackdrop), tex, texelToPixel);
        int worst = 0;
        for (size_t i = 0; i < want.rgba.size(); ++i)
            worst = std::max(worst, std::abs(int(want.rgba[i]) - int(c.image.rgba[i])));
        ASSERT_LE(worst, 3) << "case " << n << ": " << tex.width() << "x" << tex.height()
                            << " turned " << angle << " scaled " << k;
    }
}

TEST(SoftwareRenderer, ClearFirstIsSavedOnlyWhenTheFirstDrawHidesEveryPixel) {
    const Color4B clear{10, 20, 30, 255};
    Image solid = filled(16, 16, {200, 150, 100, 255});
    Image holed = solid;
    // One texel at alpha 254 is enough to let the clear colour through, so the clear may not be
    // skipped for this picture.
    testing::setPixel(holed, 3, 3, {200, 150, 100, 254});
    // An atlas: the window drawn (the left half) beside other parts with
    // clear texels, as a skeleton's backdrop is cut from its page.
    auto atlas = [](const Image& window) {
        Image page = filled(32, 16, {0, 0, 0, 0});
        // Copies 16 texels of four bytes into the left half of each 32-texel row; the right half
        // stays clear but for one texel.
        for (int y = 0; y < 16; ++y) std::memcpy(page.pixel(0, y), window.pixel(0, y), 16 * 4);
        testing::setPixel(page, 20, 5, {90, 90, 90, 255});
        return page;
    };
    struct Case {
        const char* name;
        Image picture;
        Affine texelToPixel;
        DrawStyle style;
        bool clipped;
    };
    // A scale of 4 makes 16 texels cover 64 pixels exactly. 64 / 15 and 64 / 14 overshoot the
    // edges, while 3.9 reaches only 62.4 and leaves the last columns to the clear.
    const Case cases[] = {
        {"opaque backdrop, stretched over all",
         solid,
         Affine::scaling(64 / 15.f, 64 / 14.f),
         {},
         false},
        {"a texel not quite opaque", holed, Affine::scaling(4, 4), {}, false},
        {"opaque window of an atlas", atlas(solid), Affine::scaling(4, 4), {}, false},
        {"an atlas window with a texel not quite opaque",
         atlas(holed),
         Affine::scaling(4, 4),
         {},
         false},
        {"short of the right edge", solid, Affine::scaling(3.9f, 4), {}, false},
        {"faded", solid, Affine::scaling(4, 4), {254, {}, BlendMode::Normal}, false},
        {"added", solid, Affine::scaling(4, 4), {255, {}, BlendMode::Additive}, false},
        {"inside a clip", solid, Affine::scaling(4, 4), {}, true},
    };
    for (const auto& k : cases) {
        Texture tex("backdrop", k.picture);
        auto draw = [&](Renderer& r) {
            // The clip leaves out the last four rows, so an opaque picture no longer hides
            // everything and those rows must show the clear colour.
            if (k.clipped) r.pushClip({0, 0, 64, 60});
            // Turns the picture over within the 64 rows: y becomes 64 - y, so texel row 0 ends up
            // at the bottom.
            r.drawTexture(tex, {0, 0, 16, 16}, Affine{1, 0, 0, -1, 0, 64} * k.texelToPixel,
                          k.style);
            if (k.clipped) r.popClip();
        };
        // What clearing first and then drawing gives…
        Image want = filled(64, 64, clear);
        {
            // The inner scope ends the renderer before the pictures are compared, so work it holds
            // back until its end is counted too.
            SoftwareRenderer r(want, Affine::identity());
            draw(r);
        }
        // …whatever the picture held before.
        Image got = filled(64, 64, {255, 0, 255, 77});
        {
            SoftwareRenderer r(got, Affine::identity());
            r.clearFirst(clear);
            draw(r);
        }
        // Compared byte for byte, with no tolerance: saving the clear may not alter the result at
        // all.
        EXPECT_EQ(got.rgba, want.rgba) << k.name;
    }
    Image untouched = filled(4, 4, {1, 2, 3, 4});
    {
        SoftwareRenderer r(untouched, Affine::identity());
        r.clearFirst(clear);
    }
    EXPECT_EQ(untouched.rgba, filled(4, 4, clear).rgba) << "nothing drawn still clears";
}

TEST(SoftwareRenderer, DegenerateAndOffTargetDrawsAreSafe) {
    auto tex = quadrantTexture(16);
    Canvas c;
    // A zero x scale flattens the quad to a line and leaves the transform without an inverse.
    c.renderer.drawTexture(*tex, {0, 0, 16, 16}, Affine::scaling(0, 1), {});
    c.renderer.drawTexture(*tex, {0, 0, 16, 16}, Affine::translation(-1e6f, 5), {});
    // The window asks for texels up to 108 from a picture of 16, and the next one lies wholly
    // outside it.
    c.renderer.drawTexture(*tex, {8, 8, 100, 100}, Affine::scaling(40, -40), {});  // past the edge
    c.renderer.drawTexture(*tex, {-5, -5, 3, 3}, Affine::identity(), {});
    c.renderer.fillRect({-100, -100, 1e7f, 1e7f}, {0, 0, 0, 0});
    // An image with no pixels: every draw into it has to be dropped.
    Image empty;
    SoftwareRenderer none(empty, Affine::identity());
    none.drawTexture(*tex, {0, 0, 16, 16}, Affine::identity(), {});
    none.fillRect({0, 0, 10, 10}, {255, 0, 0, 255});
    // No pixels are compared here; the test passes when all the calls above return.
    SUCCEED();
}

// Pixel boxes far past an int, and transforms that are not numbers: a quad
// that holds the whole target fills it, one far away or not finite leaves it.
TEST(SoftwareRenderer, HugeCoordinatesAreClampedAndNonFiniteOnesDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Color4B red{255, 0, 0, 255};
    auto solid = std::make_shared<Texture>("red", filled(16, 16, red));
    // 16 texels scaled by `k` with their centre on the canvas's, turned by `degrees`.
    auto centred = [](float k, float degrees) {
        // Read from right to left: the picture's centre moves to the origin, is scaled and turned
        // there, and then goes to the canvas's centre, so scaling spreads it equally to all sides.
        return Affine::translation(32, 32) * Affine::rotation(degrees) * Affine::scaling(k, k) *
               Affine::translation(-8, -8);
    };
    struct Case {
        const char* what;
        Affine texelToWorld;
        // Each case either fills the whole canvas or leaves it untouched. At a scale of 1e20 the
        // area passes the largest float, about 3.4e38, so that quad counts as not finite although
        // it would cover the canvas.
        bool fills;
    };
    const Case cases[] = {
        {"scaled far past an int", centred(1e9f, 0), true},
        {"scaled far past an int and turned", centred(1e9f, 30), true},
        {"moved far past an int", Affine::translation(1e12f, -1e12f), false},
        {"moved and stretched far past an int", Affine{1e11f, 0, 0, 1, 1e12f, 30}, false},
        {"not a number", Affine{nan, 0, 0, 1, 32, 32}, false},
        {"infinitely large", Affine{inf, 0, 0, inf, 32, 32}, false},
        {"infinitely far", Affine::translation(-inf, 32), false},
        {"so large its area overflows", centred(1e20f, 0), false},
    };
    const Image backdrop = filled(64, 64, kBackdrop), allRed = filled(64, 64, red);
    for (const auto& k : cases) {
        Canvas c;
        c.renderer.drawTexture(*solid, {0, 0, 16, 16}, k.texelToWorld, {});
        // Comparing inside EXPECT_TRUE makes a failure print the case's name instead of 16384
        // bytes.
        EXPECT_TRUE(c.image.rgba == (k.fills ? allRed : backdrop).rgba) << k.what;
    }

    Canvas filledRect;
    filledRect.renderer.fillRect({-1e12f, -1e12f, 2e12f, 2e12f}, red);
    EXPECT_TRUE(filledRect.image.rgba == allRed.rgba) << "a rectangle far past an int";
    Canvas notARect;
    notARect.renderer.fillRect({nan, 0, 10, 10}, red);
    EXPECT_TRUE(notARect.image.rgba == backdrop.rgba) << "a rectangle that is not a number";

    // A clip past an int clips to the target; one that is not a number hides all.
    Canvas clipped;
    clipped.renderer.pushClip({-1e12f, -1e12f, 2e12f, 2e12f});
    // 16 texels scaled by 4 fill the canvas exactly, so a clip that cut anything away would leave
    // backdrop showing.
    clipped.renderer.drawTexture(*solid, {0, 0, 16, 16}, centred(4, 0), {});
    EXPECT_TRUE(clipped.image.rgba == allRed.rgba) << "a clip far past an int";
    clipped.renderer.pushClip({nan, nan, 10, 10});
    // Blue over the red picture: a single blue pixel would show that the clip had been ignored.
    clipped.renderer.fillRect({0, 0, 64, 64}, {0, 0, 255, 255});
    EXPECT_TRUE(clipped.image.rgba == allRed.rgba) << "a clip that is not a number";
}

}  // namespace
}  // namespace engine
