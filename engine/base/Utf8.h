#pragma once
// Well-formed UTF-8 as Unicode defines it: no overlong forms, no encoded
// surrogates, nothing past U+10FFFF, no sequence cut short.

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The code point that starts at `at`, moving `at` past it; or nothing, with
// `at` moved past the one byte that starts no well-formed sequence.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at);
bool isValidUtf8(std::string_view text);
// The text without the UTF-8 byte-order mark some editors put in front; every
// text format the game reads accepts it.
std::string_view withoutByteOrderMark(std::string_view text);

}  // namespace engine
