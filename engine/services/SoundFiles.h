#pragma once
// Where a sound named by the game lives on disk.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The path of an existing sound file, or nothing after reporting it missing.
[[nodiscard]] std::optional<std::string> locateSound(std::string_view name);

}  // namespace engine
