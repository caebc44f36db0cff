#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

// The connection to the X server that Qt's xcb platform opened with the
// application object; nullptr on another platform, or once the connection
// has failed.
inline xcb_connection_t* qtXcbConnection()
{
    // A program without a GUI, such as a console tool's QCoreApplication,
    // has no connection.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}
