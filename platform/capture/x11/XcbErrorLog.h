#pragma once

#include "XcbReply.h"

#include <QLoggingCategory>

#include <xcb/xcb.h>

// The X11 screen capture's log, "tintomat.capture.x11", silent until the
// user turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcCaptureX11)

namespace x11 {

// Logs the error the server sent for the named request, with its codes, and
// frees it; does nothing without one.
void logXcbError(const char* request, xcb_generic_error_t* error);

// Logs why the connection to the X server failed, with xcb's code.
void logConnectionError(const char* request, xcb_connection_t* connection);

// The reply to a request, or nullptr with the reason logged: the server's
// error, or the connection's failure. The errors of these requests thus come
// back here rather than into Qt's event queue, where Qt would print them.
template <class Reply, class Cookie>
XcbOwned<Reply> loggedReply(const char* request,
                            Reply* (*replyOf)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                            xcb_connection_t* connection, Cookie cookie)
{
    xcb_generic_error_t* error = nullptr;
    XcbOwned<Reply> reply = xcbOwned(replyOf(connection, cookie, &error));
    if (error)
        logXcbError(request, error);
    else if (!reply)
        logConnectionError(request, connection);
    return reply;
}

} // namespace x11
