// A picture's pixel data can inflate to far more than the picture holds; the
// decoder stops once the rows are in, under every set of limits the game uses.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/fx/EmbeddedImage.h"
#include "engine/render/Png.h"
#include "platform/CrossPromotionIcon.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (24 - 8 * i)));
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32(png, uint32_t(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// A 1 x 1 RGBA picture whose pixel stream is `megabytes` MiB of zeros, packed
// into about a thousandth of that: deflate blocks of 1 MiB each, repeated
// (each ends on a byte, so copies follow one another), then the stream's end.
std::vector<uint8_t> inflatingPicture(size_t megabytes) {
    const std::vector<uint8_t> zeros(1u << 20, 0);
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> block(compressBound(uLong(zeros.size())) + 64);
    zs.next_in = const_cast<Bytef*>(zeros.data());
    zs.avail_in = uInt(zeros.size());
    zs.next_out = block.data();
    zs.avail_out = uInt(block.size());
    EXPECT_EQ(deflate(&zs, Z_FULL_FLUSH), Z_OK);
    block.resize(block.size() - zs.avail_out);
    deflateEnd(&zs);

    std::vector<uint8_t> stream = {0x78, 0xda};
    uLong check = adler32(0, nullptr, 0);
    const uLong blockCheck = adler32(adler32(0, nullptr, 0), zeros.data(), uInt(zeros.size()));
    for (size_t i = 0; i < megabytes; ++i) {
        stream.insert(stream.end(), block.begin(), block.end());
        check = adler32_combine(check, blockCheck, z_off_t(zeros.size()));
    }
    stream.insert(stream.end(), {0x03, 0x00});  // a last, empty block
    put32(stream, uint32_t(check));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    appendChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0});
    appendChunk(png, "IDAT", stream);
    appendChunk(png, "IEND", {});
    return png;
}

TEST(DecodeBound, EachSetOfLimitsDecodesAPictureThatInflatesToGigabytesFromItsFirstBytes) {
    struct Case {
        const char* what;
        engine::PngLimits limits;
        size_t fileCap;  // what reaches the decoder at most
    };
    const Case cases[] = {
        {"asset", engine::PngLimits{}, 4u << 20},
        // The promotion server's reply is cut at 2 MiB.
        {"promotion icon", platform::promotionIconLimits(), 2u << 20},
        {"embedded picture", engine::kEmbeddedImageLimits,
         engine::kEmbeddedImageLimits.maxInputBytes},
    };
    for (const Case& c : cases) {
        // About 1000 compressed bytes a MiB: the largest file under the cap.
        std::vector<uint8_t> png = inflatingPicture(c.fileCap / 1040);
        ASSERT_LE(png.size(), c.fileCap) << c.what;
        ASSERT_GT(png.size(), c.fileCap * 9 / 10) << c.what;
        engine::PngDecodeCost cost;
        auto image = engine::decodePng(png, c.limits, &cost);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->width, 1) << c.what;
        // The header, libpng's one buffer of pixel data and the stream's end
        // allowance: at most some 10 MB inflated, where the file holds 1-4 GB.
        EXPECT_LE(cost.bytesRead, 10u << 10) << c.what;
    }
}

}  // namespace
