/*
 * Checks how particle effect data is read, from XML text through a flat list of keys to a typed
 * configuration, and from base64 text to a decoded picture. The inputs are built in the code by
 * small helpers that wrap, encode and compress, so no fixture files are needed. Bad input has to
 * come back as an empty result or as the caller's fallback value, and sizes are capped.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/fx/EmbeddedImage.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/PropertyList.h"
#include "engine/render/Png.h"

using namespace engine;

namespace {

// The XML declaration and the comment are there so that tests using this wrapper also need the
// parser to step over both.
std::string dict(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>";
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form one 24-bit group, first byte highest; bytes past the end stay zero.
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        // Six bits make one character. With one byte left, k = 0 and 1 give characters and 2 and 3
        // give padding, so "M" becomes "TQ==".
        for (size_t k = 0; k < 4; ++k)
            out += i + k <= bytes.size() ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> zlibPacked(const std::vector<uint8_t>& bytes) {
    // compress needs room for the worst case and then stores the real length in size, which the
    // resize below relies on.
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, bytes.data(), uLong(bytes.size())), Z_OK);
    packed.resize(size);
    return packed;
}

}  // namespace

TEST(PropertyList, ReadsScalarsAndSkipsNestedValues) {
    // The nested dictionary has to be skipped as a whole, or its inner key and number would upset
    // the pairing of the keys that follow.
    auto list = parsePropertyList(
        dict("<key>a</key><real>1.5</real>"
             "<key>b</key><integer>-3</integer>"
             "<key>empty</key><real/>"
             "<key>blank</key><real></real>"
             "<key>flag</key><true/>"
             "<key>nested</key><dict><key>x</key><array><real>1</real></array></dict>"
             "<key>name &amp; more</key><string>dot&#46;png &lt;1&gt;</string>"
             "<key>after</key><real> 2 </real>"));
    ASSERT_TRUE(list);
    EXPECT_FLOAT_EQ(list->number("a"), 1.5f);
    EXPECT_FLOAT_EQ(list->number("b"), -3.0f);
    // A number element without text counts as absent and gives the fallback, not zero.
    EXPECT_FLOAT_EQ(list->number("empty", 7), 7.0f);
    EXPECT_FLOAT_EQ(list->number("blank", 7), 7.0f);
    EXPECT_FLOAT_EQ(list->number("flag"), 1.0f);
    EXPECT_FLOAT_EQ(list->number("absent", 4), 4.0f);
    ASSERT_TRUE(list->text("name & more"));
    EXPECT_EQ(*list->text("name & more"), "dot.png <1>");
    EXPECT_FLOAT_EQ(list->number("after"), 2.0f);
}

TEST(PropertyList, RefusesDamagedText) {
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><array></array></plist>",
        "<plist><dict><key>a</key><real>1</real>",                    // never closed
        "<plist><dict><key>a</key><real>1</integer></dict></plist>",  // mismatched
        "<plist><dict><real>1</real></dict></plist>",                 // value without key
        "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>",
        "<plist><dict><key>a</key></dict></plist>",  // key without value
    };
    for (const char* text : cases) EXPECT_FALSE(parsePropertyList(text)) << text;
}

TEST(PropertyList, DeepNestingIsRefusedNotRecursed) {
    std::string deep;
    // A parser that called itself for each level without a limit could use up the stack here.
    for (int i = 0; i < 10000; ++i) deep += "<array>";
    EXPECT_FALSE(parsePropertyList(dict("<key>a</key>" + deep)));
}

TEST(PropertyList, OutlandishNumbersReadAsTheFallback) {
    // 1e400 is too large even for a double, while 300 nines fit a double but not a float. The last
    // two catch a parser that stops at the first bad character or accepts the word nan.
    auto list =
        parsePropertyList(dict("<key>huge</key><real>1e400</real>"
                               "<key>long</key><real>" +
                               std::string(300, '9') +
                               "</real>"
                               "<key>junk</key><real>12abc</real>"
                               "<key>nan</key><real>nan</real>"));
    ASSERT_TRUE(list);
    for (const char* key : {"huge", "long", "junk", "nan"})
        EXPECT_EQ(list->number(key, -1), -1) << key;
}

TEST(ParticleConfig, MissingNumbersAreZero) {
    auto c = parseParticleConfig(dict("<key>maxParticles</key><integer>10</integer>"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, 10);
    EXPECT_EQ(c->duration, 0);
    EXPECT_EQ(c->lifespan, 0);
    // The rate is the particle count divided by the lifespan, so a lifespan of zero needs its own
    // answer.
    EXPECT_EQ(c->emissionRate(), 0);  // no lifespan: nothing is emitted
    EXPECT_EQ(c->startColor.a, 0);
    EXPECT_EQ(c->blend, BlendMode::Normal);
}

TEST(ParticleConfig, CapsParticleCountAndReadsModes) {
    auto c =
        parseParticleConfig(dict("<key>maxParticles</key><integer>1000000</integer>"
                                 "<key>particleLifespan</key><real>2</real>"
                                 "<key>emitterType</key><integer>1</integer>"
                                 "<key>positionType</key><integer>2</integer>"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, kMaxParticlesPerEmitter);
    // The rate follows from the capped count over 2 seconds, not from the 1000000 in the text,
    // which would give 500000.
    EXPECT_FLOAT_EQ(c->emissionRate(), kMaxParticlesPerEmitter / 2.0f);
    EXPECT_EQ(c->mode, EmitterMode::Radial);
    EXPECT_EQ(c->positionType, ParticlePositionType::Grouped);
}

TEST(ParticleConfig, BlendFactorsMapToOurModes) {
    // Pairs that are not recognised fall back to Normal. A destination of 1 is not enough for
    // Additive: 770/1 and 1/1 qualify, 772/1 does not.
    struct Case {
        int src, dst;
        BlendMode want;
    } cases[] = {
        {770, 771, BlendMode::Normal}, {1, 771, BlendMode::Normal}, {770, 1, BlendMode::Additive},
        {1, 1, BlendMode::Additive},   {0, 0, BlendMode::Normal},   {774, 0, BlendMode::Normal},
        {772, 1, BlendMode::Normal},   {0, 771, BlendMode::Normal},
    };
    for (auto& c : cases)
        EXPECT_EQ(blendModeForFactors(c.src, c.dst), c.want) << c.src << "/" << c.dst;
}

TEST(EmbeddedImage, Base64ToleratesLineBreaksAndRefusesJunk) {
    // "TWFu" holds "Man" and "TWE=" holds "Ma"; the line breaks between and after them are
    // skipped.
    auto plain = decodeBase64("TWFu\nTWE=\r\n");
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "ManMa");
    EXPECT_FALSE(decodeBase64("TW*u"));
    EXPECT_FALSE(decodeBase64("TW=u"));  // data after padding
    // One character carries only six bits, too few for a byte.
    EXPECT_FALSE(decodeBase64("T"));
}

TEST(EmbeddedImage, InflateStopsAtTheCap) {
    std::vector<uint8_t> zeros(1 << 20, 0);
    uLongf packedSize = compressBound(uLong(zeros.size()));
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, zeros.data(), uLong(zeros.size())), Z_OK);
    packed.resize(packedSize);
    // The cap is inclusive: output of exactly that size passes, and a cap one byte lower refuses
    // the same data.
    EXPECT_TRUE(inflateBytes(packed, zeros.size()));
    EXPECT_FALSE(inflateBytes(packed, zeros.size() - 1));
    // Half a stream never reaches its end mark, so it must fail even though the output stays below
    // the cap.
    packed.resize(packed.size() / 2);
    EXPECT_FALSE(inflateBytes(packed, zeros.size()));  // truncated
}

TEST(EmbeddedImage, OnlyPicturesTheSizeOfAParticleAreDecoded) {
    // The limit is 256 on each side, not a pixel total: 257 × 1 is refused although it has far
    // fewer pixels than the accepted 256 × 256.
    struct Case {
        int width, height;
        bool decoded;
    } cases[] = {{64, 64, true},  {256, 256, true}, {257, 1, false},
                 {1, 257, false}, {4096, 4, false}, {1024, 1024, false}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> file = encodePng(Image(c.width, c.height));
        // The base64 text may hold the PNG file directly or compressed with zlib; the size limit
        // applies to both.
        for (bool packed : {true, false}) {
            auto image = decodeEmbeddedImage(base64(packed ? zlibPacked(file) : file));
            EXPECT_EQ(image.has_value(), c.decoded) << c.width << "x" << c.height << packed;
            if (image) {
                EXPECT_EQ(image->width, c.width);
            }
        }
    }
}

TEST(EmbeddedImage, SniffsPngAndTiff) {
    EXPECT_EQ(sniffImageKind({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0}), ImageKind::Png);
    // TIFF files open with a byte-order mark, and the number 42 after it follows that order: 42, 0
    // after II and 0, 42 after MM.
    EXPECT_EQ(sniffImageKind({'I', 'I', 42, 0, 8}), ImageKind::Tiff);
    EXPECT_EQ(sniffImageKind({'M', 'M', 0, 42, 8}), ImageKind::Tiff);
    EXPECT_EQ(sniffImageKind({'G', 'I', 'F'}), ImageKind::Unknown);
}
