/*
 * Writes colour channels as decimal, hexadecimal, HTML and German spoken text, the longer forms
 * built from the shorter ones.
 */
#include "TextForms.h"

#include "colour/Conversions.h"

namespace {
constexpr int kHexPairDigits = 2;
}

String decimalText(int channel) { return IntToStr(channel); }

// Two digits are a minimum, not a limit: 10 gives "0A" but 256 gives "100", so callers keep
// channels within 0 to 255.
String hexPairText(int channel) { return IntToHex(channel, kHexPairDigits); }

String htmlColourText(int red, int green, int blue)
{
    return "#" + hexPairText(red) + hexPairText(green) + hexPairText(blue);
}

String spokenColourText(int red, int green, int blue)
{
    // Built in place: the text is longer than a short string's own buffer.
    constexpr std::size_t kLongest = sizeof("#FFFFFF, Rot 255, Grün 255, Blau 255");
    String text;
    // Covers three-digit channels, so no append below has to reallocate.
    text.reserve(kLongest);
    text += htmlColourText(red, green, blue);
    text += ", Rot ";
    text += decimalText(red);
    text += ", Grün ";
    text += decimalText(green);
    text += ", Blau ";
    text += decimalText(blue);
    return text;
}
