#pragma once

#include "platform/Types.h"

// A text in lower case, letters beyond ASCII included.
String AnsiLowerCase(const String& text);
