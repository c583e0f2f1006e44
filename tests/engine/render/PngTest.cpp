#include "engine/render/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/base/Assets.h"

namespace engine {
namespace {

std::vector<uint8_t> fixture(const std::string& name) {
    auto bytes = readFileBytes(std::string(SHELLBRIGHT_FIXTURES) + "/render/" + name);
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or(std::vector<uint8_t>{});
}

std::vector<uint8_t> decodeBase64Text(std::string_view text) {
    static const std::string kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        bits = bits << 6 | uint32_t(kAlphabet.find(ch));
        if ((count += 6) >= 8) out.push_back(uint8_t(bits >> (count -= 8)));
    }
    return out;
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

// The file with one more chunk right after its header, its checksum made
// good; `declared` stands in for the true length when it is given.
std::vector<uint8_t> withChunk(const std::vector<uint8_t>& png, const char* type,
                               const std::vector<uint8_t>& data,
                               std::optional<uint32_t> declared = std::nullopt) {
    constexpr size_t kAfterHeader = 33;
    std::vector<uint8_t> chunk;
    uint32_t length = declared.value_or(uint32_t(data.size()));
    for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t(length >> (24 - 8 * i)));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    uLong crc = crc32(0, chunk.data() + 4, uInt(chunk.size() - 4));
    for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t(crc >> (24 - 8 * i)));
    std::vector<uint8_t> out(png.begin(), png.begin() + kAfterHeader);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + kAfterHeader, png.end());
    return out;
}

// A keyword, a compression method where the chunk has one, then a zlib
// stream of 16 MiB of zeros in 16 KiB.
std::vector<uint8_t> keywordAndBomb(bool withMethod) {
    std::vector<uint8_t> zeros(16u << 20, 0);
    uLongf size = compressBound(uLong(zeros.size()));
    std::vector<uint8_t> packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, zeros.data(), uLong(zeros.size()), 9), Z_OK);
    packed.resize(size);
    std::vector<uint8_t> data = {'k', 0};
    if (withMethod) data.push_back(0);
    data.insert(data.end(), packed.begin(), packed.end());
    return data;
}

size_t libraryPeak(const std::vector<uint8_t>& png, bool* decoded = nullptr) {
    PngDecodeCost cost;
    bool ok = decodePng(png, {}, &cost).has_value();
    if (decoded) *decoded = ok;
    return cost.peakLibraryBytes;
}

TEST(Png, ExtraChunksCostNothingWhateverLengthTheyDeclare) {
    const std::vector<uint8_t> good = encodePng(sampleImage());
    // Nothing that grows with the chunk: what the plain file costs, give or take.
    const size_t plain = libraryPeak(good) + 1024;
    ASSERT_GT(plain, 1024u);

    // The 57 bytes that asked for 2 GiB: a zTXt chunk declaring 0x7ffffff0.
    const char* kReproducer =
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kf///8HpUWHRhYWFhYWFhYWFhYWFhYWFh";
    auto reproducer = decodeBase64Text(kReproducer);
    ASSERT_EQ(reproducer.size(), 57u);
    bool decoded = true;
    EXPECT_LE(libraryPeak(reproducer, &decoded), plain);
    EXPECT_FALSE(decoded);

    struct ChunkCase {
        const char* type;
        std::vector<uint8_t> data;
    };
    const std::vector<uint8_t> text(1u << 20, 'a');
    const ChunkCase cases[] = {
        {"tEXt", text},
        {"iTXt", text},
        {"sPLT", text},
        {"eXIf", text},
        {"pCAL", text},
        {"zTXt", keywordAndBomb(true)},
        {"iCCP", keywordAndBomb(true)},
        {"zzZz", text},  // unknown to libpng
    };
    for (const auto& c : cases) {
        // Declared far past the end of the file: refused before any buffer.
        auto cut = withChunk(good, c.type, {'a', 'b', 'c'}, 0x7ffffff0);
        EXPECT_LE(libraryPeak(cut, &decoded), plain) << c.type;
        EXPECT_FALSE(decoded) << c.type;
        // Present in full: skipped unread, never inflated, the picture intact.
        auto whole = withChunk(good, c.type, c.data);
        EXPECT_LE(libraryPeak(whole, &decoded), plain) << c.type;
        EXPECT_TRUE(decoded) << c.type;
    }
}

TEST(Png, BesideThePictureTheLibraryHoldsItsWindowAndAFewRows) {
    for (auto [w, h] : {std::pair{64, 64}, std::pair{512, 512}, std::pair{2048, 16}}) {
        Image img(w, h);
        for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t(i * 7 % 251);
        bool decoded = false;
        size_t peak = libraryPeak(encodePng(img), &decoded);
        EXPECT_TRUE(decoded);
        EXPECT_LE(peak, (64u << 10) + 4 * size_t(w) * 4) << w << "x" << h;
    }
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
