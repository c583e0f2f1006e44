#include "engine/render/TextureCache.h"

#include "engine/base/Assets.h"
#include "engine/render/Png.h"

namespace engine {

TexturePtr TextureCache::get(std::string_view name) {
    return getOrMake(name, [name]() -> std::optional<Image> {
        auto path = assetPath(name);
        std::optional<std::vector<uint8_t>> bytes;
        if (path) bytes = readFileBytes(*path);
        std::optional<Image> image;
        if (bytes) image = decodePng(*bytes);
        if (!image) reportMissingFile(name);
        return image;
    });
}

TexturePtr TextureCache::getOrMake(std::string_view key,
                                   const std::function<std::optional<Image>()>& make) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (failed_.find(key) != failed_.end()) return nullptr;
    std::optional<Image> image = make();
    if (!image) {
        failed_.emplace(key);
        return nullptr;
    }
    return put(std::string(key), std::move(*image));
}

TexturePtr TextureCache::put(const std::string& name, Image image) {
    auto texture = std::make_shared<Texture>(name, std::move(image));
    textures_[name] = texture;
    failed_.erase(name);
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
    failed_.clear();
    ++generation_;
}

TextureCache& textureCache() {
    static TextureCache cache;
    return cache;
}

}  // namespace engine
