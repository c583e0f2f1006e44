#include "engine/fx/TextureAtlas.h"

#include <algorithm>

#include "engine/base/Assets.h"
#include "engine/base/Utf8.h"
#include "engine/fx/PropertyList.h"
#include "engine/render/Png.h"
#include "engine/render/TextureCache.h"

// Choices where the file form leaves room:
// - `size` (older form) and the sizes in `bounds` (newer form) are the packed
//   picture upright; a turned region covers them swapped on the page.
// - `rotate: true` means the picture is stored turned 90° counter-clockwise
//   (its top edge runs up the left side of its page rectangle); a number gives
//   the turn in degrees. Turns other than multiples of 90 are read as none.
// - `orig` / `offsets` default to the packed size and no trim.

namespace engine {
namespace {

constexpr double kAtlasNumberLimit = 1e6;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "a, b, c" as numbers; nothing unless there are at least `count` of them.
std::optional<std::vector<float>> numbers(std::string_view value, size_t count) {
    std::vector<float> out;
    while (true) {
        size_t comma = value.find(',');
        auto n = parseFiniteNumber(trim(value.substr(0, comma)), kAtlasNumberLimit);
        if (!n) return std::nullopt;
        out.push_back(float(*n));
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    if (out.size() < count) return std::nullopt;
    return out;
}

std::optional<int> readTurn(std::string_view value) {
    if (value == "true") return 90;
    if (value == "false") return 0;
    auto n = parseFiniteNumber(value, kAtlasNumberLimit);
    if (!n) return std::nullopt;
    int d = int(*n) % 360;
    if (d < 0) d += 360;
    return d % 90 == 0 ? d : 0;
}

struct PendingRegion {
    AtlasRegion region;
    bool hasOriginal = false;
};

bool applyRegionKey(PendingRegion& p, std::string_view key, std::string_view value) {
    AtlasRegion& r = p.region;
    if (key == "rotate") {
        auto d = readTurn(value);
        if (!d) return false;
        r.degrees = *d;
        return true;
    }
    static constexpr std::string_view kNumeric[] = {"xy",   "size",   "bounds",
                                                    "orig", "offset", "offsets"};
    // Other keys ("index", "split", "pad", …) do not change how a region draws.
    if (std::find(std::begin(kNumeric), std::end(kNumeric), key) == std::end(kNumeric)) return true;
    auto v = numbers(value, key == "bounds" || key == "offsets" ? 4 : 2);
    if (!v) return false;
    if (key == "xy") {
        r.onPage.x = int((*v)[0]);
        r.onPage.y = int((*v)[1]);
    } else if (key == "size") {
        r.width = int((*v)[0]);
        r.height = int((*v)[1]);
    } else if (key == "bounds") {
        r.onPage.x = int((*v)[0]);
        r.onPage.y = int((*v)[1]);
        r.width = int((*v)[2]);
        r.height = int((*v)[3]);
    } else if (key == "orig") {
        r.originalWidth = (*v)[0];
        r.originalHeight = (*v)[1];
        p.hasOriginal = true;
    } else if (key == "offset") {
        r.offsetX = (*v)[0];
        r.offsetY = (*v)[1];
    } else if (key == "offsets") {
        r.offsetX = (*v)[0];
        r.offsetY = (*v)[1];
        r.originalWidth = (*v)[2];
        r.originalHeight = (*v)[3];
        p.hasOriginal = true;
    }
    return true;
}

bool applyPageKey(AtlasPage& page, std::string_view key, std::string_view value) {
    if (key == "size") {
        auto v = numbers(value, 2);
        if (!v) return false;
        page.width = int((*v)[0]);
        page.height = int((*v)[1]);
    } else if (key == "pma") {
        page.premultiplied = value == "true";
    }
    return true;
}

void finishRegion(PendingRegion& p, TextureAtlas& atlas) {
    AtlasRegion& r = p.region;
    bool turned = r.degrees == 90 || r.degrees == 270;
    r.onPage.w = turned ? r.height : r.width;
    r.onPage.h = turned ? r.width : r.height;
    if (!p.hasOriginal) {
        r.originalWidth = float(r.width);
        r.originalHeight = float(r.height);
    }
    atlas.regions.push_back(std::move(r));
}

// Undoes the decoder's premultiplication for pages that were stored
// premultiplied already.
void unpremultiply(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        uint8_t a = image.rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            image.rgba[i + c] = uint8_t(std::min(255, (image.rgba[i + c] * 255 + a / 2) / a));
    }
}

TexturePtr loadPage(const AtlasPage& page) {
    if (!page.premultiplied) return textureCache().get(page.imageName);
    return textureCache().getOrMakeScaled(
        page.imageName + "#pma", [&]() -> std::optional<TextureCache::ScaledImage> {
            std::optional<PictureFile> file = readPictureFile(page.imageName);
            if (!file) return std::nullopt;
            auto image = decodePng(file->bytes);
            if (!image) {
                reportMissingFile(page.imageName, "not a PNG picture within the limits");
                return std::nullopt;
            }
            unpremultiply(*image);
            return TextureCache::ScaledImage{std::move(*image), file->scale};
        });
}

// A page made for a larger frame holds every region `scale` times larger
// than its atlas (written for the 1x page) says.
void scaleRegionsOf(TextureAtlas& atlas, size_t index, int scale) {
    AtlasPage& page = atlas.pages[index];
    page.width *= scale;
    page.height *= scale;
    const auto k = float(scale);
    for (AtlasRegion& r : atlas.regions) {
        if (r.page != int(index)) continue;
        r.onPage = {r.onPage.x * scale, r.onPage.y * scale, r.onPage.w * scale, r.onPage.h * scale};
        r.width *= scale;
        r.height *= scale;
        r.offsetX *= k;
        r.offsetY *= k;
        r.originalWidth *= k;
        r.originalHeight *= k;
    }
}

bool fitsOn(const AtlasRegion& r, const Texture& t) {
    const PixelRect& b = r.onPage;
    return !b.empty() && b.x >= 0 && b.y >= 0 && b.x + b.w <= t.width() && b.y + b.h <= t.height();
}

// A picture smaller than the size its atlas states, or (when none is stated)
// one that holds none of its regions, is not the page the atlas was packed
// for: it is reported and nothing is drawn from it.
bool pictureSuitsPage(const TextureAtlas& atlas, size_t index) {
    const AtlasPage& page = atlas.pages[index];
    const Texture& t = *page.texture;
    if (page.width > 0 || page.height > 0)
        return t.width() >= page.width && t.height() >= page.height;
    bool hasRegions = false;
    for (const AtlasRegion& r : atlas.regions) {
        if (r.page != int(index)) continue;
        if (fitsOn(r, t)) return true;
        hasRegions = true;
    }
    return !hasRegions;
}

}  // namespace

const AtlasRegion* TextureAtlas::find(std::string_view name) const {
    for (auto& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

std::optional<TextureAtlas> parseAtlas(std::string_view text) {
    if (text.size() > kMaxAtlasBytes) return std::nullopt;
    text = withoutByteOrderMark(text);
    TextureAtlas atlas;
    PendingRegion region;
    bool inRegion = false, expectPage = true;
    auto closeRegion = [&] {
        if (inRegion) finishRegion(region, atlas);
        region = {};
        inRegion = false;
    };
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = trim(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.empty()) {
            closeRegion();
            expectPage = true;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            closeRegion();
            if (expectPage) {
                atlas.pages.push_back({std::string(line)});
                expectPage = false;
            } else {
                inRegion = true;
                region.region.name = std::string(line);
                region.region.page = int(atlas.pages.size()) - 1;
            }
            continue;
        }
        if (atlas.pages.empty()) return std::nullopt;
        std::string_view key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        bool ok = inRegion ? applyRegionKey(region, key, value)
                           : applyPageKey(atlas.pages.back(), key, value);
        if (!ok) return std::nullopt;
    }
    closeRegion();
    return atlas;
}

void loadAtlasPages(TextureAtlas& atlas) {
    for (size_t i = 0; i < atlas.pages.size(); ++i) {
        AtlasPage& page = atlas.pages[i];
        page.texture = loadPage(page);
        if (page.texture && page.texture->scale() > 1)
            scaleRegionsOf(atlas, i, int(page.texture->scale()));
        if (page.texture && !pictureSuitsPage(atlas, i)) {
            reportMissingFile(page.imageName,
                              "smaller than its atlas says, or holds none of its regions");
            page.texture = nullptr;
        }
    }
    std::erase_if(atlas.regions, [&](const AtlasRegion& r) {
        if (r.page < 0 || size_t(r.page) >= atlas.pages.size()) return true;
        const TexturePtr& t = atlas.pages[size_t(r.page)].texture;
        return !t || !fitsOn(r, *t);
    });
}

Affine regionTexelsToQuad(const AtlasRegion& r, float width, float height) {
    float w = float(r.width), h = float(r.height);
    // Page texels to the upright packed picture (x right, y down).
    Affine upright;
    switch (r.degrees) {
        case 90:
            upright = {0, 1, -1, 0, w, 0};
            break;  // x = w - v, y = u
        case 180:
            upright = {-1, 0, 0, -1, w, h};
            break;  // x = w - u, y = h - v
        case 270:
            upright = {0, -1, 1, 0, 0, h};
            break;  // x = v, y = h - u
        default:
            break;
    }
    // The upright picture into the original's frame (y up), then onto the quad.
    float kx = r.originalWidth > 0 ? width / r.originalWidth : 0;
    float ky = r.originalHeight > 0 ? height / r.originalHeight : 0;
    Affine toQuad{kx, 0, 0, -ky, -width / 2 + r.offsetX * kx, -height / 2 + (r.offsetY + h) * ky};
    return toQuad * upright;
}

}  // namespace engine
