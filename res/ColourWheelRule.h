#pragma once

#include "platform/Types.h"

// The colour wheel shown by Image2: a hue disc on a silver background.
constexpr int kColourWheelWidth = 202;
constexpr int kColourWheelHeight = 201;
constexpr int kColourWheelCentreX = 100;
constexpr int kColourWheelCentreY = 100;
// A pixel is on the disc when its squared distance from the centre is at most
// this, a radius of about 100.35 that just reaches columns 0 and 200 and rows
// 0 and 200.
constexpr int kColourWheelSquaredRadius = 10070;
constexpr TColor kColourWheelBackground = RGB(192, 192, 192);

bool isOnColourWheelDisc(int x, int y);

// The colour of pixel (x, y) of the wheel: off the disc the background; on it
// the colour of value 255 whose hue is the pixel's angle counter-clockwise
// from the right (red right, green up-left, blue down-left) and whose
// saturation grows by 2.5/255 a pixel from white at the centre up to 249/255.
TColor colourWheelColour(int x, int y);
