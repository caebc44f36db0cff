#pragma once

#include "platform/Types.h"

#include <functional>
#include <memory>
#include <vector>

// The pixels one screen-picker tick got from the screen capture. Every device
// context taken while the tick samples them reads from here, so that the
// sampled pixel and the magnified square come from one copy and no read
// waits on the desktop.
struct TickPixels {
    // Row by row from the top; rect lies within the monitors' bounding
    // rectangle and may be empty when everything asked for is off it.
    TRect rect;
    std::vector<TColor> pixels;
    std::vector<TRect> monitors;

    bool covers(const TRect& wanted) const
    {
        return wanted.Left >= rect.Left && wanted.Top >= rect.Top && wanted.Right <= rect.Right &&
               wanted.Bottom <= rect.Bottom;
    }
    TColor at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y - rect.Top) * static_cast<std::size_t>(rect.Width()) +
                      static_cast<std::size_t>(x - rect.Left)];
    }
};

// The rectangle that holds every monitor; empty without monitors.
inline TRect boundingRectOf(const std::vector<TRect>& monitors)
{
    if (monitors.empty())
        return {};
    TRect bounds = monitors.front();
    for (const TRect& monitor : monitors)
        bounds = Rect(std::min(bounds.Left, monitor.Left), std::min(bounds.Top, monitor.Top),
                      std::max(bounds.Right, monitor.Right), std::max(bounds.Bottom, monitor.Bottom));
    return bounds;
}

// Runs sample with the device contexts taken meanwhile reading from pixels.
void SampleTickPixels(std::shared_ptr<const TickPixels> pixels, const std::function<void()>& sample);
