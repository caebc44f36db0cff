#pragma once

#include "Types.h"

// The desktop as the program sees it.
class TScreen {
public:
    // The resolution the desktop asks programs to lay out for.
    int PixelsPerInch() const;
    // The rectangle that holds every monitor.
    TRect DesktopRect() const;
};

extern TScreen* Screen;
