/*
 * Turns a palette pixel into its colour: (75, 20) is column 7, row 2, so RGB(102, 51, 51).
 */
#include "colour/WebPalette.h"

TColor webPaletteColour(int x, int y)
{
    const int column = x / kWebPaletteCellSize;
    const int row = y / kWebPaletteCellSize;
    const int red = kWebPaletteStep * row;
    const int green = kWebPaletteStep * (column % kWebPaletteLevels);
    const int blue = kWebPaletteStep * (column / kWebPaletteLevels);
    return RGB(red, green, blue);
}
