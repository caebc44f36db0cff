#include "X11FixedEdges.h"

#include "XcbAtom.h"
#include "XcbConnection.h"
#include "XcbReply.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// X sizes end here.
constexpr int kLargest = 32767;

// A size change is judged once the window manager is done with it: it may
// set the window's state before or after it resizes the window.
constexpr int kSettleMs = 150;

struct Maximised {
    bool horizontally = false;
    bool vertically = false;
};

// The ways the window manager has maximised the window, full screen being
// both.
Maximised maximisedOf(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t horizontal = xcbAtomNamed(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t vertical = xcbAtomNamed(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t fullScreen = xcbAtomNamed(connection, "_NET_WM_STATE_FULLSCREEN");
    const auto reply = xcbOwned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, xcbAtomNamed(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr));
    Maximised maximised;
    if (!reply || reply->format != 32)
        return maximised;
    const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
        maximised.horizontally = maximised.horizontally || states[i] == horizontal || states[i] == fullScreen;
        maximised.vertically = maximised.vertically || states[i] == vertical || states[i] == fullScreen;
    }
    return maximised;
}

// Watches the window's size; the first change that maximising does not
// explain fixes the size for good.
class EdgeGuard : public QObject {
public:
    EdgeGuard(QWidget& window, QSize size) : QObject(&window), window_(window), size_(size)
    {
        settle_.setSingleShot(true);
        settle_.setInterval(kSettleMs);
        connect(&settle_, &QTimer::timeout, this, &EdgeGuard::judge);
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        // No maximising makes a window larger than the desktop: such a size
        // is undone at once, before anything is painted at it.
        if (largerThanTheDesktop(window_.size()))
            judge();
        else
            settle_.start();
        return false;
    }

private:
    static bool largerThanTheDesktop(QSize size)
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize desktop = screen ? screen->virtualSize() : QSize(kLargest, kLargest);
        return size.width() > desktop.width() || size.height() > desktop.height();
    }

    void judge()
    {
        xcb_connection_t* connection = qtXcbConnection();
        const QSize now = window_.size();
        if (!connection || now == size_)
            return;
        const Maximised maximised = maximisedOf(connection, static_cast<xcb_window_t>(window_.winId()));
        if ((now.width() == size_.width() || maximised.horizontally) &&
            (now.height() == size_.height() || maximised.vertically))
            return;
        window_.removeEventFilter(this);
        window_.setFixedSize(size_);
        deleteLater();
    }

    QWidget& window_;
    QSize size_;
    QTimer settle_;
};

} // namespace

void x11::FixWindowSize(QWidget& window, int width, int height)
{
    // Window managers keep a window at its base size plus whole steps of its
    // resize increment. With a step as large as any window, neither a drag
    // of an edge nor a resize from the keyboard changes the size, while
    // those tried (openbox, xfwm4, Fluxbox) fit a maximised window to the
    // screen whatever its steps. Others (JWM, IceWM) apply the steps to
    // maximising too but let a resize from the keyboard take a whole step:
    // the guard undoes that and fixes the size.
    window.setMinimumSize(width, height);
    window.setBaseSize(width, height);
    window.setSizeIncrement(kLargest, kLargest);
    window.setMaximumSize(kLargest, kLargest);
    window.resize(width, height);
    new EdgeGuard(window, QSize(width, height));
}
