#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/RenderTarget.h"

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

}  // namespace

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
