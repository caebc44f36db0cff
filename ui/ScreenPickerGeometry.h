#pragma once

#include "platform/Types.h"

#include <algorithm>

// The screen picker's pace and geometry, which its tests and benchmarks
// share with it.

// The picker's timer ticks this often while the picker button is held.
constexpr int kPickerIntervalMs = 55;

// A drag whose ticks have got no pixels for this long, about 2 s, shows
// why in one box and samples no more.
constexpr int kTicksWithoutPixelsBeforeBox = (2000 + kPickerIntervalMs - 1) / kPickerIntervalMs;

// The sampled spot lies this far right of and below the pointer's hot spot,
// so that the cursor does not cover it.
constexpr int kSampleOffset = 16;

// The magnified square: 40 x 40 screen pixels with the sampled pixel at its
// own pixel (20, 20), shown twice as large in the 80 x 80 magnifier.
constexpr int kSquareSize = 40;
constexpr int kMagnification = 2;
constexpr int kMagnifierSize = kSquareSize * kMagnification;

// Screen coordinates lie within this far of 0 in either direction, far
// beyond any desktop; a hot spot beyond it is taken as lying at its edge,
// off every screen, before any sum could overflow.
constexpr int kCoordinateLimit = 1 << 24;

constexpr TPoint withinCoordinateLimit(TPoint point)
{
    return {std::clamp(point.X, -kCoordinateLimit, kCoordinateLimit),
            std::clamp(point.Y, -kCoordinateLimit, kCoordinateLimit)};
}

// The screen pixel a tick samples for a hot spot.
constexpr TPoint sampledPixel(TPoint hotSpot)
{
    const TPoint spot = withinCoordinateLimit(hotSpot);
    return {spot.X + kSampleOffset, spot.Y + kSampleOffset};
}

// The square of screen pixels the magnifier shows for a hot spot.
constexpr TRect magnifiedSquare(TPoint hotSpot)
{
    constexpr int kSquareStart = kSampleOffset - kSquareSize / 2;
    const TPoint spot = withinCoordinateLimit(hotSpot);
    return Rect(spot.X + kSquareStart, spot.Y + kSquareStart, spot.X + kSquareStart + kSquareSize,
                spot.Y + kSquareStart + kSquareSize);
}
