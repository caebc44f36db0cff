#pragma once

#include "res/Picture.h"

#include <vector>

// The pictures the main window carries. Their transparent colours are those
// of their bottom-left pixels; the pixels themselves keep their stored
// colours.

// The spectrum of ImagePic1 and the colour wheel of Image2, as stored with
// the program.
Picture spectrumPicture();
Picture colourWheelPicture();

// The glyph of both copy buttons, 15 x 15; silver is transparent.
Picture copyGlyph();

// The glyph of the screen picker button, 20 x 20; yellow is transparent.
Picture crosshairGlyph();

struct Icon {
    Picture image;
    std::vector<bool> mask; // row-major like the image; true = transparent
};

// The window's icon, 32 x 32, and the same sight at 128 x 128 for desktops
// that show larger icons.
Icon windowIcon();
Icon windowIconLarge();

// The screen picker's cursor, 32 x 32: a small crosshair at the hot spot and
// a square outline around the spot that is sampled, 16 pixels right of and
// below it, whose middle stays clear so the sampled pixel shows.
struct CursorPicture {
    Picture image;
    std::vector<bool> mask; // row-major like the image; true = transparent
    TPoint hotSpot;
};
CursorPicture pickingCursor();
