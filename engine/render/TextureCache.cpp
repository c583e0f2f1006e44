#include "engine/render/TextureCache.h"

#include "engine/base/Assets.h"
#include "engine/render/Png.h"

namespace engine {

TexturePtr TextureCache::get(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    auto path = assetPath(name);
    std::optional<std::vector<uint8_t>> bytes;
    if (path) bytes = readFileBytes(*path);
    std::optional<Image> image;
    if (bytes) image = decodePng(*bytes);
    if (!image) {
        reportMissingFile(name);
        return nullptr;
    }
    return put(std::string(name), std::move(*image));
}

TexturePtr TextureCache::put(const std::string& name, Image image) {
    auto texture = std::make_shared<Texture>(name, std::move(image));
    textures_[name] = texture;
    return texture;
}

bool TextureCache::contains(std::string_view name) const {
    return textures_.find(name) != textures_.end();
}

void TextureCache::releaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.use_count() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::clear() {
    textures_.clear();
}

TextureCache& textureCache() {
    static TextureCache cache;
    return cache;
}

}  // namespace engine
