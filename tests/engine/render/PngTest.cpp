#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Assets.h"

namespace engine {
namespace {

std::vector<uint8_t> fixture(const std::string& name) {
    auto bytes = readFileBytes(std::string(SHELLBRIGHT_FIXTURES) + "/render/" + name);
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or(std::vector<uint8_t>{});
}

Image sampleImage() {
    // Premultiplied: opaque, half-transparent, fully transparent, faint.
    Image img(3, 2);
    const std::array<std::array<uint8_t, 4>, 6> px = {{{200, 10, 30, 255},
                                                       {64, 32, 0, 128},
                                                       {0, 0, 0, 0},
                                                       {1, 2, 3, 4},
                                                       {255, 255, 255, 255},
                                                       {0, 0, 60, 60}}};
    for (size_t i = 0; i < px.size(); ++i)
        std::copy(px[i].begin(), px[i].end(), img.rgba.begin() + long(i * 4));
    return img;
}

TEST(Png, RoundTripKeepsPremultipliedColourAndAlpha) {
    Image original = sampleImage();
    for (int level : {-1, 0, 1, 9}) {
        auto bytes = encodePng(original, level);
        ASSERT_FALSE(bytes.empty());
        auto back = decodePng(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 3);
        EXPECT_EQ(back->height, 2);
        for (size_t i = 0; i < original.rgba.size(); ++i) {
            // Straight storage loses precision only where alpha is tiny.
            int tolerance = original.rgba[i | 3] < 8 ? 1 : 0;
            EXPECT_NEAR(back->rgba[i], original.rgba[i], tolerance) << "byte " << i;
        }
    }
}

struct ExpandCase {
    const char* file;
    int width;
    std::vector<uint8_t> premultiplied;
};

TEST(Png, ExpandsEveryStorageFormatToPremultipliedRgba) {
    const ExpandCase cases[] = {
        {"gray8.png", 2, {0, 0, 0, 255, 200, 200, 200, 255}},
        {"palette_trns.png", 2, {255, 0, 0, 255, 0, 128, 0, 128}},
        {"rgba16.png", 1, {128, 64, 0, 128}},
        {"gray_alpha.png", 1, {20, 20, 20, 51}},
    };
    for (const auto& c : cases) {
        auto img = decodePng(fixture(c.file));
        ASSERT_TRUE(img) << c.file;
        EXPECT_EQ(img->width, c.width) << c.file;
        EXPECT_EQ(img->height, 1) << c.file;
        EXPECT_EQ(img->rgba, c.premultiplied) << c.file;
    }
}

// Rewrites the width and height in the header and fixes its checksum, so that
// only the limits can refuse the file.
std::vector<uint8_t> withHeaderSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    // CRC-32 over the chunk type and data (bytes 12..28).
    uint32_t crc = 0xffffffffu;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

TEST(Png, RefusesDamagedAndOversizedFiles) {
    auto good = encodePng(sampleImage());
    ASSERT_TRUE(decodePng(good));

    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    EXPECT_FALSE(decodePng(truncated));

    std::vector<uint8_t> corrupt = good;
    corrupt[corrupt.size() - 20] ^= 0xff;  // inside the pixel data
    EXPECT_FALSE(decodePng(corrupt));

    EXPECT_FALSE(decodePng(std::vector<uint8_t>{}));
    const char text[] = "not a png at all, just words";
    EXPECT_FALSE(decodePng(std::span(reinterpret_cast<const uint8_t*>(text), sizeof text)));

    // A header that claims a huge picture must be refused before its pixels
    // are allocated (the sanitizer build would report the allocation).
    EXPECT_FALSE(decodePng(withHeaderSize(good, 100000, 100000)));
    EXPECT_FALSE(decodePng(withHeaderSize(good, 5000, 2)));
    EXPECT_FALSE(decodePng(good, PngLimits{2, 2}));
    EXPECT_FALSE(decodePng(good, PngLimits{4096, 4096, good.size() - 1}));
}

TEST(Png, SaveWritesACompleteFileAndLeavesNoTemporary) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(SHELLBRIGHT_BINARY_DIR) / "png_save_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(savePng(sampleImage(), path));
    auto bytes = readFileBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(decodePng(*bytes));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);

    EXPECT_FALSE(savePng(sampleImage(), (dir / "missing" / "shot.png").string()));
    EXPECT_FALSE(savePng(Image{}, (dir / "empty.png").string()));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
