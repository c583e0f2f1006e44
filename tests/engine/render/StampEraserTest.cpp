#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/scene/RenderTarget.h"

using namespace engine;

namespace {

// A soft round brush: opaque in the middle, fading to nothing at the rim.
Image softBrush(int size) {
    Image img(size, size);
    float r = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
            auto a = uint8_t(std::lround(255 * std::clamp(1.0f - d, 0.0f, 1.0f)));
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = p[3] = a;
        }
    return img;
}

// The erase by its definition: per pixel, what stays is the product of what
// each stamp leaves, 255 − α · opacity, in stamp order and rounded at each
// step; then every channel is scaled by it.
Image plainErase(const Image& target, const Image& brush, const std::vector<PixelPoint>& corners,
                 uint8_t opacity) {
    auto mul = [](unsigned x, unsigned y) {
        unsigned t = x * y + 128;
        return (t + (t >> 8)) >> 8;
    };
    std::vector<unsigned> keep(size_t(target.width) * size_t(target.height), 255);
    for (auto c : corners)
        for (int y = 0; y < brush.height; ++y)
            for (int x = 0; x < brush.width; ++x) {
                int tx = c.x + x, ty = c.y + y;
                if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
                unsigned& k = keep[size_t(ty) * size_t(target.width) + size_t(tx)];
                k = mul(k, 255 - mul(brush.pixel(x, y)[3], opacity));
            }
    Image out = target;
    for (size_t i = 0; i < out.rgba.size(); ++i)
        out.rgba[i] = uint8_t(mul(out.rgba[i], keep[i / 4]));
    return out;
}

}  // namespace

// Targets whose widths are no multiple of the blocks the eraser works in,
// brushes from one texel to wide ones with clear rows and columns, stamps
// hanging off every edge or missing the target: the same pixels as the
// definition, to the bit.
TEST(StampEraser, MatchesThePlainDefinitionOnRandomStrokes) {
    struct Case {
        int targetW, targetH, brushW, brushH, stamps;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 3},       {3, 5, 1, 1, 40},       {7, 3, 2, 3, 30},
        {17, 9, 3, 1, 50},     {33, 20, 3, 3, 80},     {64, 48, 24, 24, 40},
        {203, 157, 17, 5, 60}, {203, 157, 96, 96, 12}, {40, 300, 35, 70, 20},
    };
    std::mt19937 rng(9);
    StampEraser eraser;
    for (const auto& k : cases) {
        Image brush(k.brushW, k.brushH);
        for (int y = 0; y < k.brushH; ++y)
            for (int x = 0; x < k.brushW; ++x) {
                bool clear = (k.brushW > 3 && x == k.brushW / 3) || (k.brushH > 3 && y == 1) ||
                             rng() % 5 == 0;
                auto a = uint8_t(clear ? 0 : 1 + rng() % 255);
                uint8_t* p = brush.pixel(x, y);
                p[0] = p[1] = p[2] = p[3] = a;
            }
        std::vector<PixelPoint> corners;
        for (int i = 0; i < k.stamps; ++i)
            corners.push_back({int(rng() % unsigned(k.targetW + 2 * k.brushW + 4)) - k.brushW - 2,
                               int(rng() % unsigned(k.targetH + 2 * k.brushH + 4)) - k.brushH - 2});
        Image before(k.targetW, k.targetH);
        for (size_t i = 0; i < before.rgba.size(); i += 4) {
            auto a = uint8_t(rng());
            for (int c = 0; c < 3; ++c) before.rgba[i + size_t(c)] = uint8_t(rng() % (a + 1u));
            before.rgba[i + 3] = a;
        }
        // One eraser for every case, as a target keeps one for its life.
        for (uint8_t opacity : {uint8_t(255), uint8_t(131)}) {
            Image got = before;
            eraser.erase(got, brush, corners, opacity);
            ASSERT_EQ(got.rgba, plainErase(before, brush, corners, opacity).rgba)
                << k.targetW << "x" << k.targetH << " target, " << k.brushW << "x" << k.brushH
                << " brush, opacity " << int(opacity);
        }
    }
}

TEST(StampEraser, MatchesDrawingTheBrushWithTheEraseBlendAtEveryStamp) {
    const int W = 120, H = 90, B = 24;
    Image brush = softBrush(B);
    // Stamps overlapping each other and every edge of the target.
    std::vector<PixelPoint> corners{{-10, -8}, {5, 5},    {9, 7},  {60, 40},
                                    {100, 70}, {110, -5}, {50, 80}};

    RenderTarget batched(W, H), oneByOne(W, H);
    for (auto* t : {&batched, &oneByOne}) t->clear({200, 120, 40, 255});
    batched.eraseStamps(brush, corners, 200);

    Sprite stamp(std::make_shared<Texture>("brush", brush));
    stamp.setBlend(BlendMode::Erase);
    stamp.setOpacity(200);
    oneByOne.setAlphaOnlyWrite(true);
    oneByOne.begin();
    for (auto c : corners) {
        // Target pixel (x, y) from the top is world (x, H − y).
        stamp.setPosition(float(c.x) + B / 2.0f, float(H - c.y) - B / 2.0f);
        oneByOne.drawNode(stamp);
    }
    oneByOne.end();

    int worst = 0, erased = 0;
    for (size_t i = 0; i < batched.image().rgba.size(); ++i) {
        worst =
            std::max(worst, std::abs(int(batched.image().rgba[i]) - int(oneByOne.image().rgba[i])));
        erased += i % 4 == 3 && batched.image().rgba[i] < 255;
    }
    EXPECT_LE(worst, 3);
    EXPECT_GT(erased, 1000);
    // Far from every stamp the cover keeps its colour exactly.
    const uint8_t* untouched = batched.image().pixel(40, 60);
    EXPECT_EQ(untouched[0], 200);
    EXPECT_EQ(untouched[3], 255);
    // Under a stamp's heart most is gone, colour and alpha alike.
    const uint8_t* heart = batched.image().pixel(60 + B / 2, 40 + B / 2);
    EXPECT_LT(heart[3], 80);  // one stamp at opacity 200 leaves about a quarter
    EXPECT_LE(heart[0], heart[3]);
}

TEST(StampEraser, StampsWhollyOutsideTheTargetChangeNothing) {
    RenderTarget target(16, 16);
    target.clear({10, 20, 30, 255});
    Image before = target.copyImage();
    std::vector<PixelPoint> corners{{-40, 0}, {16, 16}, {0, -30}, {100, 3}};
    target.eraseStamps(softBrush(8), corners);
    EXPECT_EQ(target.image().rgba, before.rgba);
}
