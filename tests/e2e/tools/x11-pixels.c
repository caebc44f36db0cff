/* Prints pixels of the screen as the user sees them: a rectangle of the root
 * window, one row per line, each pixel as upper-case RRGGBB hex.
 *
 * Usage: x11-pixels X Y [WIDTH HEIGHT]   (root coordinates; default 1 x 1)
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>

/* The position of a channel mask's lowest bit and its width, so that any
 * TrueColor visual, not just 8-8-8, turns into 8-bit channels. */
static unsigned channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    unsigned long max = mask >> shift;
    unsigned long value = (pixel & mask) >> shift;
    return (unsigned)((value * 255 + max / 2) / max);
}

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 5) {
        fprintf(stderr, "usage: %s X Y [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    int x = atoi(argv[1]);
    int y = atoi(argv[2]);
    unsigned width = argc == 5 ? (unsigned)atoi(argv[3]) : 1;
    unsigned height = argc == 5 ? (unsigned)atoi(argv[4]) : 1;

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }
    Window root = DefaultRootWindow(dpy);
    XImage *image = XGetImage(dpy, root, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) {
        fprintf(stderr, "%s: cannot read %ux%u at %d,%d\n", argv[0], width, height, x, y);
        XCloseDisplay(dpy);
        return 1;
    }
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned col = 0; col < width; ++col) {
            unsigned long pixel = XGetPixel(image, (int)col, (int)row);
            printf("%s%02X%02X%02X", col ? " " : "",
                   channel(pixel, image->red_mask),
                   channel(pixel, image->green_mask),
                   channel(pixel, image->blue_mask));
        }
        putchar('\n');
    }
    XDestroyImage(image);
    XCloseDisplay(dpy);
    return 0;
}
