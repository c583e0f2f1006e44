// A frame drawn through the cover culling gives the very pixels of drawing
// every draw in order: random frames of panels with soft rims and opaque
// faces, translucent and turned sprites, fades, tints, additive and erasing
// draws, fills and clips, each drawn a few times over so that the renderer's
// kept rows and opacity facts take part.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/CoverCulling.h"
#include "engine/render/FrameThreads.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/FrameRenderer.h"

namespace engine {
namespace {

constexpr int kSize = 256;

// Opaque inside a rim of `rim` texels that fades out, with noise in the
// colours so that every stretch shows where it came from.
Image panel(uint32_t seed, int w, int h, int rim, uint8_t faceAlpha = 255) {
    std::mt19937 rng(seed);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            int a = edge >= rim ? faceAlpha : edge * faceAlpha / rim;
            testing::setPixel(
                img, x, y,
                {uint8_t(rng() % 256), uint8_t(rng() % 256), uint8_t(rng() % 256), uint8_t(a)});
        }
    return img;
}

struct Scene {
    std::vector<std::unique_ptr<Texture>> textures;
    std::function<void(Renderer&, int frame)> draw;
};

Scene randomScene(uint32_t seed) {
    std::mt19937 rng(seed);
    Scene scene;
    auto add = [&](Image img) {
        scene.textures.push_back(std::make_unique<Texture>("t", std::move(img)));
    };
    add(panel(seed, 120, 100, 6));          // a popup's panel
    add(panel(seed + 1, 256, 256, 0));      // an opaque backdrop
    add(panel(seed + 2, 90, 70, 10, 180));  // translucent all over
    add(testing::softDisc(64, 20, 30));     // a spark
    // An atlas: an opaque block beside a soft one.
    Image page(160, 80);
    Image a = panel(seed + 3, 80, 80, 0), b = panel(seed + 4, 80, 80, 12);
    for (int y = 0; y < 80; ++y) {
        std::memcpy(page.pixel(0, y), a.pixel(0, y), 80 * 4);
        std::memcpy(page.pixel(80, y), b.pixel(0, y), 80 * 4);
    }
    add(std::move(page));

    struct Draw {
        int texture;
        PixelRect src;
        float sx, sy, turn, x, y;
        float drift;  // how far it moves a frame
        DrawStyle style;
        int clip;  // 0 none, 1 a clip around it, 2 a fill instead
    };
    std::vector<Draw> draws;
    const int count = 6 + int(rng() % 10);
    for (int i = 0; i < count; ++i) {
        Draw d{};
        d.texture = int(rng() % scene.textures.size());
        const Texture& t = *scene.textures[size_t(d.texture)];
        d.src = {0, 0, t.width(), t.height()};
        if (d.texture == 4) d.src = rng() % 2 ? PixelRect{0, 0, 80, 80} : PixelRect{80, 0, 80, 80};
        d.sx = 0.6f + float(rng() % 100) / 60;
        d.sy = rng() % 4 ? d.sx : 0.6f + float(rng() % 100) / 60;
        if (rng() % 5 == 0) d.sx = -d.sx;
        d.turn = rng() % 4 == 0 ? float(rng() % 360) : 0;
        d.x = float(rng() % kSize) - 40;
        d.y = float(rng() % kSize) - 40;
        d.drift = rng() % 3 == 0 ? float(rng() % 7) / 3 : 0;
        switch (rng() % 7) {
            case 0:
                d.style.opacity = uint8_t(rng() % 256);
                break;
            case 1:
                d.style.tint = {uint8_t(rng() % 256), 200, 90};
                break;
            case 2:
                d.style.blend = BlendMode::Additive;
                break;
            case 3:
                d.style.blend = BlendMode::Erase;
                break;
            default:
                break;
        }
        d.clip = int(rng() % 6 == 0) + int(rng() % 8 == 0) * 2;
        draws.push_back(d);
    }
    scene.draw = [draws, &textures = scene.textures](Renderer& r, int frame) {
        for (const Draw& d : draws) {
            const float x = d.x + d.drift * float(frame);
            if (d.clip == 2) {
                r.fillRect({x, d.y, 70, 50}, {40, 200, 120, uint8_t(d.style.opacity)});
                continue;
            }
            if (d.clip == 1) r.pushClip({x + 10, d.y - 20, 90, 120});
            Affine m = Affine::translation(x, d.y) * Affine::rotation(d.turn) *
                       Affine::scaling(d.sx, -d.sy);
            r.drawTexture(*textures[size_t(d.texture)], d.src, m, d.style);
            if (d.clip == 1) r.popClip();
        }
    };
    return scene;
}

Image drawnInOrder(Scene& scene, int frame) {
    Image out = testing::filled(kSize, kSize, {30, 60, 90, 255});
    SoftwareRenderer r(out, Affine::identity());
    r.clearFirst({10, 20, 30, 255});
    scene.draw(r, frame);
    return out;
}

Image drawnCulled(Scene& scene, int frame) {
    Image out = testing::filled(kSize, kSize, {200, 0, 200, 255});
    SoftwareRenderer r(out, Affine::identity());
    r.clearFirst({10, 20, 30, 255});
    CoverCulling culling(r);
    scene.draw(culling, frame);
    culling.drawRecorded();
    return out;
}

// Threads drawing bands of rows at once, each reading only what is known of
// the textures: bands cut through every draw.
Image drawnInBands(Scene& scene, int frame, int threads) {
    Image out = testing::filled(kSize, kSize, {200, 0, 200, 255});
    SoftwareRenderer r(out, Affine::identity());
    CoverCulling culling(r);
    scene.draw(culling, frame);
    setFrameThreads(threads);
    culling.drawRecordedInBands(out, {10, 20, 30, 255}, false);
    setFrameThreads(0);
    return out;
}

TEST(CoverCulling, FramesDrawnInBandsByThreadsGiveThePixelsOfOneThread) {
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        Scene banded = randomScene(seed), plain = randomScene(seed);
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_EQ(drawnInBands(banded, frame, 1 + int(seed % 4)).rgba,
                      drawnInOrder(plain, frame).rgba)
                << "seed " << seed << ", frame " << frame;
    }
}

TEST(CoverCulling, RandomFramesGiveThePixelsOfDrawingEverythingInOrder) {
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        Scene culled = randomScene(seed), plain = randomScene(seed);
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_EQ(drawnCulled(culled, frame).rgba, drawnInOrder(plain, frame).rgba)
                << "seed " << seed << ", frame " << frame;
    }
}

// What does and does not hide what is under it: a plain opaque face does; a
// fade, a tint, an added or turned draw, or one clipped away does not.
TEST(CoverCulling, OnlyPlainOpaqueUprightDrawsCover) {
    Texture face("face", panel(5, 120, 120, 4));
    Image target(kSize, kSize);
    SoftwareRenderer r(target, Affine::identity());
    const Affine at = Affine::translation(60, 60);
    auto cover = [&](const DrawStyle& style, const Affine& m) {
        return r.opaqueCover(face, {0, 0, 120, 120}, m, style, 0);
    };
    auto box = cover({}, at);
    ASSERT_TRUE(box);
    // Inside the rim, and a pixel more for rounding.
    EXPECT_GE(box->x0, 64);
    EXPECT_LE(box->x1, 176);
    EXPECT_GT(box->x1 - box->x0, 100);
    EXPECT_FALSE(cover({254, {}, BlendMode::Normal}, at));
    EXPECT_FALSE(cover({255, {200, 200, 200}, BlendMode::Normal}, at));
    EXPECT_FALSE(cover({255, {}, BlendMode::Additive}, at));
    EXPECT_FALSE(cover({}, at * Affine::rotation(10)));
    r.pushClip({0, 0, 50, 50});
    EXPECT_FALSE(cover({}, at)) << "clipped away";
    r.popClip();
    EXPECT_FALSE(r.opaqueCover(face, {0, 0, 120, 120}, at, {}, 200 * 200)) << "too small";
}

// Frames whose covers spare an eighth of a frame or more stay in two passes;
// after one that hid less, thirty are drawn straight and then one is tried.
TEST(CoverCulling, FramesAreDrawnInTwoPassesWhileTheCoversHideEnough) {
    CullingPolicy policy;
    const int64_t frame = 1000;
    EXPECT_TRUE(policy.cullNext());
    policy.tried(frame / 8, frame);
    EXPECT_TRUE(policy.cullNext()) << "an eighth spared";
    policy.tried(frame / 8 - 1, frame);
    int straight = 0;
    while (!policy.cullNext()) ++straight;
    EXPECT_EQ(straight, 30);
    policy.tried(3 * frame, frame);
    EXPECT_TRUE(policy.cullNext());
}

}  // namespace
}  // namespace engine
