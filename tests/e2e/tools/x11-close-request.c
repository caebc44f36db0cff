/* Asks a top-level window to close the way a window manager's close button
 * does: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
 *
 * Usage: x11-close-request WINDOW_ID
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>

static int advertises(Display *dpy, Window win, Atom protocol)
{
    Atom *protocols = NULL;
    int count = 0;
    int found = 0;
    if (XGetWMProtocols(dpy, win, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            found |= protocols[i] == protocol;
        XFree(protocols);
    }
    return found;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }
    Window win = (Window)strtoul(argv[1], NULL, 0);
    Atom wmProtocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    Atom wmDelete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);

    /* A window that does not take part in the protocol would be killed by a
     * real window manager instead; report that rather than hang. */
    if (!advertises(dpy, win, wmDelete)) {
        fprintf(stderr, "%s: window 0x%lx does not accept WM_DELETE_WINDOW\n", argv[0], win);
        XCloseDisplay(dpy);
        return 1;
    }

    XEvent ev = {0};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = wmProtocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)wmDelete;
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, win, False, NoEventMask, &ev);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return 0;
}
