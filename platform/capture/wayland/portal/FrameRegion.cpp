/*
 * Converts a rectangle of a mapped video frame into TColor values, clipped to the frame.
 */
#include "FrameRegion.h"

#include <algorithm>

namespace {

TColor colourAt(const std::uint8_t* pixel, MappedFrame::ByteOrder order)
{
    if (order == MappedFrame::ByteOrder::BGRx)
        return RGB(pixel[2], pixel[1], pixel[0]);
    return RGB(pixel[0], pixel[1], pixel[2]);
}

} // namespace

void ReadFrameRegion(const MappedFrame& frame, const TRect& rect, TPoint outOrigin, int outWidth,
                     std::vector<TColor>& out)
{
    // A rectangle wholly outside leaves an empty range, and nothing is written.
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, frame.width);
    const int bottom = std::min(rect.Bottom, frame.height);
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = frame.data + static_cast<std::ptrdiff_t>(y) * frame.stride;
        // With outOrigin (10, 20) and outWidth 8, frame pixel (12, 21) lands at index 1 * 8 + 2 =
        // 10.
        TColor* to = out.data() + static_cast<std::ptrdiff_t>(y - outOrigin.Y) * outWidth;
        for (int x = left; x < right; ++x)
            to[x - outOrigin.X] = colourAt(row + static_cast<std::ptrdiff_t>(x) * 4, frame.order);
    }
}
