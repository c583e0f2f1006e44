/*
 * Turns base64 text into an image by way of raw bytes, which are inflated unless they already form
 * a PNG. decodeEmbeddedImage runs the steps in order: decodeBase64, a first sniffImageKind to see
 * whether inflating can be skipped, then inflateBytes and a second sniff before decodePng. An
 * empty optional from one step ends the chain.
 */
#include "engine/fx/EmbeddedImage.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<int8_t, 256> makeBase64Table() {
    std::array<int8_t, 256> t{};
    // -1 marks bytes outside the alphabet; 0 would not do, since it is the value of 'A'.
    for (auto& v : t) v = -1;
    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
    return t;
}
constexpr auto kBase64 = makeBase64Table();

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0, padding = 0;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0 || kBase64[c] < 0) return std::nullopt;
        bits = (bits << 6) | uint32_t(kBase64[c]);
        // Four 6-bit values fill 24 bits, which make three bytes: "TWFu" is 19, 22, 5, 46 and
        // packs to 0x4D616E, "Man".
        if (++count == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // One leftover value has 6 bits, too few for a byte. Two have 12, a byte and four spare bits:
    // "TQ" is 19, 16, and 1232 >> 4 = 77, 'M'. Three have 18, two bytes and two spare bits.
    if (padding > 2 || count == 1) return std::nullopt;
    if (count == 2) out.push_back(uint8_t(bits >> 4));
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return out;
}

std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed,
                                                 size_t maxBytes) {
    if (packed.empty()) return std::nullopt;
    // Zeroed allocator fields make zlib use its own allocation functions.
    z_stream zs{};
    // 15 window bits, +32: accept either a gzip or a zlib header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    std::array<uint8_t, 16384> chunk{};
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = uInt(packed.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk.data();
        zs.avail_out = uInt(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t got = chunk.size() - zs.avail_out;
        // Tested before appending, so `out` never grows past maxBytes however far a small input
        // expands. The code set here only has to differ from Z_STREAM_END; leaving by break still
        // reaches inflateEnd.
        if (out.size() + got > maxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + long(got));
        if (rc == Z_OK && got == 0 && zs.avail_in == 0) {
            rc = Z_DATA_ERROR;  // truncated stream
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

ImageKind sniffImageKind(const std::vector<uint8_t>& b) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::equal(kPng, kPng + 8, b.begin())) return ImageKind::Png;
    if (b.size() >= 4 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                          (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42)))
        return ImageKind::Tiff;
    return ImageKind::Unknown;
}

std::optional<Image> decodeEmbeddedImage(std::string_view base64Text) {
    auto packed = decodeBase64(base64Text);
    if (!packed) return std::nullopt;
    // Some editors store the file without compressing it.
    if (sniffImageKind(*packed) == ImageKind::Png) return decodePng(*packed, kEmbeddedImageLimits);
    auto file = inflateBytes(*packed, kEmbeddedImageLimits.maxInputBytes);
    if (!file || sniffImageKind(*file) != ImageKind::Png) return std::nullopt;
    return decodePng(*file, kEmbeddedImageLimits);
}

}  // namespace engine
