#include "Unit_Main.h"

#include "WebPalette.h"

// Fills the 216 cells column by column: blue in the outer loop, green in
// the middle, red innermost, one 10 x 10 cell each.
void TFormTintomat::paintWebPalette()
{
    TCanvas& canvas = webPalette->Canvas();
    int x = 0;
    int y = 0;
    for (int blue = 0; blue <= 255; blue += kWebPaletteStep) {
        for (int green = 0; green <= 255; green += kWebPaletteStep) {
            for (int red = 0; red <= 255; red += kWebPaletteStep) {
                canvas.Brush.Color = RGB(red, green, blue);
                canvas.FillRect(Rect(x, y, x + kWebPaletteCellSize, y + kWebPaletteCellSize));
                y += kWebPaletteCellSize;
                if (y == kWebPaletteHeight)
                    y = 0;
            }
            x += kWebPaletteCellSize;
        }
    }
}
