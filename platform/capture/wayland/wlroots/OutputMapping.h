#pragma once

#include "platform/Types.h"

#include <optional>
#include <vector>

// Where a Wayland output lies, as a wlroots compositor tells it: its place
// and size in the compositor's layout, in logical pixels, and the size of
// its frames in physical pixels. The two differ by the output's scale.
//
// The screen picker works in physical pixels. Each output's physical pixels
// start at its logical top-left corner, so that with scale 1, the common
// case, screen pixels and layout positions are the same numbers.
struct OutputGeometry {
    TRect logical;
    int physicalWidth = 0;
    int physicalHeight = 0;

    double scaleX() const;
    double scaleY() const;
    // The output's physical pixels in screen coordinates.
    TRect screenRect() const;
};

// The screen pixel under a layout position, or none when no output shows
// that position.
std::optional<TPoint> screenPointOf(const std::vector<OutputGeometry>& outputs, double layoutX, double layoutY);

// One copy to ask of an output: the logical region, relative to the output's
// top-left corner, that covers the part of a screen rectangle lying on the
// output, and where the copy's first pixel lies on the screen.
struct OutputRegion {
    TRect logical;
    TPoint screenOrigin;
};

// None when the rectangle misses the output.
std::optional<OutputRegion> regionOn(const OutputGeometry& output, const TRect& screenRect);

// Where the pixel (x, y) of a copied region, counted in the layout's
// orientation over width x height pixels, lies in the copy's buffer, which
// the compositor fills in the output's own orientation, before the output's
// transform (a wl_output transform: 0 to 3 turn by 90 degrees each
// anticlockwise, 4 to 7 flip about the vertical axis first).
TPoint bufferPointOf(int transform, int x, int y, int width, int height);

// Whether an output's transform turns it on its side, so that its frames
// are as wide as the layout shows it high.
constexpr bool sideways(int transform) { return transform % 2 == 1; }
