#pragma once

#include "platform/Types.h"

#include <vector>

// Where one monitor's screen-cast stream lies on the desktop: the portal
// gives each stream's position and size in the desktop's layout, which is in
// logical pixels where the desktop scales, and PipeWire gives the size of
// its frames, always in the monitor's physical pixels.
struct StreamPlacement {
    TPoint position;
    // Zero when the portal did not say; the frame size stands in then.
    TPoint logicalSize;
    // Zero until the stream has sent its first frame.
    TPoint frameSize;
};

// The monitors' rectangles in the screen's physical pixels, one per stream
// in the same order. Each monitor keeps its frame's size and has its
// position multiplied by its own scale (frame size over logical size), so a
// desktop that scales every monitor alike keeps its monitors edge to edge.
// A stream that has sent no frame yet takes its logical size.
std::vector<TRect> MonitorRects(const std::vector<StreamPlacement>& streams);

// A point of a stream's frame, in stream pixels, as a screen point.
TPoint ScreenPointOf(const TRect& monitor, TPoint inStream);
