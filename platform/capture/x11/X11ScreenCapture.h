#pragma once

#include "platform/capture/ScreenCapture.h"

#include <memory>

// The screen of the X11 display that Qt's xcb platform is connected to, read
// straight from the X server in its physical pixels: the pointer on the root
// window, and images of just the rectangles asked for, never the whole
// screen. The server answers at once, so a session is Ready as soon as
// there is a connection; without one it has Failed.
//
// A read the server refuses fails alone: the next one is asked afresh, and
// the status stays Ready.
class X11ScreenCapture : public ScreenCapture {
public:
    X11ScreenCapture();
    ~X11ScreenCapture() override;

    void start() override;
    void stop() override;
    Status status() override;
    String failureText() const override;
    TPoint hotSpot() override;
    std::vector<TRect> monitors() override;
    bool read(const TRect& rect, std::vector<TColor>& pixels) override;

    struct Display;

private:
    Display* display();
    void requestMonitors();
    void collectMonitors();

    std::unique_ptr<Display> display_;
    std::vector<TRect> monitors_;
};
