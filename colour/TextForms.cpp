#include "TextForms.h"

#include "colour/Conversions.h"

namespace {
constexpr int kHexPairDigits = 2;
}

String decimalText(int channel) { return IntToStr(channel); }

String hexPairText(int channel) { return IntToHex(channel, kHexPairDigits); }

String htmlColourText(int red, int green, int blue)
{
    return "#" + hexPairText(red) + hexPairText(green) + hexPairText(blue);
}

String spokenColourText(int red, int green, int blue)
{
    return htmlColourText(red, green, blue) + ", Rot " + decimalText(red) + ", Grün " + decimalText(green) +
           ", Blau " + decimalText(blue);
}
