/*
 * Encodes a picture as a PNG in memory. Rows are turned to straight alpha and filtered into one
 * buffer, which is compressed as a single zlib stream straight into its place in the output; the
 * chunk lengths and checksums are then written around it. Failure gives an empty vector. Without
 * libdeflate the work passes to encodePng.
 */
#include "engine/render/UpFilterPng.h"

#include "engine/render/Png.h"

#if SHELLBRIGHT_HAVE_LIBDEFLATE
#include <libdeflate.h>

#include <cstring>
#include <limits>
#include <memory>

#include "engine/render/PixelMath.h"
#endif

namespace engine {

#if SHELLBRIGHT_HAVE_LIBDEFLATE

namespace {

constexpr int kLevel = 6;
constexpr uint8_t kUpFilter = 2;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void putBigEndian32(uint8_t* p, uint32_t v) {
    // PNG integers put the high byte first: 258 becomes 0, 0, 1, 2.
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Fills in the length, type and checksum around `length` bytes of data that
// already stand at `at` + 8.
void frameChunk(std::vector<uint8_t>& out, size_t at, const char type[4], uint32_t length) {
    putBigEndian32(out.data() + at, length);
    std::memcpy(out.data() + at + 4, type, 4);
    // The checksum covers the type and the data but not the length, so the type must be in place
    // first.
    const uint32_t crc = libdeflate_crc32(0, out.data() + at + 4, size_t(length) + 4);
    putBigEndian32(out.data() + at + 8 + length, crc);
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::vector<uint8_t> encodeUpFilteredPng(const Image& image) {
    // The size check keeps the row copies below within the pixel buffer.
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        return {};
    const size_t rowBytes = size_t(image.width) * 4;
    // Each row: the filter's byte, then every byte less the one above it
    // (the first row's "above" is zero), in straight alpha.
    std::vector<uint8_t> filtered(size_t(image.height) * (rowBytes + 1));
    std::vector<uint8_t> above(rowBytes, 0), row(rowBytes);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(row.data(), image.pixel(0, y), rowBytes);
        // Works on a copy of the row, as the image itself must stay unchanged.
        unpremultiplyInPlace(row.data(), size_t(image.width));
        uint8_t* out = filtered.data() + size_t(y) * (rowBytes + 1);
        out[0] = kUpFilter;
        // Wraps modulo 256, which a decoder undoes by adding: 3 below 250 is stored as 9, and 250
        // + 9 wraps back to 3.
        for (size_t i = 0; i < rowBytes; ++i) out[1 + i] = uint8_t(row[i] - above[i]);
        // This row becomes the next one's "above"; the other buffer is overwritten by the next
        // copy.
        row.swap(above);
    }

    std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(kLevel));
    if (!compressor) return {};
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filtered.size());
    // 25 is IHDR's 13 bytes of data plus the 12 of length, type and checksum that frame a chunk.
    constexpr size_t kHeader = sizeof kSignature + 25, kChunkFrame = 12;
    // Sized for the worst case, then cut to the real length at the end.
    std::vector<uint8_t> out(kHeader + kChunkFrame + bound + kChunkFrame);
    std::memcpy(out.data(), kSignature, sizeof kSignature);

    uint8_t* ihdr = out.data() + sizeof kSignature + 8;
    putBigEndian32(ihdr, uint32_t(image.width));
    putBigEndian32(ihdr + 4, uint32_t(image.height));
    ihdr[8] = 8;   // bits a channel
    ihdr[9] = 6;   // RGBA
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering, of which "up" is one
    ihdr[12] = 0;  // no interlace
    frameChunk(out, sizeof kSignature, "IHDR", 13);

    const size_t idat = kHeader;
    const size_t packed = libdeflate_zlib_compress(compressor.get(), filtered.data(),
                                                   filtered.size(), out.data() + idat + 8, bound);
    // Zero means that compression failed; the upper limit is the longest chunk PNG allows.
    if (packed == 0 || packed > std::numeric_limits<int32_t>::max()) return {};
    frameChunk(out, idat, "IDAT", uint32_t(packed));
    // With 100 packed bytes, IEND starts at 33 + 12 + 100 = 145 and the file is 157 bytes long.
    const size_t iend = idat + kChunkFrame + packed;
    frameChunk(out, iend, "IEND", 0);
    out.resize(iend + kChunkFrame);
    return out;
}

#else

std::vector<uint8_t> encodeUpFilteredPng(const Image& image) {
    return encodePng(image);
}

#endif

}  // namespace engine
