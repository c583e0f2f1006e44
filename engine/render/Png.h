#pragma once
// PNG reading and writing through libpng. Decoded images are premultiplied;
// encoded files carry straight alpha, as PNG requires.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

struct PngLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    size_t maxInputBytes = 64u << 20;
};

// What libpng itself held at most during one decode, beside the picture, so
// that tests and benchmarks can bound the decoder's memory; and the bytes of
// the file it read, which bound its inflating (a compressed byte inflates to
// at most 1032).
struct PngDecodeCost {
    size_t peakLibraryBytes = 0;
    size_t bytesRead = 0;
};

// Nothing for bytes that are not a PNG within the limits (checked before any
// pixel memory is taken). Only the picture and its transparency are read:
// text, profiles and other extra chunks are skipped unread, whatever length
// they declare. Inflating stops once every row is in: pixel data that would
// inflate past the picture (a 1 x 1 picture of 2 GB) is left unread, so a
// decode's work is bounded by the picture's size and the file's.
[[nodiscard]] std::optional<Image> decodePng(std::span<const uint8_t> bytes,
                                             const PngLimits& limits = {},
                                             PngDecodeCost* cost = nullptr);
struct PngSize {
    int width = 0, height = 0;
};
// The picture's size, for bytes whose header decodePng would accept (a
// fraction of a decode's work): layout can go on while the pixels decode
// elsewhere. Damage past the header shows only in the decode.
[[nodiscard]] std::optional<PngSize> readPngSize(std::span<const uint8_t> bytes,
                                                 const PngLimits& limits = {});
[[nodiscard]] std::vector<uint8_t> encodePng(const Image& image, int compressionLevel = -1);
// How a saved file is encoded: by libpng with its adaptive filters (shots,
// whose bytes tests compare), or quickly (UpFilterPng.h: snapshots).
enum class PngEncoding { Adaptive, Quick };
// Written under a temporary name and renamed, so the file appears complete.
[[nodiscard]] bool savePng(const Image& image, const std::string& path,
                           PngEncoding encoding = PngEncoding::Adaptive);

}  // namespace engine
