// The decoder's work is bounded by the picture, not by what its pixel data
// inflates to. The input is a picture's size and colour type (three bytes)
// and then its pixel stream, framed here as a PNG with good checksums so that
// every input reaches the inflater. Aborts when the decode consumed more of
// the stream than the rows and the allowance past them account for.

#include <zlib.h>

#include <cstdlib>
#include <vector>

#include "engine/render/Png.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (24 - 8 * i)));
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const uint8_t* data, size_t size) {
    put32(png, uint32_t(size));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data, data + size);
    put32(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// What inflating the first `consumed` bytes of `stream` gives, counted up to `cap`.
size_t inflatedFrom(const uint8_t* stream, size_t consumed, size_t cap) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return 0;
    std::vector<uint8_t> out(64u << 10);
    zs.next_in = const_cast<Bytef*>(stream);
    zs.avail_in = uInt(consumed);
    size_t total = 0;
    while (total <= cap) {
        zs.next_out = out.data();
        zs.avail_out = uInt(out.size());
        int rc = inflate(&zs, Z_NO_FLUSH);
        total += out.size() - zs.avail_out;
        if (rc != Z_OK || zs.avail_out == out.size()) break;
    }
    inflateEnd(&zs);
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static constexpr uint8_t kColourTypes[] = {0, 2, 4, 6};
    static constexpr uint32_t kChannels[] = {1, 3, 2, 4};
    const uint32_t width = 1 + data[0] % 64, height = 1 + data[1] % 64;
    const size_t kind = data[2] % 4;
    const uint8_t header[13] = {0,
                                0,
                                0,
                                uint8_t(width),
                                0,
                                0,
                                0,
                                uint8_t(height),
                                8,
                                kColourTypes[kind],
                                0,
                                0,
                                uint8_t(data[2] >> 7)};
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    appendChunk(png, "IHDR", header, sizeof header);
    const size_t streamAt = png.size() + 8;
    appendChunk(png, "IDAT", data + 3, size - 3);
    appendChunk(png, "IEND", nullptr, 0);

    engine::PngDecodeCost cost;
    (void)engine::decodePng(png, {}, &cost);
    if (cost.bytesRead <= streamAt) return 0;
    // The rows (interlaced ones take at most a filter byte more a row a
    // pass), then one read buffer of libpng's and the allowance past them,
    // each of whose bytes inflates to at most 1032.
    const size_t rows = size_t(height) * (1 + width * kChannels[kind]) + 7 * height;
    const size_t bound = rows + 1032 * ((8u << 10) + 1024);
    const size_t consumed = std::min(cost.bytesRead - streamAt, size - 3);
    if (inflatedFrom(data + 3, consumed, bound) > bound) std::abort();
    return 0;
}
