#pragma once

#include "platform/Types.h"

// The colour's text forms.

// A channel in decimal, "0" to "255".
String decimalText(int channel);

// A channel as two upper-case hexadecimal digits, "00" to "FF".
String hexPairText(int channel);

// "#" and the red, green and blue pairs, as in "#C86432".
String htmlColourText(int red, int green, int blue);

// The colour as a screen reader reads it out: the HTML text and the three
// channels in decimal, as in "#C86432, Rot 200, Grün 100, Blau 50".
String spokenColourText(int red, int green, int blue);

// The colour as one integer, red in the lowest byte.
constexpr TColor colourValue(int red, int green, int blue) { return RGB(red, green, blue); }
