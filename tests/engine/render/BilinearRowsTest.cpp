#include "engine/render/BilinearRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/PixelSpans.h"

namespace engine {
namespace {

using bilinear::Walk;
using bilinear::Window;

// A sample by its definition: the 2 × 2 texels at and after (u, v) >> 16,
// clamped to the window, mixed across by the top eight bits of the
// fraction, then down, each mix rounded down.
std::array<uint8_t, 4> plainSample(const Window& win, int64_t u, int64_t v) {
    auto texel = [&](int64_t x, int64_t y, int c) {
        x = std::clamp<int64_t>(x, 0, win.rect.w - 1);
        y = std::clamp<int64_t>(y, 0, win.rect.h - 1);
        return int(win.tex.image().pixel(win.rect.x + int(x), win.rect.y + int(y))[c]);
    };
    const int64_t xi = u >> 16, yi = v >> 16;
    const int fx = int((u >> 8) & 0xff), fy = int((v >> 8) & 0xff);
    std::array<uint8_t, 4> out{};
    for (int c = 0; c < 4; ++c) {
        int top = (texel(xi, yi, c) * (256 - fx) + texel(xi + 1, yi, c) * fx) >> 8;
        int bottom = (texel(xi, yi + 1, c) * (256 - fx) + texel(xi + 1, yi + 1, c) * fx) >> 8;
        out[size_t(c)] = uint8_t((top * (256 - fy) + bottom * fy) >> 8);
    }
    return out;
}

// Random premultiplied texels with clear ones scattered, one clear row and
// one clear column inside, and clear margins of different widths.
Texture holedTexture(std::mt19937& rng) {
    Image img(23, 19);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            bool clear = y == 7 || x == 12 || x < 2 + y / 6 || y > 16 || rng() % 9 == 0;
            if (!clear)
                testing::setPixel(
                    img, x, y,
                    {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(1 + rng() % 255)});
        }
    return Texture("holed", std::move(img));
}

// An atlas: a thin diagonal band of ink on the left, with clear texels
// scattered and one clear row, and other ink beside it on the right, in the
// same rows.
Texture frondTexture(std::mt19937& rng) {
    Image img(100, 64);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const bool band = std::abs(x - y - 4) < 6 && y != 30 && rng() % 7 != 0;
            if (band || x >= 80)
                testing::setPixel(
                    img, x, y,
                    {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(1 + rng() % 255)});
        }
    return Texture("frond", std::move(img));
}

// Windows from a single texel to the whole picture, anywhere on it.
PixelRect randomWindow(std::mt19937& rng, const Texture& tex) {
    const PixelRect windows[] = {{0, 0, 1, 1},   {5, 3, 1, 4}, {8, 9, 3, 1},   {2, 2, 2, 2},
                                 {0, 0, 23, 19}, {4, 6, 9, 8}, {11, 0, 12, 19}};
    if (rng() % 3 != 0) return windows[rng() % std::size(windows)];
    int w = 1 + int(rng() % unsigned(tex.width())), h = 1 + int(rng() % unsigned(tex.height()));
    return {int(rng() % unsigned(tex.width() - w + 1)), int(rng() % unsigned(tex.height() - h + 1)),
            w, h};
}

// Steps of every kind: creeping, about a texel, steep, and minifying, either way.
int64_t randomStep(std::mt19937& rng) {
    const int64_t scales[] = {700, 40000, 65536, 150000, 400000};
    int64_t s = int64_t(rng() % uint32_t(scales[rng() % std::size(scales)]));
    return rng() % 2 ? s : -s;
}

// A walk of `count` pixels between two points inside the quad, where a
// draw's rows are cut to before they are trimmed.
Walk walkWithinQuad(std::mt19937& rng, const PixelRect& rect, int count) {
    auto inside = [&](int size) {
        return int64_t(rng() % uint32_t(size * 65536)) - 32768;  // texel centres on whole numbers
    };
    int64_t u0 = inside(rect.w), v0 = inside(rect.h), u1 = inside(rect.w), v1 = inside(rect.h);
    int steps = std::max(count - 1, 1);
    return {u0, v0, (u1 - u0) / steps, (v1 - v0) / steps};
}

// The four-pixel run and, where the CPU has AVX2, the eight-pixel one before it.
class BilinearRowsUnder : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (spans::useWideKernels(GetParam()) != GetParam())
            GTEST_SKIP() << "no AVX2 on this CPU or in this build";
    }
    void TearDown() override { spans::useWideKernels(true); }
};

INSTANTIATE_TEST_SUITE_P(Kernels, BilinearRowsUnder, ::testing::Values(false, true),
                         [](const auto& kernels) { return kernels.param ? "Wide" : "Narrow"; });

TEST_P(BilinearRowsUnder, SampleRowMatchesThePlainSampleOnRandomWalks) {
    std::mt19937 rng(2024);
    Texture tex = holedTexture(rng);
    std::vector<uint8_t> row(64 * 4 + 16);
    int interior = 0;
    for (int n = 0; n < 4000; ++n) {
        const Window win{tex, randomWindow(rng, tex)};
        // Starts inside, on the edge, and well outside the window, so that
        // walks enter and leave it mid-row; half of them across the window.
        auto start = [&](int size) {
            return int64_t(rng() % uint32_t((3 * size + 4) * 65536)) - int64_t(size + 2) * 65536;
        };
        const int count = int(rng() % 41);
        const Walk walk =
            n % 2 ? walkWithinQuad(rng, win.rect, count)
                  : Walk{start(win.rect.w), start(win.rect.h), randomStep(rng), randomStep(rng)};
        bilinear::sampleRow(row.data(), win, walk, count);
        for (int k = 0; k < count; ++k) {
            const Walk at = walk.advanced(k);
            interior += at.u >= 0 && at.v >= 0 && (at.u >> 16) + 1 < win.rect.w &&
                        (at.v >> 16) + 1 < win.rect.h;
            auto want = plainSample(win, at.u, at.v);
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(row[size_t(k * 4 + c)], want[size_t(c)])
                    << "case " << n << " pixel " << k << " channel " << c;
        }
    }
    EXPECT_GT(interior, 10000) << "the vector path inside the window is reached";
}

TEST(BilinearRows, TrimmingKeepsEveryPixelWhoseSampleShowsInk) {
    std::mt19937 rng(77);
    Texture tex = holedTexture(rng);
    Texture clear("clear", Image(6, 5));
    Texture frond = frondTexture(rng);
    const PixelRect frondWindows[] = {{0, 0, 72, 64}, {5, 3, 60, 55}, {10, 8, 50, 50}};
    int trimmed = 0, dropped = 0, trimmedLong = 0;
    for (int n = 0; n < 6000; ++n) {
        // Long rows of a larger window are cut further by eights of pixels;
        // the same windows come again, so that besides the texture's row
        // spans the window's own, scanned at its second draw, are used.
        const bool longRow = n % 3 == 0;
        const Texture& t = longRow ? frond : n % 50 == 1 ? clear : tex;
        const Window win{t, longRow       ? frondWindows[rng() % std::size(frondWindows)]
                            : n % 50 == 1 ? PixelRect{0, 0, 6, 5}
                                          : randomWindow(rng, tex)};
        const int count = longRow ? 32 + int(rng() % 200) : 1 + int(rng() % 60);
        const Walk walk = walkWithinQuad(rng, win.rect, count);
        bilinear::InkFootprint footprint;
        footprint.build(win, walk.du, walk.dv);
        int k0 = 0, k1 = count;
        footprint.trimClearEnds(walk, k0, k1);
        ASSERT_GE(k0, 0);
        ASSERT_LE(k1, count);
        for (int k = 0; k < count; ++k) {
            if (k0 < k1 && k >= k0 && k < k1) continue;
            ++trimmed;
            trimmedLong += longRow;
            const Walk at = walk.advanced(k);
            EXPECT_EQ(plainSample(win, at.u, at.v), (std::array<uint8_t, 4>{}))
                << "case " << n << " pixel " << k << " of " << count << " cut from [" << k0 << ", "
                << k1 << ")";
        }
        dropped += k0 >= k1;
    }
    EXPECT_GT(trimmed, 5000) << "clear ends are cut";
    EXPECT_GT(trimmedLong, 20000) << "clear ends of long rows are cut";
    EXPECT_GT(dropped, 120) << "rows that miss the ink, and all of a clear picture, are dropped";
}

}  // namespace
}  // namespace engine
