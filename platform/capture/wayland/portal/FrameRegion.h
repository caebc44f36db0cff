#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// One mapped video frame of four bytes a pixel, as the compositor wrote it;
// it is read in place, never copied whole.
struct MappedFrame {
    enum class ByteOrder { BGRx, RGBx };

    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    // Bytes from the start of one row to the next; at least width * 4.
    int stride = 0;
    ByteOrder order = ByteOrder::BGRx;
};

// Copies the part of the frame that rect covers, in frame pixels, into the
// matching pixels of out, a rectangle of outWidth pixels a row whose
// top-left pixel is at outOrigin in frame pixels. Pixels of rect outside the
// frame are left alone.
void ReadFrameRegion(const MappedFrame& frame, const TRect& rect, TPoint outOrigin, int outWidth,
                     std::vector<TColor>& out);
