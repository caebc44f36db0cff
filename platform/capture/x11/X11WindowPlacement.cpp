#include "X11WindowPlacement.h"

#include "X11FrameExtents.h"
#include "XcbConnection.h"
#include "XcbReply.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

// The frame in the window's own, logical pixels.
QMargins logicalMargins(const x11::FrameExtents& extents, qreal pixelRatio)
{
    const auto logical = [pixelRatio](int width) { return static_cast<int>(std::lround(width / pixelRatio)); };
    return {logical(extents.left), logical(extents.top), logical(extents.right), logical(extents.bottom)};
}

void placeFrame(QWidget& window, const QMargins& frame, const x11::FramePlacement& placement)
{
    const QSize outer = window.size().grownBy(frame);
    const TPoint at = placement(outer.width(), outer.height());
    // The client's own rectangle, which the window manager keeps where it
    // is asked for and frames from the outside: what Qt knows of the frame
    // at this moment does not matter then.
    window.setGeometry(at.X + frame.left(), at.Y + frame.top(), window.width(), window.height());
}

// Waits for the first frame extents the window manager puts on a mapped
// window, places the window once by them and goes.
class FirstFrameWatch : public QAbstractNativeEventFilter {
public:
    FirstFrameWatch(QWidget& window, xcb_window_t id, xcb_atom_t extentsAtom, x11::FramePlacement placement)
        : window_(&window), id_(id), extentsAtom_(extentsAtom), placement_(std::move(placement))
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window != id_ || change->atom != extentsAtom_ || change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        // Qt reads the new frame for itself as this event goes on: place the
        // window after that, once.
        QTimer::singleShot(0, qApp, [this] { placeAndGo(); });
        QCoreApplication::instance()->removeNativeEventFilter(this);
        return false;
    }

private:
    void placeAndGo()
    {
        xcb_connection_t* connection = qtXcbConnection();
        if (window_ && connection) {
            if (const auto extents = x11::frameExtentsOf(connection, id_))
                placeFrame(*window_, logicalMargins(*extents, window_->devicePixelRatioF()), placement_);
        }
        delete this;
    }

    QPointer<QWidget> window_;
    xcb_window_t id_;
    xcb_atom_t extentsAtom_;
    x11::FramePlacement placement_;
};

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const auto geometry = xcbOwned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry ? geometry->root : XCB_NONE;
}

} // namespace

void x11::ShowPlaced(QWidget& window, const FramePlacement& placement)
{
    xcb_connection_t* connection = qtXcbConnection();
    // The native window, with the hints that decide its frame, comes into
    // being here, so that the window manager can be asked about it.
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Qt hands a widget's base size and resize step to its native window
    // only when they change after the window exists.
    window.windowHandle()->setBaseSize(window.baseSize());
    window.windowHandle()->setSizeIncrement(window.sizeIncrement());
    const xcb_window_t root = connection ? rootOf(connection, id) : XCB_NONE;
    const FrameReporting reporting = root ? frameReportingOf(connection, root) : FrameReporting{};
    std::optional<FrameExtents> frame;
    if (reporting.beforeMap)
        frame = askFrameExtentsBeforeMap(connection, root, id);
    placeFrame(window, frame ? logicalMargins(*frame, window.devicePixelRatioF()) : QMargins(), placement);
    if (!frame && reporting.extents)
        QCoreApplication::instance()->installNativeEventFilter(
            new FirstFrameWatch(window, id, x11::frameExtentsAtom(connection), placement));
    window.show();
}
