#pragma once
// A texture atlas in its text form: page images and the named regions packed
// into them. Both the older ("xy", "size", "orig", "offset") and the newer
// ("bounds", "offsets", "pma") forms are read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct AtlasPage {
    std::string imageName;
    int width = 0, height = 0;  // as the file states; 0 when left out
    bool premultiplied = false;
    TexturePtr texture;  // set by loadAtlasPages
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    // Texels the region covers on its page (y down); a turned region covers
    // height × width of them.
    PixelRect onPage;
    int width = 0, height = 0;  // the packed picture, upright
    // How far the picture was turned counter-clockwise when packed: 0, 90, 180 or 270.
    int degrees = 0;
    // Trimmed margins: where the packed picture sits inside the original.
    float offsetX = 0, offsetY = 0;  // from the left and from the bottom
    float originalWidth = 0, originalHeight = 0;
};

struct TextureAtlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    const AtlasRegion* find(std::string_view name) const;
};

// Our atlases take a few kilobytes; the largest packed sheets a few hundred.
constexpr size_t kMaxAtlasBytes = 4u << 20;

// Nothing when a line cannot be read (a value that is not a number, a region
// before any page). A byte-order mark in front is skipped.
[[nodiscard]] std::optional<TextureAtlas> parseAtlas(std::string_view text);

// Loads every page image through the texture cache (one missing report for
// each page that cannot be loaded, or whose picture is too small for the
// atlas) and drops regions that do not fit their page, so that nothing ever
// reads outside a texture.
void loadAtlasPages(TextureAtlas& atlas);

// Maps the region's texels (relative to onPage's top-left, y down) into the
// space of an attachment that shows the original picture as a width × height
// quad centred on its origin (y up).
Affine regionTexelsToQuad(const AtlasRegion& region, float width, float height);

}  // namespace engine
