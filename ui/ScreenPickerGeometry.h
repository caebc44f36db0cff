#pragma once

#include "platform/Types.h"

// The screen picker's pace and geometry, which its tests and benchmarks
// share with it.

// The picker's timer ticks this often while the picker button is held.
constexpr int kPickerIntervalMs = 55;

// The sampled spot lies this far right of and below the pointer's hot spot,
// so that the cursor does not cover it.
constexpr int kSampleOffset = 16;

// The magnified square: 40 x 40 screen pixels with the sampled pixel at its
// own pixel (20, 20), shown twice as large in the 80 x 80 magnifier.
constexpr int kSquareSize = 40;
constexpr int kMagnification = 2;
constexpr int kMagnifierSize = kSquareSize * kMagnification;

// The square of screen pixels the magnifier shows for a hot spot.
constexpr TRect magnifiedSquare(TPoint hotSpot)
{
    constexpr int kSquareStart = kSampleOffset - kSquareSize / 2;
    return Rect(hotSpot.X + kSquareStart, hotSpot.Y + kSquareStart, hotSpot.X + kSquareStart + kSquareSize,
                hotSpot.Y + kSquareStart + kSquareSize);
}
