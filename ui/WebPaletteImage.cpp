#include "FormTintomat.h"

#include "colour/WebPalette.h"

// Fills the 216 cells column by column, each in the colour the palette's
// rule gives its pixels, so that what is drawn and what a press reads back
// follow one rule.
void TFormTintomat::paintWebPalette()
{
    TCanvas& canvas = webPalette->Canvas();
    for (int x = 0; x < kWebPaletteWidth; x += kWebPaletteCellSize) {
        for (int y = 0; y < kWebPaletteHeight; y += kWebPaletteCellSize) {
            canvas.Brush.Color = webPaletteColour(x, y);
            canvas.FillRect(Rect(x, y, x + kWebPaletteCellSize, y + kWebPaletteCellSize));
        }
    }
}
