/*
 * Makes a short-lived connection of its own, checks the screen number against the server's roots,
 * and disconnects even after a failure.
 */
#include "X11DisplayProbe.h"

#include <xcb/xcb.h>

bool x11::DisplayOpens()
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    bool opens = !xcb_connection_has_error(connection);
    if (opens) {
        const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
        opens = screen >= 0 && screen < screens;
    }
    xcb_disconnect(connection);
    return opens;
}
