#pragma once
// Row n of a table of numbered things, n counted from 1 as the game counts
// them, so that no caller converts between the two. A number outside the
// table is a programmer's error: it stops a debug build.

#include <array>
#include <cstddef>

#include "engine/base/Check.h"

namespace core {

template <typename T, std::size_t N>
[[nodiscard]] constexpr const T& nth(const std::array<T, N>& table, int n) {
    SB_ASSERT(n >= 1 && std::size_t(n) <= N);
    return table[std::size_t(n - 1)];
}

}  // namespace core
