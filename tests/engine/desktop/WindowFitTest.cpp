#include <gtest/gtest.h>

#include "engine/backends/desktop/WindowFit.h"

using namespace engine;

namespace {

constexpr Size kDesign{768, 1024};

TEST(WindowFitTest, TheWindowTakesTheDesignShapeInsideTheMargin) {
    struct Case {
        int usableW, usableH;
        PixelRect window;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0, 745, 994}},  // height-bound: 1080 · 0.92
        {800, 2000, {0, 0, 736, 981}},   // width-bound: 800 · 0.92
        {768, 1024, {0, 0, 707, 942}},
        {0, 0, {0, 0, 1, 1}},  // never a window of no size
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowSizeFor(kDesign, c.usableW, c.usableH), c.window)
            << c.usableW << "x" << c.usableH;
}

TEST(WindowFitTest, ThePictureKeepsItsShapeBetweenBars) {
    struct Case {
        int w, h;
        PixelRect view;
    };
    const Case cases[] = {
        {768, 1024, {0, 0, 768, 1024}},
        {1000, 1024, {116, 0, 768, 1024}},  // bars left and right
        {768, 1200, {0, 88, 768, 1024}},    // bars above and below
        {384, 512, {0, 0, 384, 512}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(letterbox(kDesign, c.w, c.h), c.view) << c.w << "x" << c.h;
}

TEST(WindowFitTest, WindowPixelsBecomeDesignPointsWithYUp) {
    PixelRect view{116, 0, 384, 512};  // half size, bars at the sides
    struct Case {
        Vec2 pixel, design;
    };
    const Case cases[] = {
        {{116, 0}, {1, 1023}},   // the top-left pixel's centre
        {{499, 511}, {767, 1}},  // bottom-right
        {{307.5f, 255.5f}, {384, 512}},
        {{16, 100}, {-199, 823}},  // on the left bar: outside the screen
    };
    for (const Case& c : cases) {
        Vec2 got = windowToDesign(c.pixel, view, kDesign);
        EXPECT_NEAR(got.x, c.design.x, 1e-3) << c.pixel.x;
        EXPECT_NEAR(got.y, c.design.y, 1e-3) << c.pixel.y;
    }
}

}  // namespace
