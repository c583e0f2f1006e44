#pragma once
// Pictures carried inside a particle file: base64 text of a gzip (or zlib)
// stream of a whole image file.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// Inflated images larger than this are refused, so a small damaged file
// cannot ask for a huge buffer.
constexpr size_t kMaxEmbeddedImageBytes = 8u << 20;

// Skips whitespace and line breaks; nothing for any other character outside
// the alphabet or misplaced padding.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);
// gzip or zlib; nothing when the stream is damaged or inflates past `maxBytes`.
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed,
                                                 size_t maxBytes);

enum class ImageKind { Png, Tiff, Unknown };
ImageKind sniffImageKind(const std::vector<uint8_t>& bytes);

// Only PNG is decoded; a TIFF (which some editors embed) gives nothing.
std::optional<Image> decodeEmbeddedImage(std::string_view base64Text);

}  // namespace engine
