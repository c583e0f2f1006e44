/*
 * Reads a PNG asset, decodes it and hands it to SDL as the window's icon, giving up with false
 * when the file cannot be read or decoded.
 */
#include "engine/backends/desktop/DesktopIcon.h"

#include "engine/base/Assets.h"
#include "engine/render/Png.h"

namespace engine {

bool setWindowIcon(SDL_Window* window, std::string_view file) {
    if (!window || file.empty()) return false;
    auto bytes = readAsset(file, PngLimits{}.maxInputBytes);
    if (!bytes) return false;
    std::optional<Image> icon = decodePng(*bytes);
    if (!icon || icon->width <= 0 || icon->height <= 0) return false;
    // The surface borrows the pixels of icon, so icon must outlive it; a row is width times 4
    // bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon->rgba.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    // SDL keeps a copy; the pixels are ours to free.
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace engine
