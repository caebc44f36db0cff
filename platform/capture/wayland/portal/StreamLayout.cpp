/*
 * Converts stream placements into physical-pixel rectangles, axis by axis, and shifts a frame's
 * points onto the screen by the rectangle's corner.
 */
#include "StreamLayout.h"

#include <cmath>

namespace {

// One axis of a monitor's position, scaled by frame size over logical size.
int scaledPosition(int position, int logicalSize, int frameSize)
{
    if (logicalSize <= 0 || logicalSize == frameSize)
        return position;
    // A monitor at 1280 that is 1280 logical and 2560 physical pixels wide moves to 1280 * 2560 /
    // 1280 = 2560. Multiplying as double keeps the product from overflowing an int.
    return static_cast<int>(std::lround(static_cast<double>(position) * frameSize / logicalSize));
}

} // namespace

std::vector<TRect> MonitorRects(const std::vector<StreamPlacement>& streams)
{
    std::vector<TRect> monitors;
    monitors.reserve(streams.size());
    for (StreamPlacement stream : streams) {
        // Changes only the loop's copy. With both sizes equal, the position then stays unscaled.
        if (stream.frameSize.X <= 0 || stream.frameSize.Y <= 0)
            stream.frameSize = stream.logicalSize;
        const int left = scaledPosition(stream.position.X, stream.logicalSize.X, stream.frameSize.X);
        const int top = scaledPosition(stream.position.Y, stream.logicalSize.Y, stream.frameSize.Y);
        monitors.push_back(Rect(left, top, left + stream.frameSize.X, top + stream.frameSize.Y));
    }
    return monitors;
}

TPoint ScreenPointOf(const TRect& monitor, TPoint inStream)
{
    return {monitor.Left + inStream.X, monitor.Top + inStream.Y};
}
