#include "engine/render/TextureOpacity.h"

#include <algorithm>
#include <memory>

#include "engine/render/PixelMath.h"

namespace engine::raster {

namespace {

// The longest run of opaque texels among the first `width` of a row.
Texture::RowSpan longestOpaqueRun(const uint8_t* row, int width) {
    Texture::RowSpan best;
    for (int x = 0; x < width;) {
        if (row[x * 4 + 3] != 255) {
            ++x;
            continue;
        }
        int from = x;
        while (x < width && row[x * 4 + 3] == 255) ++x;
        if (x - from > best.end - best.begin) best = {from, x};
    }
    return best;
}

}  // namespace

OpacityMemo& opacityMemo(const Texture& tex) {
    auto* memo = dynamic_cast<OpacityMemo*>(tex.backendData());
    if (!memo) {
        auto fresh = std::make_unique<OpacityMemo>();
        memo = fresh.get();
        tex.setBackendData(std::move(fresh));
    }
    if (memo->version != tex.version()) {
        memo->version = tex.version();
        memo->whole.reset();
        memo->opaqueWindows.clear();
        memo->opaqueCores.clear();
        memo->runs.clear();
        memo->draws = 0;
        memo->resampled.drop();
    }
    return *memo;
}

bool isWhollyOpaque(const Texture& tex) {
    OpacityMemo& memo = opacityMemo(tex);
    if (!memo.whole) {
        const std::vector<uint8_t>& px = tex.image().rgba;
        size_t i = 3;
        while (i < px.size() && px[i] == 255) i += 4;
        memo.whole = !tex.image().empty() && i >= px.size();
    }
    return *memo.whole;
}

// Whether every texel of the window is opaque: the still backdrop cut from
// an atlas. Asked once a window; a texture remembers a few.
bool isOpaqueWithin(const Texture& tex, const PixelRect& window) {
    OpacityMemo& memo = opacityMemo(tex);
    for (const auto& [known, opaque] : memo.opaqueWindows)
        if (known == window) return opaque;
    const Image& img = tex.image();
    bool opaque = true;
    for (int y = window.y; y < window.y + window.h && opaque; ++y) {
        const uint8_t* row = img.pixel(window.x, y);
        for (int x = 0; x < window.w && opaque; ++x) opaque = row[x * 4 + 3] == 255;
    }
    if (memo.opaqueWindows.size() >= 8) memo.opaqueWindows.erase(memo.opaqueWindows.begin());
    memo.opaqueWindows.emplace_back(window, opaque);
    return opaque;
}

// A large rectangle of opaque texels in the window (a panel's face inside its
// soft rim), found once a window: each row's longest opaque run, then the
// band of rows whose runs share the widest stretch. Empty when there is none
// worth hiding anything under.
PixelRect opaqueCore(const Texture& tex, const PixelRect& window) {
    OpacityMemo& memo = opacityMemo(tex);
    for (const auto& [known, core] : memo.opaqueCores)
        if (known == window) return core;
    if (isWhollyOpaque(tex)) return window;
    const Image& img = tex.image();
    std::vector<Texture::RowSpan> runs(size_t(window.h));
    for (int y = 0; y < window.h; ++y) {
        const uint8_t* row = img.pixel(window.x, window.y + y);
        runs[size_t(y)] = longestOpaqueRun(row, window.w);
    }
    PixelRect core;
    const int step = std::max(1, window.h / 64);
    for (int y0 = 0; y0 < window.h; y0 += step) {
        int lo = 0, hi = window.w;
        for (int y1 = y0; y1 < window.h; ++y1) {
            lo = std::max(lo, runs[size_t(y1)].begin);
            hi = std::min(hi, runs[size_t(y1)].end);
            if (hi <= lo) break;
            if (int64_t(hi - lo) * (y1 - y0 + 1) > int64_t(core.w) * core.h)
                core = {window.x + lo, window.y + y0, hi - lo, y1 - y0 + 1};
        }
    }
    if (memo.opaqueCores.size() >= 8) memo.opaqueCores.erase(memo.opaqueCores.begin());
    memo.opaqueCores.emplace_back(window, core);
    return core;
}

OpacityMemo* knownMemo(const Texture& tex) {
    auto* memo = dynamic_cast<OpacityMemo*>(tex.backendData());
    if (!memo || memo->version != tex.version() || memo->runs.empty()) return nullptr;
    return memo;
}

OpacityMemo* scannedMemo(const Texture& tex) {
    OpacityMemo& memo = opacityMemo(tex);
    if (!memo.runs.empty()) return &memo;
    if (++memo.draws < 2 || tex.image().empty()) return nullptr;
    const Image& img = tex.image();
    memo.runs.resize(size_t(img.height));
    const uint32_t first = loadPixel(img.pixel(0, 0));
    memo.uniform = true;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.pixel(0, y);
        for (int x = 0; x < img.width && memo.uniform; ++x)
            memo.uniform = loadPixel(row + x * 4) == first;
        memo.runs[size_t(y)] = longestOpaqueRun(row, img.width);
    }
    return &memo;
}

}  // namespace engine::raster
