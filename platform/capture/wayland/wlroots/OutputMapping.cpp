/*
 * Maps between the compositor's logical layout and the screen points used by the picker. An
 * output's screen rectangle keeps its logical corner but has its physical size, and the
 * conversions here all rest on that mix. One function turns a layout position into a screen point,
 * another cuts a screen rectangle down to the logical region to ask of one output, and the last
 * finds a pixel of that region in a buffer the output's transform has turned.
 */
#include "OutputMapping.h"

#include <algorithm>
#include <cmath>

double OutputGeometry::scaleX() const
{
    // The fallback of 1 also keeps regionOn from dividing by zero.
    return logical.Width() > 0 ? static_cast<double>(physicalWidth) / logical.Width() : 1.0;
}

double OutputGeometry::scaleY() const
{
    return logical.Height() > 0 ? static_cast<double>(physicalHeight) / logical.Height() : 1.0;
}

TRect OutputGeometry::screenRect() const
{
    return Rect(logical.Left, logical.Top, logical.Left + physicalWidth, logical.Top + physicalHeight);
}

std::optional<TPoint> screenPointOf(const std::vector<OutputGeometry>& outputs, double layoutX, double layoutY)
{
    for (const OutputGeometry& output : outputs) {
        const double x = layoutX - output.logical.Left;
        const double y = layoutY - output.logical.Top;
        // The right and bottom edges are excluded, so a point on a shared border belongs to the
        // output that begins there.
        if (x < 0 || y < 0 || x >= output.logical.Width() || y >= output.logical.Height())
            continue;
        // At scale 1.5, x = 100.5 gives 150.75 and so pixel 150. The cap keeps a product rounded
        // up to the full width on the last pixel.
        const int physicalX = std::min(static_cast<int>(std::floor(x * output.scaleX())), output.physicalWidth - 1);
        const int physicalY = std::min(static_cast<int>(std::floor(y * output.scaleY())), output.physicalHeight - 1);
        return TPoint{output.logical.Left + physicalX, output.logical.Top + physicalY};
    }
    return std::nullopt;
}

std::optional<OutputRegion> regionOn(const OutputGeometry& output, const TRect& screenRect)
{
    const TRect screen = output.screenRect();
    const int left = std::max(screenRect.Left, screen.Left) - screen.Left;
    const int top = std::max(screenRect.Top, screen.Top) - screen.Top;
    const int right = std::min(screenRect.Right, screen.Right) - screen.Left;
    const int bottom = std::min(screenRect.Bottom, screen.Bottom) - screen.Top;
    // The rectangle misses this output, or is empty.
    if (right <= left || bottom <= top)
        return std::nullopt;
    // Logical pixels whole enough to cover the physical ones asked for; the
    // compositor copies them at the output's scale.
    const double scaleX = output.scaleX();
    const double scaleY = output.scaleY();
    OutputRegion region;
    // At scale 1.5, physical 10 to 20 becomes logical 6 to 14, which covers physical 9 to 21.
    region.logical.Left = static_cast<int>(std::floor(left / scaleX));
    region.logical.Top = static_cast<int>(std::floor(top / scaleY));
    region.logical.Right = std::min(static_cast<int>(std::ceil(right / scaleX)), output.logical.Width());
    region.logical.Bottom = std::min(static_cast<int>(std::ceil(bottom / scaleY)), output.logical.Height());
    // Rounding outwards can start the region before the pixels asked for, as with 9 instead of 10
    // above, so the origin says where it really begins.
    region.screenOrigin = TPoint{screen.Left + static_cast<int>(std::lround(region.logical.Left * scaleX)),
                                 screen.Top + static_cast<int>(std::lround(region.logical.Top * scaleY))};
    return region;
}

// Width and height are those of the upright region, before the turn. For a region 4 wide and 3
// high, transform 1 puts (0, 0) at (0, 3) in a buffer 3 wide and 4 high.
TPoint bufferPointOf(int transform, int x, int y, int width, int height)
{
    // The buffer holds the region turned back by the inverse transform: a
    // turn by 90 degrees one way is undone by one the other way; flips
    // undo themselves.
    switch (transform) {
    case 1: // 90: undone by 270
        return {y, width - x - 1};
    case 2: // 180
        return {width - x - 1, height - y - 1};
    case 3: // 270: undone by 90
        return {height - y - 1, x};
    case 4: // flipped
        return {width - x - 1, y};
    case 5: // flipped 90
        return {y, x};
    case 6: // flipped 180
        return {x, height - y - 1};
    case 7: // flipped 270
        return {height - y - 1, width - x - 1};
    // Transform 0 and unknown values leave the point as it is.
    default:
        return {x, y};
    }
}
