#pragma once

#include "platform/ScreenSource.h"

#include <memory>

// The screen of the X11 display that Qt's xcb platform is connected to, read
// straight from the X server in its physical pixels: the pointer on the root
// window, and images of just the rectangles asked for, never the whole
// screen. Without an X11 connection (another Qt platform) no context can be
// had.
class X11Screen : public ScreenSource {
public:
    X11Screen();
    ~X11Screen() override;

    bool takeContext(Context context) override;
    void giveBackContext(Context context) override;
    TPoint cursorPos() override;
    std::vector<TRect> monitors() override;
    bool read(const TRect& rect, std::vector<TColor>& pixels) override;

    struct Display;

private:
    Display* display();
    void requestMonitors();
    void collectMonitors();

    std::unique_ptr<Display> display_;
    std::vector<TRect> monitors_;
    int contextsHeld_ = 0;
};
