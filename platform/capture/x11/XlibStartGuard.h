#pragma once

namespace x11 {

// While Qt starts: Qt's xcb platform opens the display through Xlib, and
// Xlib ends the program with an English line of its own when the
// connection breaks on the way, before Qt has a say. Under the guard Xlib
// calls endStart instead, which must end the program.
class XlibStartGuard {
public:
    using EndStart = void (*)();

    explicit XlibStartGuard(EndStart endStart);
    ~XlibStartGuard();

    XlibStartGuard(const XlibStartGuard&) = delete;
    XlibStartGuard& operator=(const XlibStartGuard&) = delete;
};

} // namespace x11
