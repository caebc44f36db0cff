#include "XlibStartGuard.h"

#include <X11/Xlib.h>

namespace {

x11::XlibStartGuard::EndStart ending = nullptr;
XIOErrorHandler unguarded = nullptr;

int endOnBrokenConnection(Display*)
{
    ending();
    return 0;
}

} // namespace

x11::XlibStartGuard::XlibStartGuard(EndStart endStart)
{
    ending = endStart;
    unguarded = XSetIOErrorHandler(endOnBrokenConnection);
}

// Qt puts a handler of its own in place once it has the display; that one
// stays.
x11::XlibStartGuard::~XlibStartGuard()
{
    const XIOErrorHandler current = XSetIOErrorHandler(unguarded);
    if (current != endOnBrokenConnection)
        XSetIOErrorHandler(current);
}
