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

// The magnifier, 80 x 80 pixels, shows the screen around the sampled pixel
// enlarged twice: a square of 40 x 40 screen pixels with the sampled pixel
// at its own pixel (20, 20).
constexpr int kMagnifierSize = 80;
constexpr int kMagnification = 2;
constexpr int kSquareSize = kMagnifierSize / kMagnification;
static_assert(kSquareSize * kMagnification == kMagnifierSize && kSquareSize % 2 == 0,
              "the magnifier must show a square of an even size, each screen pixel as a whole block");

// Where the square starts, seen from the hot spot: left of and above it
// while negative.
constexpr int kSquareStart = kSampleOffset - kSquareSize / 2;

// The magnifier pixel, across and down, where the sampled pixel's enlarged
// block starts.
constexpr int kSampledBlockStart = kSquareSize / 2 * kMagnification;

// The magnifier's row and column that the black crosshair covers from edge
// to edge: one past the block's start, so that the sampled block's top-left
// pixel keeps the sampled colour.
constexpr int kCrosshairLine = kSampledBlockStart + 1;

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
    const TPoint spot = withinCoordinateLimit(hotSpot);
    return Rect(spot.X + kSquareStart, spot.Y + kSquareStart, spot.X + kSquareStart + kSquareSize,
                spot.Y + kSquareStart + kSquareSize);
}
