#pragma once

#include <xcb/xcb.h>

#include <optional>

namespace x11 {

// The widths of the frame a window manager puts around a top-level window,
// in the screen's pixels.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// What the running window manager tells about its frames.
struct FrameReporting {
    // It keeps _NET_FRAME_EXTENTS on each window it frames.
    bool extents = false;
    // It answers _NET_REQUEST_FRAME_EXTENTS for a window not yet mapped.
    bool beforeMap = false;
};

// Asks the root window; no window manager, or a stale one, reports nothing.
FrameReporting frameReportingOf(xcb_connection_t* connection, xcb_window_t root);

// The property in which a window manager keeps a window's frame extents.
xcb_atom_t frameExtentsAtom(xcb_connection_t* connection);

// The extents the window manager has put on a window, if any.
std::optional<FrameExtents> frameExtentsOf(xcb_connection_t* connection, xcb_window_t window);

// Asks the window manager for the frame it will put around a window that is
// not mapped yet, and waits a short while for the answer; nothing when none
// comes. The window's hints must be in place, as they decide the frame.
std::optional<FrameExtents> askFrameExtentsBeforeMap(xcb_connection_t* connection, xcb_window_t root,
                                                     xcb_window_t window);

} // namespace x11
