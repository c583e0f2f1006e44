#pragma once
// The frame's pixels into the window's: only the boxes whose pixels differ
// from what the window shows, in the byte order of the window's own pixels,
// so that a frame where a button pulses costs the copy of that button.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

// Four-byte pixels with red, green and blue at these byte places, or none
// that a copy can write straight.
enum class WindowByteOrder { Rgba, Bgra, Other };

// `box` of `frame` (R, G, B, A bytes) to `dst`, the place of the frame's top
// left pixel in rows `pitch` bytes apart, as pixels of `order` (not Other).
void copyFrameBox(const Image& frame, const PixelBox& box, uint8_t* dst, int pitch,
                  WindowByteOrder order);

// What the window shows, to tell which boxes a frame redrew really differ.
class ShownFrame {
  public:
    // The boxes among `boxes` whose pixels in `frame` differ from those
    // shown, which from now on are shown. A frame of another size than the
    // one shown is all new: its one box is the whole.
    std::vector<PixelBox> update(const Image& frame, std::span<const PixelBox> boxes);
    // The whole of `frame` is shown from now on.
    void showWhole(const Image& frame) { shown_ = frame; }

  private:
    Image shown_;
};

// Boxes past this many are presented as the one box around them all.
constexpr size_t kMostPresentedBoxes = 64;
// `boxes` as at most kMostPresentedBoxes boxes covering them.
void fewerBoxes(std::vector<PixelBox>& boxes);

}  // namespace engine
