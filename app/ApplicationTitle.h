#pragma once

#include "platform/Types.h"

// The application's title, taken from its program file: the name after the
// last "/", cut at its first ".", every character after the first in lower
// case. "/opt/TINTOMAT.BIN" gives "Tintomat", "picker.old" gives "picker".
String applicationTitle(const String& programPath);
