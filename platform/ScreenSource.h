#pragma once

#include "Types.h"

#include <memory>
#include <vector>

// Where the layer reads the screen from: the X11 display the program runs
// on, or in tests a screen of known pixels. Everything is in the screen's
// own pixels, the physical ones, whatever scale factor the windows use.
class ScreenSource {
public:
    enum class Context { Screen, DesktopWindow };

    virtual ~ScreenSource() = default;

    // Takes a device context for one use; false when none can be had. Every
    // context taken is given back exactly once.
    virtual bool takeContext(Context context) = 0;
    virtual void giveBackContext(Context context) = 0;

    // The pointer's hot spot.
    virtual TPoint cursorPos() = 0;

    // The monitors. A pixel outside every one of them is off the screen.
    virtual std::vector<TRect> monitors() = 0;

    // Reads a rectangle that lies within the monitors' bounding rectangle
    // into pixels, row by row from the top; false when the screen cannot be
    // read.
    virtual bool read(const TRect& rect, std::vector<TColor>& pixels) = 0;
};

// Makes the layer read the screen from source; nullptr goes back to the
// display the program runs on.
void SetScreenSource(std::shared_ptr<ScreenSource> source);

// The source the layer reads the screen from now.
std::shared_ptr<ScreenSource> CurrentScreenSource();
