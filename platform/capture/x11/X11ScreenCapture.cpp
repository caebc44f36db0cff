/*
 * Serves the picker from Qt's own X connection, borrowed and not closed here. Each public call
 * that needs the server first goes through display(), which rebuilds the connection's state when
 * Qt's connection is another one. A hot spot sends the layout requests ahead of its pointer query;
 * monitors() later redeems them and keeps the list. A read fetches one rectangle as raw bytes and
 * turns them into colours by the root visual's masks and the server's byte order.
 */
#include "X11ScreenCapture.h"

#include "ChannelExpansion.h"
#include "X11Backends.h"
#include "XcbErrorLog.h"
#include "XcbConnection.h"
#include "XcbReply.h"
#include "XcbSetup.h"
#include "platform/ErrorTexts.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

// One channel of a TrueColor pixel, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    static Channel of(std::uint32_t mask)
    {
        // Mask 0xF800 gives shift 11 and 5 bits. An empty mask gets shift 0, because countr_zero
        // would return 32 for it and shifting a 32-bit value that far is undefined.
        return {mask, mask ? std::countr_zero(mask) : 0, std::popcount(mask)};
    }

    int valueIn(std::uint32_t pixel) const
    {
        // With mask 0xF800, pixel 0xA800 yields 21, which widens to 173.
        return expandedToEightBits((pixel & mask) >> shift, bits);
    }
};

struct PixelFormat {
    int bytesPerPixel = 0;
    bool mostSignificantFirst = false;
    Channel red, green, blue;

    bool supported() const
    {
        // At most 4 bytes, as colourAt() gathers them in 32 bits. A format of less than a byte per
        // pixel has come out as 0 and is refused too.
        return bytesPerPixel >= 1 && bytesPerPixel <= 4 && red.bits > 0 && green.bits > 0 && blue.bits > 0;
    }

    TColor colourAt(const std::uint8_t* bytes) const
    {
        std::uint32_t pixel = 0;
        for (int i = 0; i < bytesPerPixel; ++i) {
            // Bytes are taken from the most significant down, whatever the server's order: 33 22
            // 11 00, least significant first, is read from index 3 and gives 0x00112233.
            const int byte = mostSignificantFirst ? i : bytesPerPixel - 1 - i;
            pixel = (pixel << 8) | bytes[byte];
        }
        return RGB(red.valueIn(pixel), green.valueIn(pixel), blue.valueIn(pixel));
    }
};

// The screen Qt opened: the one $DISPLAY names, as for Qt's own connection.
const xcb_screen_t* defaultScreen(xcb_connection_t* connection)
{
    char* host = nullptr;
    int displayNumber = 0;
    int number = 0;
    // A null name makes xcb parse DISPLAY. On success the host string is allocated and belongs to
    // the caller, though only the screen number is wanted.
    if (xcb_parse_display(nullptr, &host, &displayNumber, &number))
        std::free(host);
    else
        number = 0;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // For ":0.1" this steps once, to the second root. A number past the last root runs the
    // iterator out and gives null.
    for (int i = 0; roots.rem > 0 && i < number; ++i)
        xcb_screen_next(&roots);
    return roots.rem > 0 ? roots.data : nullptr;
}

PixelFormat pixelFormatOf(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    PixelFormat format;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    format.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    // Bits per pixel, not the depth, set the distance between pixels: depth 24 is commonly stored
    // in 32 bits, thus 4 bytes.
    format.bytesPerPixel = bitsPerPixelAt(setup, screen.root_depth) / 8;
    if (const xcb_visualtype_t* visual = visualOf(setup, screen.root_visual)) {
        // Palette-based visuals have no channel masks and stay unsupported.
        format.red = Channel::of(visual->red_mask);
        format.green = Channel::of(visual->green_mask);
        format.blue = Channel::of(visual->blue_mask);
    }
    return format;
}

bool hasMonitorList(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return false;
    const auto version = x11::loggedReply("RandR QueryVersion", xcb_randr_query_version_reply, connection,
                                          xcb_randr_query_version(connection, 1, 5));
    // GetMonitors came with RandR 1.5: a server answering 1.4 is refused, 1.5 and 2.0 pass.
    return version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 5));
}

} // namespace

// Everything tied to one connection, replaced as a whole when the connection changes, so that a
// request's cookie is not redeemed on another connection.
struct X11ScreenCapture::Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    PixelFormat format;
    bool monitorList = false;

    // The layout requests of the current use of the screen, until answered.
    xcb_get_geometry_cookie_t geometryRequest{};
    xcb_randr_get_monitors_cookie_t monitorsRequest{};
    // The cookies above mean something only while this is true: requestMonitors() sets it and
    // collectMonitors() clears it.
    bool layoutPending = false;

    // Follows Qt's connection, which is made with the application object.
    static std::unique_ptr<Display> open()
    {
        xcb_connection_t* connection = qtXcbConnection();
        const xcb_screen_t* screen = connection ? defaultScreen(connection) : nullptr;
        if (!screen) {
            qCWarning(lcCaptureX11) << "No connection to the X server: Qt's has failed, or has no screen"
                                    << qgetenv("DISPLAY");
            return nullptr;
        }
        auto display = std::make_unique<Display>();
        display->connection = connection;
        display->root = screen->root;
        display->format = pixelFormatOf(connection, *screen);
        // An unreadable format does not fail the session: the pointer and the monitors still work,
        // and only read() returns false.
        if (!display->format.supported())
            qCWarning(lcCaptureX11).nospace()
                << "The root window's pixel format is not one the picker reads: depth " << int(screen->root_depth)
                << ", " << display->format.bytesPerPixel << " bytes per pixel, visual 0x" << Qt::hex
                << screen->root_visual << Qt::dec << " without red, green and blue masks or of another size";
        display->monitorList = hasMonitorList(connection);
        return display;
    }
};

X11ScreenCapture::X11ScreenCapture() = default;

X11ScreenCapture::~X11ScreenCapture() = default;

X11ScreenCapture::Display* X11ScreenCapture::display()
{
    // After a failed open display_ is null, so the next call tries again.
    if (!display_ || display_->connection != qtXcbConnection())
        display_ = Display::open();
    return display_.get();
}

// The server answers each request at once: a session needs no set-up.
void X11ScreenCapture::start() {}

void X11ScreenCapture::stop() {}

ScreenCapture::Status X11ScreenCapture::status() { return display() ? Status::Ready : Status::Failed; }

String X11ScreenCapture::failureText() const
{
    return screenUnreadableText("keine Verbindung zum X-Server.");
}

// The monitors are looked up afresh with each hot spot, which a tick asks
// for first, so that a change of the layout shows at the next tick. The
// answers are collected only when the monitors are first needed, by which
// time the pointer query has gone out too: the three requests then cost a
// single round trip to the server.
void X11ScreenCapture::requestMonitors()
{
    Display& display = *display_;
    // Several hot spots may come before the monitors are asked for. Sending again would overwrite
    // the cookies and leave the earlier replies unclaimed in xcb's queue.
    if (display.layoutPending)
        return;
    display.geometryRequest = xcb_get_geometry(display.connection, display.root);
    if (display.monitorList)
        display.monitorsRequest = xcb_randr_get_monitors(display.connection, display.root, 1);
    display.layoutPending = true;
}

void X11ScreenCapture::collectMonitors()
{
    Display& display = *display_;
    if (!display.layoutPending)
        return;
    // Cleared before the replies are fetched, since a cookie can be redeemed once only, whether
    // its request succeeded or not.
    display.layoutPending = false;
    xcb_connection_t* connection = display.connection;
    const auto geometry = x11::loggedReply("GetGeometry", xcb_get_geometry_reply, connection, display.geometryRequest);
    XcbOwned<xcb_randr_get_monitors_reply_t> listed;
    // Collected before the geometry is checked, so that this reply is claimed even when the other
    // request failed.
    if (display.monitorList)
        listed = x11::loggedReply("RandR GetMonitors", xcb_randr_get_monitors_reply, connection,
                                  display.monitorsRequest);
    // If the geometry failed, the list stays empty, and that makes the next monitors() send the
    // requests again.
    monitors_.clear();
    if (!geometry)
        return;
    const TRect root = Rect(0, 0, geometry->width, geometry->height);
    if (listed) {
        for (auto it = xcb_randr_get_monitors_monitors_iterator(listed.get()); it.rem > 0;
             xcb_randr_monitor_info_next(&it)) {
            const xcb_randr_monitor_info_t& info = *it.data;
            // On a root 1920 wide, a monitor at 1280 with width 1280 keeps its left 640 pixels;
            // one wholly outside is dropped below.
            const TRect monitor = Rect(info.x, info.y, info.x + info.width, info.y + info.height).Intersected(root);
            if (monitor.Width() > 0 && monitor.Height() > 0)
                monitors_.push_back(monitor);
        }
    }
    // Without a monitor list the root window is the one monitor.
    if (monitors_.empty())
        monitors_.push_back(root);
}

TPoint X11ScreenCapture::hotSpot()
{
    if (!display())
        return {};
    requestMonitors();
    xcb_connection_t* connection = display_->connection;
    const auto pointer = x11::loggedReply("QueryPointer", xcb_query_pointer_reply, connection,
                                          xcb_query_pointer(connection, display_->root));
    if (!pointer)
        return {};
    return {pointer->root_x, pointer->root_y};
}

std::vector<TRect> X11ScreenCapture::monitors()
{
    if (!display())
        return {};
    // Asked for before any hot spot, the monitors are looked up now.
    if (monitors_.empty())
        requestMonitors();
    // Does nothing when no request is pending, and the list from the last collection is returned.
    collectMonitors();
    return monitors_;
}

bool X11ScreenCapture::read(const TRect& rect, std::vector<TColor>& pixels)
{
    if (!display() || !display_->format.supported() || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    xcb_connection_t* connection = display_->connection;
    // The server refuses a rectangle that reaches beyond the root window, so the caller has to
    // keep it inside. The last argument asks for all bit planes.
    const auto image = x11::loggedReply(
        "GetImage", xcb_get_image_reply, connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, display_->root, static_cast<std::int16_t>(rect.Left),
                      static_cast<std::int16_t>(rect.Top), static_cast<std::uint16_t>(rect.Width()),
                      static_cast<std::uint16_t>(rect.Height()), ~0u));
    if (!image)
        return false;
    const PixelFormat& format = display_->format;
    const int length = xcb_get_image_data_length(image.get());
    // Rows may be padded, so the stride comes from the reply: 5 pixels of 3 bytes take 15 bytes,
    // padded to 16 on a 32-bit boundary, and 3 such rows arrive as 48 / 3 = 16.
    const int stride = length / rect.Height();
    // Keeps the loops below within the data. A longer stride is fine, as the padding is skipped.
    if (stride < rect.Width() * format.bytesPerPixel) {
        qCWarning(lcCaptureX11) << "GetImage: the server sent" << length << "bytes for" << rect.Width() << "x"
                                << rect.Height() << "pixels";
        return false;
    }
    const std::uint8_t* data = xcb_get_image_data(image.get());
    // Resized only once the image is known to be good: after a failed read the caller's vector is
    // as it was. The colours go in row by row from the top left.
    pixels.resize(static_cast<std::size_t>(rect.Width()) * static_cast<std::size_t>(rect.Height()));
    auto target = pixels.begin();
    for (int y = 0; y < rect.Height(); ++y) {
        const std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < rect.Width(); ++x)
            *target++ = format.colourAt(row + x * format.bytesPerPixel);
    }
    return true;
}

bool x11::RunsOnX11() { return qtXcbConnection() != nullptr; }

std::shared_ptr<ScreenCapture> x11::MakeScreenCapture() { return std::make_shared<X11ScreenCapture>(); }
