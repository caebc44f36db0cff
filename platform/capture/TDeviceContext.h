#pragma once

#include "ScreenCapture.h"
#include "platform/Types.h"

#include <memory>

class CanvasSurface;

// A device context of the screen, taken for one use and given back when it
// goes out of scope, also when an error unwinds past its owner. It reads
// through the current screen capture; a context taken while that cannot be
// read now reads nothing. One taken while a picker tick samples reads that
// tick's pixels, whatever the capture says by then.
class TDeviceContext {
public:
    // The whole screen's context, the classic GetDC with no window.
    static TDeviceContext OfScreen();
    // The desktop window's context, the classic GetWindowDC of the desktop.
    static TDeviceContext OfDesktopWindow();

    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    bool Valid() const;

    // The colour of the screen pixel at (x, y); all bits set (-1) for a
    // point off the screen or a context that could not be had.
    TColor Pixel(int x, int y) const;

    // What a TCanvas over this context reads: a copy from it grabs only the
    // rectangle copied. Off-screen parts of that rectangle come out
    // kOffScreenColour; once the context is given back, or when it could not
    // be had, the surface cannot be read and the copy raises
    // EInvalidOperation.
    std::shared_ptr<CanvasSurface> Surface() const;

    static constexpr TColor kOffScreenColour = clBlack;

    struct State;

private:
    TDeviceContext();

    std::shared_ptr<State> state_;
};

// The pointer's hot spot in screen pixels.
TPoint GetCursorPos();
