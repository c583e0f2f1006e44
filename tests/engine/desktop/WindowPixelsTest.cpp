#include "engine/backends/desktop/WindowPixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// Every pixel a colour of its own: R, G, B from its place, A 255.
Image numbered(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(y * 5 + 1);
            p[2] = uint8_t(x + y * 3 + 2);
            p[3] = 255;
        }
    return image;
}

bool inside(const PixelBox& b, int x, int y) {
    return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
}

}  // namespace

// A box of the frame lands in the window's rows, in its byte order, and
// nothing outside the box is written.
TEST(WindowPixels, ABoxIsCopiedInTheWindowsByteOrderAndNothingElse) {
    const Image frame = numbered(13, 9);  // odd widths run past whole steps
    const PixelBox box{2, 1, 11, 8};
    for (WindowByteOrder order : {WindowByteOrder::Rgba, WindowByteOrder::Bgra}) {
        const int pitch = 13 * 4 + 12;
        std::vector<uint8_t> window(size_t(pitch) * 9, 0xAB);
        copyFrameBox(frame, box, window.data(), pitch, order);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) {
                const uint8_t* got = &window[size_t(y) * size_t(pitch) + size_t(x) * 4];
                const uint8_t* want = &frame.rgba[(size_t(y) * 13 + size_t(x)) * 4];
                if (!inside(box, x, y)) {
                    ASSERT_EQ(got[0], 0xAB) << x << ", " << y;
                    continue;
                }
                const bool swapped = order == WindowByteOrder::Bgra;
                ASSERT_EQ(got[0], want[swapped ? 2 : 0]) << x << ", " << y;
                ASSERT_EQ(got[1], want[1]) << x << ", " << y;
                ASSERT_EQ(got[2], want[swapped ? 0 : 2]) << x << ", " << y;
                ASSERT_EQ(got[3], want[3]) << x << ", " << y;
            }
    }
}

// Of the boxes a frame redrew, only those whose pixels differ from the ones
// shown are presented, cut to their rows that differ; a frame of another
// size is all new.
TEST(WindowPixels, OnlyBoxesThatDifferFromWhatIsShownArePresented) {
    ShownFrame shown;
    Image frame = numbered(32, 32);
    const std::vector<PixelBox> all = shown.update(frame, std::vector<PixelBox>{{0, 0, 4, 4}});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].x1, 32);
    EXPECT_EQ(all[0].y1, 32);

    frame.rgba[(size_t(20) * 32 + 5) * 4] ^= 1;   // row 20 of the second box
    frame.rgba[(size_t(22) * 32 + 6) * 4] ^= 1;   // row 22
    frame.rgba[(size_t(30) * 32 + 30) * 4] ^= 1;  // in no box: not looked at
    const std::vector<PixelBox> boxes{{0, 0, 16, 16}, {0, 16, 16, 32}};
    const std::vector<PixelBox> differing = shown.update(frame, boxes);
    ASSERT_EQ(differing.size(), 1u);
    EXPECT_EQ(differing[0].x0, 0);
    EXPECT_EQ(differing[0].x1, 16);
    EXPECT_EQ(differing[0].y0, 20);
    EXPECT_EQ(differing[0].y1, 23);
    EXPECT_TRUE(shown.update(frame, boxes).empty()) << "shown now";

    EXPECT_EQ(shown.update(numbered(16, 32), boxes).size(), 1u) << "another size";
}

// Many boxes become few, still covering every one.
TEST(WindowPixels, ManyBoxesAreMergedIntoFewThatCoverThemAll) {
    std::vector<PixelBox> boxes;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) boxes.push_back({x * 32, y * 16, x * 32 + 16, y * 16 + 16});
    const std::vector<PixelBox> many = boxes;
    fewerBoxes(boxes);
    EXPECT_LE(boxes.size(), kMostPresentedBoxes);
    for (const PixelBox& b : many) {
        bool covered = false;
        for (const PixelBox& c : boxes)
            covered = covered || (c.x0 <= b.x0 && c.y0 <= b.y0 && c.x1 >= b.x1 && c.y1 >= b.y1);
        EXPECT_TRUE(covered) << b.x0 << ", " << b.y0;
    }
    std::vector<PixelBox> few(many.begin(), many.begin() + 5);
    fewerBoxes(few);
    EXPECT_EQ(few.size(), 5u);
}
