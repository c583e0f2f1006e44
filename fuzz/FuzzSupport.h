#pragma once
// Shared by the fuzz targets: the input as text, two texts in one input, a
// small picture to draw into, and a scratch folder for parsers that read files.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace fuzzsupport {

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The text before the first NUL and the text after it; no NUL gives `fallback`
// as the second, so that plain seeds still reach the second parser.
inline std::pair<std::string_view, std::string_view> splitAtNul(std::string_view text,
                                                                std::string_view fallback) {
    const size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return {text, fallback};
    return {text.substr(0, nul), text.substr(nul + 1)};
}

// Textures and atlas pages come from the test fixtures; each input starts
// from an empty cache, so that one input's textures never hide another's.
inline void startInput() {
    static const bool once = [] {
        engine::setAssetRoot(SHELLBRIGHT_FUZZ_ASSETS);
        return true;
    }();
    (void)once;
    engine::textureCache().clear();
    engine::resetMissingFileCount();
}

// Draws the node's subtree, its origin at the centre, onto a 64 × 64 picture
// (world y up): small, so that an input's drawing cost stays bounded.
inline void drawSmall(engine::Node& node) {
    constexpr int kSide = 64;
    engine::Image picture(kSide, kSide);
    engine::SoftwareRenderer renderer(picture, engine::Affine{1, 0, 0, -1, 0, float(kSide)});
    node.visit(renderer, engine::Affine::translation(kSide / 2.0f, kSide / 2.0f));
}

// A folder of this process's own under /dev/shm (memory, fast) or the temp
// folder, removed at exit. A target that crashes leaves its folder behind, so
// folders of processes that are gone are removed when the next one starts.
// Never freed, so that the exit handler can still read it.
inline const std::string& scratchDir() {
    static const std::string& dir = *[] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        const std::string prefix = "shellbright-fuzz-";
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry, ec);
        }
        auto* made = new std::string((base / (prefix + std::to_string(getpid()))).string());
        fs::remove_all(*made, ec);
        if (!fs::create_directory(*made, ec)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDir(), ignored);
        });
        return made;
    }();
    return dir;
}

// Empties the scratch folder, keeping the folder.
inline void clearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratchDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

inline bool writeWhole(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace fuzzsupport
