#pragma once

#include "platform/Types.h"

enum class TMessageBoxIcon { None, Information, Warning, Stop };

struct MessageBoxRequest {
    String caption;
    String text;
    TMessageBoxIcon icon = TMessageBoxIcon::None;
};

// A modal box with a single OK button, owned by the active window. While it
// is open the program's windows take no input; afterwards the window that
// was active has its focus back where it was.
void MessageBox(const String& caption, const String& text, TMessageBoxIcon icon);
