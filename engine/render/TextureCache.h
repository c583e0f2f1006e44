#pragma once
// Textures by file name, decoded once and shared by every sprite that shows them.

#include <map>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
  public:
    // Loads the asset on first use; nothing (and a missing report) when it
    // cannot be read or decoded. A failed name is retried on the next call.
    TexturePtr get(std::string_view name);
    // Registers a picture made in memory (a downloaded icon, a render target).
    TexturePtr put(const std::string& name, Image image);
    bool contains(std::string_view name) const;
    // Drops every texture that no sprite holds any more.
    void releaseUnused();
    void clear();
    size_t size() const { return textures_.size(); }

  private:
    std::map<std::string, TexturePtr, std::less<>> textures_;
};

TextureCache& textureCache();

}  // namespace engine
