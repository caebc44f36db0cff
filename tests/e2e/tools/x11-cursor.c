/* Prints the cursor the X server shows now, as the user sees it: its size,
 * its hot spot and a checksum of its picture, "WIDTHxHEIGHT+XHOT+YHOT SUM".
 * Two cursors that print the same look the same.
 *
 * Usage: x11-cursor
 */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <stdio.h>

int main(void)
{
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11-cursor: cannot open the display\n");
        return 1;
    }
    int event_base = 0, error_base = 0;
    if (!XFixesQueryExtension(display, &event_base, &error_base)) {
        fprintf(stderr, "x11-cursor: the server has no XFIXES extension\n");
        return 1;
    }
    XFixesCursorImage *cursor = XFixesGetCursorImage(display);
    if (!cursor) {
        fprintf(stderr, "x11-cursor: the server gave no cursor image\n");
        return 1;
    }
    /* The pixels come as longs that hold 32-bit ARGB values. */
    unsigned long sum = 0;
    for (int i = 0; i < cursor->width * cursor->height; ++i)
        sum = sum * 31 + (cursor->pixels[i] & 0xFFFFFFFFul);
    printf("%dx%d+%d+%d %08lx\n", cursor->width, cursor->height, cursor->xhot, cursor->yhot, sum & 0xFFFFFFFFul);
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
