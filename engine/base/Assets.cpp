#include "engine/base/Assets.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/base/EventLog.h"

namespace engine {
namespace {
std::string gRoot = "assets";
int gMissing = 0;
}  // namespace

void setAssetRoot(std::string dir) { gRoot = std::move(dir); }
const std::string& assetRoot() { return gRoot; }

std::optional<std::string> assetPath(std::string_view name) {
    // Asset names are flat file names chosen by the game; refuse anything
    // that could step outside the asset folder.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    return gRoot + "/" + std::string(name);
}

std::optional<std::vector<uint8_t>> readAsset(std::string_view name) {
    auto path = assetPath(name);
    std::optional<std::vector<uint8_t>> bytes;
    if (path) bytes = readFileBytes(*path);
    if (!bytes) reportMissingFile(name);
    return bytes;
}

void reportMissingFile(std::string_view name) {
    ++gMissing;
    emitEvent("missing", {{"file", std::string(name)}});
}
int missingFileCount() { return gMissing; }
void resetMissingFileCount() { gMissing = 0; }

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
