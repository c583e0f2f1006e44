#pragma once
// The window's icon, from one of the game's pictures.

#include <SDL.h>

#include <string_view>

namespace engine {

// Gives `window` the PNG asset `file` as its icon; false (and the window
// keeps the system's icon) when the file is missing or no PNG.
bool setWindowIcon(SDL_Window* window, std::string_view file);

}  // namespace engine
