/*
 * Resolves a name through assetPath() and accepts only a regular file; with the error_code
 * overload, a failed check counts as missing instead of throwing.
 */
#include "engine/services/SoundFiles.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Assets.h"

namespace engine {

std::optional<std::string> locateSound(std::string_view name) {
    auto path = assetPath(name);
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(*path, ec)) return path;
    reportMissingFile(name, "cannot be read");
    return std::nullopt;
}

}  // namespace engine
