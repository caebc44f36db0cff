#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

// The connection to the X server that Qt's xcb platform opened with the
// application object; nullptr on another platform, or once the connection
// has failed.
inline xcb_connection_t* qtXcbConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}
