/*
 * Pins down the affine and rectangle arithmetic with small numbers worked by hand: order of
 * composition, inversion, exact quarter turns, bounding boxes and edge rules.
 */
#include <gtest/gtest.h>

#include "engine/base/Math.h"

using engine::Affine;
using engine::Rect;
using engine::Vec2;

TEST(Affine, ComposesRightToLeftAndInverts) {
    Affine t = Affine::translation(10, 20) * Affine::rotation(90) * Affine::scaling(2, 3);
    Vec2 p = t.apply({1, 0});
    // Scaled to (2,0), turned clockwise to (0,-2), moved.
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 18, 1e-5);
    Vec2 back = t.inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST(Affine, QuarterTurnsAreExact) {
    struct Case {
        float degrees;
        Affine want;
    };
    // Compared with ==, so rounded sines and cosines would fail: in floating point the cosine of
    // 90° comes out tiny but not zero. 450 has to equal 90, and -720 equal 0.
    for (const Case& c : {Case{0, {1, 0, 0, 1, 0, 0}}, Case{90, {0, -1, 1, 0, 0, 0}},
                          Case{180, {-1, 0, 0, -1, 0, 0}}, Case{-90, {0, 1, -1, 0, 0, 0}},
                          Case{360, {1, 0, 0, 1, 0, 0}}, Case{-720, {1, 0, 0, 1, 0, 0}},
                          Case{450, {0, -1, 1, 0, 0, 0}}}) {
        const Affine got = Affine::rotation(c.degrees);
        EXPECT_EQ(got, c.want) << c.degrees;
    }
    // Between them, the plain sine and cosine.
    EXPECT_NEAR(Affine::rotation(30).c, 0.5f, 1e-6);
}

TEST(Affine, BoxOfRotatedRectEnclosesAllCorners) {
    Rect box = Affine::rotation(45).applyToRect({0, 0, 2, 2});
    // A 2 × 2 square turned by 45° is as wide as its diagonal, 2·√2, about 2.83.
    EXPECT_NEAR(box.size.width, 2 * std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(box.size.height, 2 * std::sqrt(2.0f), 1e-4);
}

TEST(Rect, ContainsItsEdgesAndIntersects) {
    Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.contains({10, 10}));
    EXPECT_FALSE(r.contains({10.01f, 5}));
    EXPECT_EQ(r.intersection({5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(r.intersection({20, 20, 1, 1}).empty());
}
