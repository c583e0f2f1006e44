/*
 * Brings finished RGBA frames into a window's pixel memory while copying as little as it can.
 * ShownFrame keeps a copy of the picture last shown and trims redrawn boxes to the rows that
 * really differ, fewerBoxes merges a long list into a short one, and copyFrameBox writes one box
 * in the byte order asked for. The three share no state beyond the boxes passed between them.
 */
#include "engine/backends/desktop/WindowPixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

namespace {

// Red and blue change places in pixels loaded whole: the bytes kept (green,
// alpha), and the two moved, as the machine loads them.
constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr uint32_t kKept = kLittle ? 0xFF00FF00u : 0x00FF00FFu;
constexpr uint32_t kLow = kLittle ? 0x000000FFu : 0x0000FF00u;

using Pixels4 = uint32_t __attribute__((vector_size(16)));

template <class V>
V swapRedBlue(V v) {
    // On a little-endian machine the bytes 11 22 33 44 load as 0x44332211. The kept part is
    // 0x44002200, blue comes down as 0x33 and red goes up as 0x110000, giving 0x44112233, stored
    // as 33 22 11 44.
    return (v & kKept) | ((v >> 16) & kLow) | ((v & kLow) << 16);
}

void swapRedBlueRow(const uint8_t* from, uint8_t* to, int pixels) {
    // Seven pixels go as one group of four and three singles. Loading through memcpy lets rows
    // start at any address.
    int x = 0;
    for (; x + 4 <= pixels; x += 4) {
        Pixels4 v;
        std::memcpy(&v, from + size_t(x) * 4, sizeof v);
        v = swapRedBlue(v);
        std::memcpy(to + size_t(x) * 4, &v, sizeof v);
    }
    for (; x < pixels; ++x) {
        uint32_t v;
        std::memcpy(&v, from + size_t(x) * 4, 4);
        v = swapRedBlue(v);
        std::memcpy(to + size_t(x) * 4, &v, 4);
    }
}

}  // namespace

void copyFrameBox(const Image& frame, const PixelBox& box, uint8_t* dst, int pitch,
                  WindowByteOrder order) {
    const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
    const int x1 = std::min(box.x1, frame.width), y1 = std::min(box.y1, frame.height);
    if (x1 <= x0 || y1 <= y0) return;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* from =
            frame.rgba.data() + (size_t(y) * size_t(frame.width) + size_t(x0)) * 4;
        // `dst` stands for the frame's pixel (0, 0), not the box's corner, so the clipped offsets
        // are added here. The signed arithmetic keeps a negative pitch working.
        uint8_t* to = dst + std::ptrdiff_t(y) * pitch + std::ptrdiff_t(x0) * 4;
        if (order == WindowByteOrder::Rgba)
            std::memcpy(to, from, size_t(x1 - x0) * 4);
        else
            swapRedBlueRow(from, to, x1 - x0);
    }
}

// Pixels outside `boxes` are not compared, so a change there goes unreported. Each box is stored
// before the next is compared, so an overlapping box does not report the same change twice.
std::vector<PixelBox> ShownFrame::update(const Image& frame, std::span<const PixelBox> boxes) {
    if (shown_.width != frame.width || shown_.height != frame.height) {
        shown_ = frame;
        return {PixelBox{0, 0, frame.width, frame.height}};
    }
    std::vector<PixelBox> differing;
    const size_t rowBytes = size_t(frame.width) * 4;
    for (const PixelBox& raw : boxes) {
        const PixelBox box{std::max(raw.x0, 0), std::max(raw.y0, 0), std::min(raw.x1, frame.width),
                           std::min(raw.y1, frame.height)};
        if (box.empty()) continue;
        const size_t at = size_t(box.x0) * 4, bytes = size_t(box.x1 - box.x0) * 4;
        // Rows before the first that differs are shown already.
        int y = box.y0;
        while (y < box.y1 &&
               std::memcmp(frame.rgba.data() + size_t(y) * rowBytes + at,
                           shown_.rgba.data() + size_t(y) * rowBytes + at, bytes) == 0)
            ++y;
        if (y == box.y1) continue;
        int last = box.y1 - 1;
        // Needs no match check at `y`, which is known to differ. If rows 12 to 15 of a box over
        // 10..20 changed, the result spans y0 = 12 to y1 = 16, at full box width.
        while (last > y &&
               std::memcmp(frame.rgba.data() + size_t(last) * rowBytes + at,
                           shown_.rgba.data() + size_t(last) * rowBytes + at, bytes) == 0)
            --last;
        for (int r = y; r <= last; ++r)
            std::memcpy(shown_.rgba.data() + size_t(r) * rowBytes + at,
                        frame.rgba.data() + size_t(r) * rowBytes + at, bytes);
        differing.push_back({box.x0, y, box.x1, last + 1});
    }
    return differing;
}

void fewerBoxes(std::vector<PixelBox>& boxes) {
    if (boxes.size() <= kMostPresentedBoxes) return;
    // Neighbours in reading order make boxes of a few rows each.
    std::sort(boxes.begin(), boxes.end(), [](const PixelBox& a, const PixelBox& b) {
        return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0;
    });
    // Rounded up so the groups never exceed the limit: 65 boxes give 2 per group and 33 results,
    // 200 give 4 and 50.
    const size_t per = (boxes.size() + kMostPresentedBoxes - 1) / kMostPresentedBoxes;
    std::vector<PixelBox> merged;
    for (size_t i = 0; i < boxes.size(); i += per) {
        PixelBox around = boxes[i];
        for (size_t j = i + 1; j < std::min(boxes.size(), i + per); ++j) {
            around.x0 = std::min(around.x0, boxes[j].x0);
            around.y0 = std::min(around.y0, boxes[j].y0);
            around.x1 = std::max(around.x1, boxes[j].x1);
            around.y1 = std::max(around.y1, boxes[j].y1);
        }
        merged.push_back(around);
    }
    boxes = std::move(merged);
}

}  // namespace engine
