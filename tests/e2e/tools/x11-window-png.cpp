// Writes what a window shows on the screen into a PNG file.
//
// Usage: x11-window-png WINDOW_ID FILE.png

#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Scales one channel of an X pixel, whatever its mask, to 8 bits.
int channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask has no set bit, so the loop below would never find one to stop at.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // The mask moved down to bit 0 is the channel's largest value, provided its bits are
    // contiguous: 0xF800 gives shift 11 and max 31.
    const unsigned long max = mask >> shift;
    // Adding half of max rounds to the nearest step: 16 out of 31 becomes (4080 + 15) / 31 = 132.
    return static_cast<int>((((pixel & mask) >> shift) * 255 + max / 2) / max);
}

// XGetPixel hides the image's depth and byte order, and the masks say where each channel lies. The
// result owns its pixels, so the caller still has to destroy the XImage.
QImage toQImage(XImage* image)
{
    QImage result(image->width, image->height, QImage::Format_RGB32);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            result.setPixel(x, y, qRgb(channel(pixel, image->red_mask),
                                       channel(pixel, image->green_mask),
                                       channel(pixel, image->blue_mask)));
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW_ID FILE.png\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }
    // Base 0 accepts the id in decimal or with a 0x prefix.
    const Window window = std::strtoul(argv[1], nullptr, 0);
    XWindowAttributes attrs;
    XImage* image = nullptr;
    if (XGetWindowAttributes(dpy, window, &attrs))
        image = XGetImage(dpy, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "%s: cannot read window %s\n", argv[0], argv[1]);
        XCloseDisplay(dpy);
        return 1;
    }
    // The format is fixed, whatever the file name's extension. The outcome is kept so that the
    // image and display are released on both paths.
    const bool saved = toQImage(image).save(QString::fromLocal8Bit(argv[2]), "PNG");
    XDestroyImage(image);
    XCloseDisplay(dpy);
    if (!saved) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
