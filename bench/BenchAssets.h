#pragma once
// The real assets for benchmarks: $SHELLBRIGHT_ASSETS, else ../assets beside the binary.

#include <cstdlib>
#include <filesystem>

#include "engine/base/Assets.h"

namespace bench {

inline void useAssets() {
    if (const char* dir = std::getenv("SHELLBRIGHT_ASSETS")) {
        engine::setAssetRoot(dir);
        return;
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    engine::setAssetRoot((exe.parent_path().parent_path() / "assets").string());
}

}  // namespace bench
