#include "WindowSystem.h"

#include "DirectPresenter.h"

#ifdef TINTOMAT_WITH_X11
#include "x11/X11Backends.h"
#include "x11/X11FixedEdges.h"
#include "x11/X11WindowPlacement.h"
#endif

#include "wayland/WaylandSocketProbe.h"

#include <QByteArray>
#include <QWidget>
#include <QtGlobal>

namespace {

// Wayland's own platform where a compositor answers on WAYLAND_DISPLAY, X11
// otherwise (XWayland on a Wayland desktop without an answering socket);
// none to ask for in a build without X11. Qt falls back to X11 where its
// wayland platform is not installed or does not start.
const char* desktopQtPlatform()
{
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const bool waylandAnswers = !wayland.isEmpty() && wayland::DisplayAnswers(wayland.toStdString());
#ifdef TINTOMAT_WITH_X11
    return waylandAnswers ? "wayland;xcb" : x11::kQtPlatform;
#else
    return waylandAnswers ? "wayland" : nullptr;
#endif
}

} // namespace

void WindowSystem::ChooseQtPlatform()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (const char* platform = desktopQtPlatform())
        qputenv("QT_QPA_PLATFORM", platform);
}

std::unique_ptr<DirectPresenter> WindowSystem::MakeDirectPresenter()
{
#ifdef TINTOMAT_WITH_X11
    if (x11::RunsOnX11())
        return x11::MakeWindowPresenter();
#endif
    return nullptr;
}

void WindowSystem::FixWindowSize(QWidget& window, int width, int height)
{
#ifdef TINTOMAT_WITH_X11
    if (x11::RunsOnX11()) {
        x11::FixWindowSize(window, width, height);
        return;
    }
#endif
    window.setFixedSize(width, height);
}

void WindowSystem::ShowPlaced(QWidget& window, const std::function<TPoint(int, int)>& placement)
{
#ifdef TINTOMAT_WITH_X11
    if (x11::RunsOnX11()) {
        x11::ShowPlaced(window, placement);
        return;
    }
#endif
    const QSize outer = window.frameGeometry().size();
    const TPoint at = placement(outer.width(), outer.height());
    window.move(at.X, at.Y);
    window.show();
}
