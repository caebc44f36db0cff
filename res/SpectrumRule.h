#pragma once

#include "platform/Types.h"

// The spectrum picture shown by ImagePic1.
constexpr int kSpectrumWidth = 222;
constexpr int kSpectrumHeight = 155;

// The colour of pixel (x, y) of the spectrum: red, green, blue and black at
// the top-left, top-right, bottom-right and bottom-left corners, blended
// bilinearly in linear light and encoded with a gamma of 2.2, so the middle
// reads as a bright grey rather than the dark one a blend of plain channel
// values would give.
TColor spectrumColour(int x, int y);
