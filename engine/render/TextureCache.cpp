/*
 * Hands out shared textures from one map by name, and remembers the names that failed so that they
 * are not tried again. With no job runner, a get decodes on the spot; with one, it reads the file
 * and its header at once, returns a pending texture and queues the decode, whose result
 * deliverDecoded takes in. New textures go through insert, which stamps them on the ask counter
 * and trims. A use count of 1 means that the map alone holds a texture, which is how unheld ones
 * are found.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/base/Assets.h"
#include "engine/render/PendingPixels.h"
#include "engine/render/PixelScale.h"
#include "engine/render/Png.h"

namespace engine {
namespace {
constexpr const char* kNotAPicture = "not a PNG picture within the limits";
}  // namespace

std::optional<PictureFile> readPictureFile(std::string_view name) {
    const size_t limit = PngLimits{}.maxInputBytes;
    // Tries the wanted set, then each smaller one, and leaves the 1x picture to readAsset below: a
    // wanted set of 3 looks in 3, then 2. A file that is there but cannot be read ends the search
    // instead of falling back.
    for (int set = pictureSetFor(pixelScale()); set > 1; --set) {
        std::optional<std::string> path = assetPathInSet(name, set);
        if (!path) continue;
        bool tooLarge = false;
        std::optional<std::vector<uint8_t>> bytes = readFileBytes(*path, limit, &tooLarge);
        if (!bytes) {
            reportMissingFile(name, tooLarge ? largerThan(limit) : "cannot be read");
            return std::nullopt;
        }
        return PictureFile{std::move(*bytes), float(set)};
    }
    std::optional<std::vector<uint8_t>> bytes = readAsset(name, limit);
    if (!bytes) return std::nullopt;
    return PictureFile{std::move(*bytes), 1};
}

TexturePtr TextureCache::get(std::string_view name) {
    // A file that cannot be read is reported by readPictureFile, one that
    // does not decode here: once either way.
    if (!runJob_) {
        return getOrMakeScaled(name, [name]() -> std::optional<ScaledImage> {
            std::optional<PictureFile> file = readPictureFile(name);
            if (!file) return std::nullopt;
            std::optional<Image> image = decodePng(file->bytes);
            if (!image) {
                reportMissingFile(name, kNotAPicture);
                return std::nullopt;
            }
            return ScaledImage{std::move(*image), file->scale};
        });
    }
    // Looks in the textures before the failures, as getOrMakeScaled does.
    if (auto it = textures_.find(name); it != textures_.end()) return asked(it->second);
    if (failed_.find(name) != failed_.end()) return nullptr;
    if (std::optional<PictureFile> file = readPictureFile(name)) {
        if (std::optional<PngSize> size = readPngSize(file->bytes))
            return startDecode(name, *size, std::move(file->bytes), file->scale);
        reportMissingFile(name, kNotAPicture);
    }
    // Reached both by an unreadable file and by a bad header, so either is tried only once until
    // clear().
    failed_.emplace(name);
    return nullptr;
}

TexturePtr TextureCache::startDecode(std::string_view name, PngSize size,
                                     std::vector<uint8_t> bytes, float scale) {
    // The job owns the file's bytes and refers to neither the cache nor the texture, so it can run
    // on another thread after both have let go.
    auto pixels = std::make_shared<PendingPixels>(
        [bytes = std::move(bytes)]() -> std::optional<Texture::Pixels> {
            std::optional<Image> image = decodePng(bytes);
            if (!image) return std::nullopt;
            return Texture::measure(std::move(*image));
        });
    auto texture = insert(
        std::string(name),
        std::make_shared<Texture>(std::string(name), size.width, size.height, pixels, scale), true);
    // The list holds the texture weakly, so a decode under way does not make it count as held.
    // Marks rise along the list, which decodedThrough relies on.
    decoding_.push_back({++decodesAsked_, std::string(name), texture, pixels});
    // A picture nobody holds any more by the time its turn comes is not decoded.
    runJob_([weak = std::weak_ptr<PendingPixels>(pixels)] {
        if (auto p = weak.lock()) p->run();
    });
    return texture;
}

void TextureCache::deliverDecoded() {
    std::erase_if(decoding_, [this](Decoding& d) {
        // The lock keeps the texture alive for the rest of this step, even when a failure erases
        // the map's own hold on it.
        TexturePtr texture = d.texture.lock();
        if (!texture) return true;  // released while it decoded
        if (!d.pixels->done()) return false;
        if (d.pixels->failed()) {
            reportMissingFile(d.name, kNotAPicture);
            // The map's entry is compared with this texture before it goes, since put() may have
            // given the name another picture meanwhile.
            failed_.insert(d.name);
            // Sprites that hold it show nothing; later asks get nothing, as
            // for a file that failed at once.
            if (auto it = textures_.find(d.name);
                it != textures_.end() && it->second.texture == texture)
                textures_.erase(it);
        }
        texture->pending();  // takes the pixels in
        return true;
    });
}

void TextureCache::finishDecodes() {
    // Released textures are not waited for; deliverDecoded just drops their entries.
    for (Decoding& d : decoding_)
        if (!d.texture.expired()) d.pixels->wait();
    deliverDecoded();
}

bool TextureCache::decodedThrough(uint64_t mark) const {
    // The front entry has the lowest mark left. With 4 and 6 still listed, mark 3 is through but 4
    // and 5 are not. An entry leaves the list in deliverDecoded or clear(), not at the moment its
    // job ends.
    return decoding_.empty() || decoding_.front().mark > mark;
}

void TextureCache::decodeElsewhere(JobRunner run) {
    // Waits while the old runner still exists, as the assignment below replaces it.
    finishDecodes();
    runJob_ = std::move(run);
}

TexturePtr TextureCache::getOrMake(std::string_view key,
                                   const std::function<std::optional<Image>()>& make) {
    // Holding `make` by reference is enough, because the wrapper is called before this function
    // returns.
    return getOrMakeScaled(key, [&make]() -> std::optional<ScaledImage> {
        std::optional<Image> image = make();
        if (!image) return std::nullopt;
        return ScaledImage{std::move(*image), 1};
    });
}

TexturePtr TextureCache::getOrMakeScaled(std::string_view key,
                                         const std::function<std::optional<ScaledImage>()>& make) {
    if (auto it = textures_.find(key); it != textures_.end()) return asked(it->second);
    if (failed_.find(key) != failed_.end()) return nullptr;
    std::optional<ScaledImage> made = make();
    if (!made) {
        failed_.emplace(key);
        return nullptr;
    }
    std::string name(key);
    return insert(name, std::make_shared<Texture>(name, std::move(made->image), made->scale), true);
}

TexturePtr TextureCache::put(const std::string& name, Image image, float scale) {
    // Replaces whatever had the name; sprites holding the former texture keep it. Not being remade
    // spares it from trimming, though releaseUnused() still drops it once unheld.
    return insert(name, std::make_shared<Texture>(name, std::move(image), scale), false);
}

TexturePtr TextureCache::insert(const std::string& name, TexturePtr texture, bool remade) {
    textures_[name] = Entry{texture, ++asks_, remade};
    // A name that failed before becomes usable again once a picture is stored under it.
    failed_.erase(name);
    trimUnused(texture.get());
    return texture;
}

TexturePtr TextureCache::asked(Entry& entry) {
    // Shares its counter with insert, so a higher number always means a more recent ask, whichever
    // entry it is on.
    entry.asked = ++asks_;
    return entry.texture;
}

namespace {

size_t pixelBytes(const Texture& t) {
    // Uses the stated size, so a pending texture counts in full before its pixels arrive. Widening
    // before multiplying avoids int overflow. A 1024 by 1024 picture counts as 4 MiB.
    return size_t(std::max(0, t.width())) * size_t(std::max(0, t.height())) * 4;
}

}  // namespace

// Counts pictures from put() too, which trimUnused leaves out, so this can stay above the budget
// after a trim.
size_t TextureCache::unusedBytes() const {
    size_t bytes = 0;
    for (const auto& [name, entry] : textures_)
        if (entry.texture.use_count() == 1) bytes += pixelBytes(*entry.texture);
    return bytes;
}

void TextureCache::setUnusedBudget(size_t bytes) {
    unusedBudget_ = bytes;
    trimUnused(nullptr);
}

bool TextureCache::trimUnused(const Texture* keep, size_t mostBytes) {
    using It = decltype(textures_)::iterator;
    // Erasing from a std::map leaves its other iterators valid, so these can be gathered first and
    // erased one by one.
    std::vector<It> unheld;
    size_t bytes = 0;
    for (It it = textures_.begin(); it != textures_.end(); ++it) {
        const Entry& e = it->second;
        if (!e.remade || e.texture.get() == keep || e.texture.use_count() != 1) continue;
        unheld.push_back(it);
        bytes += pixelBytes(*e.texture);
    }
    if (bytes <= unusedBudget_) return false;
    std::sort(unheld.begin(), unheld.end(),
              [](It a, It b) { return a->second.asked < b->second.asked; });
    size_t dropped = 0;
    for (It it : unheld) {
        // The limit is tested before each drop, so the last one may overshoot it. With a 32 MiB
        // budget, 48 MiB unheld in 4 MiB pictures and a limit of 6 MiB, two go (8 MiB), and 40 MiB
        // remain, so the result is true.
        if (bytes <= unusedBudget_ || dropped >= mostBytes) break;
        const size_t size = pixelBytes(*it->second.texture);
        bytes -= size;
        dropped += size;
        textures_.erase(it);
    }
    return bytes > unusedBudget_;
}

bool TextureCache::contains(std::string_view name) const {
    // Does not count as an ask, so it leaves the trimming order alone.
    return textures_.find(name) != textures_.end();
}

void TextureCache::releaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture.use_count() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::clear() {
    // The ask and decode counters are not reset, so marks taken earlier stay comparable.
    textures_.clear();
    failed_.clear();
    // Textures still held take their pixels in when they are next drawn or read.
    decoding_.clear();
    ++generation_;
}

void followPixelScale(float scale, bool setsGrew) {
    // Must be read before setPixelScale, which changes what pictureSetFor(pixelScale()) gives.
    // Going from set 1 to 2 releases; going back from 2 to 1 does not.
    const int before = pictureSetFor(pixelScale());
    setPixelScale(scale);
    const int now = pictureSetFor(pixelScale());
    if (now > before || (setsGrew && now > 1)) textureCache().releaseUnused();
}

TextureCache& textureCache() {
    // Built on the first call. Its methods take no lock, so they must not run on several threads
    // at once.
    static TextureCache cache;
    return cache;
}

}  // namespace engine
