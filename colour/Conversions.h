#pragma once

#include "platform/Types.h"

// Decimal text of a value: digits, a leading "-" only when negative, no
// leading zeros.
String IntToStr(int value);

// Upper-case hexadecimal text of a value, padded with "0" on the left to at
// least `digits` digits.
String IntToHex(int value, int digits);

// Text to integer. Accepts leading spaces, an optional sign, and either
// decimal digits or a "$", "x", "X", "0x" or "0X" prefix with hexadecimal
// digits, then nothing more; the value must fit a signed 32-bit integer.
// Anything else raises EConvertError quoting the whole text.
int StrToInt(const String& text);
