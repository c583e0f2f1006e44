#pragma once
// Where asset files are found, and the count of every file that could not be
// loaded. Loaders report a missing file when a load fails (the caches once for
// their life, as they remember failures); the count lets a test assert that a
// playthrough loaded everything.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void setAssetRoot(std::string dir);
const std::string& assetRoot();
// The path of an asset by its name ("BG_Sound.mp3"); names never leave the root
// and never hold a NUL byte.
std::optional<std::string> assetPath(std::string_view name);
// Reads a whole asset file, or nothing (and a `missing` report) when it cannot.
std::optional<std::vector<uint8_t>> readAsset(std::string_view name);

void reportMissingFile(std::string_view name);
int missingFileCount();
void resetMissingFileCount();

// Whole-file helpers for any path; nothing on failure. Only regular files are read.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path);
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace engine
