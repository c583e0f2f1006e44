/*
 * Keeps one parsed config per file name in a static map that is emptied when the texture cache's
 * generation changes. Emitters hold shared pointers, so a config already in use outlives that
 * clearing.
 */
#include "engine/fx/ParticleFiles.h"

#include <map>
#include <string>

#include "engine/base/Assets.h"
#include "engine/fx/PropertyList.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

struct ParsedFiles {
    uint64_t generation = 0;
    std::map<std::string, std::shared_ptr<const ParticleConfig>, std::less<>> byName;
};

std::shared_ptr<const ParticleConfig> readAndParse(std::string_view name) {
    auto bytes = readAsset(name, kMaxPropertyListBytes);
    if (!bytes) return nullptr;
    auto config =
        parseParticleConfig({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    // Reached only when the bytes were read, so the reason given tells an empty file from one that
    // does not parse.
    if (!config) {
        reportMissingFile(name, bytes->empty() ? "empty" : "not a particle list");
        return nullptr;
    }
    return std::make_shared<const ParticleConfig>(std::move(*config));
}

}  // namespace

std::shared_ptr<const ParticleConfig> particleFile(std::string_view name) {
    static ParsedFiles files;
    if (files.generation != textureCache().generation()) {
        files.byName.clear();
        files.generation = textureCache().generation();
    }
    if (auto it = files.byName.find(name); it != files.byName.end()) return it->second;
    auto config = readAndParse(name);
    // A null result is stored too, which keeps a bad file from being read for each new emitter.
    files.byName.emplace(std::string(name), config);
    return config;
}

}  // namespace engine
