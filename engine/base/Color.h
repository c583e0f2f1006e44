#pragma once
#include <cstdint>

namespace engine {

// Straight (not premultiplied) colour, 8 bits a channel.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

}  // namespace engine
