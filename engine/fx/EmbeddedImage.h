#pragma once
// Pictures carried inside a particle file: base64 text of a gzip (or zlib)
// stream of a whole image file.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Png.h"

namespace engine {

// Embedded pictures are particle sprites: at most 256 × 256 (four times the
// side of any our effects carry, 256 KiB decoded) from an image file of at
// most 1 MiB (any 256 × 256 PNG, even stored unpacked), so that a few
// kilobytes of text can never ask for more.
constexpr PngLimits kEmbeddedImageLimits{256, 256, 1u << 20};

// Skips whitespace and line breaks; nothing for any other character outside
// the alphabet or misplaced padding.
[[nodiscard]] std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);
// gzip or zlib; nothing when the stream is damaged or inflates past `maxBytes`.
[[nodiscard]] std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed,
                                                               size_t maxBytes);

enum class ImageKind { Png, Tiff, Unknown };
ImageKind sniffImageKind(const std::vector<uint8_t>& bytes);

// Only PNG is decoded, within kEmbeddedImageLimits; a TIFF (which some
// editors embed) gives nothing.
[[nodiscard]] std::optional<Image> decodeEmbeddedImage(std::string_view base64Text);

}  // namespace engine
