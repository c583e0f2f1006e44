#include <gtest/gtest.h>

#include "engine/backends/headless/ContactSheet.h"

using namespace engine;

namespace {

Image filled(int w, int h, std::array<uint8_t, 4> premultiplied) {
    Image img(w, h);
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        std::copy(premultiplied.begin(), premultiplied.end(), &img.rgba[i]);
    return img;
}

std::array<uint8_t, 4> at(const Image& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(ContactSheet, LaysShotsOutInCellsKeepingTheirProportions) {
    ContactSheetLayout layout{.cellWidth = 40, .cellHeight = 40, .gap = 4, .maxColumns = 2};
    Image wide = filled(80, 40, {255, 0, 0, 255});
    Image clear = filled(10, 10, {0, 0, 0, 0});
    Image tall = filled(20, 40, {0, 0, 255, 255});
    Image sheet = composeContactSheet({wide, clear, tall}, layout);

    // Two columns, two rows, a gap around every cell.
    ASSERT_EQ(sheet.width, 2 * 40 + 3 * 4);
    ASSERT_EQ(sheet.height, 2 * 40 + 3 * 4);
    std::array<uint8_t, 4> background = at(sheet, 0, 0);
    EXPECT_EQ(background[3], 255);

    // The wide shot is halved to 40 × 20 and centred: red in the middle, background above it.
    EXPECT_EQ(at(sheet, 4 + 20, 4 + 20), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(at(sheet, 4 + 20, 4 + 5), background);
    // A transparent shot shows the background through it.
    EXPECT_EQ(at(sheet, 48 + 20, 4 + 20), background);
    // The tall shot fits its cell's height without growing: 20 wide, centred.
    EXPECT_EQ(at(sheet, 4 + 20, 48 + 20), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(at(sheet, 4 + 5, 48 + 20), background);
}
