#pragma once

#include "platform/Types.h"

// The 216 web colours of the palette picture: 36 columns by 6 rows of 10 x 10
// cells. Each block of six columns shares a blue value, green rises from
// column to column within the block and red from row to row, in steps of 51.
constexpr int kWebPaletteWidth = 360;
constexpr int kWebPaletteHeight = 60;
constexpr int kWebPaletteCellSize = 10;
constexpr int kWebPaletteStep = 51;
constexpr int kWebPaletteLevels = 6;

// The colour of pixel (x, y) of the palette.
TColor webPaletteColour(int x, int y);
