/* Waits until a freshly mapped window has been painted: X shows a new window
 * as one flat colour until the program draws it, and the program draws the
 * whole window at once. So the window counts as painted once it is no longer
 * flat and two looks 10 ms apart see the same picture.
 *
 * Usage: x11-wait-painted WINDOW_ID TIMEOUT_MS
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kPollMs = 10 };

struct Look {
    int flat;
    uint64_t hash;
};

static long long nowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

static int look(Display *dpy, Window win, struct Look *out)
{
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, win, &attrs) || attrs.map_state != IsViewable)
        return 0;
    XImage *image = XGetImage(dpy, win, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long first = XGetPixel(image, 0, 0);
    uint64_t hash = 1469598103934665603ULL; /* FNV-1a */
    int flat = 1;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            flat &= pixel == first;
            hash = (hash ^ pixel) * 1099511628211ULL;
        }
    }
    XDestroyImage(image);
    out->flat = flat;
    out->hash = hash;
    return 1;
}

static int ignoreXError(Display *dpy, XErrorEvent *err)
{
    (void)dpy;
    (void)err;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s WINDOW_ID TIMEOUT_MS\n", argv[0]);
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    Window win = (Window)strtoul(argv[1], NULL, 0);
    long long deadline = nowMs() + atoll(argv[2]);
    struct Look previous = {1, 0};
    const struct timespec pause = {0, kPollMs * 1000000L};
    while (nowMs() < deadline) {
        struct Look current;
        if (look(dpy, win, &current) && !current.flat) {
            if (!previous.flat && current.hash == previous.hash) {
                XCloseDisplay(dpy);
                return 0;
            }
            previous = current;
        }
        nanosleep(&pause, NULL);
    }
    fprintf(stderr, "%s: window %s not painted in %s ms\n", argv[0], argv[1], argv[2]);
    XCloseDisplay(dpy);
    return 1;
}
