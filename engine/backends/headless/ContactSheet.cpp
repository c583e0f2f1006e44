/*
 * Lays pictures out row by row in a grid that is close to square, each one averaged down to fit
 * its cell and centred there. The file version decodes the inputs, composes what it could read and
 * saves the sheet, so one bad input costs its own picture and the return code but not the rest.
 */
#include "engine/backends/headless/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assets.h"
#include "engine/render/Png.h"

namespace engine {
namespace {

constexpr uint8_t kBackground[4] = {16, 40, 64, 255};

// Area-averages `src` into a w × h block of `sheet` at (x0, y0).
void shrinkInto(const Image& src, Image& sheet, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
        // Neighbouring boxes share their edges, so no source row is skipped: 5 rows into 2 gives
        // rows 0-1 and 2-4. The max keeps a box at least one row high, so `count` cannot be zero.
        int sy0 = y * src.height / h, sy1 = std::max(sy0 + 1, (y + 1) * src.height / h);
        for (int x = 0; x < w; ++x) {
            int sx0 = x * src.width / w, sx1 = std::max(sx0 + 1, (x + 1) * src.width / w);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += src.pixel(sx, sy)[c];
            unsigned count = unsigned((sy1 - sy0) * (sx1 - sx0));
            uint8_t* dst = sheet.pixel(x0 + x, y0 + y);
            // Shots may be transparent; show them over the background.
            unsigned alpha = (sum[3] + count / 2) / count;
            for (int c = 0; c < 4; ++c) {
                unsigned v = (sum[c] + count / 2) / count;
                // The colours are already multiplied by alpha, so only the background is weighted:
                // red 128 at alpha 128 gives 128 + 16 * 127 / 255 = 135. The alpha channel itself
                // comes out as 255.
                dst[c] = uint8_t(v + kBackground[c] * (255 - alpha) / 255);
            }
        }
    }
}

}  // namespace

Image composeContactSheet(const std::vector<Image>& pictures, const ContactSheetLayout& layout) {
    int n = int(pictures.size());
    // 7 pictures give 3 columns and 3 rows; none at all still give one blank cell.
    int columns = std::clamp(int(std::ceil(std::sqrt(double(n)))), 1, layout.maxColumns);
    int rows = std::max(1, (n + columns - 1) / columns);
    Image sheet(columns * layout.cellWidth + (columns + 1) * layout.gap,
                rows * layout.cellHeight + (rows + 1) * layout.gap);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) std::copy_n(kBackground, 4, &sheet.rgba[i]);

    for (int i = 0; i < n; ++i) {
        const Image& pic = pictures[size_t(i)];
        if (pic.empty()) continue;
        // The 1.0 stops small pictures from being enlarged. With the default cell, 400 x 256 fits
        // at 0.48 and becomes 192 x 122.
        double fit = std::min(
            {double(layout.cellWidth) / pic.width, double(layout.cellHeight) / pic.height, 1.0});
        int w = std::max(1, int(pic.width * fit)), h = std::max(1, int(pic.height * fit));
        int cellX = layout.gap + (i % columns) * (layout.cellWidth + layout.gap);
        int cellY = layout.gap + (i / columns) * (layout.cellHeight + layout.gap);
        shrinkInto(pic, sheet, cellX + (layout.cellWidth - w) / 2,
                   cellY + (layout.cellHeight - h) / 2, w, h);
    }
    return sheet;
}

int writeContactSheet(const std::string& outPath, const std::vector<std::string>& inputs,
                      std::FILE* err) {
    std::vector<Image> pictures;
    bool allRead = true;
    for (const std::string& path : inputs) {
        auto bytes = readFileBytes(path);
        std::optional<Image> image = bytes ? decodePng(*bytes) : std::nullopt;
        if (!image) {
            std::fprintf(err, "contact sheet: cannot read '%s' as a PNG\n", path.c_str());
            allRead = false;
            continue;
        }
        pictures.push_back(std::move(*image));
    }
    if (!savePng(composeContactSheet(pictures), outPath)) {
        std::fprintf(err, "contact sheet: cannot write '%s'\n", outPath.c_str());
        return 1;
    }
    return allRead ? 0 : 1;
}

}  // namespace engine
