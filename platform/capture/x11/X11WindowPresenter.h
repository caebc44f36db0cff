#pragma once

#include "platform/capture/DirectPresenter.h"

#include <memory>

class WindowDrawing;

// Puts a widget's pixels straight onto its top-level window on the X server,
// at the widget's place and only where the widget is not covered, as drawing
// through a window device context does: they show at once, without a paint
// event, and the window's backing store knows nothing of them. On a window
// of a device pixel ratio other than 1 every pixel covers the physical
// pixels nearest to it. The requests wait in the connection's buffer for
// send().
//
// A widget cannot be presented on another platform than xcb, on a window
// that is not exposed, or on a visual other than 8-8-8 TrueColor in 32 bits
// of the host's byte order.
class X11WindowPresenter : public DirectPresenter {
public:
    X11WindowPresenter();
    ~X11WindowPresenter() override;

    bool present(QWidget& widget, const QImage& pixels) override;
    // One write for all of it.
    void send() override;

private:
    std::unique_ptr<WindowDrawing> drawing_;
};
