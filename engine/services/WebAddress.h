#pragma once
// The one test for an address that may be fetched or opened: http or https,
// a host, and no spaces or control characters.

#include <string_view>

namespace engine {

[[nodiscard]] bool isWebAddress(std::string_view url);

}  // namespace engine
