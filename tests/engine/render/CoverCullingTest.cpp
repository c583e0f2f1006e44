// A frame drawn through the cover culling gives the very pixels of drawing
// every draw in order: random frames of panels with soft rims and opaque
// faces, translucent and turned sprites, fades, tints, additive and erasing
// draws, fills and clips, each drawn a few times over so that the renderer's
// kept rows and opacity facts take part. A run of such frames redrawn only
// where their draws changed gives the pixels of drawing each one whole.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/BaseLayer.h"
#include "engine/render/CoverCulling.h"
#include "engine/render/FrameThreads.h"
#include "engine/render/RedrawTiles.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Scene.h"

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
    // Paints the render target as it stands at `frame` (for frames that redraw).
    std::function<void(int frame)> paint;
};

// How a draw changes from frame to frame, beside drifting.
struct Motion {
    int from = 0, until = 1 << 20;  // drawn on frames [from, until)
    float spin = 0;                 // degrees a frame
    int fade = 0;                   // opacity lost a frame
};

// With `moving`, draws also come, go, spin and fade over the frames, a
// render target is painted between frames and a gate's shade and panel come
// over everything for a while. A frame's draws depend only on frame / 2, so
// every other frame is the one before it again.
Scene randomScene(uint32_t seed, bool moving = false) {
    std::mt19937 rng(seed);
    std::mt19937 change(seed * 7919u);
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
    if (moving) add(panel(seed + 5, 64, 64, 4, 220));  // a render target, painted below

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
    std::vector<Motion> motions(draws.size());
    const int gateFrom = int(change() % 8), gateUntil = gateFrom + 1 + int(change() % 6);
    const bool gate = moving && change() % 2;
    if (moving) {
        for (size_t i = 0; i < draws.size(); ++i) {
            Motion& m = motions[i];
            switch (change() % 6) {
                case 0:
                    m.from = 1 + int(change() % 5);  // appears
                    break;
                case 1:
                    m.until = 1 + int(change() % 5);  // vanishes
                    break;
                case 2:
                    m.spin = float(change() % 40) / 7;
                    break;
                case 3:
                    m.fade = 1 + int(change() % 40);
                    break;
                default:
                    if (draws[i].drift == 0 && change() % 2) draws[i].texture = 5;
                    break;
            }
            if (draws[i].texture == 5) draws[i].src = {0, 0, 64, 64};
        }
        // A stamp of a random colour at a random place, now and then.
        scene.paint = [&textures = scene.textures, seed](int frame) {
            const int t = frame / 2;
            if (t % 3 != 1 || frame % 2) return;
            std::mt19937 pick(seed + uint32_t(t));
            Texture& target = *textures[5];
            Image& img = target.mutableImage();
            const int x0 = int(pick() % 48), y0 = int(pick() % 48);
            const Color4B c{uint8_t(pick() % 256), uint8_t(pick() % 256), uint8_t(pick() % 256),
                            uint8_t(pick() % 256)};
            for (int y = y0; y < y0 + 16; ++y)
                for (int x = x0; x < x0 + 16; ++x) testing::setPixel(img, x, y, c);
            target.changed();
        };
    }
    scene.draw = [draws, motions, gate, gateFrom, gateUntil, moving, &textures = scene.textures](
                     Renderer& r, int frame) {
        const int t = moving ? frame / 2 : frame;
        for (size_t i = 0; i < draws.size(); ++i) {
            const Draw& d = draws[i];
            const Motion& m = motions[i];
            if (t < m.from || t >= m.until) continue;
            const float x = d.x + d.drift * float(t);
            DrawStyle style = d.style;
            style.opacity = uint8_t(std::max(0, int(style.opacity) - m.fade * t));
            if (d.clip == 2) {
                r.fillRect({x, d.y, 70, 50}, {40, 200, 120, style.opacity});
                continue;
            }
            if (d.clip == 1) r.pushClip({x + 10, d.y - 20, 90, 120});
            Affine at = Affine::translation(x, d.y) * Affine::rotation(d.turn + m.spin * float(t)) *
                        Affine::scaling(d.sx, -d.sy);
            r.drawTexture(*textures[size_t(d.texture)], d.src, at, style);
            if (d.clip == 1) r.popClip();
        }
        if (gate && t >= gateFrom && t < gateUntil) {
            // The grown-ups' gate over the scene: a shade, then its panel.
            r.fillRect({0, 0, kSize, kSize}, {0, 0, 0, 150});
            r.drawTexture(*textures[0], {0, 0, 120, 100},
                          Affine::translation(70, 180) * Affine::scaling(1, -1), {});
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
    culling.drawRecordedInBands(out, {10, 20, 30, 255});
    setFrameThreads(0);
    return out;
}

// The same on a few tiles of a frame drawn before: one thread, or bands.
Image drawnOnTiles(Scene& scene, int frame, const RedrawTiles& tiles, int threads) {
    Image out = drawnInOrder(scene, 0);
    SoftwareRenderer r(out, Affine::identity());
    CoverCulling culling(r);
    scene.draw(culling, frame);
    if (threads == 1) {
        r.clearFirst({10, 20, 30, 255});
        culling.drawRecorded(&tiles);
    } else {
        setFrameThreads(threads);
        culling.drawRecordedInBands(out, {10, 20, 30, 255}, &tiles);
        setFrameThreads(0);
    }
    return out;
}

TEST(CoverCulling, TilesDrawnAgainInBandsGiveThePixelsOfOneThread) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        RedrawTiles tiles;
        tiles.reset(kSize, kSize);
        for (int n = 0; n < 3; ++n) {
            const int x = int(rng() % kSize), y = int(rng() % kSize);
            tiles.mark({x, y, x + 1 + int(rng() % 90), y + 1 + int(rng() % 90)});
        }
        tiles.seal();
        Scene banded = randomScene(seed), plain = randomScene(seed);
        ASSERT_EQ(drawnOnTiles(banded, 1, tiles, 2 + int(seed % 3)).rgba,
                  drawnOnTiles(plain, 1, tiles, 1).rgba)
            << "seed " << seed;
    }
}

// The same over a base of the frame's first draws, by one thread or bands,
// the base already holding some tiles from a redraw before.
Image drawnOverBase(Scene& scene, int frame, const RedrawTiles* tiles, int threads, BaseLayer& base,
                    size_t most) {
    Image out = drawnInOrder(scene, 0);
    SoftwareRenderer r(out, Affine::identity());
    CoverCulling culling(r);
    scene.draw(culling, frame);
    const auto lead = BaseLayer::leadOf(culling.records());
    const size_t n = std::min(lead.size(), most);
    const Color4B clear{10, 20, 30, 255};
    base.use(lead.first(n), kSize, kSize, clear, Affine::identity());
    if (threads == 1) {
        culling.drawRecordedOver(base, n, clear, tiles);
    } else {
        setFrameThreads(threads);
        culling.drawRecordedInBands(out, clear, tiles, &base, n);
        setFrameThreads(0);
    }
    return out;
}

TEST(CoverCulling, TilesDrawnOverABaseGiveThePixelsOfDrawingThemWhole) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        RedrawTiles before, tiles;
        for (RedrawTiles* t : {&before, &tiles}) {
            t->reset(kSize, kSize);
            for (int n = 0; n < 3; ++n) {
                const int x = int(rng() % kSize), y = int(rng() % kSize);
                t->mark({x, y, x + 1 + int(rng() % 90), y + 1 + int(rng() % 90)});
            }
            t->seal();
        }
        const RedrawTiles* only = seed % 4 ? &tiles : nullptr;
        const int threads = 1 + int(seed % 3);
        const size_t most = 1 + seed % 5;
        Scene scene = randomScene(seed), plain = randomScene(seed);
        BaseLayer base;
        drawnOverBase(scene, 1, &before, threads, base, most);
        const Image want = only ? drawnOnTiles(plain, 1, tiles, 1) : drawnInOrder(plain, 1);
        ASSERT_EQ(drawnOverBase(scene, 1, only, threads, base, most).rgba, want.rgba)
            << "seed " << seed << ", threads " << threads;
    }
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

namespace {

// The boxes a frame reports do not overlap, hold every pixel that changed,
// and are as large as the share it says it drew again.
void expectChangesInBoxes(const Image& before, const Image& after, const FrameResult& result) {
    int64_t area = 0;
    for (size_t i = 0; i < result.boxes.size(); ++i) {
        const PixelBox& a = result.boxes[i];
        ASSERT_FALSE(a.empty());
        area += int64_t(a.x1 - a.x0) * (a.y1 - a.y0);
        for (size_t j = i + 1; j < result.boxes.size(); ++j) {
            const PixelBox& b = result.boxes[j];
            ASSERT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0)
                << "boxes " << i << " and " << j << " overlap";
        }
    }
    const int64_t pixels = int64_t(after.width) * after.height;
    EXPECT_EQ(area, std::llround(result.redrawn * double(pixels)));
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            const size_t at = (size_t(y) * size_t(after.width) + size_t(x)) * 4;
            if (std::memcmp(&before.rgba[at], &after.rgba[at], 4) == 0) continue;
            bool inside = false;
            for (const PixelBox& b : result.boxes)
                inside = inside || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
            ASSERT_TRUE(inside) << "pixel " << x << ", " << y << " changed outside the boxes";
        }
}

}  // namespace

// The window's frames, each drawn only where its draws changed since the
// last, against the same frames drawn whole; a frame that repeats the last
// one draws nothing. Frames come through the design space (y up), drawn the
// first time over a picture holding anything.
TEST(CoverCulling, FramesRedrawnWhereTheyChangedGiveThePixelsOfWholeFrames) {
    const Size design = visibleSize();
    setVisibleSize({kSize, kSize});
    int partial = 0;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        Scene scene = randomScene(seed, true);
        // Every other window cuts its last tiles short, and scales the draws.
        const int w = seed % 2 ? kSize : kSize - 6, h = seed % 2 ? kSize : kSize - 13;
        Image window = testing::filled(w, h, {200, 0, 200, 255});
        RedrawHistory history;
        CullingPolicy policy;
        const Color4B clear{10, 20, 30, 255};
        for (int frame = 0; frame < 16; ++frame) {
            scene.paint(frame);
            auto draw = [&](Renderer& r) { scene.draw(r, frame); };
            const Image before = window;
            const FrameResult result =
                renderFrameInto(window, draw, clear, PendingTextures::Wait, &policy, &history);
            Image whole(w, h);
            renderFrameInto(whole, draw, clear);
            ASSERT_EQ(window.rgba, whole.rgba) << "seed " << seed << ", frame " << frame;
            expectChangesInBoxes(before, window, result);
            if (frame % 2) {
                EXPECT_FALSE(result.changed) << "seed " << seed << ", frame " << frame;
                EXPECT_EQ(result.redrawn, 0) << "seed " << seed << ", frame " << frame;
            }
            if (frame == 0) {
                EXPECT_EQ(result.redrawn, 1);
            }
            partial += result.redrawn > 0 && result.redrawn < 1;
        }
    }
    setVisibleSize(design);
    // The table is worth its time only while most changes are partial.
    EXPECT_GT(partial, 120 * 3);
}

// A backdrop and the layers on it that stay where they are, fading in steps
// and changing picture now and then, under sprites that move every frame and
// a clipped one: the moving sprites' tiles are drawn over the kept backdrop,
// which is drawn again wherever a layer of it changes.
TEST(CoverCulling, MovingSpritesOverAStillBackdropGiveThePixelsOfWholeFrames) {
    const Size design = visibleSize();
    setVisibleSize({kSize, kSize});
    const Texture backdrop("backdrop", panel(11, 64, 64, 0));
    const Texture waterA("a", panel(12, 90, 70, 10, 160)), waterB("b", panel(13, 90, 70, 10, 160));
    const Texture spark("spark", testing::softDisc(64, 20, 30));
    const Texture card("card", panel(14, 40, 30, 4));
    const Color4B clear{10, 20, 30, 255};
    auto draw = [&](Renderer& r, int frame) {
        r.drawTexture(backdrop, {0, 0, 64, 64}, Affine::scaling(4.1f, 4.1f), {});
        DrawStyle water;
        // Stepping every third frame, and for a while fading every frame.
        water.opacity = frame >= 12 && frame < 18 ? uint8_t(250 - 9 * frame)
                                                  : uint8_t(120 + 20 * (frame / 3 % 4));
        r.drawTexture(frame / 5 % 2 ? waterB : waterA, {0, 0, 90, 70},
                      Affine::translation(-3, 2) * Affine::scaling(3, 3.7f), water);
        r.drawTexture(spark, {0, 0, 64, 64}, Affine::translation(float(7 * frame), 40), {});
        r.drawTexture(card, {0, 0, 40, 30},
                      Affine::translation(120, 150) * Affine::rotation(float(5 * frame)), {});
        r.pushClip({0, 0, 128, 256});
        r.drawTexture(card, {0, 0, 40, 30}, Affine::translation(100, float(200 - 6 * frame)), {});
        r.popClip();
    };
    Image window(kSize, kSize);
    RedrawHistory history;
    CullingPolicy policy;
    int partial = 0;
    for (int frame = 0; frame < 24; ++frame) {
        auto drawFrame = [&](Renderer& r) { draw(r, frame); };
        const FrameResult result =
            renderFrameInto(window, drawFrame, clear, PendingTextures::Wait, &policy, &history);
        Image whole(kSize, kSize);
        renderFrameInto(whole, drawFrame, clear);
        ASSERT_EQ(window.rgba, whole.rgba) << "frame " << frame;
        partial += result.redrawn > 0 && result.redrawn < 0.5;
    }
    setVisibleSize(design);
    EXPECT_GT(partial, 6);
}

// What moves wholly behind a later opaque draw (a fish behind a photo)
// draws nothing again; once it comes out from behind, its tiles are drawn.
TEST(CoverCulling, ADrawMovingBehindACoverRedrawsNothing) {
    const Size design = visibleSize();
    setVisibleSize({kSize, kSize});
    const Texture backdrop("backdrop", panel(11, kSize, kSize, 0));
    const Texture photo("photo", panel(12, 200, 160, 4));
    const Texture fish("fish", panel(13, 24, 16, 3, 200));
    auto frameWithFishAt = [&](float x) {
        return [&, x](Renderer& r) {
            r.drawTexture(backdrop, {0, 0, kSize, kSize}, Affine::identity(), {});
            r.drawTexture(fish, {0, 0, 24, 16}, Affine::translation(x, 100), {});
            r.drawTexture(photo, {0, 0, 200, 160}, Affine::translation(20, 40), {});
        };
    };
    Image window(kSize, kSize);
    RedrawHistory history;
    CullingPolicy policy;
    for (const float x : {60.0f, 70.0f, 90.0f, 150.0f, 230.0f, 231.0f}) {
        const FrameResult result = renderFrameInto(window, frameWithFishAt(x), kFrameBlack,
                                                   PendingTextures::Wait, &policy, &history);
        Image whole(kSize, kSize);
        renderFrameInto(whole, frameWithFishAt(x), kFrameBlack);
        ASSERT_EQ(window.rgba, whole.rgba) << x;
        // Behind the photo from 24 to 196; at 230 it is out in the open.
        if (x == 70 || x == 90 || x == 150) {
            EXPECT_FALSE(result.changed) << x;
        }
        if (x >= 230) {
            EXPECT_TRUE(result.changed) << x;
        }
    }
    setVisibleSize(design);
}

// A picture drawn over by something else, another picture, or the same in
// a design space of another size, is drawn whole.
TEST(CoverCulling, APictureThatNoLongerHoldsTheLastFrameIsDrawnWhole) {
    const Size design = visibleSize();
    setVisibleSize({kSize, kSize});
    Scene scene = randomScene(3, true);
    auto draw = [&](Renderer& r) { scene.draw(r, 0); };
    RedrawHistory history;
    Image window(kSize, kSize);
    renderFrameInto(window, draw, kFrameBlack, PendingTextures::Wait, nullptr, &history);
    const Image drawn = window;
    EXPECT_FALSE(
        renderFrameInto(window, draw, kFrameBlack, PendingTextures::Wait, nullptr, &history)
            .changed);
    std::fill(window.rgba.begin(), window.rgba.end(), uint8_t(0));
    EXPECT_EQ(renderFrameInto(window, draw, kFrameBlack, PendingTextures::Wait, nullptr, &history)
                  .redrawn,
              1);
    EXPECT_EQ(window.rgba, drawn.rgba);
    history.forget();
    EXPECT_EQ(renderFrameInto(window, draw, kFrameBlack, PendingTextures::Wait, nullptr, &history)
                  .redrawn,
              1);
    Image other(kSize, kSize);
    EXPECT_EQ(
        renderFrameInto(other, draw, kFrameBlack, PendingTextures::Wait, nullptr, &history).redrawn,
        1);
    EXPECT_EQ(other.rgba, drawn.rgba);
    // The same draws in a design space of another size land elsewhere.
    setVisibleSize({kSize * 2, kSize});
    EXPECT_EQ(
        renderFrameInto(other, draw, kFrameBlack, PendingTextures::Wait, nullptr, &history).redrawn,
        1);
    Image wider(kSize, kSize);
    renderFrameInto(wider, draw);
    EXPECT_EQ(other.rgba, wider.rgba);
    setVisibleSize(design);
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
