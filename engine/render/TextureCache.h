#pragma once
// Textures by file name, decoded once and shared by every sprite that shows them.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
  public:
    // Loads the asset on first use; nothing (and a missing report) when it
    // cannot be read or decoded. A failed name is remembered: it is neither
    // read nor reported again until clear().
    TexturePtr get(std::string_view name);
    // The picture under `key`, made by `make` on first use. A key that `make`
    // failed for gives nothing, without calling it again, until clear();
    // `make` reports its own failure.
    TexturePtr getOrMake(std::string_view key, const std::function<std::optional<Image>()>& make);
    // Registers a picture made in memory (a downloaded icon, a render target).
    TexturePtr put(const std::string& name, Image image);
    bool contains(std::string_view name) const;
    // Drops every texture that no sprite holds any more; failures are kept.
    void releaseUnused();
    // Forgets every texture and failure, and bumps the generation.
    void clear();
    size_t size() const { return textures_.size(); }
    // What is kept beside the cache for its life (parsed effect files) is
    // dropped when this changes.
    uint64_t generation() const { return generation_; }

  private:
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::set<std::string, std::less<>> failed_;
    uint64_t generation_ = 0;
};

TextureCache& textureCache();

}  // namespace engine
