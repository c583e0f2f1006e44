#pragma once
// Pictures made in code and golden comparison for the render tests.
//
// Goldens live in tests/fixtures/render/golden_*.png. To (re)create them after
// a deliberate change, run the suite once with SHELLBRIGHT_WRITE_GOLDENS=1 and
// look at every changed file before keeping it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"

namespace engine::testing {

inline void setPixel(Image& img, int x, int y, Color4B straight) {
    uint32_t p = spans::packPremultiplied(straight);
    uint8_t* d = img.pixel(x, y);
    for (int i = 0; i < 4; ++i) d[i] = uint8_t(p >> (8 * i));
}

inline Color4B straightAt(const Image& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    if (p[3] == 0) return {0, 0, 0, 0};
    auto un = [&](int c) { return uint8_t(std::min(255, (p[c] * 255 + p[3] / 2) / p[3])); };
    return {un(0), un(1), un(2), p[3]};
}

inline Image filled(int w, int h, Color4B c) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setPixel(img, x, y, c);
    return img;
}

// Four coloured quadrants (red top-left, green top-right, blue bottom-left,
// white bottom-right) so that every turn and mirror shows.
inline TexturePtr quadrantTexture(int size = 16, std::string name = "quadrants") {
    Image img(size, size);
    const Color4B colours[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            setPixel(img, x, y, colours[(y >= size / 2) * 2 + (x >= size / 2)]);
    return std::make_shared<Texture>(std::move(name), std::move(img));
}

// A disc, opaque inside `inner` and fading to nothing at `outer` (in texels).
inline Image softDisc(int size, float inner, float outer, Color4B c = {255, 255, 255, 255}) {
    Image img(size, size);
    float mid = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - mid, y + 0.5f - mid);
            float a = std::clamp((outer - d) / (outer - inner), 0.0f, 1.0f);
            setPixel(img, x, y, {c.r, c.g, c.b, uint8_t(std::lround(a * c.a))});
        }
    return img;
}

inline void expectMatchesGolden(const Image& got, const std::string& name, int tolerance = 2) {
    std::string path = std::string(SHELLBRIGHT_FIXTURES) + "/render/golden_" + name + ".png";
    if (const char* w = std::getenv("SHELLBRIGHT_WRITE_GOLDENS"); w && std::string(w) == "1") {
        ASSERT_TRUE(savePng(got, path)) << path;
        return;
    }
    auto bytes = readFileBytes(path);
    ASSERT_TRUE(bytes) << "missing golden " << path;
    auto want = decodePng(*bytes);
    ASSERT_TRUE(want) << path;
    ASSERT_EQ(got.width, want->width);
    ASSERT_EQ(got.height, want->height);
    int worst = 0, where = -1;
    for (size_t i = 0; i < got.rgba.size(); ++i) {
        int diff = std::abs(int(got.rgba[i]) - int(want->rgba[i]));
        if (diff > worst) worst = diff, where = int(i / 4);
    }
    EXPECT_LE(worst, tolerance) << name << ": pixel (" << where % got.width << ", "
                                << where / got.width << ") differs by " << worst;
}

}  // namespace engine::testing
