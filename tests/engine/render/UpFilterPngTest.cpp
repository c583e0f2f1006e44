// The snapshots' quick encoder writes PNGs that decode to the very pixels
// of libpng's files, every row filtered by the one above.

#include "engine/render/UpFilterPng.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "engine/base/Assets.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Png.h"

namespace engine {
namespace {

// Straight colours premultiplied, as pictures are held: opaque runs, soft
// edges, clear patches and noise, at an odd size.
Image framePicture(int w, int h) {
    std::mt19937 rng(11);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            // Cells 7 wide and 5 high take the kinds in turn along both axes: on row 0, x = 7 to
            // 13 is opaque and 14 to 20 clear, while kinds 0 and 3 get random alpha.
            const int kind = (x / 7 + y / 5) % 4;
            p[0] = uint8_t(x * 3 + y);
            p[1] = uint8_t(rng() % 256);
            p[2] = uint8_t(kind == 0 ? 40 : rng() % 256);
            p[3] = kind == 1 ? 255 : kind == 2 ? 0 : uint8_t(rng() % 256);
        }
    // Clear pixels become all zero here, which the exact comparison of clear pixels after decoding
    // relies on.
    premultiplyInPlace(img.rgba.data(), img.rgba.size() / 4);
    return img;
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

TEST(UpFilterPng, DecodesToThePixelsOfLibpngsFile) {
    for (auto [w, h] : {std::pair{97, 61}, std::pair{1, 1}, std::pair{768, 3}}) {
        const Image img = framePicture(w, h);
        const std::vector<uint8_t> quick = encodeUpFilteredPng(img);
        ASSERT_FALSE(quick.empty());
        // Partly transparent pixels may round on the way to straight colour and back, so the
        // yardstick is libpng's round trip and not `img` itself.
        auto back = decodePng(quick), reference = decodePng(encodePng(img));
        ASSERT_TRUE(back && reference);
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_EQ(back->rgba, reference->rgba) << w << " x " << h;
        // Opaque and clear pixels come back as they went.
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            if (img.rgba[i + 3] != 255 && img.rgba[i + 3] != 0) continue;
            ASSERT_EQ(std::memcmp(&back->rgba[i], &img.rgba[i], 4), 0) << "pixel " << i / 4;
        }
    }
}

TEST(UpFilterPng, EveryRowIsFilteredByTheRowAbove) {
    const Image img = framePicture(40, 30);
    const std::vector<uint8_t> png = encodeUpFilteredPng(img);
    // 8 bytes of signature, 25 of header chunk (13 of data plus 12 of length, type and checksum),
    // then 12 of framing for each of the other two chunks. Must hold before the fixed offsets
    // below are read.
    ASSERT_GT(png.size(), 8u + 25 + 12 + 12);
    // Signature, header, one picture chunk, end.
    const size_t idat = 8 + 25;
    ASSERT_EQ(std::memcmp(png.data() + idat + 4, "IDAT", 4), 0);
    const uint32_t length = bigEndian32(png.data() + idat);
    // Holds only if the end chunk follows directly, so the pixel data cannot be split over several
    // chunks.
    ASSERT_EQ(idat + 12 + length + 12, png.size());
    EXPECT_EQ(std::memcmp(png.data() + png.size() - 8, "IEND", 4), 0);
    // A row is one filter byte and 160 bytes of pixels, 4830 bytes over the 30 rows.
    std::vector<uint8_t> rows(size_t(30) * (1 + 40 * 4));
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &size, png.data() + idat + 8, length), Z_OK);
    ASSERT_EQ(size, rows.size());
    // Filter type 2 is Up; for row 0 the row above counts as zeros.
    for (int y = 0; y < 30; ++y) EXPECT_EQ(rows[size_t(y) * (1 + 40 * 4)], 2) << "row " << y;
}

TEST(UpFilterPng, EmptyOrMalformedPicturesGiveNothing) {
    EXPECT_TRUE(encodeUpFilteredPng(Image{}).empty());
    // The size promises 64 bytes and the buffer holds 10.
    Image wrong(4, 4);
    wrong.rgba.resize(10);
    EXPECT_TRUE(encodeUpFilteredPng(wrong).empty());
}

TEST(UpFilterPng, QuickSavesWriteTheSamePicture) {
    const Image img = framePicture(50, 20);
    const std::string path = testing::TempDir() + "quick_save.png";
    ASSERT_TRUE(savePng(img, path, PngEncoding::Quick));
    auto bytes = readFileBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, encodeUpFilteredPng(img));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
