#pragma once
// Where asset files are found, and the count of every file that could not be
// loaded. Loaders report a missing file when a load fails (the caches once for
// their life, as they remember failures); the count lets a test assert that a
// playthrough loaded everything.

#include <cstddef>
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
[[nodiscard]] std::optional<std::string> assetPath(std::string_view name);
// The path of an asset's picture in the set made for `set` times the design's
// pixels (2 or 3: the folder "@2x/" beside the 1x pictures), when that set
// holds the file; nothing otherwise, quietly.
[[nodiscard]] std::optional<std::string> assetPathInSet(std::string_view name, int set);
// Reads a whole asset file of at most `maxBytes` (its format's limit), or
// nothing and one `missing` report saying why: it cannot be read, or it is
// larger, which is found before anything is read (and no more than the limit
// is ever read, should the file grow meanwhile).
[[nodiscard]] std::optional<std::vector<uint8_t>> readAsset(std::string_view name, size_t maxBytes);

// One `missing` event: the file and why the game could not use it.
void reportMissingFile(std::string_view name, std::string_view why);
int missingFileCount();
// One `unsupported` event: a file the game uses in part, and the feature of
// it that is not read (so it draws without it).
void reportUnsupported(std::string_view file, std::string_view feature);
void resetMissingFileCount();

// Whole-file helpers for any path; nothing on failure. Only regular files are
// read; one larger than `maxBytes` is not (and sets `tooLarge` when given).
[[nodiscard]] std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path,
                                                                size_t maxBytes = SIZE_MAX,
                                                                bool* tooLarge = nullptr);
// "larger than 16 MiB": why a file over `maxBytes` was refused.
std::string largerThan(size_t maxBytes);
[[nodiscard]] bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace engine
